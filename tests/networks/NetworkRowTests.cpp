// The rules behind each row of the list of networks, as tables: the signal in percent and in dB
// (through the checked formatter, also with a replaced table), the signal and network pictures,
// the wireless mode texts, which rows stand for one network, and the order by each sort key.
#include "NetworksFixture.h"
#include "wmapp/profiles/WmNetworkRow.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "zelcore/WcBSSID.h"

#include <climits>

namespace {

using Row = WmNetworkRow;

WcBSSID Entry(const char* ssid, uint8_t last, int channel, uint32_t type = 1, int signal = 20) {
    WcBSSID e;
    const uint8_t mac[6] = {0x00, 0x14, 0x6C, 0x10, 0x20, last};
    e.bssid = WuMacAddress(mac);
    e.ssid = ssid;
    e.channel = channel;
    e.networkType = type;
    e.signal = signal;
    e.wirelessMode = WC_WIRELESS_MODE_G;
    return e;
}

Row::Display Percent(bool extended) { return {false, extended, false}; }

class NetworkRow : public NetworksTest {};

}  // namespace

TEST_F(NetworkRow, SignalPercentOnBothScales) {
    const struct {
        int signal;
        bool extended;
        int percent;
    } cases[] = {
        {25, false, 94},      {25, true, 94},     {-5, true, 18},      {30, false, 100}, {29, false, 99},
        {10, false, 75},      {9, false, 67},     {9, true, 71},       {1, false, 7},    {0, false, 0},
        {-1, false, 0},       {-10, true, 0},     {-9, true, 3},       {-11, true, 0},   {-7, true, 11},
        {INT_MAX, true, 100}, {INT_MIN, true, 0}, {INT_MIN, false, 0}, {13, true, 78},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Row::SignalPercent(c.signal, c.extended), c.percent) << c.signal << (c.extended ? " extended" : "");
}

TEST_F(NetworkRow, SignalTextsGoThroughTheCheckedFormatter) {
    EXPECT_EQ(Row::SignalText(25, Percent(false)), "94 %");
    EXPECT_EQ(Row::SignalText(-5, Percent(true)), "18 %");
    EXPECT_EQ(Row::SignalText(-5, Percent(false)), "0 %");
    EXPECT_EQ(Row::SignalText(25, {true, false, false}), "25 dB");
    EXPECT_EQ(Row::SignalText(-3, {true, true, true}), "-3 dB");

    // A replaced table is used where its format fits what the list gives, and otherwise the
    // list's own text is.
    ASSERT_TRUE(Replace("netformats"));
    EXPECT_EQ(Row::SignalText(25, Percent(false)), "Signal 94 %");
    EXPECT_EQ(Row::SignalText(25, {true, false, false}), "25 dB");
}

TEST_F(NetworkRow, SignalPictureThresholds) {
    const Row::Display plain{true, false, true};
    const Row::Display extended{true, true, true};
    const Row::Display extendedNoQx{true, true, false};
    const struct {
        int signal;
        uint32_t qx;
        Row::Display display;
        unsigned icon;
    } cases[] = {
        {4, 0, plain, 8055},
        {5, 0, plain, 8056},
        {9, 0, plain, 8056},
        {10, 0, plain, 8057},
        {19, 0, plain, 8057},
        {20, 0, plain, 8058},
        {-5, 1, extended, 8055},
        {-4, 1, extended, 8056},
        {-1, 1, extended, 8056},
        {0, 1, extended, 8057},
        {19, 1, extended, 8057},
        {20, 1, extended, 8058},
        // The extended range scale needs the extended columns, a network offering QX (a positive
        // flag) and an adapter able to use it.
        {0, 1, plain, 8055},
        {0, 0, extended, 8055},
        {0, 1, extendedNoQx, 8055},
        {0, 0xFFFFFFFFu, extended, 8055},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Row::SignalIcon(c.signal, c.qx, c.display), c.icon)
            << c.signal << " qx " << c.qx << " extended " << c.display.extended << " capable " << c.display.qxCapable;
}

