/*
 * Builds WmNetworkRow values from scan entries and holds the rules that the list model and the
 * sort proxy rely on. FromEntry copies the entry's record, then derives the display fields from
 * it: signal text, signal picture and network picture. It uses IsCurrent for the network picture.
 * IdentityKey decides which earlier row a new scan entry updates, SameLook decides whether the
 * view must redraw that row, and Compare orders two rows for sorting.
 */
#include "wmapp/profiles/WmNetworkRow.h"

#include <algorithm>

#include "platform/ResourceChain.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "zelcore/WcBSSID.h"
#include "zelcore/WcProfileData.h"
#include "zelgui/monitor/WgMonitorText.h"

namespace {

// Three-way comparison built from operator< alone, so it serves both the unsigned flags and the
// long long numbers.
template <typename T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A number text as the list sorts it: its leading decimal number, 0 for none.
long long Number(const QString& text) {
    // Example: " -42dB" gives -42, "11" gives 11 and "abc" gives 0. Digits stop being read once
    // value reaches 10^12, which keeps the multiplication within long long.
    long long value = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    for (; i < text.size() && text[i].isDigit() && value < 1000000000000LL; ++i)
        value = value * 10 + text[i].digitValue();
    return negative ? -value : value;
}

}  // namespace

WmNetworkRow WmNetworkRow::FromEntry(const WcBSSID& entry, const Display& display, const Connection& current) {
    WmNetworkRow row;
    row.ssid = QString::fromStdString(entry.ssid);
    row.bssid = QString::fromStdString(entry.bssid.ToString());
    // channel and signal are kept as decimal text. Sorting parses them back with Number, and
    // IsCurrent compares the channel text exactly.
    row.channel = QString::number(entry.channel);
    row.signalValue = entry.signal;
    row.signal = QString::number(entry.signal);
    row.wirelessMode = WirelessModeText(entry.wirelessMode);
    row.privacy = entry.privacy;
    row.qx = entry.qx;
    row.vela = entry.vela;
    row.adHoc = entry.networkType == WC_NETWORK_TYPE_ADHOC;
    row.signalText = SignalText(entry.signal, display);
    row.signalIcon = SignalIcon(entry.signal, entry.qx, display);
    // IsCurrent reads ssid, channel, bssid and adHoc, all set above, so this line must stay after
    // them.
    row.networkIcon = NetworkIcon(row.adHoc, row.IsCurrent(current));
    return row;
}

bool WmNetworkRow::SameNetwork(const WmNetworkRow& other) const {
    return adHoc == other.adHoc && ssid == other.ssid && channel == other.channel && (adHoc || bssid == other.bssid);
}

// Example: an access point "Home" on channel 6 with BSSID B gives 1, 6, B and Home joined by
// newlines. An ad hoc cell of that name gives 0, 6 and Home, so the two keys never collide.
QString WmNetworkRow::IdentityKey() const {
    // The SSID goes last: it is the only part that may hold any character.
    return (adHoc ? QStringLiteral("0\n") + channel : QStringLiteral("1\n") + channel + QLatin1Char('\n') + bssid) +
           QLatin1Char('\n') + ssid;
}

bool WmNetworkRow::IsCurrent(const Connection& current) const {
    return ssid == current.ssid && channel == current.channel && (adHoc || bssid == current.bssid);
}

QString WmNetworkRow::WirelessModeText(uint32_t mode) {
    switch (mode) {
    case WC_WIRELESS_MODE_A: return WgMonitorText::Text(IDS_WG_MODE_5GHZ_54);
    case WC_WIRELESS_MODE_VELA_A: return WgMonitorText::Text(IDS_WG_MODE_5GHZ_108);
    case WC_WIRELESS_MODE_B: return WgMonitorText::Text(IDS_WG_MODE_11B_11);
    case WC_WIRELESS_MODE_G: return WgMonitorText::Text(IDS_WG_MODE_11G_54);
    case WC_WIRELESS_MODE_VELA_G: return WgMonitorText::Text(IDS_WG_MODE_11G_108);
    // The 4.9 GHz modes join a band text and a rate text with one space. Any value not listed
    // gives an empty string.
    case WC_WIRELESS_MODE_PS_1:
        return WgMonitorText::Text(IDS_WG_BAND_49GHZ) + QLatin1Char(' ') + WgMonitorText::Text(IDS_WG_RATE_13_5);
    case WC_WIRELESS_MODE_PS_2:
        return WgMonitorText::Text(IDS_WG_BAND_49GHZ) + QLatin1Char(' ') + WgMonitorText::Text(IDS_WG_RATE_27);
    case WC_WIRELESS_MODE_PS_3:
        return WgMonitorText::Text(IDS_WG_BAND_49GHZ) + QLatin1Char(' ') + WgMonitorText::Text(IDS_WG_RATE_54);
    default: return QString();
    }
}

