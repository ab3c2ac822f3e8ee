#pragma once
// A fresh ZELVO_ROOT with the program's resources and message boxes answered by the test
// (NetworksTest); for NetworksSimTest also the simulated client library on a world file and the
// program's own adapter context over it, as the program runs it.
#include <gtest/gtest.h>
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SimAppSession.h"

#include <QCoreApplication>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/profiles/WmNetworkSortProxy.h"
#include "wmapp/profiles/WmProfileContextConfig.h"
#include "wmapp/window/WmRefreshingDialog.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class NetworksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_environment.Open("networks", ZELVO_TEST_BINDIR), "");
        m_root = m_environment.Root();
        WmNetworkSortProxy::RunState() = {};
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            if (!answers.empty()) {
                const MessageBox::Answer answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return MessageBox::DefaultAnswer(request);
        });
    }

    void TearDown() override {
        MessageBox::SetTestHook({});
        if (m_replaced) {
            ResourceChain::Instance().SetCurrent(nullptr);
            ResourceChain::Instance().Unload(m_replaced);
            m_replaced = nullptr;
        }
        WmNetworkSortProxy::RunState() = {};
        m_environment.Close();
    }

    static QString S(unsigned id) { return ResourceChain::Instance().LoadString(id); }

    // A replacement library in front of every other one.
    bool Replace(const std::string& name) {
        m_replaced = ResourceChain::Instance().Load(std::string(ZELVO_TEST_BINDIR) + "/" + name + ".so");
        return m_replaced && ResourceChain::Instance().SetCurrent(m_replaced);
    }

    ProgramEnvironment m_environment;
    std::string m_root;
    ResourceLibrary* m_replaced = nullptr;
    std::vector<MessageBox::Request> boxes;
    std::deque<MessageBox::Answer> answers;
};

// The program's adapter context with what the administrator or the system would answer changed.
class TestProfileContext : public WmProfileContextConfig {
public:
    using WmProfileContextConfig::WmProfileContextConfig;
    std::optional<DWORD> createProfile;
    std::optional<DWORD> suppType;

    DWORD GetInstallOption(int index) override {
        if (index == OPTION_CREATE_PROFILE && createProfile) return *createProfile;
        return WmProfileContextConfig::GetInstallOption(index);
    }
    DWORD GetActiveSuppType() override { return suppType ? *suppType : WmProfileContextConfig::GetActiveSuppType(); }
};

class NetworksSimTest : public NetworksTest {
protected:
    void SetUp() override {
        NetworksTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(m_root + "/zelcore");
        WriteWorld(World());
        ASSERT_EQ(m_session.Begin(ZELVO_TEST_BINDIR), "");
        m_config = m_session.Config();
        ASSERT_TRUE(SpinUntil([] { return WmAppConfig::Monitor() != nullptr; }));
        m_context = std::make_unique<TestProfileContext>(*m_config);
        ASSERT_TRUE(Scan());
    }

    void TearDown() override {
        m_context.reset();
        m_session.End();
        m_config = nullptr;
        NetworksTest::TearDown();
    }

    // The built-in world (one adapter with three SSIDs per profile, seven networks of every kind)
    // with quick connection steps.
    virtual SimWorld World() {
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        return world;
    }

    void WriteWorld(const SimWorld& world) {
        const std::string path = m_root + "/zelcore/world.json";
        {
            std::ofstream out(path + ".new", std::ios::binary);
            out << SimWorldParser::Write(world);
        }
        std::filesystem::rename(path + ".new", path);
    }

    // Changes the world and lets the adapter scan it.
    bool ChangeWorld(const std::function<void(SimWorld&)>& change) {
        SimWorld world = World();
        change(world);
        WriteWorld(world);
        return SimControl::ReloadWorld() && Scan();
    }

    // A scan now, and a collection of the monitor, so its scan list shows the world as it is.
    bool Scan() {
        if (!m_config->RefreshBSSISList(WmAppConfig::Adapter())) return false;
        WgAdapterMonitor* monitor = WmAppConfig::Monitor();
        if (!monitor) return false;
        monitor->RunCycle();
        std::vector<WcBSSID> list;
        uint32_t count = 0;
        return monitor->GetBssidList(&list, &count) == WG_SUCCESS;
    }

    void SetDbm(bool dbm) {
        WgAdapterMonitor* monitor = WmAppConfig::Monitor();
        WgMonitorState state = monitor->GetMonitorState();
        state.SetDbm(dbm ? 1 : 0);
        monitor->SetMonitorState(state);
    }

    // Stores a profile with the store's defaults and these network names and type.
    WcProfile* StoreProfile(const std::string& name, std::array<std::string, 3> ssids, int32_t networkType = 1,
                            const std::function<void(WcProfileData&)>& more = {}) {
        WcProfileManager* store = WmAppConfig::ProfileManager();
        WcProfile* profile = nullptr;
        if (!store || store->CreateProfile(0, &profile) != WC_STATUS_SUCCESS || !profile) return nullptr;
        WcProfileData d;
        if (profile->GetData(&d) != WC_STATUS_SUCCESS) return nullptr;
        d.profileName = name;
        d.ssid = std::move(ssids);
        d.networkType = networkType;
        if (more) more(d);
        return profile->SetData(&d) == WC_STATUS_SUCCESS ? profile : nullptr;
    }

    std::string ActiveProfileName() {
        std::string name;
        m_config->GetActiveProfileName(WmAppConfig::Adapter(), name);
        return name;
    }

    // One timer tick that got the library lock.
    static bool Tick(WmRefreshingDialog& dialog) {
        return Deadline::WaitUntil([&] { return dialog.OnTimer(); }, std::chrono::seconds(10));
    }

    static bool SpinUntil(const std::function<bool()>& done, int ms = 10000) {
        return Deadline::WaitUntil(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            std::chrono::milliseconds(ms));
    }

    SimAppSession m_session;
    WmAppConfig* m_config = nullptr;
    std::unique_ptr<TestProfileContext> m_context;
};
