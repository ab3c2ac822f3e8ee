// The Display Settings dialog: what it shows at opening, what OK stores and refuses, Cancel, and
// the names it gives assistive tools.
#include <QAbstractButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include "UiFixture.h"
#include "platform/MessageBox.h"
#include "wmapp/status/WmDisplaySettingsDlg.h"
#include "wmapp/window/WmHelp.h"

namespace {

using Dlg = WmDisplaySettingsDlg;

// Builds a monitor state from an interval in milliseconds plus the cumulative and dBm flags, each
// 0 or 1.
WgMonitorState State(uint32_t interval, int cumulative, int dbm) {
    WgMonitorState state;
    state.SetRefreshInterval(interval);
    state.SetCumulative(cumulative);
    state.SetDbm(dbm);
    return state;
}

// Every message box request is recorded and answered Ok, so a refused OK never waits for a user.
// TearDown removes the hook so it cannot outlive the fixture.
class DisplaySettings : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return MessageBox::Answer::Ok;
        });
    }
    void TearDown() override {
        MessageBox::SetTestHook({});
        UiTest::TearDown();
    }

    // Runs the dialog modally and, inside its loop, does what the user does.
    int Run(Dlg& dlg, const std::function<void()>& user) {
        bool ran = false;
        // The zero-delay timer fires only once exec()'s loop is running, so user() acts on the
        // live modal dialog. The reference captures stay valid because exec() blocks until the
        // dialog closes.
        QTimer::singleShot(0, &dlg, [&] {
            user();
            ran = true;
            // A dialog the user left open ends here, so the test never hangs.
            if (dlg.isVisible()) dlg.done(-1);
        });
        // Returns Accepted, Rejected, or -1 when the timer had to close a dialog left open.
        const int result = dlg.exec();
        EXPECT_TRUE(ran);
        return result;
    }

    // The ASSERT returns from Press only; the calling test carries on and fails on its later
    // checks.
    static void Press(Dlg& dlg, int id) {
        auto* button = dlg.ControlAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    std::vector<MessageBox::Request> boxes;
};

}  // namespace

// The interval in milliseconds is shown as whole seconds held within 1 to 5. 3000 shows 3, while
// 500 and 0 are raised to 1. 10000, 5999 and the largest 32-bit value are all held at 5.
TEST_F(DisplaySettings, OpeningShowsTheStateWithTheIntervalInRange) {
    const struct {
        uint32_t interval;
        int cumulative, dbm;
        QString seconds;
    } cases[] = {
        {3000, 1, 1, QStringLiteral("3")}, {500, 0, 1, QStringLiteral("1")},  {10000, 1, 0, QStringLiteral("5")},
        {0, 0, 0, QStringLiteral("1")},    {5999, 1, 1, QStringLiteral("5")}, {4294967295u, 1, 1, QStringLiteral("5")},
    };
    for (const auto& c : cases) {
        Dlg dlg;
        dlg.SetState(State(c.interval, c.cumulative, c.dbm));
        int shown = -1;
        EXPECT_EQ(Run(dlg,
                      [&] {
                          EXPECT_EQ(dlg.ControlText(Dlg::IDC_INTERVAL), c.seconds) << c.interval;
                          EXPECT_EQ(dlg.IsChecked(Dlg::IDC_DBM), c.dbm == 1);
                          EXPECT_EQ(dlg.IsChecked(Dlg::IDC_PERCENT), c.dbm == 0);
                          EXPECT_EQ(dlg.IsChecked(Dlg::IDC_CUMULATIVE), c.cumulative == 1);
                          EXPECT_EQ(dlg.IsChecked(Dlg::IDC_RELATIVE), c.cumulative == 0);
                          shown = 1;
                          Press(dlg, Dlg::IDOK);
                      }),
                  QDialog::Accepted);
        EXPECT_EQ(shown, 1);
        // OK stores what was shown, in milliseconds.
        EXPECT_EQ(dlg.State().GetRefreshInterval(), c.seconds.toUInt() * 1000) << c.interval;
        EXPECT_EQ(dlg.State().GetCumulative(), c.cumulative);
        EXPECT_EQ(dlg.State().GetDbm(), c.dbm);
    }
}

