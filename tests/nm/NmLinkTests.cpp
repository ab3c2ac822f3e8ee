// The networks in range, the current link, statistics and the address, served by the
// NetworkManager client library from python3-dbusmock on a private bus per test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "NmFakeSysfs.h"
#include "NmMockBus.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/Zelcore.h"
#include "zelcore/nm/NmEnvironment.h"

namespace {

// NMDeviceState values.
constexpr uint32_t kDisconnected = 30, kActivated = 100;
// NM80211ApSecurityFlags.
constexpr uint32_t kTkip = 0x4, kCcmp = 0x8, kPsk = 0x100;

// Fixture that starts both the private bus and the mock NetworkManager for every test. Tests add
// devices to the mock; Load() then waits for the single adapter and keeps it together with its
// driver.
class NmLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.StartBus()) << bus_.Error();
        ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    }
    // Releases adapter, manager and root in reverse order of taking, then stops the library's
    // environment.
    void TearDown() override {
        if (adapter_) adapter_->Release();
        if (manager_) manager_->Release();
        if (root_) root_->Release();
        NmEnvironment::Instance().Stop();
    }

    // Loads the library and takes the one adapter the mock has, with its driver.
    void Load() {
        root_ = WcLoadAPI2(0x20000, nullptr);
        ASSERT_NE(root_, nullptr);
        ASSERT_EQ(root_->GetAdapterManager(&manager_, 0), WC_STATUS_SUCCESS);
        // Waits until the library reports exactly one adapter, since it learns the device from the
        // bus after loading.
        ASSERT_TRUE(WaitUntil([&] {
            uint32_t count = 0;
            return manager_->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count == 1;
        }));
        ASSERT_EQ(manager_->GetAdapter(0, &adapter_), WC_STATUS_SUCCESS);
        ASSERT_EQ(adapter_->GetAdapterDriver(&driver_, 0), WC_STATUS_SUCCESS);
    }

    // Each helper asks the driver anew, so WaitUntil lambdas see changes. A failing call counts as
    // an expectation failure.
    std::vector<WcBSSID> List() {
        std::vector<WcBSSID> list;
        EXPECT_EQ(driver_->GetBSSIDList(&list), WC_STATUS_SUCCESS);
        return list;
    }
    std::string Ssid() {
        // "unset" tells a call that fails without writing apart from an empty SSID.
        std::string ssid = "unset";
        EXPECT_EQ(driver_->GetSSID(&ssid), WC_STATUS_SUCCESS);
        return ssid;
    }
    WcDriverDiagnosticData Diagnostic() {
        WcDriverDiagnosticData d;
        // Filling with 0xAB first makes any field the driver leaves unwritten show as 0xAB bytes,
        // so the zero checks prove the driver wrote zero.
        std::memset(&d, 0xAB, sizeof d);
        EXPECT_EQ(driver_->GetDiagnosticData(&d), WC_STATUS_SUCCESS);
        return d;
    }

    NmMockBus bus_;
    Zelcore* root_ = nullptr;
    WcAdapterManager* manager_ = nullptr;
    WcAdapter* adapter_ = nullptr;
    WcAdapterDriver* driver_ = nullptr;
};

// Builds the i-th mock access point with values derived from i, so tests can predict every list
// entry from its index.
MockAccessPoint Ap(int i) {
    MockAccessPoint ap;
    char bssid[18];
    // The BSSID's last two bytes are i's high and low byte; i = 449 gives 02:00:00:00:01:C1. These
    // stay unique for i below 65536.
    std::snprintf(bssid, sizeof bssid, "02:00:00:00:%02X:%02X", i >> 8, i & 0xFF);
    ap.name = "ap" + std::to_string(i);
    ap.ssid = "net-" + std::to_string(i);
    ap.bssid = bssid;
    // Odd i is in 5 GHz at 5180 + 20 × (i % 8), channel 36 + 4 × (i % 8). Even i is in 2.4 GHz at
    // 2412 + 5 × (i % 13), channel 1 + i % 13. For i = 200: 200 % 13 = 5, 2437 MHz, channel 6.
    ap.frequency = i % 2 ? 5180 + 20 * (i % 8) : 2412 + 5 * (i % 13);
    // Mode 1 for every seventh index and 2 otherwise; the list reads them as networkType 0 and 1.
    ap.mode = i % 7 == 0 ? 1 : 2;
    ap.strength = static_cast<uint8_t>(i % 101);
    // Each index not divisible by 3 gets the privacy bit and RSN CCMP with PSK; the rest are open.
    ap.flags = i % 3 ? 1 : 0;
    ap.rsnFlags = i % 3 ? kCcmp | kPsk : 0;
    return ap;
}

