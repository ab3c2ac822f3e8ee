// The profile store of the client library over NetworkManager with 1,000 stored Wi-Fi connections,
// against python3-dbusmock playing NetworkManager on a private bus: listing NetworkManager's
// connections again as profiles (RefreshFromStorage), and that followed by a walk over every
// profile with its name, as the profile list shows them. Wall-clock time, since most of the work
// is NetworkManager's (the mock's) answering. Target: under 200 ms. The store reads a connection
// again only when NetworkManager reported it changed, so the first listing of a process, which
// reads all of them, is given beside (first_listing_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/nm/NmMockBus.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"

namespace {

constexpr int kConnections = 1000;

struct Session {
    std::string root;
    NmMockBus bus;
    Zelcore* api = nullptr;
    WcProfileManager* store = nullptr;
    std::string error;
    double firstListingMs = 0;  // the first listing reads every connection; later ones only what changed

    bool Open() {
        char pattern[] = "/tmp/zelvo-nm-bench-XXXXXX";
        if (!mkdtemp(pattern)) return Fail("cannot make a temporary folder");
        root = pattern;
        setenv("ZELVO_ROOT", root.c_str(), 1);
        if (!bus.StartBus() || !bus.StartMock()) return Fail(bus.Error());
        for (int i = 0; i < kConnections; ++i) {
            char id[16], ssid[16];
            std::snprintf(id, sizeof id, "Net %04d", i);
            std::snprintf(ssid, sizeof ssid, "ssid-%04d", i);
            if (bus.AddWifiConnection(id, ssid, i % 2 ? "wpa-psk" : "", i % 2 ? "secret-passphrase" : "").empty())
                return Fail(bus.Error());
        }
        setenv("ZELVO_CLIENT", "nm", 1);
        api = ZelcoreLoader::Load(ZELVO_BENCH_BIN_DIR, 0x20000, &error);
        if (!api || api->GetProfileManager(&store, 0)) return Fail(error.empty() ? "no profile store" : error);
        uint32_t count = 0;
        const auto start = std::chrono::steady_clock::now();
        const WcStatus first = store->RefreshFromStorage(0);
        firstListingMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (first || store->GetProfileCount(&count) || count != kConnections)
            return Fail("the store does not list " + std::to_string(kConnections) + " profiles");
        return true;
    }

    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    // Every profile with its name; the number walked.
    size_t Walk() {
        size_t walked = 0;
        WcProfile* p = nullptr;
        for (WcStatus s = store->GetFirstProfile(&p); s == WC_STATUS_SUCCESS; s = store->GetNextProfile(&p)) {
            std::string name;
            if (p->GetName(&name) == WC_STATUS_SUCCESS) ++walked;
        }
        return walked;
    }

    ~Session() {
        if (store) store->Release();
        if (api) api->Release();
        if (!root.empty()) std::filesystem::remove_all(root);
    }
};

Session* g_session = nullptr;

Session* Open(benchmark::State& state) {
    if (!g_session) {
        g_session = new Session();
        if (!g_session->Open()) state.SkipWithError(g_session->error.c_str());
    }
    return g_session->error.empty() ? g_session : nullptr;
}

void BM_RefreshFromStorage(benchmark::State& state) {
    Session* s = Open(state);
    if (!s) return;
    for (auto _ : state)
        if (s->store->RefreshFromStorage(0) != WC_STATUS_SUCCESS) state.SkipWithError("RefreshFromStorage failed");
    state.counters["first_listing_ms"] = s->firstListingMs;
}
BENCHMARK(BM_RefreshFromStorage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RefreshAndWalk(benchmark::State& state) {
    Session* s = Open(state);
    if (!s) return;
    for (auto _ : state) {
        if (s->store->RefreshFromStorage(0) != WC_STATUS_SUCCESS) state.SkipWithError("RefreshFromStorage failed");
        if (s->Walk() != kConnections) state.SkipWithError("the walk missed profiles");
    }
}
BENCHMARK(BM_RefreshAndWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_session;
    return 0;
}