TEST_F(DisplaySettings, OkRefusesAnIntervalOutsideTheRangeAndStaysOpen) {
    // "0" and "6" fall outside 1 to 5, while "", "x" and "-" are not numbers. Each one produces
    // exactly one message box and leaves the dialog open.
    for (const char* typed : {"0", "6", "", "x", "-"}) {
        boxes.clear();
        Dlg dlg;
        dlg.SetState(State(2000, 1, 1));
        Run(dlg, [&] {
            ASSERT_TRUE(dlg.SetControlText(Dlg::IDC_INTERVAL, QString::fromUtf8(typed)));
            Press(dlg, Dlg::IDOK);
            EXPECT_TRUE(dlg.isVisible()) << typed;
            ASSERT_EQ(boxes.size(), 1u) << typed;
            EXPECT_EQ(boxes[0].text, "Enter a refresh interval from 1 to 5 seconds.");
            // The field can be corrected and OK pressed again.
            ASSERT_TRUE(dlg.SetControlText(Dlg::IDC_INTERVAL, QStringLiteral("4")));
            Press(dlg, Dlg::IDOK);
        });
        // After the corrected "4" the dialog is accepted and stores 4000 milliseconds.
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << typed;
        EXPECT_EQ(dlg.State().GetRefreshInterval(), 4000u);
    }
    // The field takes one character, the arrows stay within 1 to 5.
    Dlg dlg;
    // OnInitDialog is called directly, without exec(), just to inspect the limits it sets on the
    // field and spin box.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.ControlAs<QLineEdit>(Dlg::IDC_INTERVAL)->maxLength(), 1);
    EXPECT_EQ(dlg.ControlAs<QSpinBox>(Dlg::IDC_INTERVAL_SPIN)->minimum(), 1);
    EXPECT_EQ(dlg.ControlAs<QSpinBox>(Dlg::IDC_INTERVAL_SPIN)->maximum(), 5);
}

// The radio and interval changes are made identically in both runs. Only OK copies them into
// State(); Cancel leaves 3000 ms, cumulative and dBm as set. Neither path shows a message box.
TEST_F(DisplaySettings, ChoicesReachTheStateOnlyThroughOk) {
    for (bool ok : {true, false}) {
        Dlg dlg;
        dlg.SetState(State(3000, 1, 1));
        const int result = Run(dlg, [&] {
            dlg.ControlAs<QAbstractButton>(Dlg::IDC_PERCENT)->click();
            dlg.ControlAs<QAbstractButton>(Dlg::IDC_RELATIVE)->click();
            ASSERT_TRUE(dlg.SetControlText(Dlg::IDC_INTERVAL, QStringLiteral("2")));
            Press(dlg, ok ? Dlg::IDOK : Dlg::IDCANCEL);
        });
        EXPECT_EQ(result, ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dlg.State().GetDbm(), ok ? 0 : 1);
        EXPECT_EQ(dlg.State().GetCumulative(), ok ? 0 : 1);
        EXPECT_EQ(dlg.State().GetRefreshInterval(), ok ? 2000u : 3000u);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(DisplaySettings, TextsNamesAndHelp) {
    Dlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Display Settings");
    EXPECT_EQ(dlg.ControlText(Dlg::IDC_DBM), "dB");
    EXPECT_EQ(dlg.ControlText(Dlg::IDC_CUMULATIVE), "Cumulative");
    // Every control a user can reach says what it is.
    for (int id : {Dlg::IDC_PERCENT, Dlg::IDC_DBM, Dlg::IDC_RELATIVE, Dlg::IDC_CUMULATIVE, Dlg::IDOK, Dlg::IDCANCEL})
        EXPECT_FALSE(dlg.ControlText(id).isEmpty()) << id;
    EXPECT_EQ(dlg.Control(Dlg::IDC_INTERVAL_SPIN)->accessibleName(), "Refresh Interval (seconds)");
    EXPECT_EQ(dlg.ControlAs<QLabel>(Dlg::IDC_INTERVAL_LABEL)->buddy(), dlg.Control(Dlg::IDC_INTERVAL_SPIN));
    EXPECT_EQ(dlg.Control(Dlg::IDC_UNITS_GROUP)->accessibleName(), "Signal Strength Display Units");
    EXPECT_EQ(dlg.Control(Dlg::IDC_DISPLAY_GROUP)->accessibleName(), "Data Display");

    // Several controls share a topic. Id 1210 maps to 0, meaning the dialog gives it no topic.
    const struct {
        int control;
        unsigned topic;
    } topics[] = {{1008, 394496}, {1189, 394496}, {1183, 394497}, {1184, 394498}, {1191, 394499},
                  {1192, 394499}, {1187, 394500}, {1188, 394501}, {1190, 394502}, {1185, 394502},
                  {1186, 394502}, {1, 394503},    {2, 394504},    {1210, 0}};
    for (const auto& t : topics) EXPECT_EQ(Dlg::HelpTopic(t.control), t.topic) << t.control;

    // F1 opens the manual at the topic of the control that has the focus.
    std::filesystem::create_directories(QFileInfo(WmHelp::ManualPath()).absolutePath().toStdString());
    std::ofstream(WmHelp::ManualPath().toStdString()) << "<html></html>";
    std::vector<QString> opened;
    WmHelp::SetOpenHook([&](const QString& path) {
        opened.push_back(path);
        return true;
    });
    dlg.show();
    dlg.activateWindow();
    QWidget* dbm = dlg.Control(Dlg::IDC_DBM);
    dbm->setFocus();
    // Window activation and focus settle through the event loop, so the wait processes events and
    // polls for up to five seconds.
    ASSERT_TRUE(Deadline::WaitUntil(
        [&] {
            QCoreApplication::processEvents();
            return dlg.focusWidget() == dbm;
        },
        std::chrono::seconds(5)));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so the hook has already recorded the path before
    // it is removed on the next line.
    QCoreApplication::sendEvent(dbm, &f1);
    WmHelp::SetOpenHook({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], WmHelp::ManualPath() + QStringLiteral("#topic-60502"));
}