TEST_F(NmLink, AScanBringsSeveralHundredNetworksIntoTheList) {
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
    std::vector<MockAccessPoint> aps;
    for (int i = 0; i < 450; ++i) aps.push_back(Ap(i));
    // The 450 access points are staged, so they appear only once a scan is requested.
    ASSERT_TRUE(bus_.AddAccessPoints(dev, aps, /*staged=*/true)) << bus_.Error();
    Load();
    EXPECT_TRUE(List().empty());  // nothing in range until the scan

    ASSERT_EQ(driver_->RefreshBSSISList(), WC_STATUS_SUCCESS);
    // The scan request returns before the results, so the test waits for all 450. Entries are
    // compared by index, so the list keeps the order the points were added.
    ASSERT_TRUE(WaitUntil([&] { return List().size() == aps.size(); })) << List().size();
    const auto list = List();
    // Checks index 0, a mode-1 index (7), an even 2.4 GHz index (200) and the last.
    for (int i : {0, 7, 200, 449}) {
        const WcBSSID& e = list[i];
        WuMacAddress bssid;
        ASSERT_TRUE(WuMacAddress::Parse(aps[i].bssid, &bssid));
        EXPECT_EQ(e.bssid, bssid) << i;
        EXPECT_EQ(e.ssid, aps[i].ssid) << i;
        EXPECT_EQ(e.channel, i % 2 ? 36 + 4 * (i % 8) : 1 + i % 13) << i;
        EXPECT_EQ(e.wirelessMode, uint32_t(i % 2 ? WC_WIRELESS_MODE_A : WC_WIRELESS_MODE_G)) << i;
        EXPECT_EQ(e.networkType, i % 7 == 0 ? 0u : 1u) << i;
        EXPECT_EQ(e.privacy, i % 3 ? 1u : 0u) << i;
    }
    // A later change of one network's values shows in the list; the rest stays.
    ASSERT_TRUE(bus_.UpdateAccessPoint(aps[200].Path(), "renamed", 100));
    ASSERT_TRUE(WaitUntil([&] { return List()[200].ssid == "renamed"; }));
    EXPECT_EQ(List()[200].signal, 30);
    EXPECT_EQ(List()[201].ssid, aps[201].ssid);
}

TEST_F(NmLink, ScanIsRefusedWithoutRadio) {
    bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
    Load();
    ASSERT_TRUE(bus_.SetRadio(false, true));
    // The radio change reaches the library asynchronously, so the test waits for OFF_SOFTWARE
    // before asking for a scan.
    ASSERT_TRUE(WaitUntil([&] {
        uint32_t radio = 0;
        return driver_->GetRadioState(&radio) == WC_STATUS_SUCCESS && radio == WC_RADIO_OFF_SOFTWARE;
    }));
    // A scan request is refused with NOT_AVAILABLE while the radio reads as software-off.
    EXPECT_EQ(driver_->RefreshBSSISList(), WC_STATUS_NOT_AVAILABLE);
}

TEST_F(NmLink, SsidBytesAreKeptByteForByte) {
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    MockAccessPoint ap = Ap(1);
    // The literal is split after \xFE because c, a and f are hex digits that would otherwise join
    // the escape. The explicit length keeps the embedded NUL, at which a plain char-pointer
    // conversion would stop.
    ap.ssid = std::string(
        "\xFF\xFE"
        "caf\xE9\0x\x80",
        8);  // not UTF-8, with a NUL inside
    ASSERT_TRUE(bus_.AddAccessPoints(dev, {ap})) << bus_.Error();
    ASSERT_TRUE(bus_.SetActiveAccessPoint(dev, ap.Path(), 54000)) << bus_.Error();
    Load();
    // Waits for both the list entry and the current SSID, which the library receives separately.
    ASSERT_TRUE(WaitUntil([&] { return List().size() == 1 && !Ssid().empty(); }));
    EXPECT_EQ(List()[0].ssid, ap.ssid);
    // All 8 bytes, NUL included, come through in the scan list and in GetSSID.
    EXPECT_EQ(List()[0].ssid.size(), 8u);
    EXPECT_EQ(Ssid(), ap.ssid);
    // The record's field is text ended by a zero byte: it holds the bytes before the NUL.
    EXPECT_EQ(std::string(Diagnostic().ssid), std::string("\xFF\xFE"
                                                          "caf\xE9"));
}

