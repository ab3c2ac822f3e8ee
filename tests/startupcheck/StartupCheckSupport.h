#pragma once
// The start-up check on the simulated client library in this process: a fresh root with the
// program's folder, a world at a chosen operating-system level, machine settings, an
// administrator file, the system's wireless service played by a service manager with its own
// clock, and the real adapter context with the real check over it. The window's part is recorded.
#include <gtest/gtest.h>
#include "tests/startup/StartupTestSupport.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SimAppSession.h"

#include "platform/ServiceClock.h"
#include "platform/SimServiceManager.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/system/WmStartupCheck.h"
#include "wmapp/system/WmStartupCheckConfig.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/services/WgSettings.h"
#include "zelgui/services/WgWindowsService.h"
#include "zelgui/services/WgZeroConfig.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace StartupCheckTest {

inline const std::string kBin = ZELVO_TEST_BINDIR;

// Three administrator profiles; the first one is "Corp".
inline const char kThreeProfiles[] =
    "ZELVO-ADMIN-CONFIG 1\n"
    "profile\nprofileName = \"Corp\"\nssid[0] = \"corpnet\"\nend profile\n"
    "profile\nprofileName = \"guest\"\nssid[0] = \"guestnet\"\nend profile\n"
    "profile\nprofileName = \"Lab\"\nend profile\n"
    "end\n";
inline const char kNoProfiles[] = "ZELVO-ADMIN-CONFIG 1\nallowAllUsersProfiles = 0\nend\n";
inline const char kBroken[] = "ZELVO-ADMIN-CONFIG 1\nprofile\nprofileName = \"Corp\"\n";

// Time passes only when a service wait sleeps.
class QuickClock : public ServiceClock {
public:
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override { now += ms; }
    uint64_t now = 1'000'000;
};

struct Service {
    bool installed = false;
    bool running = false;
    bool controllable = true;
};

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_syncs = 0;
        m_questions = 0;
        ASSERT_EQ(m_environment.Open("startupcheck", kBin), "");
        SetTraceMode(1);
        m_manager = std::make_unique<SimServiceManager>(std::string(), &m_clock);
        // The service takes every adapter it sees for the first time, as the real one does.
        m_manager->SetStartAction([](const std::string&) { WgZeroConfigInterfaces::CreateKeys(WmAppConfig::Root()); });
        WgWindowsService::SetServiceControl(m_manager.get());
        WgZeroConfig::ForgetRestarts();
    }

    void TearDown() override {
        m_check.reset();
        m_context.reset();
        m_session.End();
        WgWindowsService::SetServiceControl(nullptr);
        m_manager.reset();
        SetTraceMode(0);
        m_environment.Close();
    }

    std::string Root() const { return m_environment.Root(); }

    // Machine settings, user settings and the world are in place before the context reads them.
    void Start(uint32_t osLevel, const std::vector<std::pair<std::string, unsigned>>& machine,
               const Service& service = {}) {
        SimWorld world = SimDefaultWorld::Build();
        world.osLevel = osLevel;
        world.stepMs = 5;
        std::filesystem::create_directories(Root() + "/zelcore");
        std::ofstream(Root() + "/zelcore/world.json") << SimWorldParser::Write(world);
        WriteFile(Root() + "/registry/HKEY_LOCAL_MACHINE.reg", MachineHive(machine));
        ASSERT_EQ(m_session.Begin(kBin), "");
        if (service.installed) {
            SimServiceBehaviour quick;
            quick.startMs = 0;
            quick.stopMs = 0;
            ASSERT_EQ(m_manager->Install("WZCSVC", quick), 0u);
            if (service.running) {
                ASSERT_EQ(m_manager->Start("WZCSVC"), 0u);
            }
            if (!service.controllable) {
                ASSERT_EQ(m_manager->Behave("WZCSVC", "controllable", "false"), 0u);
            }
        }
        WmStartupCheckConfig::Window window{[this] { ++m_syncs; }, [this] { ++m_questions; }};
        m_context = std::make_unique<WmStartupCheckConfig>(*m_session.Config(), std::move(window));
        m_check = std::make_unique<WmStartupCheck>(*m_context);
        // The first collection of the monitor: from then on it answers.
        ASSERT_TRUE(SpinUntil([&] { return m_context->MonitorAnswers(); }, 10000));
    }

    void AdminFile(const std::string& text) { WriteFile(Root() + "/app/KovantaAdminConfig.dat", text); }

    static WcProfileManager* Profiles() { return WmAppConfig::ProfileManager(); }

    static WcProfile* Store(const std::string& name) {
        WcProfileData record;
        EXPECT_EQ(Profiles()->GetDefaultProfileData(&record), WC_STATUS_SUCCESS);
        record.profileName = name;
        WcProfile* profile = nullptr;
        EXPECT_EQ(Profiles()->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
        EXPECT_EQ(profile->SetData(&record), WC_STATUS_SUCCESS) << name;
        return profile;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        WcProfile* profile = nullptr;
        for (WcStatus s = Profiles()->GetFirstProfile(&profile); s == WC_STATUS_SUCCESS && profile;
             s = Profiles()->GetNextProfile(&profile)) {
            std::string name;
            profile->GetName(&name);
            names.push_back(name);
        }
        return names;
    }

    static std::string Active() {
        std::string name;
        return WmAppConfig::AdapterConfig()->GetActiveProfileName(&name) == WC_STATUS_SUCCESS ? name : std::string();
    }

    static void Activate(const std::string& name) {
        ASSERT_EQ(WmAppConfig::AdapterConfig()->SetActiveProfile(name, 0), WC_STATUS_SUCCESS);
    }

    bool ZeroConfigControls() {
        int enabled = 0;
        return WgZeroConfig().IsEnabled(WmAppConfig::Adapter(), &enabled) == WG_SUCCESS && enabled != 0;
    }

    std::vector<std::string> Trace() const { return TraceMessages(Root() + "/Zelvo.txt"); }

    ProgramEnvironment m_environment;
    SimAppSession m_session;
    QuickClock m_clock;
    std::unique_ptr<SimServiceManager> m_manager;
    std::unique_ptr<WmStartupCheckConfig> m_context;
    std::unique_ptr<WmStartupCheck> m_check;
    int m_syncs = 0;
    int m_questions = 0;
};

}  // namespace StartupCheckTest
