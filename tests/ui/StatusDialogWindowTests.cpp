// The real main window over the adapter context on the simulated adapter: the Current Status
// page's Advanced button, the Diagnostics page's Adapter Information button and Help > About run
// their dialogs modally, each reading the adapter through the context.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "UiFixture.h"
#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "platform/ResourceMenuBuilder.h"
#include "tests/support/TestWindowParts.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/status/WmAbout.h"
#include "wmapp/status/WmAdapterInformation.h"
#include "wmapp/status/WmAdvancedStatus.h"
#include "wmapp/status/WmLinkStatusPage.h"
#include "wmapp/status/WmStatisticsPage.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "wmapp/window/WmMainMenuShaper.h"

namespace {

// Pumps the Qt event queue on every poll so queued signals and timers run while
// Deadline::WaitUntil waits, and returns WaitUntil's result, which the callers assert on.
bool SpinUntil(const std::function<bool()>& done) {
    return Deadline::WaitUntil([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

// Runs check on the dialog of type D once it runs modally, then closes it with its OK button.
// True when the dialog came up.
template <class D>
bool WhenModal(const std::function<void()>& open, const std::function<void(D&)>& check) {
    // seen is captured by reference in the timer lambda and becomes true only if a widget of type
    // D was the active modal widget when the timer fired.
    bool seen = false;
    // A zero-delay single shot queued before open() can only fire once an event loop runs, so
    // while open() blocks in the dialog's modal loop the lambda runs inside that loop with the
    // dialog already active. If open() never enters a modal loop, seen stays false for the result.
    QTimer::singleShot(0, [&] {
        // Inside the dialog's own loop.
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        // A different modal widget, or none, leaves seen false, so the test fails instead of
        // clicking an unrelated dialog.
        if (!dialog) return;
        seen = true;
        EXPECT_TRUE(dialog->isModal());
        check(*dialog);
        // Clicking the dialog's OK control ends its modal loop, which is what lets open() return
        // to the test.
        dialog->template ControlAs<QPushButton>(D::IDOK)->click();
    });
    open();
    // Both conditions must hold: the check ran, and no modal widget is left, so a dialog that OK
    // did not close also fails.
    return seen && QApplication::activeModalWidget() == nullptr;
}

}  // namespace

// Fixture that builds the real main window over the application config on the simulated adapter,
// so each test starts with a monitor that already answers queries.
class StatusDialogWindow : public SimUiTest {
protected:
    void SetUp() override {
        SimUiTest::SetUp();
        // Stops before the config and window are built when the base fixture failed fatally.
        if (HasFatalFailure()) return;
        m_config = std::make_unique<WmAppConfig>(m_client);
        // Order matters here: the config is initialized, then the window is built, registered with
        // the config, and only then given OnInitDialog.
        ASSERT_TRUE(m_config->Init());
        WmAppPropSheet::Parts parts = TestWindowParts();
        m_sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        m_config->SetMainWindow(m_sheet.get());
        m_sheet->OnInitDialog();
        // Waits until the static monitor exists and a GetRSSI call succeeds, so no test races the
        // monitor's first cycle.
        ASSERT_TRUE(SpinUntil([] {
            long rssi = 0;
            return WmAppConfig::Monitor() && WmAppConfig::Monitor()->GetRSSI(&rssi) == WG_SUCCESS;
        }));
    }

    void TearDown() override {
        // Tears down in reverse: the window goes first, then the config's pointer to it is cleared
        // before the config itself is freed. m_config can be null when SetUp stopped early.
        m_sheet.reset();
        if (m_config) m_config->SetMainWindow(nullptr);
        m_config.reset();
        SimUiTest::TearDown();
    }

    std::unique_ptr<WmAppConfig> m_config;
    std::unique_ptr<WmAppPropSheet> m_sheet;
};

// Sets a 2500 ms refresh interval on the monitor and connects; the Advanced Status dialog is
// expected to run its timer with that same interval.
TEST_F(StatusDialogWindow, AdvancedButtonRunsAdvancedStatusWithTheMonitorsPeriod) {
    WgMonitorState state = WmAppConfig::Monitor()->GetMonitorState();
    state.SetRefreshInterval(2500);
    // The state is read, changed and written back whole, so the monitor's other settings keep
    // their values.
    ASSERT_EQ(WmAppConfig::Monitor()->SetMonitorState(state), WG_SUCCESS);
    ASSERT_TRUE(Connect(HomeProfile()));
    // A successful Connect is not enough: the test waits until the monitor itself reports
    // association, because the Advanced button is expected to be enabled below.
    ASSERT_TRUE(SpinUntil([] {
        int associated = 0;
        return WmAppConfig::Monitor()->IsAssociated(&associated) == WG_SUCCESS && associated == 1;
    }));
    WmLinkStatusPage* page = m_sheet->LinkStatusPage();
    // The page is made current and refreshed so its controls reflect the association before the
    // button's enabled state is read.
    m_sheet->Sheet()->setCurrentWidget(page);
    page->RefreshPage();
    auto* button = page->ControlAs<QPushButton>(WmLinkStatusPage::IDC_ADVANCED);
    // A null button short-circuits the && so isEnabled is never called on it.
    ASSERT_TRUE(button && button->isEnabled());
    EXPECT_TRUE(WhenModal<WmAdvancedStatus>([&] { button->click(); },
                                            [this](WmAdvancedStatus& dialog) {
                                                EXPECT_EQ(dialog.windowTitle(), "Advanced Status");
                                                // Owned by the window, which closes it on exit.
                                                EXPECT_EQ(dialog.parentWidget(), m_sheet.get());
                                                EXPECT_TRUE(dialog.IsTimerActive());
                                                EXPECT_EQ(dialog.TimerInterval(), 2500);
                                                EXPECT_EQ(dialog.ControlText(1015), "HomeNet");
                                                EXPECT_EQ(dialog.ControlText(1047), "None");
                                            }));
}

// No profile is connected in this test, which is why the client name control is expected to read
// "Unavailable".
TEST_F(StatusDialogWindow, AdapterInformationButtonRunsTheDialog) {
    WmStatisticsPage* page = m_sheet->StatisticsPage();
    m_sheet->Sheet()->setCurrentWidget(page);
    page->RefreshPage();
    auto* button = page->ControlAs<QPushButton>(WmStatisticsPage::IDC_ADAPTER_INFORMATION);
    ASSERT_TRUE(button && button->isEnabled());
    EXPECT_TRUE(WhenModal<WmAdapterInformation>(
        [&] { button->click(); },
        [this](WmAdapterInformation& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Adapter Information");
            EXPECT_EQ(dialog.parentWidget(), m_sheet.get());
            EXPECT_EQ(dialog.ControlText(WmAdapterInformation::IDC_CARD_NAME), "Kovanta 802.11a/b/g Wireless Adapter");
            EXPECT_EQ(dialog.ControlText(WmAdapterInformation::IDC_DRIVER_VERSION), "4.2.1.0");
            EXPECT_EQ(dialog.ControlText(WmAdapterInformation::IDC_CLIENT_NAME), "Unavailable");  // nothing active
            EXPECT_TRUE(dialog.IsControlVisible(WmAdapterInformation::IDC_SERIAL_NUMBER));
        }));
}

TEST_F(StatusDialogWindow, HelpAboutRunsTheAboutDialog) {
    // The menu bar must hold exactly three top-level menus; the third is taken as Help.
    const QList<QAction*> tops = m_sheet->MenuBar()->actions();
    ASSERT_EQ(tops.size(), 3);
    QMenu* help = tops[2]->menu();
    ASSERT_NE(help, nullptr);
    // Emitting aboutToShow runs whatever is connected to the menu opening without showing it, and
    // only after that is the About action looked up.
    emit help->aboutToShow();
    QAction* about = ResourceMenuBuilder::FindCommand(help, ID_HELP_ABOUT);
    ASSERT_NE(about, nullptr);
    // trigger() runs the About command synchronously, so WhenModal's timer catches the dialog
    // inside its modal loop.
    EXPECT_TRUE(WhenModal<WmAbout>([&] { about->trigger(); },
                                   [this](WmAbout& dialog) {
                                       EXPECT_EQ(dialog.windowTitle(), "About");
                                       EXPECT_EQ(dialog.parentWidget(), m_sheet.get());
                                       EXPECT_EQ(dialog.ControlText(WmAbout::IDC_UTILITY_VERSION), "4.2.1.0");
                                       EXPECT_EQ(dialog.ControlText(WmAbout::IDC_DRIVER_VERSION), "4.2.1.0");
                                   }));
}
