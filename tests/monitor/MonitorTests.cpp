// The monitor's collection cycle and getters, driven cycle by cycle without the polling thread.
#include "MonitorFixture.h"

#include <functional>

namespace {

using TextGetter = std::function<WgStatus(WgAdapterMonitor&, QString&)>;

// Pairs the name a test uses with a call to one text getter, so a single loop can check them all.
struct NamedGetter {
    const char* name;
    TextGetter get;
};

// All 17 text getters. Some tests check every entry at once, and these tests skip LinkStatus
// because it has its own rules.
const NamedGetter kTextGetters[] = {
    {"SignalStrength", [](WgAdapterMonitor& m, QString& t) { return m.GetSignalStrength(t); }},
    {"NetworkType", [](WgAdapterMonitor& m, QString& t) { return m.GetCurrentNetworkType(t); }},
    {"Encryption", [](WgAdapterMonitor& m, QString& t) { return m.GetEncryptionType(t); }},
    {"CKIP", [](WgAdapterMonitor& m, QString& t) { return m.GetCKIP(t); }},
    {"NetworkName", [](WgAdapterMonitor& m, QString& t) { return m.GetNetworkName(t); }},
    {"Bssid", [](WgAdapterMonitor& m, QString& t) { return m.GetBssid(t); }},
    {"Channel", [](WgAdapterMonitor& m, QString& t) { return m.GetChannel(t); }},
    {"Frequency", [](WgAdapterMonitor& m, QString& t) { return m.GetFrequency(t); }},
    {"WirelessMode", [](WgAdapterMonitor& m, QString& t) { return m.GetWirelessMode(t); }},
    {"TxRate", [](WgAdapterMonitor& m, QString& t) { return m.GetTxRate(t); }},
    {"RxRate", [](WgAdapterMonitor& m, QString& t) { return m.GetRxRate(t); }},
    {"TransmitPower", [](WgAdapterMonitor& m, QString& t) { return m.GetTransmitPower(t); }},
    {"APIPAddress", [](WgAdapterMonitor& m, QString& t) { return m.GetAPIPAddress(t); }},
    {"APName", [](WgAdapterMonitor& m, QString& t) { return m.GetAPName(t); }},
    {"UpTime", [](WgAdapterMonitor& m, QString& t) { return m.GetUpTime(t); }},
    {"SmeStatus", [](WgAdapterMonitor& m, QString& t) { return m.GetSmeStatus(t); }},
    {"LinkStatus", [](WgAdapterMonitor& m, QString& t) { return m.GetLinkStatus(t); }},
};

// Finds the getter by name and runs it on a string preset to "untouched", so a getter that reports
// success without writing shows up as a mismatch. An unknown name records a failure and returns an
// empty string.
std::string Text(WgAdapterMonitor& monitor, const char* name) {
    for (const NamedGetter& getter : kTextGetters)
        if (std::string(getter.name) == name) {
            QString text = "untouched";
            EXPECT_EQ(getter.get(monitor, text), WG_SUCCESS) << name;
            return text.toStdString();
        }
    ADD_FAILURE() << "no getter " << name;
    return {};
}

// Each test gets one monitor built on adapter_. TearDown checks that releasing it gives back every
// reference it took on the adapter.
class MonitorCycle : public MonitorFixture {
protected:
    void SetUp() override {
        MonitorFixture::SetUp();
        monitor_ = new WgAdapterMonitor(&adapter_);
    }
    void TearDown() override {
        monitor_->Release();
        EXPECT_EQ(adapter_.refs, 0);
        MonitorFixture::TearDown();
    }
    // The change is made under the fake adapter's mutex, so a reader that takes the same lock
    // never sees it half done.
    void Set(const std::function<void(FakeAdapter&)>& change) {
        std::lock_guard lock(adapter_.m);
        change(adapter_);
    }
    // Copies all STATISTICS_COUNT counters into a vector, so whole sets can be compared with a
    // single EXPECT_EQ.
    std::vector<uint64_t> Counters() {
        uint64_t counters[WgAdapterMonitor::STATISTICS_COUNT];
        EXPECT_EQ(monitor_->GetDriverStatistics(counters), WG_SUCCESS);
        return std::vector<uint64_t>(counters, counters + WgAdapterMonitor::STATISTICS_COUNT);
    }

