// One settings read (open the key, read a number, close), as every settings reader does it. On a
// hive of 200 values the target is under 100 microseconds. On a hive of 200,000 keys (about 11 MB)
// an unchanged hive must not be parsed again (target: under 20 microseconds); a read just after
// another program changed the hive parses it once. A write there reads the file again under its lock.
#include "platform/ZelvoPaths.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

class SettingsHive {
public:
    explicit SettingsHive(int extraKeys) {
        char pattern[] = "/tmp/zelvo-bench-XXXXXX";
        m_root = mkdtemp(pattern) ? pattern : "";
        setenv("ZELVO_ROOT", m_root.c_str(), 1);
        m_file = ZelvoPaths::HiveFile(ZelvoPaths::Hive::CurrentUser);
        ZelvoPaths::MakeDirs(m_file.substr(0, m_file.rfind('/')));
        std::ofstream out(m_file);
        out << "Windows Registry Editor Version 5.00\n\n";
        char line[160];
        for (int i = 0; i < extraKeys; ++i) {
            std::snprintf(line, sizeof(line),
                          "[HKEY_CURRENT_USER\\SOFTWARE\\Vendor%03d\\Product\\Key%06d]\n\"Value\"=dword:%08x\n\n",
                          i % 500, i, i);
            out << line;
        }
        out << "[HKEY_CURRENT_USER\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n";
        for (int i = 0; i < 199; ++i) {
            if (i % 2) std::snprintf(line, sizeof(line), "\"Value%03d\"=dword:%08x\n", i, i);
            else std::snprintf(line, sizeof(line), "\"Text%03d\"=\"some setting text number %d\"\n", i, i);
            out << line;
        }
        out << "\"RefreshInterval\"=dword:000007d0\n";
    }
    ~SettingsHive() {
        nftw(m_root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
        unsetenv("ZELVO_ROOT");
    }
    // As another program's write would: the file's change time moves on.
    void Touch() const { utimensat(AT_FDCWD, m_file.c_str(), nullptr, 0); }

private:
    std::string m_root;
    std::string m_file;
};

void Read(benchmark::State& state) {
    const DWORD value = WgSettings::RefreshInterval();
    if (value != 2000) state.SkipWithError("wrong value read");
    benchmark::DoNotOptimize(value);
}

void BM_SettingsRead(benchmark::State& state) {
    SettingsHive hive(0);
    for (auto _ : state) Read(state);
}
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadLargeHiveUnchanged(benchmark::State& state) {
    SettingsHive hive(200000);
    Read(state);  // the first read parses it
    for (auto _ : state) Read(state);
}
BENCHMARK(BM_SettingsReadLargeHiveUnchanged)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadLargeHiveJustChanged(benchmark::State& state) {
    SettingsHive hive(200000);
    for (auto _ : state) {
        state.PauseTiming();
        hive.Touch();
        state.ResumeTiming();
        Read(state);
    }
}
BENCHMARK(BM_SettingsReadLargeHiveJustChanged)->Unit(benchmark::kMillisecond)->Iterations(10);

// A user's change on that hive: one write (read again under the lock, changed, written whole), then
// the next read, which parses the new file once.
void BM_SettingsWriteLargeHive(benchmark::State& state) {
    SettingsHive hive(200000);
    Read(state);
    DWORD value = 0;
    for (auto _ : state) {
        if (!WgSettings::SetUserDword("Benchmark", ++value)) state.SkipWithError("write failed");
        Read(state);
    }
}
BENCHMARK(BM_SettingsWriteLargeHive)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
