// The question to take the adapter from the system's wireless service on the simulated library and
// service manager: the dialog's texts, Yes, No and the "don't show again" box with what they store
// and switch, a take-over the library refuses, and the plain notice for a user who may not control
// the service.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "platform/SimServiceManager.h"
#include "tests/clientsoftware/ClientSoftwareFixture.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmDisableZeroConfigDlg.h"
#include "wmapp/system/WmZeroConfigPrompt.h"
#include "wmapp/system/WmZeroConfigPromptConfig.h"
#include "wmapp/system/WmZeroConfigState.h"
#include "zelcore/sim/SimControl.h"

namespace {

using Dlg = WmDisableZeroConfigDlg;

class ZeroConfigPrompt : public ClientSoftwareFixture {
protected:
    // The service installed and running; the adapter handed to it.
    void SetUpService(bool controllable = true) {
        // The environment and session open with no supplicant delay and no machine settings.
        Open();
        // The simulated service starts and stops with zero delay.
        SimServiceBehaviour quick;
        quick.startMs = 0;
        quick.stopMs = 0;
        ASSERT_EQ(m_services.Install("WZCSVC", quick), 0u);
        ASSERT_EQ(m_services.Start("WZCSVC"), 0u);
        if (!controllable) {
            // Makes CanControlZeroConfigService report false, as the last test asserts.
            ASSERT_EQ(m_services.Behave("WZCSVC", "controllable", "false"), 0u);
        }
        HandToService();
    }
    // Hands the adapter to the service and checks it took it. The loop below calls this again,
    // since a Yes takes the adapter away.
    void HandToService() {
        ASSERT_EQ(WmAppConfig::Adapter()->SetZeroConfigState(1), 0u);
        ASSERT_TRUE(WmZeroConfigState::IsZeroConfigEnabled());
    }
    static DWORD NoZeroConfigMsg() { return WgSettings::UserDword(WgSettings::User::NoZeroConfigMsg); }

