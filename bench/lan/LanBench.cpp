// The wired-link test runs on the link watcher's thread for every link notice and on the
// user-interface thread at activation: on a tree of 64 network devices it must stay under 1 ms.
// Worst case: no wired link at all, so every device is looked at; also a link on the last device
// and the full list of linked devices.
#include "platform/WiredLinkProbe.h"
#include "tests/lan/FakeSysfs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kInterfaces = 64;

// 32 wired devices without a cable, 16 wireless ones with a link, 16 virtual ones with a link;
// with linkedLast the last wired device has its cable in.
void Fill(FakeSysfs& tree, bool linkedLast) {
    for (int i = 0; i < kInterfaces; ++i) {
        const std::string index = std::to_string(i);
        if (i % 4 < 2) tree.Add({"enp" + index + "s0", 1, true, false, false, false, "0"});
        else if (i % 4 == 2) tree.Add({"wlp" + index + "s0", 1, true, true, true, true, "1"});
        else tree.Add({"veth" + index, 1, false, false, false, false, "1"});
    }
    if (linkedLast) tree.SetCarrier("enp" + std::to_string(kInterfaces - 3) + "s0", "1");
}

void BM_NoWiredLink(benchmark::State& state) {
    FakeSysfs tree("bench-lan");
    Fill(tree, false);
    const WiredLinkProbe probe(tree.Root());
    for (auto _ : state) benchmark::DoNotOptimize(probe.IsWiredLanConnected());
}
BENCHMARK(BM_NoWiredLink)->Unit(benchmark::kMicrosecond);

void BM_LinkOnOneDevice(benchmark::State& state) {
    FakeSysfs tree("bench-lan");
    Fill(tree, true);
    const WiredLinkProbe probe(tree.Root());
    for (auto _ : state) benchmark::DoNotOptimize(probe.IsWiredLanConnected());
}
BENCHMARK(BM_LinkOnOneDevice)->Unit(benchmark::kMicrosecond);

void BM_ListLinkedDevices(benchmark::State& state) {
    FakeSysfs tree("bench-lan");
    Fill(tree, true);
    const WiredLinkProbe probe(tree.Root());
    for (auto _ : state) benchmark::DoNotOptimize(probe.ConnectedWiredInterfaces());
}
BENCHMARK(BM_ListLinkedDevices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
