// One timer refresh of the Advanced Status dialog: the library lock, the active profile's record,
// every monitor read, the driver's authentication and QoS answers, and every value written to its
// control, with the simulated default world's adapter connected to its WPA2 network. Target:
// under 1 ms.
#include "wmapp/status/WmAdvancedStatus.h"
#include "wmapp/status/WmAdvancedStatusSourceClient.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Stores a profile for the default world's WPA2 network, activates it and waits for the address.
bool ConnectHome(WmStatusSourceClient& source) {
    WcProfile* profile = nullptr;
    if (!source.ProfileManager() || source.ProfileManager()->CreateProfile(0, &profile) != WC_STATUS_SUCCESS ||
        !profile)
        return false;
    WcProfileData d;
    profile->GetData(&d);
    d.profileName = "Home";
    d.ssid = {"HomeNet", "", ""};
    d.securityType = WC_SECURITY_PSK;
    d.wpaMode = 1;
    d.encryptionOn = 1;
    d.passphrase = "correct horse battery";
    d.passphraseBits = static_cast<uint32_t>(d.passphrase.size() * 8);
    if (profile->SetData(&d) != WC_STATUS_SUCCESS ||
        source.AdapterConfig()->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) != WC_STATUS_SUCCESS)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        uint32_t state = 0;
        if (source.GetAdapterState(state) && state == WC_ADAPTER_STATE_DHCP_SUCCESS) break;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    source.RunMonitorCycle();
    return true;
}

void BM_AdvancedStatusRefresh(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelvo-status-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZELVO_ROOT", dir.c_str(), 1);
    SimControl::Reset();
    Zelcore* root = WcLoadAPI2(0, nullptr);
    WgClientRoot::Set(root);
    {
        WmStatusSourceClient client(root);
        if (!ConnectHome(client)) state.SkipWithError("the adapter did not connect");
        WmAdvancedStatusSourceClient source(client);
        WmAdvancedStatus dialog(&source);
        dialog.OnInitDialog();
        for (auto _ : state) benchmark::DoNotOptimize(dialog.OnTimer());
    }
    WgAdapterMonitorManager::destroy();
    WgClientRoot::Set(nullptr);
    root->Release();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AdvancedStatusRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
