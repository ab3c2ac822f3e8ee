// Whether the system's wireless service controls the adapter, as the main window asks it every two
// seconds: the adapter's identifier, the interface key read, the service's status. With the key
// present and the service running, the target is under 200 microseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SimServiceManager.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/Zelcore.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgWindowsService.h"
#include "zelgui/services/WgZeroConfig.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

namespace {

void IsEnabledWithKeyPresent(benchmark::State& state) {
    char pattern[] = "/tmp/zelvo-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("ZELVO_ROOT", pattern, 1);
    Zelcore* root = WcLoadAPI2(0, nullptr);
    WgClientRoot::Set(root);
    WcAdapterManager* manager = nullptr;
    WcAdapter* adapter = nullptr;
    if (!root || root->GetAdapterManager(&manager, 0) != 0 || manager->GetAdapter(0, &adapter) != 0) {
        state.SkipWithError("no simulated adapter");
        return;
    }
    SimServiceManager services;
    services.SetStartAction([root](const std::string&) { WgZeroConfigInterfaces::CreateKeys(root); });
    SimServiceBehaviour quick;
    quick.startMs = 0;
    services.Install("WZCSVC", quick);
    services.Start("WZCSVC");
    WgWindowsService::SetServiceControl(&services);

    int enabled = 0;
    for (auto _ : state) {
        WgZeroConfig zeroConfig;
        benchmark::DoNotOptimize(zeroConfig.IsEnabled(adapter, &enabled));
    }
    if (!enabled) state.SkipWithError("the key was not read as controlled");

    WgWindowsService::SetServiceControl(nullptr);
    adapter->Release();
    manager->Release();
    WgClientRoot::Set(nullptr);
    root->Release();
    std::filesystem::remove_all(pattern);
}
BENCHMARK(IsEnabledWithKeyPresent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
