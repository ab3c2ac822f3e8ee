// One timer refresh of the Available Networks dialog with 500 networks in range: the library lock,
// the monitor's connection values and scan list, the active profile, every row updated in place
// (the signals drift between refreshes) and the list sorted again, by name and by signal (an order
// that changes at every refresh). The program's adapter context on the simulated library, as the
// program runs it. Target: under 10 ms.
#include "platform/ResourceChain.h"
#include "tests/support/SimAppSession.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/profiles/WmAvailableNetworksDlg.h"
#include "wmapp/profiles/WmNetworkSortProxy.h"
#include "wmapp/profiles/WmProfileContextConfig.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kNetworks = 500;

// The default adapter among 500 networks of every kind, spread over the channels and signals.
SimWorld CrowdedWorld() {
    SimWorld world = SimDefaultWorld::Build();
    world.stepMs = 5;
    world.accessPoints.clear();
    const uint32_t modes[] = {WC_WIRELESS_MODE_G, WC_WIRELESS_MODE_B, WC_WIRELESS_MODE_A, WC_WIRELESS_MODE_VELA_A};
    for (int i = 0; i < kNetworks; ++i) {
        SimAccessPoint ap;
        char ssid[16];
        std::snprintf(ssid, sizeof ssid, "Net%03d", i % 350);  // some networks with several access points
        ap.ssid = ssid;
        const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        ap.bssid = WuMacAddress(mac);
        ap.wirelessMode = modes[i % 4];
        if (ap.wirelessMode == WC_WIRELESS_MODE_A) ap.channel = 36 + 4 * static_cast<uint32_t>(i % 8);
        else if (ap.wirelessMode == WC_WIRELESS_MODE_VELA_A) ap.channel = 52;
        else ap.channel = 1 + static_cast<uint32_t>(i % 11);
        ap.adHoc = i % 25 == 0;
        ap.security = i % 3 ? SimSecurity::Wpa2Psk : SimSecurity::Open;
        ap.secret = "benchmark secret";
        ap.rssi = -40 - (i * 7) % 55;
        ap.qx = i % 5 == 0;
        ap.vela = ap.wirelessMode == WC_WIRELESS_MODE_VELA_A;
        world.accessPoints.push_back(ap);
    }
    return world;
}

struct Scene {
    Scene() {
        dir = std::filesystem::temp_directory_path() / ("zelvo-networks-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "zelcore");
        setenv("ZELVO_ROOT", dir.c_str(), 1);
        std::ofstream(dir / "zelcore" / "world.json") << SimWorldParser::Write(CrowdedWorld());
        WmResources::Register();
        oem = ResourceChain::Instance().Load(QCoreApplication::applicationDirPath().toStdString() + "/oemres.so");
        if (oem) ResourceChain::Instance().SetCurrent(oem);
        ok = session.Begin(QCoreApplication::applicationDirPath().toStdString()).empty() && WmAppConfig::Monitor();
        context = std::make_unique<WmProfileContextConfig>(*session.Config());
        // All columns, the signal in percent.
        WmScanColumns::SaveScanColumns({{}, {1, 2, 3, 4, 5, 6, 7}});
    }
    ~Scene() {
        context.reset();
        session.End();
        ResourceChain::Instance().SetCurrent(nullptr);
        if (oem) ResourceChain::Instance().Unload(oem);
        WmResources::Unregister();
        std::filesystem::remove_all(dir);
    }
    // A new scan a second later: every signal has drifted.
    void Rescan() {
        SimControl::AdvanceClock(1000);
        session.Config()->RefreshBSSISList(WmAppConfig::Adapter());
        WmAppConfig::Monitor()->RunCycle();
    }

    std::filesystem::path dir;
    ResourceLibrary* oem = nullptr;
    SimAppSession session;
    std::unique_ptr<WmProfileContextConfig> context;
    bool ok = false;
};

void BM_AvailableNetworksRefresh(benchmark::State& state) {
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no adapter monitor");
        return;
    }
    WmNetworkSortProxy::RunState() = {static_cast<int>(state.range(0)), true, false};
    WgMonitorState display = WmAppConfig::Monitor()->GetMonitorState();
    display.SetDbm(0);
    WmAppConfig::Monitor()->SetMonitorState(display);
    scene.Rescan();
    {
        WmAvailableNetworksDlg dialog(*scene.context, nullptr);
        dialog.OnInitDialog();
        while (!dialog.OnTimer()) {
        }
        if (dialog.Model().rowCount() != kNetworks) state.SkipWithError("not every network is listed");
        for (auto _ : state) {
            state.PauseTiming();
            scene.Rescan();
            state.ResumeTiming();
            while (!dialog.OnTimer()) {
            }
        }
        state.counters["rows"] = dialog.Model().rowCount();
    }
    WmNetworkSortProxy::RunState() = {};
}
BENCHMARK(BM_AvailableNetworksRefresh)->Arg(0)->Arg(4)->ArgName("key")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
