// The main window on the simulated adapter: built, initialised, sent messages and ticked by hand,
// with a recording tray icon and power events played from the test.
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestWindowParts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/FakeTrayIcon.h"
#include "platform/MessageBox.h"
#include "platform/PowerEvents.h"
#include "platform/ResourceChain.h"
#include "platform/ResourceMenuBuilder.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/status/WmAbout.h"
#include "wmapp/status/WmAdvancedStatistics.h"
#include "wmapp/status/WmDisplaySettingsDlg.h"
#include "wmapp/status/WmHistoryPage.h"
#include "wmapp/status/WmLinkStatusPage.h"
#include "wmapp/status/WmStatisticsPage.h"
#include "wmapp/status/WmStatusSourceConfig.h"
#include "wmapp/tray/WmTrayIcon.h"
#include "wmapp/tray/WmTrayPreferencesDlg.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "wmapp/window/WmHelp.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/monitor/WgLibraryLock.h"
#include "zelgui/services/WgSettings.h"

namespace {

// Lets googletest print a QString as its quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The adapter context's answers, with the active profile and the options a test decides.
class ScriptedSource : public WmStatusSourceConfig {
public:
    // Install options by index; an index not set falls back to the base source.
    std::map<int, DWORD> options;
    // When unset, both the profile name and its disabled state come from the base source.
    std::optional<std::string> activeName;
    // Read only while activeName is set; leaving it unset then makes IsProfileDisabled report
    // failure, which the title test relies on.
    std::optional<bool> disabled;
    DWORD GetInstallOption(int index) override {
        auto it = options.find(index);
        return it != options.end() ? it->second : WmStatusSourceConfig::GetInstallOption(index);
    }
    bool GetActiveProfileName(std::string& name) override {
        if (!activeName) return WmStatusSourceConfig::GetActiveProfileName(name);
        name = *activeName;
        return true;
    }
    bool IsProfileDisabled(const std::string& name, bool& value) override {
        if (!activeName) return WmStatusSourceConfig::IsProfileDisabled(name, value);
        if (!disabled) return false;
        value = *disabled;
        return true;
    }
};

// The same polling wait as in the status window tests: events run before each check, ten seconds
// unless given.
bool SpinUntil(const std::function<bool()>& done, int ms = 10000) {
    return Deadline::WaitUntil(
        [&] {
            QCoreApplication::processEvents();
            return done();
        },
        std::chrono::milliseconds(ms));
}

class MainWindowTest : public ::testing::Test {
protected:
    // Prepares files only; the library is loaded later by OpenContext, so a test can write machine
    // settings first. Trace mode 1 makes the program write the trace file that Trace() reads, and
    // the world file needs no rename because nothing reads it yet.
    void SetUp() override {
        ASSERT_EQ(m_environment.Open("mainwindow", ZELVO_TEST_BINDIR), "");
        m_root = m_environment.Root();
        std::filesystem::create_directories(m_root + "/zelcore");
        std::filesystem::create_directories(m_root + "/registry");
        SetTraceMode(1);
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        std::ofstream(m_root + "/zelcore/world.json") << SimWorldParser::Write(world);
    }

    // Looping tests call TearDown by hand and googletest calls it again at the end, so every
    // pointer is reset and each step must cope with nothing being there.
    void TearDown() override {
        sheet.reset();
        if (config) config->SetMainWindow(nullptr);
        config.reset();
        WgAdapterMonitorManager::destroy();
        WgClientRoot::Set(nullptr);
        if (client) client->Release();
        client = nullptr;
        SimControl::Reset();
        // Test hooks are cleared so a later test starts with the default message box and help
        // behaviour.
        MessageBox::SetTestHook({});
        WmHelp::SetOpenHook({});
        SetTraceMode(0);
        m_environment.Close();
    }

    // Machine settings (written before the adapter context reads them).
    void SetMachine(const std::vector<std::pair<std::string, unsigned>>& values) {
        // Builds a registry export and replaces the whole machine hive file, so each call drops
        // any values an earlier call wrote.
        std::string text =
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\r\n";
        char line[160];
        for (const auto& [name, value] : values) {
            // Each value becomes a dword of eight hex digits, for example ShowTray 1 gives
            // "ShowTray"=dword:00000001; a line longer than the buffer is cut short by snprintf.
            std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\r\n", name.c_str(), value);
            text += line;
        }
        std::ofstream(m_root + "/registry/HKEY_LOCAL_MACHINE.reg", std::ios::binary) << text;
    }

    // The client library and the adapter context on the default world.
    void OpenContext() {
        // The simulator is reset before the library loads, so the library starts on a fresh
        // simulator.
        SimControl::Reset();
        std::string error;
        client = ZelcoreLoader::Load(ZELVO_TEST_BINDIR, 0x20000, &error);
        ASSERT_NE(client, nullptr) << error;
        WgClientRoot::Set(client);
        config = std::make_unique<WmAppConfig>(client);
        ASSERT_TRUE(config->Init());
    }

    // The window with a recording tray icon and played power events; init runs when asked.
    void MakeSheet(bool init = true, bool showAtStart = true, std::unique_ptr<WmStatusSource> source = nullptr) {
        WmAppPropSheet::Parts parts;
        parts.source = std::move(source);
        auto tray = std::make_unique<FakeTrayIcon>();
        auto power = std::make_unique<PlayedPowerEvents>();
        // Raw pointers are taken before ownership passes to the window; they stay valid while
        // sheet lives.
        tray_ = tray.get();
        power_ = power.get();
        parts.trayIcon = std::move(tray);
        parts.powerEvents = std::move(power);
        // Reads the fixture's trayAvailable each time it is asked, so a test sets that field
        // before the window needs it.
        parts.trayAvailable = [this] { return trayAvailable; };
        sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        sheet->SetShowAtStart(showAtStart);
        if (config) config->SetMainWindow(sheet.get());
        // With init false a test can act on the window before its start-up runs.
        if (init) sheet->OnInitDialog();
    }

    QStringList PageCaptions() const {
        QStringList captions;
        // Captions in tab order, the order the tests compare against.
        for (int i = 0; i < sheet->Sheet()->count(); ++i) captions << sheet->Sheet()->tabText(i);
        return captions;
    }

    QMenu* Popup(int index) const {
        const QList<QAction*> tops = sheet->MenuBar()->actions();
        // Null for an index past the menu bar's popups.
        return index < tops.size() ? tops[index]->menu() : nullptr;
    }

