#pragma once
// Writes the event history to a text file in the locale's character set, whole or not at all:
// the bytes go to a temporary file beside the target, which replaces the target only once it is
// complete and on disk. Where no new file can be made beside it (a writable file in a folder the
// user may not write) and for devices and pipes, the target itself is written.
#include <QByteArray>
#include <QString>

class WmHistoryFile {
public:
    // The text in the character set of the current locale (LC_CTYPE). A character the set cannot
    // hold becomes '?'; nothing else is added or dropped.
    static QByteArray Encode(const QString& text);
    // Writes Encode(text) to path. On failure returns false and sets *reason to the system's
    // reason; the target is left as it was.
    static bool Write(const QString& path, const QString& text, QString* reason);
};