int WmNetworkRow::SignalPercent(int signal, bool extended) {
    // Wide enough that no signal value overflows the scales.
    const long long s = signal;
    long long p = 0;
    // Plain scale: 30 and above gives 100, and 10 to 29 follows (13s+620)/10, so 10 gives 75 and
    // 29 gives 99. Below 10 it is 7.5 per unit, so 9 gives 67 and negatives clamp to 0. The
    // extended scale differs only below 10: -10 to 9 follows (375s+3750)/100, so 0 gives 37 and 9
    // gives 71; below -10 it gives 0.
    if (s >= 30) p = 100;
    else if (s >= 10) p = (13 * s + 620) / 10;
    else if (!extended) p = 75 * s / 10;
    else if (s >= -10) p = (375 * s + 3750) / 100;
    else p = 0;
    return static_cast<int>(std::clamp<long long>(p, 0, 100));
}

QString WmNetworkRow::SignalText(int signal, const Display& display) {
    const ResourceChain& chain = ResourceChain::Instance();
    // dB mode inserts the raw value as text. Percent mode passes the computed int to the numeric
    // insert.
    if (display.dbm) return chain.FormatInserts(IDS_SIGNAL_DB, {QString::number(signal)});
    return chain.FormatInserts(IDS_SIGNAL_PERCENT, {SignalPercent(signal, display.extended)});
}

unsigned WmNetworkRow::SignalIcon(int signal, uint32_t qx, const Display& display) {
    // The flag is a signed number in the driver's record: only a positive one offers QX.
    if (display.extended && static_cast<int32_t>(qx) > 0 && display.qxCapable) {
        // With QX the thresholds move down: -5 and below is poor, -4 to -1 fair, 0 to 19 good.
        // Without QX, 4 and below is poor, 5 to 9 fair, 10 to 19 good. On both scales 20 and above
        // is excellent.
        if (signal < -4) return IDI_SIGNAL_POOR;
        if (signal < 0) return IDI_SIGNAL_FAIR;
        if (signal < 20) return IDI_SIGNAL_GOOD;
        return IDI_SIGNAL_EXCELLENT;
    }
    if (signal < 5) return IDI_SIGNAL_POOR;
    if (signal < 10) return IDI_SIGNAL_FAIR;
    if (signal < 20) return IDI_SIGNAL_GOOD;
    return IDI_SIGNAL_EXCELLENT;
}

unsigned WmNetworkRow::NetworkIcon(bool adHoc, bool current) {
    if (adHoc) return current ? IDI_ADHOC_CURRENT : IDI_ADHOC;
    return current ? IDI_ACCESS_POINT_CURRENT : IDI_ACCESS_POINT;
}

int WmNetworkRow::Compare(const WmNetworkRow& a, const WmNetworkRow& b, int key) {
    switch (key) {
    case WmScanColumns::COLUMN_SSID: return QString::compare(a.ssid, b.ssid, Qt::CaseInsensitive);
    case WmScanColumns::COLUMN_PRIVACY: return Order(a.privacy, b.privacy);
    case WmScanColumns::COLUMN_VELA: return Order(a.vela, b.vela);
    case WmScanColumns::COLUMN_QX: return Order(a.qx, b.qx);
    // Signal and channel compare as numbers, so channel 11 sorts after 9. SSID compares without
    // case, and wireless mode and BSSID as plain text.
    case WmScanColumns::COLUMN_SIGNAL: return Order(Number(a.signal), Number(b.signal));
    case WmScanColumns::COLUMN_CHANNEL: return Order(Number(a.channel), Number(b.channel));
    case WmScanColumns::COLUMN_WIRELESS_MODE: return QString::compare(a.wirelessMode, b.wirelessMode);
    case WmScanColumns::COLUMN_BSSID: return QString::compare(a.bssid, b.bssid);
    default: return 0;
    }
}

bool WmNetworkRow::SameLook(const WmNetworkRow& other) const {
    // seen, signal and signalValue are not compared. A signal change shows only through signalText
    // or signalIcon, so a change that leaves both as they were causes no full-row redraw.
    return ssid == other.ssid && bssid == other.bssid && channel == other.channel && signalText == other.signalText &&
           signalIcon == other.signalIcon && networkIcon == other.networkIcon && wirelessMode == other.wirelessMode &&
           privacy == other.privacy && qx == other.qx && vela == other.vela && adHoc == other.adHoc;
}