    // Opens a popup of the menu bar (its shaping runs) and returns the item of the command.
    QAction* OpenAndFind(int popup, unsigned id) const {
        QMenu* menu = Popup(popup);
        if (!menu) return nullptr;
        // Emitting aboutToShow runs the shaping connected to it without putting a menu on screen.
        emit menu->aboutToShow();
        return ResourceMenuBuilder::FindCommand(menu, id);
    }

    bool WaitForMonitor() {
        // The monitor counts as ready once it exists and answers an RSSI read with WG_SUCCESS, so
        // the tests that read it have data.
        return SpinUntil([] {
            long rssi = 0;
            return WmAppConfig::Monitor() && WmAppConfig::Monitor()->GetRSSI(&rssi) == WG_SUCCESS;
        });
    }

    // Stores a WPA2 profile for the default world's "HomeNet" and activates it.
    bool ConnectHome(const std::string& name = "Home") {
        WcProfile* profile = nullptr;
        if (WmAppConfig::ProfileManager()->CreateProfile(0, &profile) != WC_STATUS_SUCCESS || !profile) return false;
        WcProfileData d;
        profile->GetData(&d);
        d.profileName = name;
        d.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
        d.ssid = {"HomeNet", "", ""};
        d.securityType = WC_SECURITY_PSK;
        d.wpaMode = 1;
        d.encryptionOn = 1;
        d.passphrase = "correct horse battery";
        // The length is counted in bits: the 21-character passphrase gives 168.
        d.passphraseBits = static_cast<uint32_t>(d.passphrase.size() * 8);
        if (profile->SetData(&d) != WC_STATUS_SUCCESS) return false;
        // Returns false at the first step that fails, so callers can assert on the result.
        return WmAppConfig::AdapterConfig()->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) == WC_STATUS_SUCCESS;
    }

    // How often a text stands in the trace file.
    size_t TraceCount(const std::string& what) const {
        const std::string trace = Trace();
        size_t n = 0;
        // Each search starts one past the last hit, so overlapping matches count too.
        for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++n;
        return n;
    }

    bool WaitForActiveProfile(const std::string& expected) {
        return SpinUntil([&] {
            std::string name;
            return WmAppConfig::AdapterConfig()->GetActiveProfileName(&name) == WC_STATUS_SUCCESS && name == expected;
        });
    }