    FakeAdapter adapter_{"Wireless Adapter 1"};
    WgAdapterMonitor* monitor_ = nullptr;
};

// Before any cycle has run: every text getter gives " ", LinkStatus gives "Not Associated", RSSI
// reports WG_NO_DATA and is zeroed, the radio state fails and is set to -1, and the BSSID list is
// cleared to count 0.
TEST_F(MonitorCycle, NothingCollectedYetGivesBlanksAndStatuses) {
    for (const NamedGetter& getter : kTextGetters) {
        if (std::string(getter.name) == "LinkStatus") continue;
        EXPECT_EQ(Text(*monitor_, getter.name), " ") << getter.name;
    }
    EXPECT_EQ(Text(*monitor_, "LinkStatus"), "Not Associated");
    long rssi = 7;
    EXPECT_EQ(monitor_->GetRSSI(&rssi), WG_NO_DATA);
    EXPECT_EQ(rssi, 0);
    WcDriverRadioState radio = WC_RADIO_ON;
    EXPECT_EQ(monitor_->GetRadioEnableStatus(&radio), WG_FAILURE);
    EXPECT_EQ(int(radio), -1);
    uint32_t count = 9;
    std::vector<WcBSSID> list(3);
    EXPECT_EQ(monitor_->GetBssidList(&list, &count), WG_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(list.empty());
}

// Only the receive rate and the AP power flag are changed. The other expected values come from the
// fake adapter's initial state. The rate set here should read "500 Kbps", and apPower adds the
// "(AP Setting)" suffix.
TEST_F(MonitorCycle, ConnectedAdapterShowsEveryValue) {
    Set([](FakeAdapter& a) {
        a.diag.rxRate = 0x800001F4u;
        a.apPower = 1;
    });
    monitor_->RunCycle();
    const struct {
        const char* getter;
        const char* text;
    } expected[] = {
        {"SignalStrength", "Good"},
        {"NetworkType", "Infrastructure"},
        {"Encryption", "TKIP"},
        {"CKIP", "Michael"},
        {"NetworkName", "HomeNet"},
        {"Bssid", "00-1A-2B-3C-4D-5E"},
        {"Channel", "6"},
        {"Frequency", "2.437 GHz"},
        {"WirelessMode", "802.11g 54 Mbps"},
        {"TxRate", "54.0 Mbps"},
        {"RxRate", "500 Kbps"},
        {"TransmitPower", "100 mW (AP Setting)"},
        {"APIPAddress", "192.168.1.1"},
        {"APName", "AP-Hall"},
        {"UpTime", "01:01:01"},
        {"SmeStatus", "Associated"},
        {"LinkStatus", "Authenticated"},
    };
    for (const auto& e : expected) EXPECT_EQ(Text(*monitor_, e.getter), e.text) << e.getter;

    long value = 0;
    EXPECT_EQ(monitor_->GetRSSI(&value), WG_SUCCESS);
    EXPECT_EQ(value, -55);
    EXPECT_EQ(monitor_->GetNoiseFloor(&value), WG_SUCCESS);
    EXPECT_EQ(value, -92);
    EXPECT_EQ(monitor_->GetSignalQuality(&value), WG_SUCCESS);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(monitor_->GetQosInfo(&value), WG_SUCCESS);
    EXPECT_EQ(value, 1);
    int flag = 0;
    EXPECT_EQ(monitor_->IsAssociated(&flag), WG_SUCCESS);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(monitor_->Authenticated(&flag), WG_SUCCESS);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(monitor_->GetFrequency5GhzEnable(&flag), WG_SUCCESS);
    EXPECT_EQ(flag, 0);
    unsigned long country = 0;
    EXPECT_EQ(monitor_->GetCountryInfo(&country), WG_SUCCESS);
    // The country comes packed with 'U' in the low byte and 'S' in the next byte.
    EXPECT_EQ(country, unsigned('U' | ('S' << 8)));
    WgRegulatoryDomain domain = WG_REGDOMAIN_NONE;
    EXPECT_EQ(monitor_->GetRegulatoryDomain(&domain), WG_SUCCESS);
    EXPECT_EQ(domain, WG_REGDOMAIN_FCC);
    WcConnectionMode mode = WC_CONNECTION_MODE_VELA;
    EXPECT_EQ(monitor_->GetConnectionMode(&mode), WG_SUCCESS);
    EXPECT_EQ(mode, WC_CONNECTION_MODE_NORMAL);
    WcDriverRadioState radio = WC_RADIO_OFF_BOTH;
    EXPECT_EQ(monitor_->GetRadioEnableStatus(&radio), WG_SUCCESS);
    EXPECT_EQ(radio, WC_RADIO_ON);
    uint32_t count = 0;
    std::vector<WcBSSID> list;
    EXPECT_EQ(monitor_->GetBssidList(&list, &count), WG_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(list.size(), 2u);
}

// LinkStatus and Authenticated read the adapter state at the moment of the call. The cycle runs
// only once, so each change below appears without a new RunCycle. State 702 still reads
// "Authenticated" while the flag is 0, and a failing status with 901 gives "Not Associated". One
// of the states is expected to log "Unknown link status".
TEST_F(MonitorCycle, LinkStatusAndAuthenticationFollowTheAdapterStateNow) {
    monitor_->RunCycle();
    WgSetTrace(true);
    const struct {
        uint32_t state;
        WcStatus status;
        const char* text;
        int authenticated;
    } cases[] = {
        {500, 0, "Not Associated", 0},        {501, 0, "Associated", 0},    {502, 0, "Authenticating...", 0},
        {504, 0, "Authentication Failed", 0}, {701, 0, "Authenticated", 1}, {702, 0, "Authenticated", 0},
        {901, 0, "Authenticated", 1},         {600, 0, "Associated", 0},    {901, 1, "Not Associated", 0},
    };
    for (const auto& c : cases) {
        Set([&](FakeAdapter& a) {
            a.state = c.state;
            a.stateStatus = c.status;
        });
        EXPECT_EQ(Text(*monitor_, "LinkStatus"), c.text) << c.state;
        int authenticated = 7;
        EXPECT_EQ(monitor_->Authenticated(&authenticated), WG_SUCCESS);
        EXPECT_EQ(authenticated, c.authenticated) << c.state;
    }
    EXPECT_NE(Trace().find("WgAdapterMonitor:GetLinkStatus() ERROR Unknown link status\n"), std::string::npos);
    // Unlike the other getters, a null output here gives WG_INVALID_ARGUMENT rather than
    // WG_NULL_POINTER.
    EXPECT_EQ(monitor_->Authenticated(nullptr), WG_INVALID_ARGUMENT);
}

// With the radio off in software, every value is blanked, LinkStatus reads "Not Associated", the
// radio state itself is still reported, and the BSSID list is emptied.
TEST_F(MonitorCycle, RadioOffBlanksEverythingButTheLinkStatus) {
    Set([](FakeAdapter& a) { a.radio = WC_RADIO_OFF_SOFTWARE; });
    monitor_->RunCycle();
    for (const NamedGetter& getter : kTextGetters) {
        const bool link = std::string(getter.name) == "LinkStatus";
        EXPECT_EQ(Text(*monitor_, getter.name), link ? "Not Associated" : " ") << getter.name;
    }
    WcDriverRadioState radio = WC_RADIO_ON;
    EXPECT_EQ(monitor_->GetRadioEnableStatus(&radio), WG_SUCCESS);
    EXPECT_EQ(radio, WC_RADIO_OFF_SOFTWARE);
    uint32_t count = 5;
    std::vector<WcBSSID> list(1);
    EXPECT_EQ(monitor_->GetBssidList(&list, &count), WG_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(list.empty());
}

// A failing diagnostic record throws away the whole cycle: all text blank, all counters zero, RSSI
// without data. The values come back only after a cycle in which every record succeeds.
TEST_F(MonitorCycle, FailedDiagnosticRecordInvalidatesTheWholeCycle) {
    Set([](FakeAdapter& a) { a.stats.txFramesOk = 100; });
    monitor_->RunCycle();
    ASSERT_EQ(Text(*monitor_, "NetworkName"), "HomeNet");
    // Counter 0 is the first statistics field, txFramesOk, as CounterPositions shows.
    ASSERT_EQ(Counters()[0], 100u);

    Set([](FakeAdapter& a) {
        a.diagStatus = WC_STATUS_FAILURE;
        a.stats.txFramesOk = 150;
    });
    monitor_->RunCycle();
    for (const NamedGetter& getter : kTextGetters) {
        if (std::string(getter.name) == "LinkStatus") continue;
        EXPECT_EQ(Text(*monitor_, getter.name), " ") << getter.name;
    }
    EXPECT_EQ(Counters(), std::vector<uint64_t>(WgAdapterMonitor::STATISTICS_COUNT, 0));
    long rssi = 1;
    EXPECT_EQ(monitor_->GetRSSI(&rssi), WG_NO_DATA);

    // A failed statistics record clears the values collected before it in the same cycle.
    Set([](FakeAdapter& a) {
        a.diagStatus = 0;
        a.statsStatus = WC_STATUS_FAILURE;
    });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "NetworkName"), " ");
    Set([](FakeAdapter& a) { a.statsStatus = 0; });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "NetworkName"), "HomeNet");
}

