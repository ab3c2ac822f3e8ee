// The Connection Status window as the program runs it: the application object makes at most one,
// forgets it when it ends, destroys it at exit, and hands it picture requests from the client
// library's threads; the adapter context's removal and insertion redraw its badge; the main
// window's command, the tray menu and the tray double-click open it beside the open main window.
#include <gtest/gtest.h>
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestWindowParts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "platform/ResourceMenuBuilder.h"
#include "wmapp/app/WmApp.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/status/WmConnectionStatus.h"
#include "wmapp/status/WmConnectionStatusBadge.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/tray/WmTrayIcon.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "wmapp/window/WmMainMenuShaper.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgSettings.h"

namespace {

// Waits up to ms milliseconds (ten seconds unless given) for done to hold, running this thread's
// pending events before each check; without that pass, deferred deletions, queued cross-thread
// calls and timer ticks would never land and the condition could not change.
bool SpinUntil(const std::function<bool()>& done, int ms = 10000) {
    return Deadline::WaitUntil(
        [&] {
            QCoreApplication::processEvents();
            return done();
        },
        std::chrono::milliseconds(ms));
}

// Counts the status windows that still exist as top-level widgets, apart from what the application
// object reports, so a window that was forgotten but not yet destroyed still counts.
int OpenWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<WmConnectionStatus*>(w)) ++count;
    return count;
}

}  // namespace

class ConnectionStatusApp : public ::testing::Test {
protected:
    // The order matters: the world file is written before the client library loads and reads it,
    // the library is registered as the client root before the adapter context is built on it, and
    // the hook is set only once the application object exists because the hook keeps a raw pointer
    // to it.
    void SetUp() override {
        ASSERT_EQ(m_environment.Open("connstatus", ZELVO_TEST_BINDIR), "");
        m_root = m_environment.Root();
        std::filesystem::create_directories(m_root + "/zelcore");
        WriteWorld(World());
        SimControl::Reset();
        std::string error;
        m_client = ZelcoreLoader::Load(ZELVO_TEST_BINDIR, 0x20000, &error);
        ASSERT_NE(m_client, nullptr) << error;
        WgClientRoot::Set(m_client);
        m_config = std::make_unique<WmAppConfig>(m_client);
        ASSERT_TRUE(m_config->Init());
        m_app = std::make_unique<WmApp>(std::vector<std::string>{});
        // As start-up wires it: adapter changes ask the window to redraw its picture.
        m_config->SetHooks({[app = m_app.get()] { app->RefreshConnectionStatus(); }, {}, {}});
        // The adapter monitor appears after start-up rather than at once, so each test begins only
        // once it is there.
        ASSERT_TRUE(SpinUntil([] { return WmAppConfig::Monitor() != nullptr; }));
    }

    // Undoes SetUp from the newest objects back to the library and the environment. Each pointer
    // is checked before use because a failed ASSERT in SetUp ends it early, and googletest still
    // runs TearDown.
    void TearDown() override {
        m_sheet.reset();
        m_app.reset();
        if (m_config) m_config->SetMainWindow(nullptr);
        m_config.reset();
        WgAdapterMonitorManager::destroy();
        WgClientRoot::Set(nullptr);
        if (m_client) m_client->Release();
        SimControl::Reset();
        m_environment.Close();
    }

    // Shared by SetUp and ChangeAdapter, so every change begins from the same default world and
    // differs only in the fields it sets.
    static SimWorld World() {
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        return world;
    }

    // Writes to a side file and renames it into place, so the simulator never reads half a file;
    // the inner block closes the stream, flushing it, before the rename.
    void WriteWorld(const SimWorld& world) {
        const std::string path = m_root + "/zelcore/world.json";
        {
            std::ofstream out(path + ".new", std::ios::binary);
            out << SimWorldParser::Write(world);
        }
        std::filesystem::rename(path + ".new", path);
    }