    std::string Trace() const {
        // A missing trace file reads as an empty string.
        std::ifstream in(m_root + "/Zelvo.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ProgramEnvironment m_environment;
    std::string m_root;
    Zelcore* client = nullptr;
    std::unique_ptr<WmAppConfig> config;
    std::unique_ptr<WmAppPropSheet> sheet;
    FakeTrayIcon* tray_ = nullptr;
    PlayedPowerEvents* power_ = nullptr;
    bool trayAvailable = true;  // the desktop has a notification area
};

// Tab captions the page tests compare against.
const QString kStatus = QStringLiteral("Current Status");
const QString kProfiles = QStringLiteral("Profile Management");
const QString kDiagnostics = QStringLiteral("Diagnostics");
const QString kHistory = QStringLiteral("Events History");

TEST_F(MainWindowTest, PagesFollowProfileManagementAndHistorySettings) {
    const struct {
        unsigned manage, history;
        QStringList pages;
    } cases[] = {
        {1, 0, {kStatus, kProfiles, kDiagnostics}},
        {0, 0, {kStatus, kDiagnostics}},
        {0, 1, {kStatus, kDiagnostics, kHistory}},
        {1, 7, {kStatus, kProfiles, kDiagnostics, kHistory}},
    };
    // Each case writes its settings, builds the context and the window, then runs TearDown and
    // SetUp by hand for a fresh environment; DisplayHistory 7 shows that any nonzero value turns
    // history on.
    for (const auto& c : cases) {
        SetMachine({{"EnableProfileManagement", c.manage}, {"DisplayHistory", c.history}});
        OpenContext();
        MakeSheet();
        EXPECT_EQ(PageCaptions(), c.pages) << c.manage << " " << c.history;
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowTest, ProfilePageFollowsItsSettingWithDiagnosticsAfterIt) {
    SetMachine({{"DisplayHistory", 1}});
    OpenContext();
    auto source = std::make_unique<ScriptedSource>();
    ScriptedSource* scripted = source.get();
    MakeSheet(true, true, std::move(source));
    EXPECT_EQ(PageCaptions(), (QStringList{kStatus, kProfiles, kDiagnostics, kHistory}));
    // Install option 5 drives the profile page here; turning it off removes the page, and
    // Diagnostics then sits after History.
    scripted->options[5] = 0;
    sheet->SyncProfilePage();
    EXPECT_EQ(PageCaptions(), (QStringList{kStatus, kHistory, kDiagnostics}));
    sheet->SyncProfilePage();  // already in step: nothing moves
    EXPECT_EQ(PageCaptions(), (QStringList{kStatus, kHistory, kDiagnostics}));
    scripted->options[5] = 1;
    sheet->SyncProfilePage();
    // The page returns just before Diagnostics, not at its old place after Status.
    EXPECT_EQ(PageCaptions(), (QStringList{kStatus, kHistory, kProfiles, kDiagnostics}));
}

TEST_F(MainWindowTest, MenuBarIsShapedEachTimeAPopupOpens) {
    // ShowTray 0, so the tray item offers to enable the icon.
    SetMachine({{"ShowTray", 0}});
    OpenContext();
    MakeSheet();
    ASSERT_TRUE(WaitForMonitor());
    const QList<QAction*> tops = sheet->MenuBar()->actions();
    ASSERT_EQ(tops.size(), 3);
    EXPECT_EQ(tops[0]->text(), "&Action");
    EXPECT_EQ(tops[1]->text(), "&Options");
    EXPECT_EQ(tops[2]->text(), "&Help");

    // Ids are matched to the item texts the menus show: 32772 is the tray toggle and 32771 the
    // radio item.
    QAction* tray = OpenAndFind(0, 32772);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->text(), "Enable &Tray Icon");
    // Found without reopening: the popup was shaped when it was opened just above.
    QAction* radio = ResourceMenuBuilder::FindCommand(Popup(0), 32771);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->text(), "Disable &Radio");
    EXPECT_TRUE(radio->isEnabled());
    QAction* about = OpenAndFind(2, 32784);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About " + ResourceChain::Instance().LoadString(8100));

    // The user switches the tray on and the radio off: the next opening shows both.
    MessageBox::SetTestHook([](const MessageBox::Request&) { return MessageBox::Answer::Ok; });
    sheet->OnCommand(32772);
    sheet->OnCommand(32771);
    // The radio command takes effect in the simulator's own time; the wait ends when the driver
    // reports state 1, which this test reads as off.
    SimControl::WaitForEvents(2000);
    ASSERT_TRUE(SpinUntil([] {
        uint32_t state = 0;
        return WmAppConfig::AdapterDriver()->GetRadioState(&state) == WC_STATUS_SUCCESS && state == 1;
    }));
    EXPECT_EQ(OpenAndFind(0, 32772)->text(), "Disable &Tray Icon");
    // The action found before the change now reads differently, so shaping updates the existing
    // items rather than building new ones.
    EXPECT_EQ(radio->text(), "Enable &Radio");
    EXPECT_TRUE(radio->isEnabled());
    QAction* display = OpenAndFind(1, 32780);
    ASSERT_NE(display, nullptr);
    // With the radio off, Options items 32780 and 33303 are disabled.
    EXPECT_FALSE(display->isEnabled());
    EXPECT_FALSE(ResourceMenuBuilder::FindCommand(Popup(1), 33303)->isEnabled());
}

TEST_F(MainWindowTest, VendorThreeHasNoRadioItem) {
    SetMachine({{"Vendor", 3}});
    OpenContext();
    MakeSheet();
    QAction* radio = OpenAndFind(0, 32771);
    // Either form of absence passes: no item, or an item kept but hidden.
    EXPECT_TRUE(radio == nullptr || !radio->isVisible());
}

TEST_F(MainWindowTest, TitleChangesOnlyWithTheProfileOrItsDisabledState) {
    OpenContext();
    auto source = std::make_unique<ScriptedSource>();
    ScriptedSource* scripted = source.get();
    MakeSheet(true, true, std::move(source));
    const QString caption = ResourceChain::Instance().LoadString(8102);
    EXPECT_EQ(sheet->windowTitle(), caption);
    int changes = 0;
    // Counts title-change signals, so a step that sets the same title again counts as no change.
    QObject::connect(sheet.get(), &QWidget::windowTitleChanged, [&] { ++changes; });
    const struct {
        const char* name;
        std::optional<bool> disabled;
        bool changed;
        QString title;
    } steps[] = {
        {"Home", false, true, caption + " - Current Profile: Home"},
        {"Home", false, false, caption + " - Current Profile: Home"},
        {"HOME", false, false, caption + " - Current Profile: Home"},  // letter case alone: kept
        {"HOME", true, true, caption + " - Current Profile: HOME (Disabled)"},
        {"Office", true, true, caption + " - Current Profile: Office (Disabled)"},
        {"Office", std::nullopt, true, caption + " - Current Profile: Office"},
    };
    for (const auto& s : steps) {
        scripted->activeName = s.name;
        scripted->disabled = s.disabled;
        changes = 0;
        // Each tick runs the title check against the scripted answers.
        sheet->OnTimer(WmAppPropSheet::TIMER_ID);
        EXPECT_EQ(changes, s.changed ? 1 : 0) << s.name;
        EXPECT_EQ(sheet->windowTitle(), s.title) << s.name;
    }
    // The last step's unset disabled state makes IsProfileDisabled fail, which is traced and
    // leaves the title without "(Disabled)".
    EXPECT_NE(Trace().find("WmAppPropSheet::TitleBarTimer(): Failed to get disable status\n"), std::string::npos);
}

TEST_F(MainWindowTest, ExitAndCloseEndTheProgramOnlyWithoutTheTray) {
    enum class Way { ExitCommand, CloseBox, TrayExit };
    const struct {
        unsigned showTray;
        Way way;
        bool ends;
        bool notificationArea = true;
    } cases[] = {
        {0, Way::ExitCommand, true},
        {0, Way::CloseBox, true},
        {0, Way::TrayExit, true},
        {1, Way::ExitCommand, false},
        {1, Way::CloseBox, false},
        {1, Way::TrayExit, true},
        // No notification area to come back from: the window is not hidden away for good.
        {1, Way::CloseBox, true, false},
    };
    // With ShowTray on, the Exit command and the close box only hide the window to the tray while
    // the tray's Exit ends it; with no notification area the close box ends it even with the tray
    // on.
    for (const auto& c : cases) {
        SetMachine({{"ShowTray", c.showTray}});
        OpenContext();
        trayAvailable = c.notificationArea;
        MakeSheet();
        bool finished = false;
        QObject::connect(sheet.get(), &QDialog::finished, [&] { finished = true; });
        ASSERT_TRUE(sheet->isVisible());
        // 32779 is the window's Exit command and 32776 the tray's, as the cases name them.
        if (c.way == Way::ExitCommand) sheet->OnCommand(32779);
        if (c.way == Way::CloseBox) sheet->close();
        if (c.way == Way::TrayExit) sheet->OnCommand(32776);
        // A 300 ms wait, enough here for an ending to be seen; cases that do not end simply run it
        // out.
        SpinUntil([&] { return finished; }, 300);
        const std::string name = std::to_string(c.showTray) + "/" + std::to_string(static_cast<int>(c.way));
        EXPECT_EQ(finished, c.ends) << name;
        EXPECT_FALSE(sheet->isVisible()) << name;
        if (c.ends) {
            EXPECT_EQ(sheet->result(), QDialog::Rejected) << name;
        } else {
            EXPECT_FALSE(sheet->WindowShown()) << name;
            // WM_LAUNCH_APP is posted, not sent, so the window reappears only once events run,
            // hence the wait.
            sheet->PostWindowMessage(WmAppPropSheet::WM_LAUNCH_APP);  // a later start brings it back
            EXPECT_TRUE(SpinUntil([&] { return sheet->isVisible(); }, 2000)) << name;
        }
        // Fresh environment per case, as in the page test.
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowTest, EscapeDoesNotEndTheProgram) {
    OpenContext();
    MakeSheet();
    bool finished = false;
    QObject::connect(sheet.get(), &QDialog::finished, [&] { finished = true; });
    // Escape is delivered straight to the window; it must neither end the program nor hide the
    // window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet.get(), &escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(MainWindowTest, TrayToggleShowsAndRemovesTheIconAndStoresTheChoice) {
    SetMachine({{"ShowTray", 1}});
    OpenContext();
    MakeSheet();
    ASSERT_TRUE(WaitForMonitor());
    // One tick shows the icon once the monitor has data.
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    ASSERT_TRUE(tray_->IsShown());
    EXPECT_NE(sheet->TrayIconObject()->LastPicture(), 0u);

    sheet->OnCommand(32772);
    EXPECT_FALSE(tray_->IsShown());
    EXPECT_FALSE(sheet->TrayEnabled());
    EXPECT_EQ(WgSettings::MachineDword(WgSettings::Machine::ShowTray), 0u);
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);  // the next tick keeps it away
    EXPECT_FALSE(tray_->IsShown());

    sheet->OnCommand(32772);
    EXPECT_TRUE(tray_->IsShown());
    EXPECT_EQ(WgSettings::MachineDword(WgSettings::Machine::ShowTray), 1u);

    // A restarted panel gets the icon back.
    const size_t before = tray_->Changes().size();
    // The taskbar-created message, which a restarted panel sends, must put the icon back; the
    // recorded changes grow to show it.
    sheet->SendWindowMessage(WmAppPropSheet::TaskbarCreatedMessage(), 0, 0);
    EXPECT_TRUE(tray_->IsShown());
    EXPECT_GT(tray_->Changes().size(), before);
}

TEST_F(MainWindowTest, AdapterEventsReachTheHistoryPage) {
    SetMachine({{"DisplayHistory", 1}});
    OpenContext();
    MakeSheet();
    ASSERT_NE(sheet->HistoryPage(), nullptr);
    const std::string text = "WC_AUTH_STATUS_FAILED: bad key";
    // The text travels as a pointer in the first parameter; the send is handled before it returns,
    // so text only has to live until then.
    EXPECT_TRUE(sheet->SendWindowMessage(WmAppPropSheet::AdapterStatusEventMessage(),
                                         reinterpret_cast<uintptr_t>(text.c_str()), 0));
    EXPECT_EQ(sheet->HistoryPage()->History(), "WC_AUTH_STATUS_FAILED: bad key");
    EXPECT_EQ(sheet->EventTexts(), QStringList{"WC_AUTH_STATUS_FAILED: bad key"});

    // A real connection's events arrive from the library's threads.
    ASSERT_TRUE(ConnectHome());
    EXPECT_TRUE(SpinUntil([&] { return sheet->HistoryPage()->History().contains("WC_ASSOCIATE_STATUS_CONNECTED"); }))
        << sheet->HistoryPage()->History().toStdString();
    // New events are added after old ones, with CRLF between entries.
    EXPECT_TRUE(sheet->HistoryPage()->History().startsWith("WC_AUTH_STATUS_FAILED: bad key\r\n"));
}

TEST_F(MainWindowTest, TickRefreshesTheActivePageOnlyWhileVisible) {
    OpenContext();
    MakeSheet(true, false);
    ASSERT_TRUE(ConnectHome());
    ASSERT_TRUE(WaitForActiveProfile("Home"));
    WmLinkStatusPage* page = sheet->LinkStatusPage();
    ASSERT_EQ(sheet->ActivePage(), page);
    const QString before = page->ControlText(WmLinkStatusPage::IDC_PROFILE_NAME);
    EXPECT_NE(before, "Home");
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    EXPECT_EQ(page->ControlText(WmLinkStatusPage::IDC_PROFILE_NAME), before);  // hidden: not redrawn

    // Showing the window from the tray is what lets the next tick redraw the page.
    sheet->OnTrayLaunchApp();
    ASSERT_TRUE(sheet->isVisible());
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    EXPECT_EQ(page->ControlText(WmLinkStatusPage::IDC_PROFILE_NAME), "Home");
}

TEST_F(MainWindowTest, TickNeverWaitsForABusyMonitor) {
    SetMachine({{"ShowTray", 1}});
    OpenContext();
    auto source = std::make_unique<ScriptedSource>();
    ScriptedSource* scripted = source.get();
    MakeSheet(true, true, std::move(source));
    ASSERT_TRUE(WaitForMonitor());
    // A collection cycle stuck inside the client library holds the GUI library's lock.
    std::mutex m;
    std::condition_variable cv;
    bool held = false, tickDone = false, gaveUp = false;
    // The thread holds the lock until the tick is done or 20 seconds pass; gaveUp records the
    // timeout, which would mean the tick waited on the lock.
    std::thread stuck([&] {
        std::lock_guard<std::recursive_mutex> library(WgLibraryLock());
        std::unique_lock<std::mutex> l(m);
        held = true;
        cv.notify_all();
        gaveUp = !cv.wait_for(l, std::chrono::seconds(20), [&] { return tickDone; });
    });
    {
        std::unique_lock<std::mutex> l(m);
        // The tick starts only once the lock is held for certain.
        cv.wait(l, [&] { return held; });
    }
    scripted->activeName = "Office";
    scripted->disabled = false;
    // The title comes from the scripted source and needs no lock, so it changes on this tick.
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    {
        std::lock_guard<std::mutex> l(m);
        tickDone = true;
    }
    cv.notify_all();
    stuck.join();
    EXPECT_FALSE(gaveUp);  // the tick came back while the lock was still held
    EXPECT_TRUE(sheet->windowTitle().endsWith(" - Current Profile: Office"));
    EXPECT_FALSE(tray_->IsShown());  // the monitor's part waits for a free tick
    // The lock is free now, so this tick runs the put-off tray update.
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    EXPECT_TRUE(tray_->IsShown());
}

// Another thread (a collection cycle stuck in a driver call) holds the GUI library's lock until
// Release or until it gives up after its deadline; GaveUp tells whether the user-interface thread
// kept it waiting that long.
class LibraryHolder {
public:
    // The constructor returns only once the thread holds the lock, so the caller's next step meets
    // it held.
    LibraryHolder() {
        m_thread = std::thread([this] {
            std::lock_guard<std::recursive_mutex> library(WgLibraryLock());
            std::unique_lock<std::mutex> l(m_mutex);
            m_held = true;
            m_cv.notify_all();
            m_gaveUp = !m_cv.wait_for(l, std::chrono::seconds(20), [this] { return m_released; });
        });
        std::unique_lock<std::mutex> l(m_mutex);
        m_cv.wait(l, [this] { return m_held; });
    }
    ~LibraryHolder() { Release(); }
    // A second call, or the destructor after an explicit Release, returns at once because the
    // thread is already joined.
    void Release() {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    // Meaningful after Release, once the thread has finished and set it.
    bool GaveUp() const { return m_gaveUp; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // m_held and m_released are the two hand-offs between the threads, guarded by m_mutex.
    bool m_held = false, m_released = false, m_gaveUp = false;
    std::thread m_thread;
};

TEST(MonitorGate, KeepsOneRequestOfEachKindUntilTheLibraryIsFree) {
    WmMonitorGate gate;
    std::vector<std::string> ran;
    // Only the addresses matter: two distinct objects give the gate two kinds of request.
    const char page = 0, tray = 0;
    // With the library free the request runs at once and true is returned.
    EXPECT_TRUE(gate.RunOrDefer(&page, [&] { ran.push_back("free"); }));
    {
        LibraryHolder holder;
        EXPECT_FALSE(gate.RunOrDefer(&page, [&] { ran.push_back("page 1"); }));
        EXPECT_FALSE(gate.RunOrDefer(&tray, [&] { ran.push_back("tray"); }));
        // A later request of the same kind replaces the one kept before.
        EXPECT_FALSE(gate.RunOrDefer(&page, [&] { ran.push_back("page 2"); }));  // replaces page 1
        EXPECT_TRUE(gate.IsDeferred(&page));
        holder.Release();
        EXPECT_FALSE(holder.GaveUp());
    }
    // Releasing the library runs nothing by itself; kept requests wait for RunDeferred.
    EXPECT_EQ(ran, (std::vector<std::string>{"free"}));
    gate.RunDeferred();
    // The kept page 2 and tray requests run, in that order; page 1 never does.
    EXPECT_EQ(ran, (std::vector<std::string>{"free", "page 2", "tray"}));
    EXPECT_FALSE(gate.HasDeferred());
}

TEST_F(MainWindowTest, WindowNeverWaitsForTheLibraryAndCatchesUpOnceItIsFree) {
    SetMachine({{"ShowTray", 0}, {"DisplayHistory", 1}});
    OpenContext();
    MakeSheet(true, false);
    ASSERT_TRUE(WaitForMonitor());
    ASSERT_TRUE(ConnectHome());
    ASSERT_TRUE(WaitForActiveProfile("Home"));
    // Each change of the profile store re-selects the adapter on this thread, which asks the GUI
    // library for the monitor again (that path is not the window's): let it settle first.
    ASSERT_TRUE(SpinUntil([&] {
        const size_t changes = TraceCount("WC_APS_STATUS_PROFILE_STORE_CHANGED");
        // Settled once every store change in the trace has been handled by OnProfilesChanged.
        return changes > 0 && TraceCount("WmAppPropSheet::OnProfilesChanged()") == changes;
    }));
    WmLinkStatusPage* page = sheet->LinkStatusPage();
    // The radio text while the radio is on, used later to show the page has not been redrawn.
    const QString radioOn = page->ControlText(WmLinkStatusPage::IDC_RADIO_STATE);

    LibraryHolder holder;
    // Something for the page to catch up with, through the client library alone.
    uint32_t radio = 0;
    // Turned off through the driver directly, without the GUI library's lock.
    ASSERT_EQ(WmAppConfig::AdapterDriver()->SetRadioState(1), WC_STATUS_SUCCESS);
    ASSERT_EQ(WmAppConfig::AdapterDriver()->GetRadioState(&radio), WC_STATUS_SUCCESS);
    ASSERT_EQ(radio, 1u);
    // Shown from the tray, pages switched (each posts its update request), the tray switched on,
    // an update request sent directly, and a tick: none of it may wait for the library.
    sheet->OnTrayLaunchApp();
    ASSERT_TRUE(sheet->isVisible());
    // Index 3 down to 0, ending on the status page, with events run so each switch's posted
    // request is handled.
    for (int index : {3, 2, 1, 0}) {
        sheet->Sheet()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    // 32772 switches the tray on.
    sheet->OnCommand(32772);
    sheet->SendWindowMessage(WmAppPropSheet::WM_UPDATE_PAGE, 0, 0);
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->TrayEnabled());
    EXPECT_FALSE(tray_->IsShown());                                            // the icon needs the monitor: it waits
    EXPECT_EQ(page->ControlText(WmLinkStatusPage::IDC_RADIO_STATE), radioOn);  // so does the page
    // The requests that need the monitor are kept by the gate instead of blocking the window.
    EXPECT_TRUE(sheet->MonitorGate().HasDeferred());
    // Hidden again, so a tick alone would not redraw the page: only the put-off request does.
    sheet->SetWindowShowState(false);
    holder.Release();
    EXPECT_FALSE(holder.GaveUp());  // everything came back while the lock was still held

    // The first tick with the library free does what was put off.
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    EXPECT_FALSE(sheet->MonitorGate().HasDeferred());
    EXPECT_TRUE(tray_->IsShown());
    // Redrawn from the kept request even though the window is hidden.
    EXPECT_EQ(page->ControlText(WmLinkStatusPage::IDC_RADIO_STATE), "Software Disabled");
}

TEST_F(MainWindowTest, ProfileStoreChangeWaitsForTheLibraryWithoutHoldingTheWindow) {
    OpenContext();
    MakeSheet(true, false);
    ASSERT_TRUE(WaitForMonitor());
    LibraryHolder holder;
    // A stored profile changes the store; re-selecting the adapter needs the library, which is
    // held: the window goes on handling events meanwhile and the re-selection waits its turn.
    ASSERT_TRUE(ConnectHome());
    ASSERT_TRUE(SpinUntil([&] { return TraceCount("WC_APS_STATUS_PROFILE_STORE_CHANGED") > 0; }));
    const size_t handledBefore = TraceCount("WmAppPropSheet::OnProfilesChanged()");
    bool ticked = false;
    // The timer firing shows the window's loop kept running while the re-selection waited.
    QTimer::singleShot(300, [&] { ticked = true; });
    ASSERT_TRUE(SpinUntil([&] { return ticked; }));
    // Nothing was handled while the library was held.
    EXPECT_EQ(TraceCount("WmAppPropSheet::OnProfilesChanged()"), handledBefore);
    holder.Release();
    EXPECT_FALSE(holder.GaveUp());  // the lock came back while still held: nothing waited for it
    // Once the library is free the re-selection runs and the window hears of the change.
    EXPECT_TRUE(SpinUntil([&] {
        const size_t changes = TraceCount("WC_APS_STATUS_PROFILE_STORE_CHANGED");
        return TraceCount("WmAppPropSheet::OnProfilesChanged()") == changes;
    }));
}

TEST_F(MainWindowTest, UpdateRequestRefreshesThePageEvenWhileHiddenWhenTheLibraryIsFree) {
    OpenContext();
    MakeSheet(true, false);
    ASSERT_TRUE(ConnectHome());
    ASSERT_TRUE(WaitForActiveProfile("Home"));
    // With the library free the request runs at once, even while hidden, and nothing is kept.
    sheet->SendWindowMessage(WmAppPropSheet::WM_UPDATE_PAGE, 0, 0);
    EXPECT_FALSE(sheet->MonitorGate().HasDeferred());
    EXPECT_EQ(sheet->LinkStatusPage()->ControlText(WmLinkStatusPage::IDC_PROFILE_NAME), "Home");
}

TEST_F(MainWindowTest, TrayWaitsOnItsOpenPreferencesDialog) {
    SetMachine({{"ShowTray", 1}});
    ASSERT_TRUE(WgSettings::SetUserDword("NuboShowStatus", 0, true));  // a click opens the window
    OpenContext();
    MakeSheet(true, false);
    ASSERT_TRUE(WaitForMonitor());
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    ASSERT_TRUE(tray_->IsShown());
    // The clock never moves, so click timing is fixed by the test.
    sheet->TrayIconObject()->SetClickClock([] { return int64_t{0}; }, 400);
    // A menu the panel still shows from before the dialog opened.
    ASSERT_FALSE(tray_->OpenMenu().isEmpty());
    QPointer<QAction> exitItem = ResourceMenuBuilder::FindCommand(tray_->Menu(), 32776);
    QPointer<QAction> openItem = ResourceMenuBuilder::FindCommand(tray_->Menu(), 32778);
    ASSERT_TRUE(exitItem && openItem);
    bool finished = false;
    QObject::connect(sheet.get(), &QDialog::finished, [&] { finished = true; });

    WmTrayPreferencesDlg* dlg = sheet->TrayPreferencesDialog();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        // Inside the dialog's own loop.
        EXPECT_TRUE(dlg->isVisible());
        // Tray Exit, tray Open and a click while the dialog runs must all be ignored, and the tray
        // offers no menu.
        exitItem->trigger();
        openItem->trigger();
        tray_->Activate(TrayIcon::Activation::Trigger);
        EXPECT_TRUE(tray_->OpenMenu().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(sheet->isVisible());  // neither Open nor the click brought the window up
        EXPECT_FALSE(finished);
        // Activation may take a moment through the window system, hence the wait.
        EXPECT_TRUE(dlg->isActiveWindow() || SpinUntil([&] { return dlg->isActiveWindow(); }, 2000));
        checked = true;
        auto* cancel = dlg->ControlAs<QPushButton>(2);
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    sheet->OnCommand(32781);  // runs the dialog until Cancel is pressed
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    // Gives any queued Exit time to end the window before the check.
    SpinUntil([&] { return finished; }, 200);
    EXPECT_FALSE(finished);  // the tray's Exit did not run under the dialog

    // Closed: the tray works again.
    EXPECT_FALSE(tray_->OpenMenu().isEmpty());
    // After the dialog closes, a click opens the window, as NuboShowStatus 0 sets.
    tray_->Activate(TrayIcon::Activation::Trigger);
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(MainWindowTest, DiagnosticsButtonRunsAdvancedStatisticsModally) {
    OpenContext();
    MakeSheet();
    ASSERT_TRUE(WaitForMonitor());
    WmStatisticsPage* page = sheet->StatisticsPage();
    // The statistics page is made current and refreshed before its Advanced Statistics button is
    // checked.
    sheet->Sheet()->setCurrentWidget(page);
    page->RefreshPage();
    auto* button = page->ControlAs<QPushButton>(WmStatisticsPage::IDC_ADVANCED_STATISTICS);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    bool checked = false;
    // Runs inside the modal loop the button click starts, so the active modal widget is the
    // dialog.
    QTimer::singleShot(0, [&] {
        // Inside the dialog's own loop.
        auto* dialog = qobject_cast<WmAdvancedStatistics*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), "Advanced Statistics");
        EXPECT_TRUE(dialog->IsTimerActive());
        // The dialog's timer follows the monitor's refresh interval.
        EXPECT_EQ(dialog->TimerInterval(),
                  static_cast<int>(WmAppConfig::Monitor()->GetMonitorState().GetRefreshInterval()));
        EXPECT_FALSE(dialog->ControlText(1051).isEmpty());
        checked = true;
        dialog->ControlAs<QPushButton>(WmAdvancedStatistics::IDOK)->click();
    });
    // Returns only once the dialog closes.
    button->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, AdapterReadsOfPageTrayAndMenusTraceTheirFailures) {
    SetMachine({{"ShowTray", 1}});
    OpenContext();
    MakeSheet();
    ASSERT_TRUE(WaitForMonitor());
    ASSERT_TRUE(ConnectHome());
    // A tick first, so the tray is up for the tray readers.
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    ASSERT_TRUE(tray_->IsShown());
    enum class Reader { Page, Tray, Menu };
    const struct {
        const char* call;
        Reader reader;
        const char* line;
    } cases[] = {
        {"WcAdapter::GetIPAddress", Reader::Page, "Failed GetIPAddress()\n"},
        {"WcAdapterConfig::GetActiveProfileName", Reader::Page, "Failed GetActiveProfileName()\n"},
        {"WcAdapterDriver::GetRadioState", Reader::Page, "Failed GetRadioState()\n"},
        {"WcAdapter::GetState", Reader::Tray, "Failed GetState()\n"},
        {"WcAdapterDriver::GetSSID", Reader::Tray, "Failed GetSSID()\n"},
        {"WcAdapter::GetName", Reader::Tray, "Failed GetName()\n"},
        {"WcAdapter::GetIPAddress", Reader::Tray, "Failed GetIPAddress()\n"},
        {"WcAdapterDriver::GetRadioState", Reader::Menu, "Failed GetRadioState()\n"},
        {"WcAdapterConfig::IsAPSActive", Reader::Menu, "Failed IsAPSActive()\n"},
        {"WcAdapterConfig::GetActiveProfileName", Reader::Menu, "Failed GetActiveProfile()\n"},
    };
    for (const auto& c : cases) {
        // Removed each case, so a line found can only come from this case.
        std::filesystem::remove(m_root + "/Zelvo.txt");
        // The named call fails on every call until ClearFailures.
        SimControl::FailNext(c.call, WC_STATUS_FAILURE, SimControl::kForever);
        if (c.reader == Reader::Page) sheet->LinkStatusPage()->RefreshPage();
        if (c.reader == Reader::Tray) {
            sheet->TrayIconObject()->UpdateTooltip();
            sheet->TrayIconObject()->UpdateTrayIcon(true);
        }
        // Opening the tray menu runs the menu's reads; its failed active-profile read is traced as
        // "Failed GetActiveProfile()".
        if (c.reader == Reader::Menu) tray_->OpenMenu();
        SimControl::ClearFailures();
        EXPECT_NE(Trace().find(c.line), std::string::npos) << c.call << " " << static_cast<int>(c.reader);
    }
}

TEST_F(MainWindowTest, StartedWithoutWindowNeverAppearsUntilAsked) {
    OpenContext();
    MakeSheet(true, false);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(sheet->WindowShown());
    // Both show calls are overridden while the window was started hidden; only WM_LAUNCH_APP shows
    // it.
    sheet->show();
    sheet->setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    bool finished = false;
    QObject::connect(sheet.get(), &QDialog::finished, [&] { finished = true; });
    SpinUntil([&] { return finished; }, 100);
    EXPECT_FALSE(finished);  // the hidden window keeps the program running
    // The trace must not record the window being shown.
    EXPECT_EQ(Trace().find("ShowMainWindow = true"), std::string::npos);

    sheet->PostWindowMessage(WmAppPropSheet::WM_LAUNCH_APP);
    EXPECT_TRUE(SpinUntil([&] { return sheet->isVisible(); }, 2000));
}

TEST_F(MainWindowTest, SuspendPausesAndResumeRestartsTheMonitor) {
    OpenContext();
    MakeSheet();
    WgAdapterMonitor* monitor = WmAppConfig::Monitor();
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(WaitForMonitor());
    EXPECT_EQ(monitor->GetRunState(), WgAdapterMonitor::RUN_STATE_RUNNING);
    // The run state changes before Notify returns, for suspend and for resume.
    power_->Notify(PowerEvents::Kind::Suspend);
    EXPECT_EQ(monitor->GetRunState(), WgAdapterMonitor::RUN_STATE_PAUSED);
    power_->Notify(PowerEvents::Kind::Resume);
    EXPECT_EQ(monitor->GetRunState(), WgAdapterMonitor::RUN_STATE_RUNNING);
}

TEST(MainWindowHelp, ContextTopicsByPage) {
    struct Case {
        int page;
        bool zeroConfigOn;
        unsigned topic;
    };
    // Only page 1 depends on zeroConfigOn; the topic values are compared as given.
    const Case cases[] = {
        {0, false, 0x20090}, {0, true, 0x20090}, {1, false, 0x20095}, {1, true, 0x20091},
        {2, false, 0x20091}, {2, true, 0x20091}, {3, false, 0x20090},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WmAppPropSheet::ContextHelpTopic(c.page, c.zeroConfigOn), c.topic) << c.page << " " << c.zeroConfigOn;
}

TEST_F(MainWindowTest, F1OpensTheManualAtThePagesTopic) {
    OpenContext();
    MakeSheet();
    std::vector<QString> opened;
    WmHelp::SetOpenHook([&](const QString& path) {
        opened.push_back(path);
        return true;
    });
    // The manual must exist under the app directory for F1 to open it.
    std::filesystem::create_directories(m_root + "/app/manual");
    std::ofstream(m_root + "/app/manual/index.htm") << "<html></html>";
    sheet->Sheet()->setCurrentIndex(2);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet.get(), &f1);
    ASSERT_EQ(opened.size(), 1u);
    // Page 2's topic 0x20091, from the table above, becomes the fragment "topic-20091".
    EXPECT_EQ(opened[0].toStdString(), m_root + "/app/manual/index.htm#topic-20091");
}

TEST_F(MainWindowTest, HelpOpensTheManualOrSaysItIsMissing) {
    OpenContext();
    MakeSheet();
    std::vector<QString> opened;
    std::vector<MessageBox::Request> boxes;
    WmHelp::SetOpenHook([&](const QString& path) {
        opened.push_back(path);
        return true;
    });
    MessageBox::SetTestHook([&](const MessageBox::Request& r) {
        boxes.push_back(r);
        return MessageBox::Answer::Ok;
    });
    // 32774 with no manual: the open hook is not called and one message box names the missing
    // path.
    sheet->OnCommand(32774);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("manual/index.htm"));