// Each access point in turn becomes the active one, and the record's cipher and the MIC algorithm
// follow its security flags.
TEST_F(NmLink, SecurityOfTheCurrentLinkFromTheAccessPointsFlags) {
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    const struct {
        uint32_t flags, wpa, rsn, cipher, mic;
    } cases[] = {
        {0, 0, 0, WC_CIPHER_NONE, WC_MIC_NONE},
        {1, 0, 0, WC_CIPHER_WEP, WC_MIC_NONE},
        {1, kTkip | kPsk, 0, WC_CIPHER_TKIP, WC_MIC_MICHAEL},
        {1, 0, kCcmp | kPsk, WC_CIPHER_AES_CCM, WC_MIC_AES},
        {1, kTkip | kPsk, kTkip | kCcmp | kPsk, WC_CIPHER_AES_CCM, WC_MIC_AES},
    };
    std::vector<MockAccessPoint> aps;
    for (size_t i = 0; i < std::size(cases); ++i) {
        MockAccessPoint ap = Ap(static_cast<int>(i));
        ap.flags = cases[i].flags;
        ap.wpaFlags = cases[i].wpa;
        ap.rsnFlags = cases[i].rsn;
        aps.push_back(ap);
    }
    ASSERT_TRUE(bus_.AddAccessPoints(dev, aps)) << bus_.Error();
    Load();
    ASSERT_TRUE(WaitUntil([&] { return List().size() == aps.size(); }));
    for (size_t i = 0; i < aps.size(); ++i) {
        // Privacy in the list is 1 whenever any of the three flag sets is nonzero.
        EXPECT_EQ(List()[i].privacy, cases[i].flags || cases[i].wpa || cases[i].rsn ? 1u : 0u) << i;
        ASSERT_TRUE(bus_.SetActiveAccessPoint(dev, aps[i].Path(), 54000));
        // Waits for the SSID to change, so the cipher and MIC are read for the new link and not
        // the previous one.
        ASSERT_TRUE(WaitUntil([&] { return Ssid() == aps[i].ssid; })) << i;
        EXPECT_EQ(Diagnostic().cipher, cases[i].cipher) << i;
        uint32_t mic = 99;
        ASSERT_EQ(driver_->GetMICAlgorithm(&mic), WC_STATUS_SUCCESS);
        // TKIP pairs with Michael and CCMP with AES; open and WEP links have no MIC.
        EXPECT_EQ(mic, cases[i].mic) << i;
    }
}

