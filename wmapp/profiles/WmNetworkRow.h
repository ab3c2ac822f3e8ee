#pragma once
// One row of the list of networks and the rules behind what it shows, without a window: the row
// made from a scan entry, its wireless mode text, its signal text (dB or percent) and signal
// picture, its network picture, whether it is the adapter's current connection, which row a later
// scan entry belongs to, and the order of two rows by a sort key (a column number).
#include <QString>

#include <cstdint>

struct WcBSSID;

class WmNetworkRow {
public:
    // Pictures (icon numbers).
    static constexpr unsigned IDI_EMPTY = 160;
    static constexpr unsigned IDI_VELA = 161;
    static constexpr unsigned IDI_PRIVACY_HEADER = 162;
    static constexpr unsigned IDI_QX = 165;
    static constexpr unsigned IDI_PRIVACY = 1174;
    static constexpr unsigned IDI_ADHOC = 151;
    static constexpr unsigned IDI_ADHOC_CURRENT = 153;
    static constexpr unsigned IDI_ACCESS_POINT = 155;
    static constexpr unsigned IDI_ACCESS_POINT_CURRENT = 157;
    static constexpr unsigned IDI_SIGNAL_POOR = 8055;
    static constexpr unsigned IDI_SIGNAL_FAIR = 8056;
    static constexpr unsigned IDI_SIGNAL_GOOD = 8057;
    static constexpr unsigned IDI_SIGNAL_EXCELLENT = 8058;
    // Signal texts.
    static constexpr unsigned IDS_SIGNAL_DB = 2191;       // "%1 dB"
    static constexpr unsigned IDS_SIGNAL_PERCENT = 2193;  // "%1!d! %%"

    // The adapter's current connection as the monitor reports it.
    struct Connection {
        QString ssid;
        QString bssid;    // "00-0A-1B-2C-3D-4E"
        QString channel;  // decimal
    };
    // How signals are shown: in dB or percent, with the extended columns (another percent scale and
    // picture thresholds), and whether the adapter has the extended range (QX) mode.
    struct Display {
        bool dbm = true;
        bool extended = false;
        bool qxCapable = false;
    };

    // The row's record.
    QString ssid;
    QString bssid;         // as the client API's MAC address value formats it
    QString channel;       // "%d"
    QString signal;        // "%d"
    QString wirelessMode;  // the mode bit's text
    int signalValue = 0;
    uint32_t privacy = 0;
    uint32_t qx = 0;
    uint32_t vela = 0;
    bool adHoc = false;
    bool seen = false;
    // What the row shows, worked out from the above.
    QString signalText;
    unsigned signalIcon = IDI_SIGNAL_POOR;
    unsigned networkIcon = IDI_ACCESS_POINT;

    // The record of a scan entry (network type 0 is ad hoc, anything else infrastructure), with
    // its texts and pictures for that display and connection.
    static WmNetworkRow FromEntry(const WcBSSID& entry, const Display& display, const Connection& current);

    // The network type a profile stores for this row: 0 ad hoc, 1 infrastructure.
    int NetworkType() const { return adHoc ? 0 : 1; }
    // Same SSID and channel and, for an access point, the same BSSID; the network type must match
    // too, so an access point and an ad hoc cell of one name on one channel stay two rows.
    bool SameNetwork(const WmNetworkRow& other) const;
    // A text that is equal for exactly the rows SameNetwork pairs.
    QString IdentityKey() const;
    // The row is the adapter's current connection: same SSID and channel, and for an access point
    // the same BSSID (exact texts).
    bool IsCurrent(const Connection& current) const;

    // Text of one wireless-mode bit; empty for anything else.
    static QString WirelessModeText(uint32_t mode);
    // The signal in percent: the extended scale or the plain one, 0 to 100.
    static int SignalPercent(int signal, bool extended);
    // "%1 dB" or "%1!d! %%" through the checked formatter.
    static QString SignalText(int signal, const Display& display);
    // One of the four signal pictures; the extended range scale applies only with the extended
    // columns, a network offering QX and an adapter able to use it.
    static unsigned SignalIcon(int signal, uint32_t qx, const Display& display);
    static unsigned NetworkIcon(bool adHoc, bool current);

    // Negative, 0 or positive as a sorts before, with or after b ascending by the key (a column
    // number; 0 the SSID).
    static int Compare(const WmNetworkRow& a, const WmNetworkRow& b, int key);

    // The shown parts that a new scan of the same network may change.
    bool SameLook(const WmNetworkRow& other) const;
};