    std::filesystem::create_directories(m_root + "/app/manual");
    std::ofstream(m_root + "/app/manual/index.htm") << "<html></html>";
    // With the file present the manual opens without a fragment and no further box appears.
    sheet->OnCommand(32774);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toStdString(), m_root + "/app/manual/index.htm");
    EXPECT_EQ(boxes.size(), 1u);

    // About is a dialog of its own, not a message box.
    bool about = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<WmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        about = true;
        EXPECT_EQ(dialog->ControlText(WmAbout::IDC_TITLE), ResourceChain::Instance().LoadString(8100));
        dialog->ControlAs<QPushButton>(WmAbout::IDOK)->click();
    });
    // 32784 runs the About dialog modally; the queued check closes it.
    sheet->OnCommand(32784);
    EXPECT_TRUE(about);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MainWindowTest, TrayProfileItemActivatesThatProfile) {
    SetMachine({{"ShowTray", 1}});
    OpenContext();
    MakeSheet();
    ASSERT_TRUE(WaitForMonitor());
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    WcProfile* profile = nullptr;
    ASSERT_EQ(WmAppConfig::ProfileManager()->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
    WcProfileData d;
    profile->GetData(&d);
    d.profileName = "Office";
    d.ssid = {"OfficeNet", "", ""};
    ASSERT_EQ(profile->SetData(&d), WC_STATUS_SUCCESS);
    ASSERT_TRUE(ConnectHome());

    // The first tick's start-up check made the "Default" profile of an empty store; the tray lists
    // every profile in the store's order, the second item being "Office".
    const QStringList menu = tray_->OpenMenu();
    ASSERT_EQ(sheet->TrayProfileNames(), (std::vector<std::string>{"Default", "Office", "Home"}))
        << menu.join('\n').toStdString();
    // Tray profile commands count from 32900 by position: 32901 is the second entry, "Office", and
    // 32903 would be a fourth.
    EXPECT_TRUE(sheet->OnCommand(32901));
    std::string name;
    EXPECT_TRUE(SpinUntil([&] {
        return WmAppConfig::AdapterConfig()->GetActiveProfileName(&name) == WC_STATUS_SUCCESS && name == "Office";
    }));
    uint32_t aps = 1;
    ASSERT_EQ(WmAppConfig::AdapterConfig()->IsAPSActive(&aps), WC_STATUS_SUCCESS);
    // Choosing a profile from the tray leaves IsAPSActive at 0.
    EXPECT_EQ(aps, 0u);
    // A position beyond the list does nothing.
    EXPECT_TRUE(sheet->OnCommand(32903));
    EXPECT_TRUE(
        SpinUntil([&] { return WmAppConfig::AdapterConfig()->GetActiveProfileName(&name) == WC_STATUS_SUCCESS; }));
    EXPECT_EQ(name, "Office");
}

TEST_F(MainWindowTest, ManualLoginWithoutActiveProfileSaysSo) {
    OpenContext();
    MakeSheet();
    // 32775 runs the manual login command, traced from its entry.
    sheet->OnCommand(32775);
    const std::string trace = Trace();
    const size_t enter = trace.find("WmAppPropSheet::OnActionManualLeapLogin() Enter\n");
    ASSERT_NE(enter, std::string::npos);
    // The failure line must come after this call's entry line.
    EXPECT_NE(trace.find("WmAppPropSheet::OnActionManualLeapLogin() Failed to get active profile\n", enter),
              std::string::npos)
        << trace;
    ASSERT_TRUE(ConnectHome());
    sheet->OnCommand(32775);
    EXPECT_NE(Trace().find("WmAppPropSheet::OnActionManualLeapLogin() SetActive ok\n"), std::string::npos);
}

}  // namespace

