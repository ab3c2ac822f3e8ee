// The radio toggle on a scripted adapter (every radio state, refused switches, the wait for the
// new state, the quiet mode of LAN monitoring, the busy flag), the real main window switching the
// simulated radio, and the country names.
#include <gtest/gtest.h>
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SimAppSession.h"
#include "tests/support/TestWindowParts.h"

#include <QApplication>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/FakeTrayIcon.h"
#include "platform/MessageBox.h"
#include "platform/PowerEvents.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/system/WmCountryNames.h"
#include "wmapp/system/WmRadioToggle.h"
#include "wmapp/system/WmRadioToggleContext.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

// Gives gtest a readable form of a QString in failure output: the text converted to std::string
// and put between quotes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A radio that answers as a case says: its first state (none: the read fails), whether the driver
// takes the switch and after how many reads the new state shows.
class ScriptedRadio : public WmRadioToggleContext {
public:
    // The state the radio reports first. When it is empty, every read fails, and the table then
    // expects no switch and no message box.
    std::optional<uint32_t> state;
    // This is what SetRadioState returns. It also decides whether the requested state ever shows
    // up in later reads.
    bool accept = true;
    // The number of reads after the set before the target state is reported. With 4, the first
    // three reads after the set give the old state and the fourth gives the new one. INT_MAX keeps
    // the old state forever.
    int readsUntilSwitched = 1;
    // Returned as the disable-on-LAN setting. The table expects a nonzero value to silence the box
    // for both a success and a refusal.
    DWORD disableOnLAN = 0;
    // The printf-style markers in the name check that the toggle puts the name into its message as
    // plain text. The expected message is the base text followed by this exact string.
    QString name = QStringLiteral("Card %s %n 1");
    WmRadioToggle* toggle = nullptr;

    // Each target passed to SetRadioState, in order. The table expects at most one per Run.
    std::vector<uint32_t> sets;
    // Counted only after a set has been recorded, so reads made before the switch do not move the
    // radio towards the new state.
    int readsAfterSet = 0;
    // Each duration passed to Wait. It is compared with a run of READ_INTERVAL_MS entries followed
    // by one SETTLE_MS.
    std::vector<int> waits;
    // Stays true only if every ShowMessage and Wait call finds the toggle busy.
    bool busyThroughout = true;
    // Stays true only if every nested Run tried from Wait returns false.
    bool secondRunRefused = true;
    QStringList messages;
    std::vector<bool> failed;

    bool GetAdapterName(QString& out) override {
        out = name;
        return true;
    }
    // Until a set has been recorded, the old state is returned. After that, the last target is
    // returned only when the driver accepted it and enough reads have been counted.
    bool GetRadioState(uint32_t& out) override {
        if (!sets.empty()) ++readsAfterSet;
        if (!state) return false;
        out = !sets.empty() && accept && readsAfterSet >= readsUntilSwitched ? sets.back() : *state;
        return true;
    }
    bool SetRadioState(uint32_t target) override {
        sets.push_back(target);
        return accept;
    }
    DWORD GetDisableOnLAN() override { return disableOnLAN; }
    void ShowMessage(const QString& text, bool isFailure) override {
        // Records whether the toggle still counted as busy when it reported, so the message box
        // falls inside the busy span.
        busyThroughout = busyThroughout && toggle->Busy();
        messages << text;
        failed.push_back(isFailure);
    }
    void Wait(int ms) override {
        waits.push_back(ms);
        busyThroughout = busyThroughout && toggle->Busy();
        // The user picks the radio item again while the toggle waits.
        secondRunRefused = secondRunRefused && !toggle->Run();
    }
};

// Each expected message is one of these prefixes followed directly by the adapter name.
const QString kEnabled =
    QStringLiteral("The RF signals for the following network card(s) have been successfully enabled: \n");
const QString kEnableFailed =
    QStringLiteral("The RF signals for the following network card(s) could not be enabled:\n");
const QString kDisabled =
    QStringLiteral("The RF signals for the following network card(s) have been successfully disabled: \n");
const QString kDisableFailed =
    QStringLiteral("The RF signals for the following network card(s) could not be disabled:\n");

// Registers the resources before each test so that message texts load, and unregisters them
// afterwards so the next test starts without them.
class RadioToggleTable : public ::testing::Test {
protected:
    void SetUp() override { WmResources::Register(); }
    void TearDown() override { WmResources::Unregister(); }
};