// In cumulative mode the raw counter is shown. In difference mode the value shown is the increase
// since the last cycle: 100, then 130-100=30, then 131-130=1. When a counter falls, as 100 to 40,
// the new raw value 40 is shown, and the next cycle gives 45-40=5. Counters 23 and 11 check that
// the same rule covers fields from the statistics record and from the diagnostic record.
TEST_F(MonitorCycle, CumulativeAgainstDifferenceCounters) {
    const struct {
        int cumulative;
        uint64_t tx[3];
        uint64_t shown[3];
    } cases[] = {
        {1, {100, 130, 131}, {100, 130, 131}},
        {0, {100, 130, 131}, {100, 30, 1}},
        // A counter that went backwards (driver restart) counts from its new value.
        {0, {100, 40, 45}, {100, 40, 5}},
    };
    for (const auto& c : cases) {
        // A fresh monitor for each case means the first cycle has no previous value, so it shows
        // the raw 100 in both modes.
        WgAdapterMonitor* monitor = new WgAdapterMonitor(&adapter_);
        WgMonitorState state;
        state.SetCumulative(c.cumulative);
        monitor->SetMonitorState(state);
        for (int i = 0; i < 3; ++i) {
            Set([&](FakeAdapter& a) {
                a.stats.txFramesOk = c.tx[i];
                a.stats.rxErrors = c.tx[i] * 2;        // counter 23, from byte 160
                a.diag.crcErrors = uint32_t(c.tx[i]);  // counter 11, from the diagnostic record
            });
            monitor->RunCycle();
            uint64_t counters[WgAdapterMonitor::STATISTICS_COUNT];
            monitor->GetDriverStatistics(counters);
            EXPECT_EQ(counters[0], c.shown[i]) << c.cumulative << " cycle " << i;
            EXPECT_EQ(counters[23], c.shown[i] * 2) << c.cumulative << " cycle " << i;
            EXPECT_EQ(counters[11], c.shown[i]) << c.cumulative << " cycle " << i;
        }
        monitor->Release();
    }
}

