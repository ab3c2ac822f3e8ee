/*
 * Describes the Available Networks columns: their names, header texts and widths. It stores the
 * available and selected columns as comma-separated numbers under the per-user settings key.
 * Loading falls back to fixed defaults when both stored lists come back empty. Saving writes both
 * values and fails if either write fails.
 */
#include "wmapp/profiles/WmScanColumns.h"

#include <charconv>

#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"

const char* const WmScanColumns::AVAILABLE_VALUE = WgSettings::User::AvailableScanColumns;
const char* const WmScanColumns::SELECTED_VALUE = WgSettings::User::SelectedScanColumns;

namespace {

constexpr unsigned IDS_SSID = 2184;
constexpr unsigned IDS_PRIVACY = 161;
constexpr unsigned IDS_VELA = 2185;
constexpr unsigned IDS_QX = 2186;
constexpr unsigned IDS_SIGNAL = 2187;
constexpr unsigned IDS_CHANNEL = 2188;
constexpr unsigned IDS_WIRELESS_MODE = 2189;
constexpr unsigned IDS_BSSID = 2516;

// Trims spaces, drops one leading plus, then requires the rest to be a whole decimal int. An
// empty, non-numeric or out-of-range piece reads as 0, so " +7 " gives 7, "-3" gives -3 and "7x"
// gives 0.
int ReadNumber(std::string_view piece) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return 0;
    return value;
}

}  // namespace

unsigned WmScanColumns::NameStringId(int column) {
    switch (column) {
    case COLUMN_PRIVACY: return IDS_PRIVACY;
    case COLUMN_VELA: return IDS_VELA;
    case COLUMN_QX: return IDS_QX;
    case COLUMN_SIGNAL: return IDS_SIGNAL;
    case COLUMN_CHANNEL: return IDS_CHANNEL;
    case COLUMN_WIRELESS_MODE: return IDS_WIRELESS_MODE;
    case COLUMN_BSSID: return IDS_BSSID;
    default: return 0;
    }
}

unsigned WmScanColumns::HeaderStringId(int column) {
    if (column == COLUMN_SSID) return IDS_SSID;
    // Privacy has a name id but header id 0, while SSID has a header id but name id 0.
    if (column == COLUMN_PRIVACY) return 0;
    return NameStringId(column);
}

// Widths are multiples of unit plus small fixed margins. With unit 8, Privacy is 43 and Signal is
// 200. Unknown columns get 0.
int WmScanColumns::ColumnWidth(int column, int unit) {
    switch (column) {
    case COLUMN_SSID: return 20 * unit;
    case COLUMN_PRIVACY: return 5 * unit + 3;
    case COLUMN_VELA: return 7 * unit + 3;
    case COLUMN_QX: return 5 * unit + 5;
    case COLUMN_SIGNAL: return 25 * unit;
    case COLUMN_CHANNEL: return 11 * unit;
    case COLUMN_WIRELESS_MODE: return 21 * unit;
    case COLUMN_BSSID: return 21 * unit;
    default: return 0;
    }
}

WmScanColumns::Lists WmScanColumns::Defaults() {
    return {{COLUMN_BSSID},
            {COLUMN_PRIVACY, COLUMN_VELA, COLUMN_QX, COLUMN_SIGNAL, COLUMN_CHANNEL, COLUMN_WIRELESS_MODE}};
}

// Every comma starts a new entry, so "1,,3" gives {1,0,3} and "5," gives {5,0}. Only an empty
// string gives an empty list.
WmScanColumns::List WmScanColumns::Parse(const std::string& text) {
    List list;
    if (text.empty()) return list;
    std::string_view rest(text);
    for (;;) {
        const size_t comma = rest.find(',');
        list.push_back(ReadNumber(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return list;
}

std::string WmScanColumns::Join(const List& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

// Returns how many of the two values were read, or 0 if the key cannot be opened. Only the lists
// whose value was read are overwritten.
int WmScanColumns::ReadPresent(Lists& lists) {
    WgRegKey key;
    if (!key.OpenKey(HKEY_CURRENT_USER, g_szSWRegPath)) return 0;
    int present = 0;
    std::string text;
    if (key.GetValue(AVAILABLE_VALUE, text)) {
        lists.available = Parse(text);
        ++present;
    }
    if (key.GetValue(SELECTED_VALUE, text)) {
        lists.selected = Parse(text);
        ++present;
    }
    return present;
}

WmScanColumns::Lists WmScanColumns::LoadScanColumns() {
    Lists lists;
    ReadPresent(lists);
    // Missing values or empty strings for both lists bring back the defaults. If one list is
    // non-empty, the other is kept as read, even when it is empty.
    if (lists.available.empty() && lists.selected.empty()) return Defaults();
    return lists;
}

bool WmScanColumns::SaveScanColumns(const Lists& lists) {
    WgRegKey key;
    DWORD disposition = 0;
    if (!key.CreateKey(HKEY_CURRENT_USER, g_szSWRegPath, &disposition)) return false;
    const std::string available = Join(lists.available);
    const std::string selected = Join(lists.selected);
    // Both writes are attempted even if the first fails; the result is true only when both
    // succeed.
    const bool written = key.SetValue(AVAILABLE_VALUE, available.c_str());
    return key.SetValue(SELECTED_VALUE, selected.c_str()) && written;
}
