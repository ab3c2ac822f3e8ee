// One timer refresh of the Advanced Statistics dialog: the library lock, both monitor reads and
// every value written to its control, on the simulated default world. Target: under 1 ms.
#include "wmapp/status/WmAdvancedStatistics.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_AdvancedStatisticsRefresh(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelvo-stats-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZELVO_ROOT", dir.c_str(), 1);
    SimControl::Reset();
    Zelcore* root = WcLoadAPI2(0, nullptr);
    WgClientRoot::Set(root);
    {
        WmStatusSourceClient source(root);
        source.RunMonitorCycle();
        WmAdvancedStatistics dialog(&source);
        dialog.OnInitDialog();
        for (auto _ : state) benchmark::DoNotOptimize(dialog.OnTimer());
    }
    WgAdapterMonitorManager::destroy();
    WgClientRoot::Set(nullptr);
    root->Release();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AdvancedStatisticsRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