// The 24 counters are laid out as statistics fields 0..8, then diagnostic noAck, RTS retries and
// CRC errors as counters 9..11, then statistics fields 9..20 as counters 12..23. So counter 23 is
// field 20, rxErrors, with value 1020.
TEST_F(MonitorCycle, CounterPositions) {
    Set([](FakeAdapter& a) {
        // Fills the first 21 eight-byte fields by position with 1000+i, so each counter can be
        // traced back to the field it came from.
        uint64_t* fields = reinterpret_cast<uint64_t*>(&a.stats);
        for (int i = 0; i < 21; ++i) fields[i] = 1000 + i;  // bytes 0..167
        a.stats.reserved168[0] = 0xEE;
        a.stats2.micOk = 77;
        a.diag.noAckFrames = 9;
        a.diag.rtsRetries = 10;
        a.diag.crcErrors = 11;
    });
    monitor_->RunCycle();
    std::vector<uint64_t> expected;
    for (int i = 0; i < 9; ++i) expected.push_back(1000 + i);
    expected.insert(expected.end(), {9, 10, 11});
    for (int i = 9; i < 21; ++i) expected.push_back(1000 + i);
    EXPECT_EQ(Counters(), expected);
    // The raw records are returned whole, including reserved bytes that the counter list leaves
    // out.
    WcDriverStatisticData stats{};
    EXPECT_EQ(monitor_->GetDriverStatisticsData(&stats), WG_SUCCESS);
    EXPECT_EQ(stats.rxErrors, 1020u);
    EXPECT_EQ(stats.reserved168[0], 0xEE);
    WcDriverStatisticData2 stats2{};
    EXPECT_EQ(monitor_->GetDriverStatisticsData2(&stats2), WG_SUCCESS);
    EXPECT_EQ(stats2.micOk, 77u);
}