TEST_F(RadioToggleTable, EveryStateSwitchesAndReportsByTheDriversAnswer) {
    struct Case {
        const char* name;
        std::optional<uint32_t> state;
        bool accept;
        int readsUntilSwitched;
        DWORD disableOnLAN;
        std::vector<uint32_t> sets;
        int readsAfterSet;
        int shortWaits;   // 100 ms waits between reads
        QString message;  // empty: no box
        bool failed;
    };
    // Must equal ScriptedRadio's default name, because the expected messages are built from it.
    const QString name = QStringLiteral("Card %s %n 1");
    // Per the table, a read of 0 or 3 makes the toggle set 1 and report disabling, and a read of 1
    // or 2 makes it set 0 and report enabling. A refused set is followed by no reads. The last
    // wait is always one SETTLE_MS, even when the radio could not be read.
    const Case cases[] = {
        {"on switches off", 0u, true, 1, 0, {1}, 1, 0, kDisabled + name, false},
        {"off by both counts as on", 3u, true, 1, 0, {1}, 1, 0, kDisabled + name, false},
        {"off by software switches on", 1u, true, 1, 0, {0}, 1, 0, kEnabled + name, false},
        {"off by hardware tries to switch on", 2u, true, 1, 0, {0}, 1, 0, kEnabled + name, false},
        {"hardware switch refuses", 2u, false, 1, 0, {0}, 0, 0, kEnableFailed + name, true},
        {"driver refuses to switch off", 0u, false, 1, 0, {1}, 0, 0, kDisableFailed + name, true},
        {"new state after four reads", 0u, true, 4, 0, {1}, 4, 3, kDisabled + name, false},
        {"new state never shows: 30 reads, still success", 1u, true, INT_MAX, 0, {0}, 30, 29, kEnabled + name, false},
        {"unreadable radio: no switch, no box", std::nullopt, true, 1, 0, {}, 0, 0, QString(), false},
        {"quiet while disable-on-LAN is set", 1u, true, 1, 1, {0}, 1, 0, QString(), false},
        {"quiet refusal as well", 0u, false, 1, 1, {1}, 0, 0, QString(), false},
    };
    // A fresh radio and toggle for each case, so the recorded calls and the busy state start out
    // empty.
    for (const Case& c : cases) {
        ScriptedRadio radio;
        radio.state = c.state;
        radio.accept = c.accept;
        radio.readsUntilSwitched = c.readsUntilSwitched;
        radio.disableOnLAN = c.disableOnLAN;
        WmRadioToggle toggle(radio);
        // The scripted radio needs the toggle so it can check Busy and try a nested Run from
        // inside its hooks.
        radio.toggle = &toggle;

        // Run returns true in every case, including refusals and an unreadable radio.
        EXPECT_TRUE(toggle.Run()) << c.name;
        EXPECT_FALSE(toggle.Busy()) << c.name;
        EXPECT_EQ(radio.sets, c.sets) << c.name;
        EXPECT_EQ(radio.readsAfterSet, c.readsAfterSet) << c.name;
        // In the four-read case, three 100 ms waits fall between the four reads, and then the
        // settle wait follows. In the 30-read case there are 29 waits, after which the toggle
        // stops reading and still reports success.
        std::vector<int> waits(static_cast<size_t>(c.shortWaits), WmRadioToggle::READ_INTERVAL_MS);
        waits.push_back(WmRadioToggle::SETTLE_MS);
        EXPECT_EQ(radio.waits, waits) << c.name;
        EXPECT_TRUE(radio.busyThroughout) << c.name;
        EXPECT_TRUE(radio.secondRunRefused) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(radio.messages.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(radio.messages, QStringList{c.message}) << c.name;
            EXPECT_EQ(radio.failed, std::vector<bool>{c.failed}) << c.name;
        }
    }
}

// Checks that the busy flag clears when Run ends. The records are reset and the state is set to 1,
// so the second run should set 0.
TEST_F(RadioToggleTable, RunsAgainOnceTheFirstHasEnded) {
    ScriptedRadio radio;
    radio.state = 0u;
    WmRadioToggle toggle(radio);
    radio.toggle = &toggle;
    ASSERT_TRUE(toggle.Run());
    radio.state = 1u;
    radio.readsAfterSet = 0;
    radio.sets.clear();
    EXPECT_TRUE(toggle.Run());
    EXPECT_EQ(radio.sets, std::vector<uint32_t>{0});
}