    // The adapter with other capabilities, or taken out (present false), through the world file.
    void ChangeAdapter(bool present, uint32_t infraModes, uint32_t securityCaps) {
        // Built fresh from World(), so each call describes adapter 0 alone and earlier changes do
        // not pile up.
        SimWorld world = World();
        world.adapters[0].present = present;
        world.adapters[0].infraModes = infraModes;
        world.adapters[0].securityCaps = securityCaps;
        WriteWorld(world);
        // The reload makes the simulator read the rewritten file; the test stops here if it
        // cannot.
        ASSERT_TRUE(SimControl::ReloadWorld());
    }

    // Opens the window through the application and waits for its first badge.
    WmConnectionStatus* Open() {
        // ConnectionStatus() is read after ShowConnectionStatus and may be null, which callers
        // check; EXPECT is used rather than ASSERT because googletest's ASSERT macros only work in
        // functions returning void.
        m_app->ShowConnectionStatus();
        WmConnectionStatus* dialog = m_app->ConnectionStatus();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // The main window with a recording tray icon, made the adapter context's window.
    void MakeSheet() {
        // The tray setting is switched on before the window that reads it is built.
        ASSERT_TRUE(WgSettings::SetMachineDword("ShowTray", 1, true));
        auto tray = std::make_unique<FakeTrayIcon>();
        // A non-owning pointer taken before the icon moves into the window's parts; it stays valid
        // while m_sheet lives.
        m_tray = tray.get();
        WmAppPropSheet::Parts parts = TestWindowParts(std::move(tray));
        m_sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        // The adapter context learns of the window before OnInitDialog runs its start-up.
        m_config->SetMainWindow(m_sheet.get());
        m_sheet->OnInitDialog();
    }

    static constexpr unsigned kDefaultBadge = 169;  // the built-in adapter: a/b/g

    ProgramEnvironment m_environment;
    std::string m_root;
    Zelcore* m_client = nullptr;
    std::unique_ptr<WmAppConfig> m_config;
    std::unique_ptr<WmApp> m_app;
    std::unique_ptr<WmAppPropSheet> m_sheet;
    FakeTrayIcon* m_tray = nullptr;
};

TEST_F(ConnectionStatusApp, AtMostOneWindowEachWayOfClosingForgetsIt) {
    const struct {
        const char* name;
        std::function<void(WmConnectionStatus*)> close;
    } ways[] = {
        {"OK",
         [](WmConnectionStatus* d) { qobject_cast<QPushButton*>(d->Control(WmConnectionStatus::IDOK))->click(); }},
        {"Esc", [](WmConnectionStatus* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](WmConnectionStatus* d) { d->close(); }},
    };
    // Each way of closing gets a fresh window: a second ShowConnectionStatus must hand back the
    // same object and leave one top-level window, and closing must clear the application's pointer
    // at once while the object itself goes away only through the event loop.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<WmConnectionStatus> first = Open();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isVisible());
        // No parent: the window stands alone as its own top-level window.
        EXPECT_EQ(first->parentWidget(), nullptr);
        EXPECT_EQ(first->windowTitle(), "Connection Status");
        m_app->ShowConnectionStatus();
        EXPECT_EQ(m_app->ConnectionStatus(), first.data());
        EXPECT_EQ(OpenWindows(), 1);

        way.close(first);
        EXPECT_EQ(m_app->ConnectionStatus(), nullptr);
        // QPointer turns null once the object is deleted, so each check guards against that before
        // touching it.
        EXPECT_FALSE(first && first->isVisible());
        EXPECT_FALSE(first && first->IsTimerActive());
        // Deletion is deferred, so it is awaited by running events until the QPointer clears.
        EXPECT_TRUE(SpinUntil([&] { return first.isNull(); }));
        EXPECT_EQ(OpenWindows(), 0);
    }
}