// In difference mode with statistics switched off for two cycles, the shown value stays 30, and
// the raw values 170 and 180 are never read. Back on at 200, the difference is taken from the last
// collected value: 200-130=70.
TEST_F(MonitorCycle, GroupLeftOutOfACycleNeverWrapsItsDifference) {
    WgMonitorState state;
    state.SetCumulative(0);
    monitor_->SetMonitorState(state);
    const struct {
        uint32_t mask;
        uint64_t tx;
        uint64_t shown;
    } steps[] = {
        {WG_COLLECT_ALL, 100, 100},       {WG_COLLECT_ALL, 130, 30},
        {WG_COLLECT_BSSID_LIST, 170, 30},                             // statistics off: the last difference stays
        {WG_COLLECT_BSSID_LIST, 180, 30}, {WG_COLLECT_ALL, 200, 70},  // counted since the last collection, not wrapped
    };
    for (const auto& s : steps) {
        monitor_->SetMonitorMask(s.mask);
        Set([&](FakeAdapter& a) { a.stats.txFramesOk = s.tx; });
        monitor_->RunCycle();
        EXPECT_EQ(Counters()[0], s.shown) << s.tx;
    }
}

// Groups that are not in the mask keep their last values. UpTime stays "01:01:01", and counter 0
// keeps the first cycle's value. Only the BSSID list picks up the three new entries. Once
// everything is collected again, 86400 seconds reads "1, 00:00:00" and the counter shows 999.
TEST_F(MonitorCycle, GroupsSwitchedOffKeepTheirLastValues) {
    monitor_->RunCycle();
    ASSERT_EQ(Text(*monitor_, "UpTime"), "01:01:01");
    monitor_->SetMonitorMask(WG_COLLECT_BSSID_LIST);
    Set([](FakeAdapter& a) {
        a.upTime = 86400;
        a.stats.txFramesOk = 999;
        a.bssids.resize(3);
    });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "UpTime"), "01:01:01");
    EXPECT_EQ(Counters()[0], 0u);
    uint32_t count = 0;
    // With a null list, only the count is returned.
    monitor_->GetBssidList(nullptr, &count);
    EXPECT_EQ(count, 3u);
    monitor_->SetMonitorMask(WG_COLLECT_ALL);
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "UpTime"), "1, 00:00:00");
    EXPECT_EQ(Counters()[0], 999u);
}

