// The kernel's wireless figures in the client API's records, and the nl80211 socket on this
// machine: an interface the kernel's wireless layer does not know answers nothing, promptly.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "zelcore/common/SignalScale.h"
#include "zelcore/nm/NmKernelFigures.h"
#include "zelcore/nm/NmLinkMap.h"
#include "zelcore/nm/NmNl80211.h"

namespace {

constexpr uint32_t kKbpsFlag = 0x80000000u;

TEST(Nl80211Map, SingleFigures) {
    const struct {
        int32_t signal;
        std::optional<int32_t> noise;
        int32_t aboveFloor;
    } signals[] = {
        {-55, -92, 37}, {-55, std::nullopt, 40},  // without a measured noise: the assumed floor
        {-95, std::nullopt, 0}, {-99, -90, 0},    // below the floor: nothing usable, not negative
        {-20, -100, 80},
    };
    for (const auto& c : signals)
        EXPECT_EQ(NmLinkMap::AboveFloor(c.signal, c.noise), c.aboveFloor) << c.signal;

    const struct {
        const char* alpha2;
        std::optional<std::string> country;
    } countries[] = {{"DE", "DE"}, {"JP", "JP"}, {"00", std::nullopt}, {"99", std::nullopt},
                     {"de", std::nullopt}, {"D", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : countries) EXPECT_EQ(NmLinkMap::Country({c.alpha2, 0}), c.country) << c.alpha2;

    EXPECT_EQ(NmLinkMap::RegulatoryDomainCode(0), 0u);
    EXPECT_EQ(NmLinkMap::RegulatoryDomainCode(1), 0x10u);
    EXPECT_EQ(NmLinkMap::RegulatoryDomainCode(2), 0x30u);
    EXPECT_EQ(NmLinkMap::RegulatoryDomainCode(3), 0x40u);
    EXPECT_EQ(NmLinkMap::RegulatoryDomainCode(200), 0u);

    EXPECT_EQ(NmLinkMap::TransmitPowerDbm(2000), 20u);
    EXPECT_EQ(NmLinkMap::TransmitPowerDbm(1550), 16u);  // to the nearest dBm
    EXPECT_EQ(NmLinkMap::TransmitPowerDbm(0), 0u);
    EXPECT_FALSE(NmLinkMap::TransmitPowerDbm(-100));
    EXPECT_FALSE(NmLinkMap::TransmitPowerDbm(INT32_MAX));
    EXPECT_EQ(NmLinkMap::TransmitPowerDbm(9999), 100u);

    NmKernelStation s;
    EXPECT_FALSE(NmLinkMap::SignalDbm(s));
    s.signalDbm = -60;
    EXPECT_EQ(NmLinkMap::SignalDbm(s), -60);
    s.signalAvgDbm = -62;
    EXPECT_EQ(NmLinkMap::SignalDbm(s), -62);
}

// A diagnostic record as NetworkManager fills it for a link, before the kernel's figures.
WcDriverDiagnosticData LinkRecord(bool associated) {
    NmDeviceInfo info;
    info.state = 100;
    info.bitrate = 54000;
    if (associated) {
        NmAccessPoint ap;
        ap.ssid = "office";
        ap.frequency = 2437;
        ap.maxBitrate = 54000;
        ap.strength = 60;
        info.activeAp = ap;
    }
    WcDriverDiagnosticData d;
    NmLinkMap::Diagnostic(info, &d);
    return d;
}

NmKernelLink FullKernel() {
    NmKernelLink k;
    NmKernelStation s;
    s.signalDbm = -58;
    s.signalAvgDbm = -60;
    s.txBitrateKbps = 144400;
    s.rxBitrateKbps = 5500;
    s.txFailed = 12;
    s.txRetries = 340;
    s.beaconsReceived = 9000;
    k.station = s;
    k.noiseDbm = -90;
    k.regulatory = NmKernelRegulatory{"DE", 2};
    return k;
}

TEST(Nl80211Map, DiagnosticTakesMeasuredFiguresOnALink) {
    WcDriverDiagnosticData d = LinkRecord(true);
    const int32_t estimate = d.rssi;
    NmLinkMap::KernelDiagnostic(FullKernel(), &d);
    EXPECT_EQ(d.rssi, 30);  // -60 dBm over -90 dBm
    EXPECT_NE(d.rssi, estimate);
    EXPECT_EQ(d.signalLevel, SignalScale::Level(30));
    EXPECT_EQ(d.txRate, kKbpsFlag | 144400u);
    EXPECT_EQ(d.rxRate, 5u);  // 5.5 Mbit/s
    EXPECT_EQ(d.noAckFrames, 12u);
    EXPECT_EQ(d.rtsRetries, 0u);  // not counted by Linux
    EXPECT_EQ(d.countryInfo, uint32_t{'D'} | uint32_t{'E'} << 8);
    EXPECT_EQ(d.regulatoryDomain, 0x30u << 16);

    // Figures the kernel leaves out keep NetworkManager's value or the estimate.
    WcDriverDiagnosticData partial = LinkRecord(true);
    const WcDriverDiagnosticData before = partial;
    NmKernelLink k;
    k.station = NmKernelStation{};
    k.regulatory = NmKernelRegulatory{"00", 0};  // the world domain: no country
    NmLinkMap::KernelDiagnostic(k, &partial);
    EXPECT_EQ(std::memcmp(&partial, &before, sizeof partial), 0);

    // A measured signal without measured noise counts over the assumed floor.
    WcDriverDiagnosticData noNoise = LinkRecord(true);
    k = FullKernel();
    k.noiseDbm.reset();
    NmLinkMap::KernelDiagnostic(k, &noNoise);
    EXPECT_EQ(noNoise.rssi, 35);
}

TEST(Nl80211Map, WithoutALinkOnlyTheRadiosSettingsCount) {
    WcDriverDiagnosticData d = LinkRecord(false);
    NmLinkMap::KernelDiagnostic(FullKernel(), &d);  // a station record left from before
    EXPECT_NE(d.mediaState, 0u);
    EXPECT_EQ(d.rssi, 0);
    EXPECT_EQ(d.signalLevel, 0u);
    EXPECT_EQ(d.txRate, 0u);
    EXPECT_EQ(d.rxRate, 0u);
    EXPECT_EQ(d.noAckFrames, 0u);
    EXPECT_EQ(d.countryInfo, uint32_t{'D'} | uint32_t{'E'} << 8);

    WcDriverStatisticData st{};
    st.txFramesOk = 5;
    NmLinkMap::KernelStatistics(*FullKernel().station, &st);
    EXPECT_EQ(st.txRetried, 340u);
    EXPECT_EQ(st.rxBeacons, 9000u);
    EXPECT_EQ(st.txFramesOk, 5u);
    WcDriverStatisticData none{};
    NmLinkMap::KernelStatistics(NmKernelStation{}, &none);
    EXPECT_EQ(none.txRetried, 0u);
    EXPECT_EQ(none.rxBeacons, 0u);
}

// The loopback interface and a name no interface has: every request answers nothing, whether or
// not this kernel has a wireless layer at all.
TEST(Nl80211Socket, AnInterfaceWithoutWirelessAnswersNothing) {
    const auto lo = NmNl80211::IndexOf("lo");
    ASSERT_TRUE(lo);
    EXPECT_FALSE(NmNl80211::IndexOf("zelvo-none0"));
    EXPECT_FALSE(NmNl80211::IndexOf(""));
    EXPECT_FALSE(NmNl80211::IndexOf(std::string(64, 'w')));

    NmNl80211 nl;
    for (int round = 0; round < 2; ++round) {  // the same socket again, after the refusals
        EXPECT_FALSE(nl.Stations(*lo));
        EXPECT_FALSE(nl.Station(*lo, std::nullopt));
        EXPECT_FALSE(nl.Noise(*lo));
        EXPECT_FALSE(nl.Interface(*lo));
        EXPECT_FALSE(nl.Interface(0x7FFFFFF0));  // no such index
    }

    NmKernelFigures figures;
    for (const char* name : {"lo", "zelvo-none0", "../lo"}) {
        NmDeviceInfo info;
        info.iface = name;
        info.state = 100;
        NmAccessPoint ap;
        ap.frequency = 2412;
        info.activeAp = ap;
        const NmKernelLink link = figures.Link(info);
        EXPECT_FALSE(link.station) << name;
        EXPECT_FALSE(link.noiseDbm) << name;
        EXPECT_FALSE(link.iface) << name;
        EXPECT_FALSE(link.regulatory) << name;
    }
}

// A family every kernel has (the generic netlink controller) refuses nl80211's commands: the
// refusal is an answer of nothing, and the socket serves the next request.
TEST(Nl80211Socket, AKernelRefusalAnswersNothing) {
    NmNl80211 nl(std::chrono::milliseconds(500), "nlctrl");
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(nl.Stations(1));
        EXPECT_FALSE(nl.Noise(1));
        EXPECT_FALSE(nl.Interface(1));
        EXPECT_FALSE(nl.Regulatory(std::nullopt));
        EXPECT_FALSE(nl.Regulatory(0));
    }
    NmNl80211 unknown(std::chrono::milliseconds(500), "zelvo-no-such-family");
    EXPECT_FALSE(unknown.Interface(1));
}

// Callers on several threads share one socket; each gets its own whole answer.
TEST(Nl80211Socket, ThreadsTakeTurns) {
    const auto lo = NmNl80211::IndexOf("lo");
    ASSERT_TRUE(lo);
    NmNl80211 nl(std::chrono::milliseconds(200));
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                if (nl.Interface(*lo) || nl.Noise(*lo) || nl.Stations(*lo)) ++answered;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(answered.load(), 0);
}

// A wireless interface, when this machine has one (real hardware or mac80211_hwsim, which a test
// cannot load from inside a container): the kernel names its radio, channel and regulatory setting.
TEST(Nl80211Socket, AWirelessInterfaceAnswers) {
    std::string wireless;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec))
        if (std::filesystem::exists(entry.path() / "phy80211")) wireless = entry.path().filename();
    if (wireless.empty())
        GTEST_SKIP() << "no wireless interface on this machine (mac80211_hwsim is not loaded)";
    const auto index = NmNl80211::IndexOf(wireless);
    ASSERT_TRUE(index);
    NmNl80211 nl;
    const auto iface = nl.Interface(*index);
    ASSERT_TRUE(iface) << wireless;
    EXPECT_TRUE(iface->wiphy);
    EXPECT_TRUE(nl.Stations(*index));  // possibly none: the interface need not be associated
    const auto reg = nl.Regulatory(iface->wiphy);
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->alpha2.size(), 2u);
}

}  // namespace