TEST_F(NetworkRow, WirelessModeTexts) {
    const struct {
        uint32_t mode;
        const char* text;
    } cases[] = {
        {0x1, "5 GHz 54 Mbps"},
        {0x2, "5 GHz 108 Mbps"},
        {0x4, "802.11b 11 Mbps"},
        {0x8, "802.11g 54 Mbps"},
        {0x10, "802.11g 108 Mbps"},
        {0x100, "4.9 GHz 13.5 Mbps"},
        {0x200, "4.9 GHz 27 Mbps"},
        {0x400, "4.9 GHz 54 Mbps"},
        {0, ""},
        {0x9, ""},
        {0x20, ""},
        {0x700, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Row::WirelessModeText(c.mode), QString::fromUtf8(c.text)) << c.mode;
}

TEST_F(NetworkRow, RecordAndNetworkPictureFollowTheCurrentConnection) {
    const Row::Connection current{QStringLiteral("HomeNet"), QStringLiteral("00-14-6C-10-20-01"), QStringLiteral("6")};
    const struct {
        WcBSSID entry;
        unsigned icon;
    } cases[] = {
        {Entry("HomeNet", 0x01, 6), 157},
        {Entry("HomeNet", 0x02, 6), 155},  // another access point of that network
        {Entry("HomeNet", 0x01, 11), 155},
        {Entry("homenet", 0x01, 6), 155},     // names are compared exactly
        {Entry("HomeNet", 0x09, 6, 0), 153},  // an ad hoc cell: any BSSID
        {Entry("HomeNet", 0x09, 5, 0), 151},
        {Entry("HomeNet", 0x01, 6, 7), 157},  // any other type counts as infrastructure
    };
    for (const auto& c : cases) {
        const Row row = Row::FromEntry(c.entry, {true, true, false}, current);
        EXPECT_EQ(row.networkIcon, c.icon) << c.entry.ssid << " " << row.bssid.toStdString() << " " << c.entry.channel;
    }

    WcBSSID e = Entry("CafeFree", 0xAB, 36, 1, -3);
    e.privacy = 1;
    e.qx = 1;
    e.vela = 0;
    e.wirelessMode = WC_WIRELESS_MODE_A;
    const Row row = Row::FromEntry(e, {false, true, true}, current);
    EXPECT_EQ(row.ssid, "CafeFree");
    EXPECT_EQ(row.bssid, "00-14-6C-10-20-AB");
    EXPECT_EQ(row.channel, "36");
    EXPECT_EQ(row.signal, "-3");
    EXPECT_EQ(row.signalText, "26 %");
    EXPECT_EQ(row.signalIcon, 8056u);
    EXPECT_EQ(row.wirelessMode, "5 GHz 54 Mbps");
    EXPECT_FALSE(row.adHoc);
    EXPECT_EQ(row.NetworkType(), 1);
}

TEST_F(NetworkRow, RowsOfOneNetwork) {
    const Row::Connection none;
    auto row = [&](const WcBSSID& e) { return Row::FromEntry(e, {}, none); };
    const struct {
        WcBSSID a, b;
        bool same;
    } cases[] = {
        {Entry("Peer", 1, 3, 0), Entry("Peer", 2, 3, 0), true},  // an ad hoc cell changes its BSSID
        {Entry("Peer", 1, 3, 0), Entry("Peer", 1, 4, 0), false},
        {Entry("Peer", 1, 3, 0), Entry("peer", 1, 3, 0), false},
        {Entry("Home", 1, 6), Entry("Home", 2, 6), false},  // two access points of one network
        {Entry("Home", 1, 6), Entry("Home", 1, 6, 1, -40), true},
        {Entry("Home", 1, 6), Entry("Home", 1, 6, 0), false},  // an access point and a cell of one name
        {Entry("a\n1", 1, 6, 0), Entry("a", 1, 6, 0), false},
    };
    for (const auto& c : cases) {
        const Row a = row(c.a), b = row(c.b);
        EXPECT_EQ(a.SameNetwork(b), c.same) << c.a.ssid << " / " << c.b.ssid;
        EXPECT_EQ(a.IdentityKey() == b.IdentityKey(), c.same) << c.a.ssid << " / " << c.b.ssid;
    }
}

TEST_F(NetworkRow, OrderBySortKey) {
    const Row::Connection none;
    auto row = [&](const char* ssid, uint8_t last, int channel, int signal, uint32_t flags, uint32_t mode) {
        WcBSSID e = Entry(ssid, last, channel, 1, signal);
        e.privacy = flags & 1;
        e.vela = (flags >> 1) & 1;
        e.qx = (flags >> 2) & 1;
        e.wirelessMode = mode;
        return Row::FromEntry(e, {}, none);
    };
    const Row a = row("alpha", 0x0B, 11, 9, 0, WC_WIRELESS_MODE_B);
    const Row b = row("Beta", 0x0A, 6, 25, 7, WC_WIRELESS_MODE_A);
    const Row c = row("BETA", 0xA0, 100, -3, 1, WC_WIRELESS_MODE_G);
    const struct {
        int key;
        const Row& first;
        const Row& second;
        int order;
    } cases[] = {
        {0, a, b, -1}, {0, b, c, 0},  // the SSID without regard to case
        {1, a, b, -1}, {1, b, c, 0},  {2, b, a, 1},  {2, c, b, -1},
        {3, b, c, 1},  {3, a, c, 0},  {4, a, b, -1}, {4, c, a, -1},  // signals as numbers, not texts
        {5, b, a, -1}, {5, a, c, -1},                                // channels as numbers
        {6, b, a, -1}, {6, a, c, -1},  // mode texts: "5 GHz..." before "802.11b..." before "802.11g..."
        {7, b, a, -1}, {7, a, c, -1},  // BSSID texts, case-sensitive
        {99, a, b, 0},
    };
    for (const auto& t : cases) {
        const int got = Row::Compare(t.first, t.second, t.key);
        EXPECT_EQ((got > 0) - (got < 0), t.order)
            << "key " << t.key << ": " << t.first.ssid.toStdString() << " / " << t.second.ssid.toStdString();
    }
}
