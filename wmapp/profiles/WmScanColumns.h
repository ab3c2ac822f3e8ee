#pragma once
// The optional columns of the list of networks: their numbers (as the two settings values store
// them), names and headers, the default choice, and the settings values themselves: text lists of
// column numbers joined by "," under the user's settings key.
#include <string>
#include <vector>

class WmScanColumns {
public:
    // Column numbers. The SSID column is always first and is never stored.
    enum Column : int {
        COLUMN_SSID = 0,
        COLUMN_PRIVACY = 1,
        COLUMN_VELA = 2,
        COLUMN_QX = 3,
        COLUMN_SIGNAL = 4,
        COLUMN_CHANNEL = 5,
        COLUMN_WIRELESS_MODE = 6,
        COLUMN_BSSID = 7,
    };
    static constexpr int FIRST_OPTIONAL = COLUMN_PRIVACY;
    static constexpr int LAST_OPTIONAL = COLUMN_BSSID;

    using List = std::vector<int>;
    struct Lists {
        List available;
        List selected;
        friend bool operator==(const Lists&, const Lists&) = default;
    };

    static const char* const AVAILABLE_VALUE;  // "AvailableScanColumns"
    static const char* const SELECTED_VALUE;   // "SelectedScanColumns"

    // An optional column this program knows (1 to 7).
    static bool IsKnown(int column) { return column >= FIRST_OPTIONAL && column <= LAST_OPTIONAL; }
    // Vela and QX: only on an adapter with three network names per profile.
    static bool IsExtended(int column) { return column == COLUMN_VELA || column == COLUMN_QX; }
    // Name of a column in the column settings dialog; 0 for an unknown column.
    static unsigned NameStringId(int column);
    // Header text of a column in the list of networks (the SSID column's included); 0 for none
    // (the privacy column shows a picture instead).
    static unsigned HeaderStringId(int column);

    // Width in pixels of a column of the list of networks, given the unit (the list's inner width
    // divided by 80).
    static int ColumnWidth(int column, int unit);

    // Selected 1 to 6, Available 7.
    static Lists Defaults();
    // Splits at every ","; a piece that is not a decimal number reads as 0. An empty text is an
    // empty list.
    static List Parse(const std::string& text);
    // The numbers in decimal joined by ",", no trailing comma; empty for an empty list.
    static std::string Join(const List& list);

    // Reads the two values over lists where they are present (a present value replaces its list,
    // also when it is empty). Answers how many were present.
    static int ReadPresent(Lists& lists);
    // The lists the list of networks uses: the stored ones, or the defaults when neither offers a
    // column.
    static Lists LoadScanColumns();
    // Writes both values, creating the settings key when it is missing. False when either could not
    // be written (a hive the user may not write).
    static bool SaveScanColumns(const Lists& lists);
};