TEST_F(ConnectionStatusApp, ReopenedWindowIsFreshAndChoosesItsBadgeAnew) {
    QPointer<WmConnectionStatus> first = Open();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->ShownBadge(), kDefaultBadge);
    first->reject();
    ASSERT_TRUE(SpinUntil([&] { return first.isNull(); }));

    // The adapter changes while no window exists; the new window must show the new badge straight
    // away, so it chooses its badge when created rather than keeping an old one.
    ChangeAdapter(true, WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G, WC_SECCAP_VELA);
    WmConnectionStatus* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsTimerActive());
    EXPECT_EQ(second->ShownBadge(), 177u);  // Vela G, with no picture request in between
}

TEST_F(ConnectionStatusApp, RemovalAndInsertionRedrawTheBadge) {
    QPointer<WmConnectionStatus> dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->ShownBadge(), kDefaultBadge);

    ChangeAdapter(false, WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_G, WC_SECCAP_EXTENDED_RANGE | WC_SECCAP_VELA);
    // Removal reaches the window through the adapter-context hook set in SetUp, which asks the
    // application to refresh it; the wait runs events until the badge is cleared.
    EXPECT_TRUE(SpinUntil([&] { return dialog && dialog->ShownBadge() == WmConnectionStatusBadge::NONE; }));
    // The next refresh finds no monitor: the values go, and no badge comes back.
    ASSERT_TRUE(dialog);
    // Driven by hand so the result does not depend on the window's own timer.
    EXPECT_TRUE(dialog->OnTimer());
    EXPECT_EQ(dialog->ControlText(WmConnectionStatusModel::IDC_SSID), "");
    EXPECT_EQ(dialog->ShownBadge(), WmConnectionStatusBadge::NONE);

    ChangeAdapter(true, WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_G, WC_SECCAP_EXTENDED_RANGE | WC_SECCAP_VELA);
    // Insertion goes the same way back; the accessible name carries the text of the badge now
    // shown.
    EXPECT_TRUE(SpinUntil([&] { return dialog && dialog->ShownBadge() == 176u; }));
    EXPECT_EQ(dialog->Control(WmConnectionStatus::IDC_BADGE)->accessibleName(),
              "Supported bands and modes: Vela A/G with QX");
}

