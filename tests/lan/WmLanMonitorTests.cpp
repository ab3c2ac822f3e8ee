// The program's LAN rule on a context of the test's own: radio decisions, activation with its
// trace lines, the option from the tray, and the posts that reach the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <fstream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/WindowMessage.h"
#include "tests/lan/FakeLinkHub.h"
#include "tests/lan/FakeSysfs.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "wmapp/system/WmLanContext.h"
#include "wmapp/system/WmLanMonitor.h"
#include "wmapp/app/WmTrace.h"

namespace {

// Records every radio switch and option write. With switchWorks false the radio keeps its value
// and the switch returns false, and with radioReadable false the read returns false.
class FakeLanContext : public WmLanContext {
public:
    DWORD option = 0;
    bool radioReadable = true;
    uint32_t radio = 0;
    bool switchWorks = true;
    bool zeroConfig = false;
    std::vector<uint32_t> switches;
    std::vector<DWORD> optionWrites;

    DWORD GetDisableOnLAN() override { return option; }
    void SetDisableOnLAN(DWORD value) override {
        option = value;
        optionWrites.push_back(value);
    }
    // The state is written even when the read fails, so only the return value tells the monitor
    // whether it may use it.
    bool GetRadioState(uint32_t& state) override {
        state = radio;
        return radioReadable;
    }
    // Every attempt is recorded, including failed ones, so the tests can tell "not tried" from
    // "tried and refused".
    bool SetRadioState(uint32_t state) override {
        switches.push_back(state);
        if (switchWorks) radio = state;
        return switchWorks;
    }
    bool IsZeroConfigEnabled() override { return zeroConfig; }
};

// Records the window messages it receives.
class RecordingWindow : public QObject, public WindowMessageTarget {
public:
    // Registers itself as the target, so messages posted to this window arrive as events on this
    // QObject.
    RecordingWindow() : WindowMessageTarget(this) {}
    std::vector<std::pair<unsigned, uintptr_t>> received;
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t) override {
        received.emplace_back(message, wParam);
        return 0;
    }
    // Window-message events are handled by the target; all other events go to QObject.
    bool event(QEvent* e) override { return HandleWindowMessageEvent(e) || QObject::event(e); }
};

class WmLanMonitorTest : public ::testing::Test {
protected:
    // Trace mode 1 makes the program write its trace to Zelvo.txt in the environment's root, which
    // Trace reads back.
    void SetUp() override {
        ASSERT_EQ(m_environment.Open("lan", ZELVO_TEST_BINDIR), "");
        SetTraceMode(1);
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return MessageBox::Answer::Ok;
        });
        hub = std::make_shared<FakeLinkHub>();
        WmLanMonitor::Parts parts;
        parts.sysfsRoot = tree.Root();
        parts.makeSource = [hub = hub] { return hub->MakeSource(); };
        lan = std::make_unique<WmLanMonitor>(context, std::move(parts));
        lan->SetWindow(&window, nullptr);
    }
    void TearDown() override {
        // The monitor is destroyed first, so its watcher stops before trace mode is switched off
        // and the environment is closed.
        lan.reset();
        MessageBox::SetTestHook({});
        SetTraceMode(0);
        m_environment.Close();
    }

    // The trace's lines without their time and thread.
    std::string Trace() const {
        // The file is read again on each call, so it shows every line written so far.
        std::ifstream in(m_environment.Root() + "/Zelvo.txt");
        std::string text, line;
        while (std::getline(in, line)) {
            // A line such as "[stamp] X" becomes "X"; a line without "] " is kept whole.
            const size_t start = line.find("] ");
            text += (start == std::string::npos ? line : line.substr(start + 2)) + '\n';
        }
        return text;
    }

    ProgramEnvironment m_environment;
    FakeSysfs tree{"lan-tree"};
    FakeLanContext context;
    RecordingWindow window;
    std::shared_ptr<FakeLinkHub> hub;
    std::unique_ptr<WmLanMonitor> lan;
    std::vector<MessageBox::Request> boxes;
};