// While disconnected, a frequency that keeps changing marks the monitor as scanning, and Channel
// and Frequency read "Scanning" instead of values.
TEST_F(MonitorCycle, ScanningWhileDisconnectedOnChangingChannels) {
    Set([](FakeAdapter& a) { a.diag.mediaState = 1; });
    const struct {
        uint32_t f;
        bool scanning;
        const char* channel;
    } cycles[] = {
        {2412, true, "Scanning"}, {2437, true, "Scanning"}, {2462, true, "Scanning"}, {2437, true, "Scanning"},
        {2437, true, "Scanning"}, {2437, true, "Scanning"}, {2437, false, "6"},  // the same channel four cycles in a
                                                                                 // row
        {2437, false, "6"},
    };
    for (const auto& c : cycles) {
        Set([&](FakeAdapter& a) { a.frequency(c.f); });
        monitor_->RunCycle();
        EXPECT_EQ(monitor_->IsScanning(), c.scanning) << c.f;
        EXPECT_EQ(Text(*monitor_, "Channel"), c.channel) << c.f;
        EXPECT_EQ(Text(*monitor_, "Frequency"), c.scanning ? "Scanning" : "2.437 GHz") << c.f;
    }
    // Connected: never scanning.
    Set([](FakeAdapter& a) {
        a.diag.mediaState = 0;
        a.frequency(2412);
    });
    monitor_->RunCycle();
    EXPECT_FALSE(monitor_->IsScanning());
}

// The fake client answers 99 to every channel query. At 5260 MHz the channel is worked out from
// the frequency, (5260-5000)/5 = 52. At 4940, 4900 and 2412 the client's 99 is used. The channel
// flags choose the mode text, and the 5 GHz flag is 1 for both 4.9 and 5 GHz.
TEST_F(MonitorCycle, ChannelAbove5GHzIsComputedWhateverTheClientSays) {
    fakeRoot_.utility.channelAnswer = 99;
    const struct {
        uint32_t f, flags;
        const char* channel;
        const char* mode;
        int fiveGhz;
    } cases[] = {
        {5260, 0x100, "52", "5 GHz 108 Mbps", 1},
        {4940, 0x10000, "99", "4.9 GHz 27 Mbps", 1},
        {4900, 0x0, "99", "5 GHz 54 Mbps", 1},
        {2412, 0x400, "99", "802.11g 54 Mbps", 0},
    };
    for (const auto& c : cases) {
        Set([&](FakeAdapter& a) {
            a.frequency(c.f);
            a.diag.channelFlags = c.flags;
        });
        monitor_->RunCycle();
        EXPECT_EQ(Text(*monitor_, "Channel"), c.channel) << c.f;
        EXPECT_EQ(Text(*monitor_, "WirelessMode"), c.mode) << c.f;
        int fiveGhz = -1;
        monitor_->GetFrequency5GhzEnable(&fiveGhz);
        EXPECT_EQ(fiveGhz, c.fiveGhz) << c.f;
    }
}

// The SSID fills 34 bytes with no terminator and the next field is filled with 'Z'. The name must
// stop at 32 bytes and read nothing past the field.
TEST_F(MonitorCycle, NetworkNameStopsAt32Bytes) {
    Set([](FakeAdapter& a) {
        std::memcpy(a.diag.ssid, "0123456789abcdef0123456789ABCDEFxy", 34);  // no terminating zero
        std::memset(a.diag.reserved0, 'Z', sizeof a.diag.reserved0);
    });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "NetworkName"), "0123456789abcdef0123456789ABCDEF");
}

// An empty AP record reads "Unavailable", and the power loses its AP suffix. A not-connected AP
// status blanks both the AP name and the BSSID. An all-0xFF BSSID is shown as blank.
TEST_F(MonitorCycle, AccessPointInformation) {
    Set([](FakeAdapter& a) { a.apInfo = WcAPInfo(); });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "APName"), "Unavailable");
    EXPECT_EQ(Text(*monitor_, "APIPAddress"), "Unavailable");
    EXPECT_EQ(Text(*monitor_, "TransmitPower"), "100 mW");
    Set([](FakeAdapter& a) { a.apStatus = WC_STATUS_NOT_CONNECTED; });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "APName"), " ");
    EXPECT_EQ(Text(*monitor_, "Bssid"), " ");
    Set([](FakeAdapter& a) {
        a.apStatus = 0;
        std::memset(a.diag.bssid, 0xFF, 6);
    });
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "Bssid"), " ");
}