TEST_F(MainWindowTest, DisplaySettingsReachTheMonitorOnOkOnly) {
    OpenContext();
    MakeSheet();
    ASSERT_TRUE(WaitForMonitor());
    ASSERT_TRUE(ConnectHome());
    WgAdapterMonitor* monitor = WmAppConfig::Monitor();
    // Transmitted bytes as the pages get them, and as the driver counts them, from one collection.
    const auto bytes = [monitor](uint64_t* shown, uint64_t* total) {
        uint64_t counters[WgAdapterMonitor::STATISTICS_COUNT] = {};
        WcDriverStatisticData data{};
        const bool ok = monitor->GetDriverStatistics(counters) == WG_SUCCESS &&
                        monitor->GetDriverStatisticsData(&data) == WG_SUCCESS;
        *shown = counters[4];
        *total = data.txBytes;
        // ok only if both reads succeeded; the outputs are written either way.
        return ok;
    };
    uint64_t shown = 0, total = 0;
    ASSERT_TRUE(SpinUntil([&] { return bytes(&shown, &total) && total > 0; }));
    EXPECT_EQ(shown, total);  // running totals

    auto* dlg = sheet->DisplaySettingsDialog();
    ASSERT_NE(dlg, nullptr);
    // Queued with the dialog as context, the step runs inside the dialog's own loop started by
    // OnCommand(32780), which returns once the step closes it.
    const auto run = [&](const std::function<void()>& user) {
        bool ran = false;
        QTimer::singleShot(0, dlg, [&] {
            user();
            ran = true;
        });
        sheet->OnCommand(32780);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(dlg->isVisible());
    };
    run([&] {
        // Before any change the interval box shows 3, counted in seconds since 1 becomes 1000 ms
        // below, and dBm is chosen.
        EXPECT_EQ(dlg->ControlText(WmDisplaySettingsDlg::IDC_INTERVAL), "3");
        EXPECT_TRUE(dlg->IsChecked(WmDisplaySettingsDlg::IDC_DBM));
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDC_PERCENT)->click();
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDC_RELATIVE)->click();
        dlg->SetControlText(WmDisplaySettingsDlg::IDC_INTERVAL, QStringLiteral("1"));
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDOK)->click();
    });
    WgMonitorState state = monitor->GetMonitorState();
    // OK applies the changes: "1" becomes 1000 ms, percent turns dBm off and relative turns
    // cumulative off; the user settings store the same values.
    EXPECT_EQ(state.GetRefreshInterval(), 1000u);
    EXPECT_EQ(state.GetDbm(), 0);
    EXPECT_EQ(state.GetCumulative(), 0);
    EXPECT_EQ(WgSettings::UserDword("RefreshInterval", 0), 1000u);
    EXPECT_EQ(WgSettings::UserDword("DataDisplay", 1), 0u);
    EXPECT_EQ(WgSettings::UserDword("RSSIUnits", 1), 0u);
    // From the next poll on the pages get the change since the poll before, not the total.
    EXPECT_TRUE(SpinUntil([&] { return bytes(&shown, &total) && shown > 0 && shown < total; }, 5000))
        << shown << " " << total;

    // Cancel after changes leaves the monitor as it was.
    run([&] {
        // The dialog opens on the values OK stored.
        EXPECT_EQ(dlg->ControlText(WmDisplaySettingsDlg::IDC_INTERVAL), "1");
        EXPECT_TRUE(dlg->IsChecked(WmDisplaySettingsDlg::IDC_PERCENT));
        EXPECT_TRUE(dlg->IsChecked(WmDisplaySettingsDlg::IDC_RELATIVE));
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDC_DBM)->click();
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDC_CUMULATIVE)->click();
        dlg->SetControlText(WmDisplaySettingsDlg::IDC_INTERVAL, QStringLiteral("5"));
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDCANCEL)->click();
    });
    state = monitor->GetMonitorState();
    EXPECT_EQ(state.GetRefreshInterval(), 1000u);
    EXPECT_EQ(state.GetDbm(), 0);
    EXPECT_EQ(state.GetCumulative(), 0);
    EXPECT_EQ(WgSettings::UserDword("RefreshInterval", 0), 1000u);
}