// wParam 1 means a cable is in and 0 means none. The radio is switched off (1) when a cable is in
// and it reads 0 or 3, and switched on (0) when there is no cable and it reads 1 or 2. The result
// is always 0.
TEST_F(WmLanMonitorTest, TheRadioFollowsTheWiredState) {
    struct Case {
        bool readable;
        uint32_t state;
        uintptr_t wParam;
        std::vector<uint32_t> switches;
    };
    const std::vector<Case> cases = {
        {true, 0, 1, {1}},                    // cable in, radio on: off
        {true, 1, 1, {}},                     // already off
        {true, 2, 1, {}},                     // off by its hardware switch
        {true, 3, 1, {1}},                    // off by both counts as on, as the radio command treats it
        {true, 0, 0, {}},                     // no cable, radio on: nothing
        {true, 1, 0, {0}},                    // no cable, radio off: on
        {true, 2, 0, {0}},                    // tried; the driver decides
        {false, 0, 1, {}},                    // an unreadable radio is left alone
        {false, 1, 0, {}}, {true, 0, 7, {}},  // not a wired state
    };
    // Only the switch list is reset between cases. Each case sets the radio itself.
    for (const Case& c : cases) {
        context.radioReadable = c.readable;
        context.radio = c.state;
        context.switches.clear();
        EXPECT_EQ(lan->OnLANStatusChange(c.wParam), 0);
        EXPECT_EQ(context.switches, c.switches) << "state " << c.state << " wParam " << c.wParam;
    }
    EXPECT_TRUE(boxes.empty());
    // The entry and exit lines carry WmAppPropSheet's name, with no other line between them.
    EXPECT_NE(Trace().find("WmAppPropSheet::OnLANStatusChange()\nWmAppPropSheet::OnLANStatusChange(): Exit\n"),
              std::string::npos);
}

// Activation reads the tree at once: with eth0 linked, the radio is turned off before the call
// returns. The trace shows the status change nested inside the activation.
TEST_F(WmLanMonitorTest, ActivationActsOnThePresentStateAndPostsWhatTheLinksSay) {
    tree.Add({"eth0", 1, true, false, false, false, "1"});
    EXPECT_EQ(lan->ActivateLANMonitoring(), 0);
    EXPECT_TRUE(lan->IsActive());
    EXPECT_EQ(context.radio, 1u);
    EXPECT_NE(Trace().find("WmAppPropSheet::ActivateLANMonitoring()\nWmAppPropSheet::OnLANStatusChange()\n"
                           "WmAppPropSheet::OnLANStatusChange(): Exit\nWmAppPropSheet::ActivateLANMonitoring():Exit\n"),
              std::string::npos);

    tree.SetCarrier("eth0", "0");
    // The notice arrives on the hub's player thread. The monitor posts WM_LAN_STATUS_CHANGE with
    // wParam 0 to the window, which sees it only once events are processed.
    hub->Emit(LinkEvent::Kind::Disconnect, "eth0");
    ASSERT_TRUE(Deadline::WaitUntil([&] {
        QCoreApplication::processEvents();
        return !window.received.empty();
    }));
    EXPECT_EQ(window.received.front(), std::make_pair(WmLanMonitor::WM_LAN_STATUS_CHANGE, uintptr_t{0}));

    // Activating again restarts the watcher rather than adding a second one.
    EXPECT_EQ(lan->ActivateLANMonitoring(), 0);
    // Two starts and one stop: the first source was stopped before the second was started.
    EXPECT_EQ(hub->starts.load(), 2);
    EXPECT_EQ(hub->stops.load(), 1);

    EXPECT_EQ(lan->DeactivateLANMonitoring(), 0);
    EXPECT_FALSE(lan->IsActive());
    // After deactivation the hub holds no handler.
    EXPECT_FALSE(hub->Listening());
    EXPECT_NE(Trace().find("WmAppPropSheet::DeactivateLANMonitoring()\n"), std::string::npos);
}