// The test expects only exact, known two-character codes to map to names. Lowercase, empty,
// shorter, longer and unknown codes come back unchanged. Several codes map to the same name.
TEST(CountryNames, ExactCodesOnly) {
    WmResources::Register();
    const struct {
        const char* code;
        const char* shown;
    } cases[] = {
        {"AL", "Albania"},  {"J7", "Japan"},   {"JP", "Japan"},      {"J5", "Japan"},
        {"J9", "Japan"},    {"JO", "Jordan"},  {"KZ", "Kazakhstan"}, {"K2", "Korea Republic"},
        {"SL", "Slovenia"}, {"VN", "Vietnam"}, {"XX", "XX"},         {"", ""},
        {"L", "L"},         {"#", "#"},        {"J", "J"},           {"jp", "jp"},
        {"L#", "L#"},       {"P#J", "P#J"},    {"ALDZ", "ALDZ"},     {"AL#", "AL#"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WmCountryNames::GetCountryName(QString::fromUtf8(c.code)), QString::fromUtf8(c.shown)) << c.code;
    WmResources::Unregister();
}

// The main window over the simulated client library with its default world.
class RadioToggleWindow : public ::testing::Test {
protected:
    // The directories and the world file with stepMs lowered to 5 are written under the
    // environment root before session.Begin. The window is given to the config before OnInitDialog
    // runs.
    void SetUp() override {
        ASSERT_EQ(m_environment.Open("radio", ZELVO_TEST_BINDIR), "");
        const std::string root = m_environment.Root();
        std::filesystem::create_directories(root + "/zelcore");
        std::filesystem::create_directories(root + "/registry");
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        std::ofstream(root + "/zelcore/world.json") << SimWorldParser::Write(world);
        ASSERT_EQ(session.Begin(ZELVO_TEST_BINDIR), "");
        config = session.Config();

        // Keeps a raw pointer to the tray before ownership moves into the window parts, so the
        // test can open its menu later. The pointer is valid only while sheet lives.
        auto trayIcon = std::make_unique<FakeTrayIcon>();
        tray = trayIcon.get();
        WmAppPropSheet::Parts parts = TestWindowParts(std::move(trayIcon));
        sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        config->SetMainWindow(sheet.get());
        sheet->OnInitDialog();
    }

    // The window is destroyed before the session ends. The message box hook is cleared so that no
    // later test calls this test's lambda, whose captured locals will be gone.
    void TearDown() override {
        sheet.reset();
        session.End();
        config = nullptr;
        MessageBox::SetTestHook({});
        m_environment.Close();
    }

    // Returns 99 when the driver read fails. No test expects that value, so a failed read shows up
    // as a mismatch.
    static uint32_t RadioState() {
        uint32_t state = 99;
        return WmAppConfig::AdapterDriver()->GetRadioState(&state) == WC_STATUS_SUCCESS ? state : 99;
    }

    ProgramEnvironment m_environment;
    SimAppSession session;
    WmAppConfig* config = nullptr;
    std::unique_ptr<WmAppPropSheet> sheet;
    FakeTrayIcon* tray = nullptr;
};

TEST_F(RadioToggleWindow, DisableRadioSwitchesTheSimulatedRadioAndNamesTheAdapter) {
    std::string adapterName;
    ASSERT_EQ(WmAppConfig::Adapter()->GetName(&adapterName), WC_STATUS_SUCCESS);
    ASSERT_FALSE(adapterName.empty());
    ASSERT_EQ(RadioState(), 0u);

    std::vector<MessageBox::Request> boxes;
    QStringList trayWhileBusy;
    uint32_t stateAtBox = 99;
    // The hook runs while the toggle is still busy. It records the radio state and the tray menu
    // at that moment and answers Ok so that Run can finish.
    MessageBox::SetTestHook([&](const MessageBox::Request& r) {
        boxes.push_back(r);
        stateAtBox = RadioState();
        trayWhileBusy = tray->OpenMenu();
        return MessageBox::Answer::Ok;
    });
    ASSERT_TRUE(sheet->OnCommand(32771));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].caption.isEmpty());
    EXPECT_EQ(boxes[0].caption, ResourceChain::Instance().LoadString(8102));
    EXPECT_EQ(boxes[0].text, kDisabled + QString::fromStdString(adapterName));
    // The toggle waited for the driver to carry the switch out.
    EXPECT_EQ(stateAtBox, 1u);
    EXPECT_EQ(RadioState(), 1u);
    // Until it ended, the tray menu grayed Open and the radio item.
    const QStringList grayed = trayWhileBusy.filter(QStringLiteral("(off)"));
    // Tray entries marked "(off)" are taken as grayed. The joined menu is printed if the check
    // fails.
    EXPECT_FALSE(grayed.filter(QStringLiteral("Open")).isEmpty()) << trayWhileBusy.join(u'|').toStdString();
    EXPECT_FALSE(grayed.filter(QStringLiteral("Radio")).isEmpty()) << trayWhileBusy.join(u'|').toStdString();
    // Once Run has ended, Open is no longer grayed.
    EXPECT_TRUE(tray->OpenMenu().filter(QStringLiteral("Open")).filter(QStringLiteral("(off)")).isEmpty());

    // And back on.
    boxes.clear();
    // The same command run a second time switches the radio back, because the toggle picks its
    // target from the state it reads.
    ASSERT_TRUE(sheet->OnCommand(32771));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kEnabled + QString::fromStdString(adapterName));
    EXPECT_EQ(RadioState(), 0u);
}

}  // namespace