// Naming an access point before it exists reads as no link, and the link's values fill in once the
// point appears.
TEST_F(NmLink, DiagnosticsOfTheActiveAccessPointWhateverTheOrderOfItsProperties) {
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    MockAccessPoint ap;
    ap.name = "office";
    ap.ssid = "office";
    ap.bssid = "00:1A:2B:3C:4D:5E";
    ap.frequency = 5200;
    ap.maxBitrate = 866700;
    ap.strength = 60;
    ap.rsnFlags = kCcmp | kPsk;
    ap.flags = 1;
    // The device names its access point before the access point is on the bus.
    ASSERT_TRUE(bus_.SetActiveAccessPoint(dev, ap.Path(), 866700));
    Load();
    // The device is activated but its access point is unknown, so the SSID is empty, the media
    // state nonzero and the AP info NOT_CONNECTED.
    EXPECT_EQ(Ssid(), "");
    EXPECT_NE(Diagnostic().mediaState, 0u);
    WcAPInfo apInfo;
    EXPECT_EQ(driver_->GetAPInfo(&apInfo), WC_STATUS_NOT_CONNECTED);

    ASSERT_TRUE(bus_.AddAccessPoints(dev, {ap})) << bus_.Error();
    ASSERT_TRUE(WaitUntil([&] { return Ssid() == "office"; }));
    const WcDriverDiagnosticData d = Diagnostic();
    // Once the access point is on the bus the record fills in without any change to the device.
    EXPECT_EQ(d.mediaState, 0u);
    EXPECT_EQ(d.smeState, 3u);
    const uint8_t bssid[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(std::memcmp(d.bssid, bssid, 6), 0);
    EXPECT_STREQ(d.ssid, "office");
    EXPECT_EQ(d.frequency, 5200u);
    // txRate comes from the 866700 bitrate given with SetActiveAccessPoint. That is not a
    // whole-megabit rate, so it keeps its kbps with the top bit set.
    EXPECT_EQ(d.txRate, 0x80000000u | 866700);
    EXPECT_EQ(d.rssi, 8);  // the estimate for 60 %
    EXPECT_EQ(d.signalLevel, 1u);
    EXPECT_EQ(d.cipher, uint32_t{WC_CIPHER_AES_CCM});
    EXPECT_EQ(d.networkType, 0u);
    // What only nl80211 gives is left zero, not made up.
    EXPECT_EQ(d.rxRate, 0u);
    EXPECT_EQ(d.countryInfo, 0u);
    EXPECT_EQ(d.noAckFrames, 0u);
    EXPECT_EQ(driver_->GetAPInfo(&apInfo), WC_STATUS_SUCCESS);
    // While linked, AP info succeeds but equals a default-constructed WcAPInfo.
    EXPECT_EQ(apInfo, WcAPInfo{});
    int32_t quality = -1;
    ASSERT_EQ(driver_->GetSignalQuality(&quality), WC_STATUS_SUCCESS);
    // Signal quality is NetworkManager's percent as given, 60, not the rssi estimate.
    EXPECT_EQ(quality, 60);
    uint32_t level = 9;
    ASSERT_EQ(driver_->SignalStrength(d.rssi, &level), WC_STATUS_SUCCESS);
    // SignalStrength maps the record's rssi to the same level the record carries.
    EXPECT_EQ(level, d.signalLevel);
    int32_t noise = 0;
    EXPECT_EQ(driver_->GetNoiseFloor(&noise), WC_STATUS_NOT_SUPPORTED);

    // The link's values follow the access point; the link going away clears them.
    ASSERT_TRUE(bus_.UpdateAccessPoint(ap.Path(), "office-2", 100));
    ASSERT_TRUE(WaitUntil([&] { return Ssid() == "office-2"; }));
    // Strength 100 now gives rssi 30.
    EXPECT_EQ(Diagnostic().rssi, 30);
    // "/" as the active access point path means none. This clears SSID, BSSID and AP info while
    // the device stays activated.
    ASSERT_TRUE(bus_.SetActiveAccessPoint(dev, "/", 0));
    ASSERT_TRUE(WaitUntil([&] { return Ssid().empty(); }));
    EXPECT_NE(Diagnostic().mediaState, 0u);
    EXPECT_EQ(Diagnostic().bssid[0], 0xFF);
    EXPECT_EQ(driver_->GetAPInfo(&apInfo), WC_STATUS_NOT_CONNECTED);
}

TEST_F(NmLink, StatisticsFromNetworkManagerAndTheKernelsCounters) {
    FakeSysfs sysfs;
    // Each counter file ends in a newline. rx_crc_errors already carries one in its value, so only
    // the others get it appended.
    for (auto [counter, value] : {std::pair{"tx_packets", "1200"},
                                  {"rx_packets", "3400"},
                                  {"tx_bytes", "100000"},
                                  {"rx_bytes", "200000"},
                                  {"tx_errors", "3"},
                                  {"rx_errors", "4"},
                                  {"tx_dropped", "5"},
                                  {"multicast", "60"},
                                  {"rx_crc_errors", "7\n"}})
        sysfs.Set("wlzv0", counter, std::string(counter) == "rx_crc_errors" ? value : std::string(value) + "\n");
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    // NetworkManager's counters stand still until a client switches its refresh on.
    EXPECT_FALSE(bus_.SetTraffic(dev, 1, 1));
    Load();

    WcDriverStatisticData s;
    ASSERT_EQ(driver_->GetStatistics(&s), WC_STATUS_SUCCESS);
    // Packets, bytes, errors, drops and multicast are read from the fake tree's files for wlzv0.
    EXPECT_EQ(s.txFramesOk, 1200u);
    EXPECT_EQ(s.rxFramesOk, 3400u);
    EXPECT_EQ(s.txBytes, 100000u);  // the kernel's, until NetworkManager's refresh runs
    EXPECT_EQ(s.rxBytes, 200000u);
    EXPECT_EQ(s.txErrors, 3u);
    EXPECT_EQ(s.rxErrors, 4u);
    EXPECT_EQ(s.txDropped, 5u);
    EXPECT_EQ(s.rxMulticast, 60u);
    EXPECT_EQ(s.txRetried, 0u);  // not kept by the kernel
    // The rx_crc_errors count appears in the diagnostic record, not in the statistics.
    EXPECT_EQ(Diagnostic().crcErrors, 7u);

    // The first ask switched NetworkManager's refresh on.
    ASSERT_TRUE(WaitUntil([&] {
        // The property may be missing, so null is checked before reading, and the reference is
        // dropped only when one was returned.
        GVariant* rate = bus_.Property(dev, "org.freedesktop.NetworkManager.Device.Statistics", "RefreshRateMs");
        const bool on = rate && g_variant_get_uint32(rate) > 0;
        if (rate) g_variant_unref(rate);
        return on;
    })) << bus_.Error();
    // 5 and 7 billion bytes exceed 32 bits, so the check also shows the byte counters keep their
    // full width.
    ASSERT_TRUE(bus_.SetTraffic(dev, 5000000000ull, 7000000000ull));
    ASSERT_TRUE(
        WaitUntil([&] { return driver_->GetStatistics(&s) == WC_STATUS_SUCCESS && s.txBytes == 5000000000ull; }));
    EXPECT_EQ(s.rxBytes, 7000000000ull);
    // Packets stay the kernel's 1200 after the byte counters switch to NetworkManager's.
    EXPECT_EQ(s.txFramesOk, 1200u);

    // The driver's own MIC and mismatch counters: no Linux interface reports them.
    WcDriverStatisticData2 s2;
    std::memset(&s2, 0xAB, sizeof s2);
    // The zeros after the 0xAB fill show these fields were written.
    EXPECT_EQ(driver_->GetStatistics2(&s2), WC_STATUS_SUCCESS);
    EXPECT_EQ(s2.micErrors, 0u);
    EXPECT_EQ(s2.authTimeouts, 0u);
}

TEST_F(NmLink, StatisticsWithoutCountersAnywhereAreNotAvailable) {
    // The kernel's counters lack one it always keeps: garbage is no counter. The first call is the
    // one that counts: it asks NetworkManager for its statistics, which then give the bytes.
    FakeSysfs sysfs;
    // "abc" cannot be read as a number, so tx_packets counts as missing. The whole call then
    // reports NOT_AVAILABLE although the other three files are valid.
    sysfs.Set("wlzv0", "tx_packets", "abc\n");
    sysfs.Set("wlzv0", "rx_packets", "12\n");
    sysfs.Set("wlzv0", "tx_bytes", "3400\n");
    sysfs.Set("wlzv0", "rx_bytes", "5600\n");
    bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    Load();
    WcDriverStatisticData s;
    EXPECT_EQ(driver_->GetStatistics(&s), WC_STATUS_NOT_AVAILABLE);
}

// Sets the mock device's addresses and waits for GetIPAddress to report the one chosen, with its
// prefix length dropped.
TEST_F(NmLink, IpAddressFromTheDevicesConfiguration) {
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    Load();
    const struct {
        std::vector<std::string> ip4, ip6;
        std::string expected;
    } cases[] = {
        {{"192.168.1.20/24", "10.0.0.2/8"}, {"fe80::1/64", "2001:db8::5/64"}, "192.168.1.20"},
        {{}, {"fe80::1/64", "2001:db8::5/64"}, "2001:db8::5"},
        {{}, {"fe80::1/64"}, "fe80::1"},
        {{}, {}, ""},
    };
    // The first IPv4 address wins. Without IPv4, a global IPv6 address beats link-local fe80::1,
    // and link-local is used when alone. With no address the text is empty.
    for (const auto& c : cases) {
        ASSERT_TRUE(bus_.SetIpConfig(dev, c.ip4, c.ip6)) << bus_.Error();
        EXPECT_TRUE(WaitUntil([&] {
            WuIp6Address a;
            return adapter_->GetIPAddress(&a) == WC_STATUS_SUCCESS && a.ToString() == c.expected;
        })) << c.expected;
    }
}

// GetUpTime counts seconds from an activation the library itself observed.
TEST_F(NmLink, UpTimeCountsFromTheActivationTheLibrarySaw) {
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    Load();
    int32_t up = -1;
    // Activated before the library started: NetworkManager keeps no start time.
    EXPECT_EQ(driver_->GetUpTime(&up), WC_STATUS_NOT_SUPPORTED);
    ASSERT_TRUE(bus_.SetDeviceState(dev, kDisconnected, 0));
    // After the disconnect the uptime reads 0 with SUCCESS.
    ASSERT_TRUE(WaitUntil([&] { return driver_->GetUpTime(&up) == WC_STATUS_SUCCESS && up == 0; }));
    ASSERT_TRUE(bus_.SetDeviceState(dev, kActivated, 0));
    // Waits up to 5 seconds for at least 1 second of uptime; the upper check of 5 matches that
    // wait.
    ASSERT_TRUE(
        WaitUntil([&] { return driver_->GetUpTime(&up) == WC_STATUS_SUCCESS && up >= 1; }, std::chrono::seconds(5)));
    EXPECT_LE(up, 5);
}

// Two threads keep calling driver and adapter getters while the mock removes the device as soon as
// a scan is requested.
TEST_F(NmLink, DeviceRemovedWhileCallsOnItAreInFlight) {
    FakeSysfs sysfs;
    sysfs.Set("wlzv0", "tx_packets", "1\n");
    sysfs.Set("wlzv0", "rx_packets", "1\n");
    sysfs.Set("wlzv0", "tx_bytes", "1\n");
    sysfs.Set("wlzv0", "rx_bytes", "1\n");
    const std::string dev = bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01");
    std::vector<MockAccessPoint> aps;
    for (int i = 0; i < 300; ++i) aps.push_back(Ap(i));
    ASSERT_TRUE(bus_.AddAccessPoints(dev, aps)) << bus_.Error();
    ASSERT_TRUE(bus_.SetActiveAccessPoint(dev, aps[3].Path(), 54000));
    Load();
    // All 300 are listed first, so the callers start from a full list.
    ASSERT_TRUE(WaitUntil([&] { return List().size() == aps.size(); }));

    // Other threads keep asking while the device goes away under the scan request.
    std::atomic<bool> stop{false};
    std::atomic<int> goneAnswers{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 2; ++t)
        callers.emplace_back([&] {
            while (!stop) {
                std::vector<WcBSSID> list;
                WcDriverStatisticData s;
                WcDriverDiagnosticData d;
                std::string ssid;
                WuIp6Address address;
                const WcStatus a = driver_->GetBSSIDList(&list), b = driver_->GetStatistics(&s),
                               c = driver_->GetDiagnosticData(&d), e = driver_->GetSSID(&ssid),
                               f = adapter_->GetIPAddress(&address);
                // Every answer is SUCCESS or NOT_FOUND, the latter once the device is gone.
                for (WcStatus status : {a, b, c, e, f})
                    ASSERT_TRUE(status == WC_STATUS_SUCCESS || status == WC_STATUS_NOT_FOUND) << status;
                if (a == WC_STATUS_NOT_FOUND) ++goneAnswers;
                if (a == WC_STATUS_SUCCESS) {
                    // A successful list is never partial: either empty or all 300 entries.
                    ASSERT_TRUE(list.empty() || list.size() == aps.size()) << list.size();
                }
            }
        });
    // Arms the mock to remove the device on the next scan request.
    ASSERT_TRUE(bus_.RemoveDeviceOnScan(dev));
    EXPECT_EQ(driver_->RefreshBSSISList(), WC_STATUS_SUCCESS);  // handed over; the device goes meanwhile
    EXPECT_TRUE(WaitUntil([&] {
        uint32_t state = 0;
        return adapter_->GetState(&state) == WC_STATUS_SUCCESS && state == WC_ADAPTER_STATE_REMOVED;
    }));
    // Waits for more than 10 NOT_FOUND lists, so the callers have run against the removed device
    // many times before stopping.
    EXPECT_TRUE(WaitUntil([&] { return goneAnswers > 10; }));
    stop = true;
    // The threads are joined before the locals they capture by reference go out of scope.
    for (auto& t : callers) t.join();
    std::vector<WcBSSID> list;
    // After removal, both the list and a new scan give NOT_FOUND on the old driver.
    EXPECT_EQ(driver_->GetBSSIDList(&list), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(driver_->RefreshBSSISList(), WC_STATUS_NOT_FOUND);

    // The library goes on: a device plugged in afterwards is served.
    ASSERT_FALSE(bus_.AddWifi("wifi1", "wlzv1", kDisconnected, "02:00:00:00:00:02").empty());
    EXPECT_TRUE(WaitUntil([&] {
        uint32_t count = 0;
        return manager_->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count == 1;
    }));
}

}  // namespace