    SimServiceManager m_services;
};

TEST_F(ZeroConfigPrompt, DialogTextsNameTheDevice) {
    SetUpService();
    WmZeroConfigPromptConfig context;
    WmZeroConfigPrompt prompt(context);
    Dlg dialog(prompt);
    dialog.show();
    QApplication::processEvents();
    // Checked to be non-empty, so the contains checks on the texts mean something.
    const QString device = ResourceChain::Instance().LoadString(8002);
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(dialog.ControlText(Dlg::IDC_TEXT), ResourceChain::Instance().FormatString(2196, {device}));
    EXPECT_TRUE(dialog.ControlText(Dlg::IDC_TEXT).contains(device));
    EXPECT_EQ(dialog.windowTitle(), ResourceChain::Instance().LoadString(2405));
    EXPECT_EQ(dialog.ControlText(Dlg::IDC_DONT_SHOW), QStringLiteral("Don't show this message again."));
    EXPECT_EQ(dialog.ControlText(Dlg::IDYES), QStringLiteral("Yes"));
    EXPECT_EQ(dialog.ControlText(Dlg::IDNO), QStringLiteral("No"));
    // Yes is the default button, so Enter answers Yes.
    EXPECT_TRUE(dialog.ControlAs<QPushButton>(Dlg::IDYES)->isDefault());
    EXPECT_FALSE(dialog.Control(Dlg::IDC_TEXT)->accessibleName().isEmpty());
    // Closed without an answer, so nothing is stored or switched.
    dialog.done(QDialog::Rejected);
}

// Each row first resets the stored setting to 0 and hands the adapter back, so the rows do not
// depend on one another.
TEST_F(ZeroConfigPrompt, AnswersStoreAndSwitchOnTheSimulatedAdapter) {
    SetUpService();
    enum class Press { Yes, No, Escape };
    const struct {
        const char* name;
        Press press;
        bool tick;
        bool refuse;
        int result;
        DWORD stored;
        bool serviceKeeps;
        bool warned;
    } cases[] = {
        {"Yes", Press::Yes, false, false, QDialog::Accepted, 0, false, false},
        {"Yes, ticked", Press::Yes, true, false, QDialog::Accepted, 1, false, false},
        {"No", Press::No, false, false, QDialog::Rejected, 0, true, false},
        {"No, ticked", Press::No, true, false, QDialog::Rejected, 1, true, false},
        {"Escape, ticked, counts as No", Press::Escape, true, false, QDialog::Rejected, 1, true, false},
        {"Yes, the library refuses", Press::Yes, false, true, QDialog::Rejected, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WgSettings::SetUserDword(WgSettings::User::NoZeroConfigMsg.name, 0, true));
        HandToService();
        std::vector<MessageBox::Request> boxes;
        // Captures message boxes instead of showing them, answering Ok, so a warning neither
        // blocks the test nor goes unseen.
        MessageBox::SetTestHook([&](const MessageBox::Request& r) {
            boxes.push_back(r);
            return MessageBox::Answer::Ok;
        });
        // Makes the next SetZeroConfigState fail once. Yes then ends Rejected, the service keeps
        // the adapter and one warning is shown.
        if (c.refuse) SimControl::FailNext("WcAdapter::SetZeroConfigState", WC_STATUS_NOT_AVAILABLE, 1);
        WmZeroConfigPromptConfig context;
        WmZeroConfigPrompt prompt(context);
        Dlg dialog(prompt);
        dialog.show();
        // The box is ticked before the press; Escape in the row below still stores the tick.
        dialog.SetChecked(Dlg::IDC_DONT_SHOW, c.tick);
        switch (c.press) {
        case Press::Yes: dialog.ControlAs<QPushButton>(Dlg::IDYES)->click(); break;
        case Press::No: dialog.ControlAs<QPushButton>(Dlg::IDNO)->click(); break;
        case Press::Escape: dialog.reject(); break;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(NoZeroConfigMsg(), c.stored);
        EXPECT_EQ(WmZeroConfigState::IsZeroConfigEnabled(), c.serviceKeeps);
        ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(boxes[0].text,
                      ResourceChain::Instance().FormatString(2764, {ResourceChain::Instance().LoadString(8002)}));
            EXPECT_EQ(boxes[0].icon, MessageBox::Icon::Warning);
            EXPECT_EQ(boxes[0].caption, ResourceChain::Instance().LoadString(8102));
        }
        // Drops any failure left unused, so it cannot carry into the next row.
        SimControl::ClearFailures();
    }
}

TEST_F(ZeroConfigPrompt, AskRunsTheDialogAndSaysWhetherTheAdapterWasTaken) {
    SetUpService();
    // Ask runs the dialog modally; WhenModal clicks from the event loop once the dialog is up.
    WhenModal<Dlg>([](Dlg* dialog) { dialog->ControlAs<QPushButton>(Dlg::IDYES)->click(); });
    EXPECT_TRUE(WmZeroConfigPrompt::Ask(nullptr));
    EXPECT_FALSE(WmZeroConfigState::IsZeroConfigEnabled());

    // The adapter is handed back because the Yes above took it.
    HandToService();
    WhenModal<Dlg>([](Dlg* dialog) { dialog->ControlAs<QPushButton>(Dlg::IDNO)->click(); });
    EXPECT_FALSE(WmZeroConfigPrompt::Ask(nullptr));
    EXPECT_TRUE(WmZeroConfigState::IsZeroConfigEnabled());
}

TEST_F(ZeroConfigPrompt, UserWhoMayNotControlTheServiceGetsOnlyTheNotice) {
    SetUpService(false);
    ASSERT_FALSE(WmZeroConfigState::CanControlZeroConfigService());
    bool dialogOpened = false;
    // Catches any modal dialog; dialogOpened staying false proves no dialog opened.
    WhenModal<QDialog>([&](QDialog* dialog) {
        dialogOpened = true;
        dialog->done(QDialog::Rejected);
    });
    std::vector<MessageBox::Request> boxes;
    MessageBox::SetTestHook([&](const MessageBox::Request& r) {
        boxes.push_back(r);
        return MessageBox::Answer::Ok;
    });
    EXPECT_FALSE(WmZeroConfigPrompt::Ask(nullptr));
    EXPECT_FALSE(dialogOpened);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              ResourceChain::Instance().FormatString(2194, {ResourceChain::Instance().LoadString(8002)}));
    EXPECT_TRUE(boxes[0].text.contains(ResourceChain::Instance().LoadString(8002)));
    EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::Ok);
    EXPECT_EQ(boxes[0].caption, ResourceChain::Instance().LoadString(8102));
    // Nothing was switched or stored.
    EXPECT_TRUE(WmZeroConfigState::IsZeroConfigEnabled());
    EXPECT_EQ(NoZeroConfigMsg(), 0u);
}

}  // namespace
