// The Profile Management page, shown, on a store of 1,000 profiles over the adapter context on the
// simulated library: the list filled again (the window's profile-change request: every row read
// from the store, the selection kept, buttons and details, the view laid out and painted) and the
// page's refresh after the active profile changed (every row's picture checked, the two that
// changed redrawn in place). Target: under 50 ms for both together.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/SimAppSession.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/profiles/WmConfigurationPage.h"
#include "wmapp/profiles/WmProfileContextConfig.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimProfileManager.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

constexpr int kProfiles = 1000;

// The program's adapter context over a fresh store of kProfiles profiles, and the page on it.
class Scene {
public:
    Scene() {
        m_dir = std::filesystem::temp_directory_path() / ("zelvo-profiles-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        setenv("ZELVO_ROOT", m_dir.c_str(), 1);
        WmResources::Register();
        if (!m_session.Begin(QCoreApplication::applicationDirPath().toStdString()).empty()) return;
        WcProfileManager* store = WmAppConfig::ProfileManager();
        WcProfileData defaults;
        if (!store || store->GetDefaultProfileData(&defaults) != WC_STATUS_SUCCESS) return;
        std::vector<WcProfileData> records;
        for (int i = 0; i < kProfiles; ++i) {
            WcProfileData d = defaults;
            d.profileName = "Profile " + std::to_string(i);
            d.ssid = {"Network " + std::to_string(i % 40), "", ""};
            d.networkType = i % 7 == 0 ? WC_NETWORK_TYPE_ADHOC : WC_NETWORK_TYPE_INFRASTRUCTURE;
            records.push_back(d);
        }
        if (SimProfileManager::Instance()->StoreRecords(records) != WC_STATUS_SUCCESS) return;
        m_context = std::make_unique<WmProfileContextConfig>(*m_session.Config());
        m_page = std::make_unique<WmConfigurationPage>(m_context.get());
        m_page->EnsureInitialized();
        m_page->resize(560, 420);
        m_page->show();
        m_page->SelectRow(kProfiles / 2);
        QApplication::processEvents();
        m_ready = m_page->Model().Count() == kProfiles;
    }
    ~Scene() {
        m_page.reset();
        m_context.reset();
        m_session.End();
        std::filesystem::remove_all(m_dir);
    }

    bool Ready() const { return m_ready; }
    WmConfigurationPage& Page() { return *m_page; }
    // Makes profile i the active one.
    bool Activate(int i) {
        WcProfile* profile = nullptr;
        return WmAppConfig::ProfileManager()->GetProfileByName("Profile " + std::to_string(i), &profile) ==
                   WC_STATUS_SUCCESS &&
               WmAppConfig::AdapterConfig()->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) == WC_STATUS_SUCCESS;
    }

private:
    std::filesystem::path m_dir;
    SimAppSession m_session;
    std::unique_ptr<WmProfileContextConfig> m_context;
    std::unique_ptr<WmConfigurationPage> m_page;
    bool m_ready = false;
};

// Made in main, after the application object and gone before it.
Scene* g_scene = nullptr;

Scene& TheScene() { return *g_scene; }

// The list filled again from the store.
void BM_ReloadList(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ready()) state.SkipWithError("the store of 1,000 profiles could not be made");
    for (auto _ : state) {
        scene.Page().ReloadList();
        QApplication::processEvents();  // laid out and painted
        benchmark::DoNotOptimize(scene.Page().Model().Count());
    }
}
BENCHMARK(BM_ReloadList)->Unit(benchmark::kMillisecond);

// The refresh after the active profile changed: its picture and the previous one's change in place.
void BM_RefreshAfterActivation(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ready()) state.SkipWithError("the store of 1,000 profiles could not be made");
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Activate(next);
        next = (next + 37) % kProfiles;
        state.ResumeTiming();
        scene.Page().RefreshPage();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshAfterActivation)->Unit(benchmark::kMillisecond);

// Both: the list filled and the active profile's picture brought up to date.
void BM_FillListWithActiveProfile(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ready()) state.SkipWithError("the store of 1,000 profiles could not be made");
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Activate(next);
        next = (next + 37) % kProfiles;
        state.ResumeTiming();
        scene.Page().ReloadList();
        scene.Page().RefreshPage();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillListWithActiveProfile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto scene = std::make_unique<Scene>();
    g_scene = scene.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene = nullptr;
    return 0;
}
