#pragma once
// The name shown for the driver's two-character country code. The lookup is exact (the code as the
// driver gives it, upper case); a code that is not in the table, the empty code included, comes
// back unchanged. The names come from the string tables, so a locale library translates them.
#include <QString>

class WmCountryNames {
public:
    static QString GetCountryName(const QString& code);
    // The string number of a code's name; 0 when the code is not in the table.
    static unsigned NameId(const QString& code);
};