TEST_F(ConnectionStatusApp, PictureRequestsFromAnotherThreadWhileTheWindowComesAndGoes) {
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    // This thread calls RefreshConnectionStatus as fast as it can, counting each call, while the
    // test thread opens and closes the window thirty times.
    std::thread library([&] {
        while (!stop) {
            m_app->RefreshConnectionStatus();
            ++requests;
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 30; ++round) {
        WmConnectionStatus* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // Odd rounds run events before closing so some requests reach an open window; even rounds
        // close it with none handled.
        if (round % 2) QCoreApplication::processEvents();
        dialog->reject();
        // Requests queued before and after the close meet no window, or a fresh one.
        QCoreApplication::processEvents();
    }
    stop = true;
    library.join();
    EXPECT_GT(requests.load(), 0);
    // Every closed window must be destroyed once the event loop has run.
    EXPECT_TRUE(SpinUntil([] { return OpenWindows() == 0; }));

    // A request reaches an open window, on this thread, once it runs its event loop.
    QPointer<WmConnectionStatus> dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->ShownBadge(), kDefaultBadge);
    ChangeAdapter(true, WC_WIRELESS_MODE_G, WC_SECCAP_EXTENDED_RANGE);
    // The request is made from another thread and joined; the badge stays as it was until this
    // thread runs its events, so the request is queued onto this thread rather than run where it
    // was made.
    std::thread([&] { m_app->RefreshConnectionStatus(); }).join();
    EXPECT_EQ(dialog->ShownBadge(), kDefaultBadge);
    EXPECT_TRUE(SpinUntil([&] { return dialog && dialog->ShownBadge() == 172u; }));
}

TEST_F(ConnectionStatusApp, ExitDestroysTheWindowOpenOrClosing) {
    QPointer<WmConnectionStatus> open = Open();
    ASSERT_TRUE(open);
    // ExitInstance destroys an open window at once.
    m_app->ExitInstance();
    EXPECT_TRUE(open.isNull());

    QPointer<WmConnectionStatus> closing = Open();
    ASSERT_TRUE(closing);
    // Rejected but not yet deleted, so exit meets a window that is already closing.
    closing->reject();
    ASSERT_FALSE(closing.isNull());  // its deletion waits for the event loop
    m_app->ExitInstance();
    EXPECT_TRUE(closing.isNull());
    // A request after exit has no window to reach; the test only needs it and its queued work to
    // run through.
    m_app->RefreshConnectionStatus();
    QCoreApplication::processEvents();
}

TEST_F(ConnectionStatusApp, CommandTrayMenuAndDoubleClickOpenIt) {
    MakeSheet();
    // The click clock returns the test's own now, so click timing follows only what the test does;
    // the double-click case moves it 1000 ahead before clicking.
    int64_t now = 1000;
    m_sheet->TrayIconObject()->SetClickClock([&] { return now; }, 400);
    const struct {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"command of the main window", [&] { EXPECT_TRUE(m_sheet->OnCommand(ID_SHOW_CONNECTION_STATUS)); }},
        {"tray menu",
         [&] {
             // Opening the tray menu builds it; the item with the command is then found and
             // triggered as a user would.
             m_tray->OpenMenu();
             QAction* item = ResourceMenuBuilder::FindCommand(m_tray->Menu(), ID_SHOW_CONNECTION_STATUS);
             ASSERT_NE(item, nullptr);
             item->trigger();
         }},
        {"tray double-click",
         [&] {
             now += 1000;
             m_tray->Activate(TrayIcon::Activation::DoubleClick);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The previous way waited for its window to be destroyed, so each way must open a new one.
        ASSERT_EQ(m_app->ConnectionStatus(), nullptr);
        way.open();
        QPointer<WmConnectionStatus> dialog = m_app->ConnectionStatus();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->ShownBadge(), kDefaultBadge);
        dialog->reject();
        ASSERT_TRUE(SpinUntil([&] { return dialog.isNull(); }));
    }
}

TEST_F(ConnectionStatusApp, TakesInputBesideTheOpenMainWindow) {
    MakeSheet();
    bool closedByKey = false;
    // Runs once RunModal has started the main window's own loop, so the status window is opened
    // while that loop is running.
    QTimer::singleShot(0, m_sheet.get(), [&] {
        // Closed to the tray and opened again inside its run, as a user does.
        m_sheet->close();
        EXPECT_FALSE(m_sheet->isVisible());
        EXPECT_TRUE(m_sheet->OnCommand(ID_TRAY_OPEN));
        EXPECT_TRUE(m_sheet->isVisible());
        QPointer<WmConnectionStatus> dialog = Open();
        if (dialog) {
            QCoreApplication::processEvents();
            // Through the window system, where a window blocked by a modal one gets nothing.
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            closedByKey = m_app->ConnectionStatus() == nullptr;
            // If Escape did not close it, it is closed here so the main window's run can end.
            if (!closedByKey) dialog->reject();
        }
        // Ends RunModal, letting the test go on to its check.
        m_sheet->reject();
    });
    m_sheet->RunModal();
    EXPECT_TRUE(closedByKey);
}

// The whole program in this process: start-up wires the adapter context to the window, the main
// window's command opens it beside the open main window, and the adapter's removal and insertion
// redraw its badge until the program ends.
TEST(ConnectionStatusProgram, OpensInTheRunningProgramAndFollowsTheAdapter) {
    // mkdtemp replaces the X's with a unique name and creates the directory.
    char pattern[] = "/tmp/zelvo-connstatus-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/app");
    std::filesystem::create_directories(root + "/zelcore");
    // The client library and the resource library are linked from the build directory into the
    // program's app directory.
    for (const char* name : {"libzelcoreU.so", "oemres.so"})
        std::filesystem::create_symlink(std::string(ZELVO_TEST_BINDIR) + "/" + name, root + "/app/" + name);
    // These variables point the program at the new directory tree; they are removed at the end.
    setenv("ZELVO_ROOT", root.c_str(), 1);
    setenv("ZELVO_APPDIR", (root + "/app").c_str(), 1);
    // The same side-file-and-rename write as the fixture's WriteWorld, here with the adapter's
    // presence, modes and capabilities given each time.
    auto writeWorld = [&](bool present, uint32_t modes, uint32_t caps) {
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        world.adapters[0].present = present;
        world.adapters[0].infraModes = modes;
        world.adapters[0].securityCaps = caps;
        {
            std::ofstream out(root + "/zelcore/world.json.new", std::ios::binary);
            out << SimWorldParser::Write(world);
        }
        std::filesystem::rename(root + "/zelcore/world.json.new", root + "/zelcore/world.json");
    };
    const uint32_t abg = WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;
    writeWorld(true, abg, 0);
    SimControl::Reset();

    // first and inserted start at 0, so a step that is never reached fails its check below.
    unsigned first = 0, removed = 1, inserted = 0;
    bool closedByKey = false;
    {
        WmApp app({});
        // Queued before InitInstance; it runs once the program's event loop starts inside
        // InitInstance, and RequestExit at its end lets InitInstance return.
        QTimer::singleShot(0, [&] {
            WmAppPropSheet* sheet = app.MainWindow();
            ASSERT_NE(sheet, nullptr);
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_TRUE(sheet->OnCommand(ID_SHOW_CONNECTION_STATUS));
            QPointer<WmConnectionStatus> dialog = app.ConnectionStatus();
            if (dialog) {
                // Waits for the first badge, whose value is checked after the program has ended.
                SpinUntil([&] { return dialog && dialog->ShownBadge() != WmConnectionStatusBadge::NONE; });
                first = dialog->ShownBadge();
                writeWorld(false, abg, 0);
                SimControl::ReloadWorld();
                SpinUntil([&] { return dialog && dialog->ShownBadge() == WmConnectionStatusBadge::NONE; });
                removed = dialog ? dialog->ShownBadge() : 1;
                writeWorld(true, WC_WIRELESS_MODE_G, WC_SECCAP_EXTENDED_RANGE);
                SimControl::ReloadWorld();
                SpinUntil([&] { return dialog && dialog->ShownBadge() == 172u; });
                inserted = dialog ? dialog->ShownBadge() : 0;
                // Sent through the window handle so the key meets the open main window's modality
                // as a user's key would.
                if (dialog) QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                QCoreApplication::processEvents();
                closedByKey = app.ConnectionStatus() == nullptr;
                // Open again at exit: the program's end takes it along.
                app.ShowConnectionStatus();
            }
            app.RequestExit();
        });
        // InitInstance returns only after the queued step has asked for exit; the window reopened
        // there is still alive.
        EXPECT_TRUE(app.InitInstance());
        QPointer<WmConnectionStatus> left = app.ConnectionStatus();
        EXPECT_TRUE(left);
        // ExitInstance must destroy the window left open, which the QPointer then shows.
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_TRUE(left.isNull());
    }
    // The recorded values are checked only after the application object is gone.
    EXPECT_EQ(first, 169u);
    EXPECT_EQ(removed, WmConnectionStatusBadge::NONE);
    EXPECT_EQ(inserted, 172u);
    EXPECT_TRUE(closedByKey);

    // The environment variables and the directory tree are removed so later tests run without
    // them.
    SimControl::Reset();
    unsetenv("ZELVO_APPDIR");
    unsetenv("ZELVO_ROOT");
    std::filesystem::remove_all(root);
}
