/*
 * Tests the main property-sheet window inside the test process, with tracing on, and reads back
 * the trace file it writes under a fresh root. One test drives the window through a modal run and
 * checks how it goes from hidden to shown. The other sends it adapter event texts and page
 * messages, and checks how its history page keeps those texts. The fixture turns tracing on before
 * each test and off afterwards, and clears the events-log variable that one test sets, so that
 * setting does not carry over into later tests.
 */
#include "wmapp/window/WmAppPropSheet.h"

#include "wmapp/app/WmTrace.h"

#include "StartupTestSupport.h"
#include "wmapp/status/WmHistoryPage.h"

#include <QTimer>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { SetTraceMode(1); }
    void TearDown() override {
        SetTraceMode(0);
        unsetenv("ZELVO_EVENTS_LOG");
    }
    // Trace lines from the root's trace file with their time and thread prefix removed, so they
    // can be compared word for word.
    std::vector<std::string> Trace() { return TraceMessages(root / "Zelvo.txt"); }
    FreshRoot root;
};

TEST_F(MainWindowTest, HiddenAtStartUntilALaterStartAsksForIt) {
    WmAppPropSheet sheet(QStringLiteral("Zelvo Wireless LAN Utility"));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Zelvo Wireless LAN Utility"));
    sheet.SetShowAtStart(false);
    bool seenHidden = false, seenShown = false;
    // A zero-delay timer fires only once RunModal's event loop is running, so the check sees the
    // sheet as the modal start left it, not as the constructor built it.
    QTimer::singleShot(0, &sheet, [&] {
        seenHidden = !sheet.isVisible() && !sheet.WindowShown();
        sheet.PostWindowMessage(WmAppPropSheet::WM_LAUNCH_APP);
        // The 50 ms delay gives the posted launch message time to be handled before visibility is
        // checked; reject then ends RunModal with Rejected.
        QTimer::singleShot(50, &sheet, [&] {
            seenShown = sheet.isVisible() && sheet.WindowShown();
            sheet.reject();
        });
    });
    EXPECT_EQ(sheet.RunModal(), QDialog::Rejected);
    EXPECT_TRUE(seenHidden);
    EXPECT_TRUE(seenShown);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"WmAppPropSheet::SetWindowShowState,  ShowMainWindow = false",
                                                 "WmAppPropSheet::OnTrayLaunchApp Launching WmApp",
                                                 "WmAppPropSheet::SetWindowShowState,  ShowMainWindow = true"}));
    // Closed: nothing reaches it any more.
    EXPECT_FALSE(sheet.PostWindowMessage(WmAppPropSheet::WM_LAUNCH_APP));
    EXPECT_FALSE(sheet.SendWindowMessage(WmAppPropSheet::AdapterStatusEventMessage(), 0, 0));
}

TEST_F(MainWindowTest, KeepsEventTextsAndAnswersItsMessages) {
    setenv("ZELVO_EVENTS_LOG", (root / "events.txt").c_str(), 1);
    WmAppPropSheet sheet(QStringLiteral("Zelvo"));
    const std::string text = "WC_AUTH_STATUS_FAILED: bad key";
    intptr_t result = -1;
    // The text goes in as a pointer cast to the integer parameter; result gets the handler's
    // answer, which must be 0.
    EXPECT_TRUE(sheet.SendWindowMessage(WmAppPropSheet::AdapterStatusEventMessage(),
                                        reinterpret_cast<uintptr_t>(text.c_str()), 0, &result));
    EXPECT_EQ(result, 0);
    // A zero pointer is still recorded: it shows up as an empty QString in EventTexts and as an
    // empty line in the events log.
    EXPECT_TRUE(sheet.SendWindowMessage(WmAppPropSheet::AdapterStatusEventMessage(), 0, 0));  // no text at all
    EXPECT_EQ(sheet.EventTexts(), (QStringList{QStringLiteral("WC_AUTH_STATUS_FAILED: bad key"), QString()}));
    EXPECT_EQ(ReadLines(root / "events.txt"), (std::vector<std::string>{"WC_AUTH_STATUS_FAILED: bad key", ""}));

    // The Events History is the only keeper of the texts: after Clear nothing of the old ones stays.
    ASSERT_NE(sheet.HistoryPage(), nullptr);
    sheet.HistoryPage()->OnClear();
    EXPECT_TRUE(sheet.EventTexts().isEmpty());
    const std::string later = "WC_ASSOCIATE_STATUS_CONNECTED";
    sheet.SendWindowMessage(WmAppPropSheet::AdapterStatusEventMessage(), reinterpret_cast<uintptr_t>(later.c_str()), 0);
    EXPECT_EQ(sheet.EventTexts(), QStringList{QStringLiteral("WC_ASSOCIATE_STATUS_CONNECTED")});

    // The exact trace below has a single recheck line for these two WM_UPDATE_PAGE calls, so only
    // one of the parameters 0 and 1 leads to it.
    sheet.SendWindowMessage(WmAppPropSheet::WM_UPDATE_PAGE, 0, 0);
    sheet.SendWindowMessage(WmAppPropSheet::WM_UPDATE_PAGE, 1, 0);
    sheet.SendWindowMessage(WmAppPropSheet::WM_PROFILES_CHANGED, 0, 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"WmAppPropSheet::OnUpdatePage() - Zero Config will be checked again ",
                                                 "WmAppPropSheet::OnProfilesChanged()"}));
}

}  // namespace
