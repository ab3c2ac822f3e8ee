// The monitor's collection cycle (bench/zelcore/CollectCycle.h) on the client library over
// NetworkManager, against python3-dbusmock playing NetworkManager on a private bus: one Wi-Fi
// device connected to a WPA2 network, 50 networks in range, as bench/zelcore has them on the
// simulated library. Besides the time, the D-Bus method calls one cycle costs (dbus_calls, counted
// by a monitor on the bus over 200 cycles). measure.sh runs both and prints the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../zelcore/CollectCycle.h"
#include "BusCallCounter.h"
#include "tools/zelvo-shots/NmMockWorld.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/ZelcoreLoader.h"

namespace {

struct Session {
    std::string root;
    NmMockWorld world;
    Zelcore* api = nullptr;
    WcAdapterManager* manager = nullptr;
    WcAdapter* adapter = nullptr;
    WcAdapterDriver* driver = nullptr;
    std::string error;

    bool Open() {
        char pattern[] = "/tmp/zelvo-nm-bench-XXXXXX";
        if (!mkdtemp(pattern)) return Fail("cannot make a temporary folder");
        root = pattern;
        setenv("ZELVO_ROOT", root.c_str(), 1);
        setenv("ZELVO_SYSFS_ROOT", (root + "/sys").c_str(), 1);
        if (!world.Start(&error)) return false;
        // The simulated world of bench/zelcore: 50 networks in range.
        std::vector<MockAccessPoint> more;
        for (int i = 7; i < 50; ++i) {
            char name[8], ssid[8], bssid[18];
            std::snprintf(name, sizeof name, "n%d", i);
            std::snprintf(ssid, sizeof ssid, "Net%d", i);
            std::snprintf(bssid, sizeof bssid, "00:50:F2:00:%02X:%02X", i / 256, i % 256);
            more.push_back({name, ssid, bssid, 0, 0, 0, i % 3 == 0 ? 5180u + 20u * (i % 8) : 2412u + 5u * (i % 11),
                            54000, 2, uint8_t(20 + i % 70)});
        }
        if (!world.Bus().AddAccessPoints(world.Device(), more) || !world.Connect(&error)) return false;
        setenv("ZELVO_CLIENT", "nm", 1);
        api = ZelcoreLoader::Load(ZELVO_BENCH_BIN_DIR, 0x20000, &error);
        if (!api || api->GetAdapterManager(&manager, 0) || manager->GetAdapter(0, &adapter) ||
            adapter->GetAdapterDriver(&driver, 0))
            return Fail(error.empty() ? "no adapter" : error);
        for (int i = 0; i < 1000; ++i) {
            uint32_t state = 0;
            std::vector<WcBSSID> scan;
            if (adapter->GetState(&state) == 0 &&
                (state == WC_ADAPTER_STATE_CONNECTED || state == WC_ADAPTER_STATE_DHCP_SUCCESS) &&
                driver->GetBSSIDList(&scan) == 0 && scan.size() == 50)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Fail("the adapter did not connect with 50 networks in range");
    }

    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    ~Session() {
        if (adapter) adapter->Release();
        if (manager) manager->Release();
        if (api) api->Release();
        if (!root.empty()) std::filesystem::remove_all(root);
    }
};

Session* g_session = nullptr;

// The D-Bus method calls of one cycle, over many cycles; printed once by member.
double CallsPerCycle(CollectCycle& cycle) {
    static double perCycle = -1;
    if (perCycle >= 0) return perCycle;
    BusCallCounter counter;
    std::string error;
    if (!counter.Start(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), &error)) {
        std::fprintf(stderr, "cannot count the D-Bus calls: %s\n", error.c_str());
        return perCycle = 0;
    }
    // What the library does by itself meanwhile (its statistics refresh) is counted apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long idle = counter.Calls();
    counter.Reset();
    constexpr int kCycles = 200;
    for (int i = 0; i < kCycles; ++i) cycle.Run(g_session->adapter, g_session->driver);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    perCycle = double(counter.Calls()) / kCycles;
    std::fprintf(stderr, "D-Bus method calls: %ld in %d cycles (%ld in the half second before, idle)\n",
                 counter.Calls(), kCycles, idle);
    for (const auto& [member, count] : counter.ByMember()) std::fprintf(stderr, "  %6ld %s\n", count, member.c_str());
    return perCycle;
}

void BM_MonitorCycle(benchmark::State& state) {
    if (!g_session) {
        state.SkipWithError("no NetworkManager session");
        return;
    }
    CollectCycle cycle;
    size_t networks = 0;
    for (auto _ : state) networks = cycle.Run(g_session->adapter, g_session->driver);
    state.counters["networks"] = static_cast<double>(networks);
    state.counters["dbus_calls"] = CallsPerCycle(cycle);
}
BENCHMARK(BM_MonitorCycle)->Unit(benchmark::kMicrosecond);
// With the library's own thread (its GLib loop, where libnm works) counted.
BENCHMARK(BM_MonitorCycle)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The cycle's calls one by one, to see where its time goes.
void BM_Call(benchmark::State& state, size_t (*call)(Session&, CollectCycle&)) {
    if (!g_session) {
        state.SkipWithError("no NetworkManager session");
        return;
    }
    CollectCycle cycle;
    for (auto _ : state) benchmark::DoNotOptimize(call(*g_session, cycle));
}
#define ZELVO_CALL(name, expression)                                             \
    BENCHMARK_CAPTURE(BM_Call, name, [](Session& s, CollectCycle& c) -> size_t { \
        uint32_t u = 0;                                                          \
        int32_t i = 0;                                                           \
        (void)u, (void)i, (void)c;                                               \
        return size_t(expression);                                               \
    })->Unit(benchmark::kMicrosecond)
ZELVO_CALL(GetDiagnosticData, s.driver->GetDiagnosticData(&c.diag));
ZELVO_CALL(GetAPInfo, s.driver->GetAPInfo(&c.ap));
ZELVO_CALL(GetStatistics, s.driver->GetStatistics(&c.stats));
ZELVO_CALL(GetBSSIDList, s.driver->GetBSSIDList(&c.scan));
ZELVO_CALL(GetUpTime, s.driver->GetUpTime(&i));
ZELVO_CALL(GetSignalQuality, s.driver->GetSignalQuality(&i));
ZELVO_CALL(GetMICAlgorithm, s.driver->GetMICAlgorithm(&u));
ZELVO_CALL(GetState, s.adapter->GetState(&u));

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Session session;
    if (session.Open()) g_session = &session;
    else std::fprintf(stderr, "nm_collect_bench: %s\n", session.error.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_session ? 0 : 1;
}