TEST_F(MainWindowTest, DisplaySettingsWithoutMonitorShowDefaultsAndStoreNothing) {
    class NoMonitorSource : public ScriptedSource {
    public:
        // The window gets no monitor at all.
        WgAdapterMonitor* Monitor() override { return nullptr; }
    };
    // A stored interval the dialog must neither show nor overwrite.
    ASSERT_TRUE(WgSettings::SetUserDword("RefreshInterval", 2000, true));
    OpenContext();
    MakeSheet(true, true, std::make_unique<NoMonitorSource>());
    auto* dlg = sheet->DisplaySettingsDialog();
    bool ran = false;
    QTimer::singleShot(0, dlg, [&] {
        // Without a monitor the dialog shows its defaults, not the stored 2000.
        EXPECT_EQ(dlg->ControlText(WmDisplaySettingsDlg::IDC_INTERVAL), "3");
        EXPECT_TRUE(dlg->IsChecked(WmDisplaySettingsDlg::IDC_DBM));
        EXPECT_TRUE(dlg->IsChecked(WmDisplaySettingsDlg::IDC_CUMULATIVE));
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDC_PERCENT)->click();
        dlg->ControlAs<QAbstractButton>(WmDisplaySettingsDlg::IDOK)->click();
        ran = true;
    });
    sheet->OnCommand(32780);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(WgSettings::UserDword("RefreshInterval", 0), 2000u);
    // RSSIUnits reads back its fallback 7, so OK wrote nothing.
    EXPECT_EQ(WgSettings::UserDword("RSSIUnits", 7), 7u);
}