// Each failure kind returns 1, leaves monitoring off and writes its own trace line.
TEST_F(WmLanMonitorTest, AFailedActivationLeavesMonitoringOffAndTheOptionSet) {
    tree.Add({"eth0", 1, true, false, false, false, "1"});
    context.option = 1;
    const std::vector<std::pair<LinkEventSource::StartResult, const char*>> cases = {
        {LinkEventSource::StartResult::SocketFailed, "WmAppPropSheet::ActivateLANMonitoring():Failed\n"},
        {LinkEventSource::StartResult::SubscribeFailed,
         "WmAppPropSheet::ActivateLANMonitoring():ExecNotificationQueryAsync failed \n"},
    };
    for (const auto& [failure, line] : cases) {
        hub->nextResult = failure;
        EXPECT_EQ(lan->ActivateLANMonitoring(), 1);
        EXPECT_FALSE(lan->IsActive());
        EXPECT_NE(Trace().find(line), std::string::npos) << line;
    }
    // OnDisableOnLAN with the option set tries to activate again, fails, and leaves both the radio
    // and the option untouched.
    EXPECT_EQ(lan->OnDisableOnLAN(), 1);
    EXPECT_FALSE(lan->IsActive());
    EXPECT_TRUE(context.switches.empty());
    EXPECT_EQ(context.option, 1u);
    EXPECT_TRUE(boxes.empty());
}

// Each tray call flips the option and writes it back. Turning it on activates monitoring and, with
// a cable in, turns the radio off.
TEST_F(WmLanMonitorTest, TheTrayOptionSwitchesMonitoringAndBringsTheRadioBackQuietly) {
    tree.Add({"eth0", 1, true, false, false, false, "1"});
    context.zeroConfig = true;
    lan->OnTrayDisableOnLAN();
    EXPECT_EQ(context.optionWrites, std::vector<DWORD>{1});
    EXPECT_TRUE(lan->IsActive());
    EXPECT_EQ(context.radio, 1u);
    // Switched on while the system's wireless service controls the adapter: the user is told.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("wireless service"))) << boxes[0].text.toStdString();

    // Turning it off deactivates monitoring and switches the radio back on (0) without any box.
    lan->OnTrayDisableOnLAN();
    EXPECT_EQ(context.optionWrites, (std::vector<DWORD>{1, 0}));
    EXPECT_FALSE(lan->IsActive());
    EXPECT_EQ(context.radio, 0u);
    EXPECT_EQ(boxes.size(), 1u);
    const std::string trace = Trace();
    EXPECT_NE(trace.find("WmAppPropSheet::OnTrayDisableOnLAN()\nWmAppPropSheet::OnDisableOnLAN()\n"),
              std::string::npos);
    EXPECT_NE(trace.find("WmAppPropSheet::OnDisableOnLAN(): Deactivating Monitor\n"), std::string::npos);
    EXPECT_NE(trace.find("WmAppPropSheet::OnTrayDisableOnLAN():Exit\n"), std::string::npos);

    // Without the system's service in control nothing is said.
    context.zeroConfig = false;
    // The option goes back on and monitoring restarts, with no second box.
    lan->OnTrayDisableOnLAN();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(lan->IsActive());
}

TEST_F(WmLanMonitorTest, SwitchedOnWithoutACableTheRadioComesOn) {
    tree.Add({"eth0", 1, true, false, false, false, "0"});
    context.option = 1;
    context.radio = 1;
    // The result is 1 here as in the failed activation above, so only IsActive shows whether the
    // start worked.
    EXPECT_EQ(lan->OnDisableOnLAN(), 1);
    EXPECT_TRUE(lan->IsActive());
    // With no cable the only switch is to 0, which turns the radio on.
    EXPECT_EQ(context.switches, std::vector<uint32_t>{0});
    EXPECT_NE(Trace().find("WmAppPropSheet::OnDisableOnLAN(): Activating Monitor\n"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