// Null outputs give a status instead of a crash. A monitor with no adapter answers WG_NO_ADAPTER:
// it leaves the text alone, zeroes the flag and the count, and can still run a cycle and read as
// blank.
TEST_F(MonitorCycle, NullOutputsAndMissingAdapter) {
    EXPECT_EQ(monitor_->GetRSSI(nullptr), WG_NULL_POINTER);
    EXPECT_EQ(monitor_->GetNoiseFloor(nullptr), WG_NULL_POINTER);
    EXPECT_EQ(monitor_->IsAssociated(nullptr), WG_NULL_POINTER);
    EXPECT_EQ(monitor_->GetCountryInfo(nullptr), WG_NULL_POINTER);
    EXPECT_EQ(monitor_->GetFrequency5GhzEnable(nullptr), WG_NULL_POINTER);
    EXPECT_EQ(monitor_->GetBssidList(nullptr, nullptr), WG_INVALID_ARGUMENT);
    EXPECT_EQ(monitor_->SetAdapter(nullptr), WG_INVALID_ARGUMENT);
    // Out-pointers the caller might pass as null get a status, not a crash.
    EXPECT_EQ(monitor_->GetSignalQuality(nullptr), WG_NULL_POINTER);
    EXPECT_EQ(monitor_->GetDriverStatistics(nullptr), WG_NULL_POINTER);

    WgAdapterMonitor* bare = new WgAdapterMonitor(nullptr);
    QString text = "kept";
    EXPECT_EQ(bare->GetLinkStatus(text), WG_NO_ADAPTER);
    EXPECT_EQ(text.toStdString(), "kept");
    int flag = 5;
    EXPECT_EQ(bare->Authenticated(&flag), WG_NO_ADAPTER);
    EXPECT_EQ(flag, 0);
    WcConnectionMode mode;
    EXPECT_EQ(bare->GetConnectionMode(&mode), WG_NO_ADAPTER);
    uint32_t count = 1;
    EXPECT_EQ(bare->GetBssidList(nullptr, &count), WG_NO_ADAPTER);
    EXPECT_EQ(count, 0u);
    bare->RunCycle();
    EXPECT_EQ(Text(*bare, "NetworkName"), " ");
    bare->Release();
}

// Removal releases the adapter, blanks the values and pauses the monitor. Inserting a new adapter
// object takes a reference on it and sets the monitor running, so the next cycle collects again.
TEST_F(MonitorCycle, RemovalBlanksAndInsertionRetargets) {
    monitor_->RunCycle();
    monitor_->AdapterRemoved();
    EXPECT_EQ(adapter_.refs, 0);
    EXPECT_EQ(Text(*monitor_, "NetworkName"), " ");
    QString text;
    EXPECT_EQ(monitor_->GetLinkStatus(text), WG_NO_ADAPTER);
    monitor_->RunCycle();  // nothing held: still blank, no crash
    EXPECT_EQ(Text(*monitor_, "NetworkName"), " ");

    FakeAdapter again("Wireless Adapter 1");
    monitor_->AdapterInserted(&again);
    EXPECT_EQ(again.refs, 1);
    EXPECT_EQ(monitor_->GetRunState(), WgAdapterMonitor::RUN_STATE_RUNNING);
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "NetworkName"), "HomeNet");
    monitor_->AdapterRemoved();
    EXPECT_EQ(again.refs, 0);
    EXPECT_EQ(monitor_->GetRunState(), WgAdapterMonitor::RUN_STATE_PAUSED);
}

// A change to the disabled state releases the adapter. A config change while the adapter is
// enabled takes the reference back, and the next cycle fills the values again.
TEST_F(MonitorCycle, StateChangesDisableAndEnable) {
    monitor_->RunCycle();
    Set([](FakeAdapter& a) { a.state = WC_ADAPTER_STATE_DISABLED; });
    monitor_->AdapterStateChanged(&adapter_);
    EXPECT_EQ(adapter_.refs, 0);
    Set([](FakeAdapter& a) { a.state = WC_ADAPTER_STATE_ENABLED; });
    monitor_->AdapterConfigChanged(&adapter_);
    EXPECT_EQ(adapter_.refs, 1);
    monitor_->RunCycle();
    EXPECT_EQ(Text(*monitor_, "NetworkName"), "HomeNet");
}

}  // namespace
