// One collection cycle and the getters of a Current Status refresh, on the simulated default
// world and on a fake client whose calls cost next to nothing (the monitor's own share).
#include "tests/monitor/FakeClient.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Makes a per-process temporary folder and points ZELVO_ROOT at it; the destructor removes the
// folder and everything in it.
struct BenchRoot {
    BenchRoot() {
        dir = std::filesystem::temp_directory_path() / ("zelvo-monitor-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("ZELVO_ROOT", dir.c_str(), 1);
    }
    ~BenchRoot() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Monitor on the simulated default world, through the manager as the program gets it.
struct SimSetup {
    // The simulation is reset before the library loads, the root is published before the monitor
    // is fetched, and one RunCycle fills the monitor before any timing.
    SimSetup() {
        SimControl::Reset();
        root = WcLoadAPI2(0, nullptr);
        WgClientRoot::Set(root);
        root->GetAdapterManager(&adapterManager, 0);
        adapterManager->GetAdapter(0, &adapter);
        WgAdapterMonitorManager::GetAdapterMonitorManager()->GetAdapterMonitor(adapter, &monitor);
        monitor->RunCycle();
    }
    // Releases in reverse order of acquisition, the monitor before its manager is destroyed;
    // benchRoot is destroyed after this body, so the folder goes only once the library is
    // released.
    ~SimSetup() {
        monitor->Release();
        WgAdapterMonitorManager::destroy();
        adapter->Release();
        adapterManager->Release();
        WgClientRoot::Set(nullptr);
        root->Release();
    }
    BenchRoot benchRoot;
    Zelcore* root = nullptr;
    WcAdapterManager* adapterManager = nullptr;
    WcAdapter* adapter = nullptr;
    WgAdapterMonitor* monitor = nullptr;
};

// Builds the monitor directly on a fake root and adapter, so the timings hold only the monitor's
// own work; the monitor is released through Release, not deleted.
struct FakeSetup {
    FakeSetup() {
        WgClientRoot::Set(&root);
        monitor = new WgAdapterMonitor(&adapter);
        monitor->RunCycle();
    }
    ~FakeSetup() {
        monitor->Release();
        WgClientRoot::Set(nullptr);
    }
    // Declared first, so ZELVO_ROOT is set before the fake root and adapter are constructed, and
    // the folder outlives them.
    BenchRoot benchRoot;
    FakeRoot root;
    FakeAdapter adapter{"Wireless Adapter 1"};
    WgAdapterMonitor* monitor = nullptr;
};

// The monitor values a Current Status refresh reads.
void StatusRefresh(WgAdapterMonitor* monitor) {
    QString encryption, mode, channel, link, networkType, signal;
    int authenticated = 0, associated = 0;
    long rssi = 0;
    WcConnectionMode connectionMode = WC_CONNECTION_MODE_NORMAL;
    monitor->GetEncryptionType(encryption);
    monitor->GetWirelessMode(mode);
    monitor->GetChannel(channel);
    monitor->GetLinkStatus(link);
    monitor->GetCurrentNetworkType(networkType);
    monitor->Authenticated(&authenticated);
    monitor->IsAssociated(&associated);
    monitor->GetRSSI(&rssi);
    monitor->GetSignalStrength(signal);
    monitor->GetConnectionMode(&connectionMode);
    // Only three outputs go to DoNotOptimize; all ten getters still run on each call.
    benchmark::DoNotOptimize(encryption);
    benchmark::DoNotOptimize(signal);
    benchmark::DoNotOptimize(rssi);
}

// Paired with BM_CycleMonitorShare: the difference between the two is what the simulated library
// adds to a cycle.
void BM_CycleSimulatedWorld(benchmark::State& state) {
    SimSetup setup;
    for (auto _ : state) setup.monitor->RunCycle();
}
BENCHMARK(BM_CycleSimulatedWorld);

void BM_CycleMonitorShare(benchmark::State& state) {
    FakeSetup setup;
    for (auto _ : state) setup.monitor->RunCycle();
}
BENCHMARK(BM_CycleMonitorShare);

// Same pairing for the getters of one refresh, after a single initial cycle.
void BM_StatusRefreshSimulatedWorld(benchmark::State& state) {
    SimSetup setup;
    for (auto _ : state) StatusRefresh(setup.monitor);
}
BENCHMARK(BM_StatusRefreshSimulatedWorld);

void BM_StatusRefreshMonitorShare(benchmark::State& state) {
    FakeSetup setup;
    for (auto _ : state) StatusRefresh(setup.monitor);
}
BENCHMARK(BM_StatusRefreshMonitorShare);

}  // namespace

BENCHMARK_MAIN();
