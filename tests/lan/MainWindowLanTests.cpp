// The main window on the simulated adapter with the disable-on-LAN option: played cable plugs
// and pulls switch the simulated radio through the window's own messages, without a message box.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/FakeTrayIcon.h"
#include "platform/MessageBox.h"
#include "platform/PowerEvents.h"
#include "tests/lan/FakeLinkHub.h"
#include "tests/lan/FakeSysfs.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SimAppSession.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

// Claims it is not listening, so the window is built without any power notices.
class QuietPowerEvents : public PowerEvents {
public:
    bool IsListening() const override { return false; }
};

// The command the tray's disable-on-LAN entry sends, passed straight to OnCommand below.
constexpr unsigned ID_TRAY_DISABLE_ON_LAN = 33305;

// Each poll drains the Qt event queue, because the window's LAN messages are posted to this thread
// and run only while events are being processed.
bool SpinUntil(const std::function<bool()>& done) {
    return Deadline::WaitUntil([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

class MainWindowLanTest : public ::testing::Test {
protected:
    // The simulated world is written before session.Begin so the session loads it. The message box
    // hook is in place before anything starts, so any box is recorded with the answer Ok instead
    // of being shown.
    void SetUp() override {
        ASSERT_EQ(m_environment.Open("lanwindow", ZELVO_TEST_BINDIR), "");
        const std::string root = m_environment.Root();
        std::filesystem::create_directories(root + "/zelcore");
        std::filesystem::create_directories(root + "/registry");
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        std::ofstream(root + "/zelcore/world.json") << SimWorldParser::Write(world);
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return MessageBox::Answer::Ok;
        });
        ASSERT_EQ(session.Begin(ZELVO_TEST_BINDIR), "");
        config = session.Config();
    }

    // The sheet is destroyed while the session it was registered with is still alive. The hook is
    // removed only after the session ends, so boxes raised during shutdown are still caught.
    void TearDown() override {
        sheet.reset();
        session.End();
        config = nullptr;
        MessageBox::SetTestHook({});
        m_environment.Close();
    }

    // The source factory holds its own copy of the hub pointer, so the hub lives as long as the
    // sheet keeps the factory. SetMainWindow comes before OnInitDialog, which starts monitoring
    // when the option is set, as the first test checks right after this call.
    void MakeSheet() {
        WmAppPropSheet::Parts parts;
        parts.trayIcon = std::make_unique<FakeTrayIcon>();
        parts.powerEvents = std::make_unique<QuietPowerEvents>();
        parts.trayAvailable = [] { return true; };
        parts.lan.sysfsRoot = tree.Root();
        parts.lan.makeSource = [hub = hub] { return hub->MakeSource(); };
        sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        sheet->SetShowAtStart(false);
        config->SetMainWindow(sheet.get());
        sheet->OnInitDialog();
    }

    // False when there is no adapter driver or the read fails. The starting value 99 makes a read
    // that leaves the value untouched fail to match 0 or 1.
    static bool RadioIs(uint32_t wanted) {
        uint32_t state = 99;
        return WmAppConfig::AdapterDriver() &&
               WmAppConfig::AdapterDriver()->GetRadioState(&state) == WC_STATUS_SUCCESS && state == wanted;
    }

    // The cable of eth0 as the kernel would report it.
    void Cable(bool plugged) {
        // The carrier is written before the notice, because the monitor's rule reads the tree when
        // the notice arrives.
        tree.SetCarrier("eth0", plugged ? "1" : "0");
        hub->Emit(plugged ? LinkEvent::Kind::Connect : LinkEvent::Kind::Disconnect, "eth0");
    }

    ProgramEnvironment m_environment;
    FakeSysfs tree{"lanwindow-tree"};
    std::shared_ptr<FakeLinkHub> hub = std::make_shared<FakeLinkHub>();
    SimAppSession session;
    WmAppConfig* config = nullptr;
    std::unique_ptr<WmAppPropSheet> sheet;
    std::vector<MessageBox::Request> boxes;
};

TEST_F(MainWindowLanTest, CablePlugAndPullSwitchTheRadioWhileTheOptionIsOn) {
    // eth0 starts without a cable, while wlan0 has a link that must not count as wired.
    tree.Add({"eth0", 1, true, false, false, false, "0"});
    tree.Add({"wlan0", 1, true, true, true, true, "1"});
    config->SetDisableOnLAN(1);
    MakeSheet();
    ASSERT_TRUE(sheet->LanMonitor()->IsActive());
    ASSERT_TRUE(RadioIs(0));

    Cable(true);
    EXPECT_TRUE(SpinUntil([] { return RadioIs(1); }));
    Cable(false);
    EXPECT_TRUE(SpinUntil([] { return RadioIs(0); }));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowLanTest, TheTrayOptionOffBringsTheRadioBackAtOnce) {
    tree.Add({"eth0", 1, true, false, false, false, "1"});
    config->SetDisableOnLAN(1);
    MakeSheet();
    // At start the present cable already counts.
    ASSERT_TRUE(SpinUntil([] { return RadioIs(1); }));

    // The command turns the option off: monitoring stops, the stored option reads back 0, and the
    // radio is switched back on.
    sheet->OnCommand(ID_TRAY_DISABLE_ON_LAN);
    EXPECT_FALSE(sheet->LanMonitor()->IsActive());
    EXPECT_EQ(config->GetInstallOption(13), 0u);
    EXPECT_TRUE(SpinUntil([] { return RadioIs(0); }));
    // A cable event now changes nothing.
    Cable(false);
    Cable(true);
    // Events keep being processed during the hold, so any LAN message that was posted would have
    // its chance to switch the radio.
    EXPECT_TRUE(Deadline::HoldsFor(
        [] {
            QCoreApplication::processEvents();
            return RadioIs(0);
        },
        std::chrono::milliseconds(200)));
    EXPECT_TRUE(boxes.empty());
}

// The option is off at the start, so no monitor runs. The radio is switched off by hand to show
// that activation turns it back on when there is no cable.
TEST_F(MainWindowLanTest, TheProfilePageMessageSwitchesMonitoringOnWithTheRadioOnWithoutACable) {
    tree.Add({"eth0", 1, true, false, false, false, "0"});
    MakeSheet();
    EXPECT_FALSE(sheet->LanMonitor()->IsActive());
    ASSERT_EQ(WmAppConfig::AdapterDriver()->SetRadioState(1), WC_STATUS_SUCCESS);
    ASSERT_TRUE(SpinUntil([] { return RadioIs(1); }));

    config->SetDisableOnLAN(1);
    // The message is posted rather than called, so it goes through the window's event loop, which
    // SpinUntil drives.
    sheet->PostWindowMessage(WmAppPropSheet::WM_DISABLE_ON_LAN, 1);
    EXPECT_TRUE(SpinUntil([this] { return sheet->LanMonitor()->IsActive() && RadioIs(0); }));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
