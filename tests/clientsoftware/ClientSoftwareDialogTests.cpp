// The Select Client Software dialog and the progress window as the user meets them: the offered
// choices and their preset, OK's settings, the switch on the simulated library until the other
// client software has the adapter (or never has it), and the main window's menu and tray commands.
#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRadioButton>

#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "tests/clientsoftware/ClientSoftwareFixture.h"
#include "tests/support/TestWindowParts.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/system/WmClientSoftware.h"
#include "wmapp/system/WmClientSoftwareChoice.h"
#include "wmapp/system/WmClientSoftwareConfig.h"
#include "wmapp/system/WmClientSoftwareProgressDlg.h"
#include "wmapp/system/WmSelectClientSoftwareDlg.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/sim/SimControl.h"

namespace {

using namespace std::chrono_literals;
using Dlg = WmSelectClientSoftwareDlg;

DWORD Machine(const WgSettings::Dword& setting) { return WgSettings::MachineDword(setting, true); }

class SelectDialog : public ClientSoftwareFixture {};

TEST_F(SelectDialog, ShowsTheChoicesOfTheVariantAndHowItWasOpened) {
    Open();
    const struct {
        const char* name;
        DWORD current, vendor;
        bool automatic;
        bool thirdPartyShown, dontShowShown;
        int checked;  // 0: none
    } cases[] = {
        {"from the menu", 0, 0, false, true, false, Dlg::IDC_THIS_UTILITY},
        {"from the menu, the system's service in control", 1, 0, false, true, false, Dlg::IDC_SYSTEM_SERVICE},
        {"third-party tool in control", 2, 0, false, true, false, Dlg::IDC_THIRD_PARTY},
        {"offered at start in the variant with two choices", 1, 2, true, false, true, Dlg::IDC_SYSTEM_SERVICE},
        {"two choices, the third-party tool in control", 2, 2, true, false, true, 0},
    };
    int plainTop = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WmClientSoftwareChoice choice(c.current, c.vendor, c.automatic);
        Dlg dialog(choice);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Client Software"));
        EXPECT_EQ(dialog.ControlText(Dlg::IDC_GROUP),
                  QStringLiteral("Select the software application to control your wireless device"));
        EXPECT_EQ(dialog.ControlText(Dlg::IDC_THIS_UTILITY), ResourceChain::Instance().LoadString(8100));
        EXPECT_FALSE(dialog.ControlText(Dlg::IDC_THIS_UTILITY).isEmpty());
        EXPECT_FALSE(dialog.ControlText(Dlg::IDC_SYSTEM_SERVICE).isEmpty());
        EXPECT_FALSE(dialog.Control(Dlg::IDC_GROUP)->accessibleName().isEmpty());
        EXPECT_TRUE(dialog.IsControlVisible(Dlg::IDC_SYSTEM_SERVICE));
        EXPECT_TRUE(dialog.IsControlVisible(Dlg::IDC_THIS_UTILITY));
        EXPECT_EQ(dialog.IsControlVisible(Dlg::IDC_THIRD_PARTY), c.thirdPartyShown);
        EXPECT_EQ(dialog.IsControlVisible(Dlg::IDC_DONT_SHOW), c.dontShowShown);
        for (int id : {Dlg::IDC_SYSTEM_SERVICE, Dlg::IDC_THIS_UTILITY, Dlg::IDC_THIRD_PARTY})
            EXPECT_EQ(dialog.IsChecked(id), id == c.checked) << id;
        // Two choices sit lower in the group than the first of three.
        const int top = dialog.Control(Dlg::IDC_SYSTEM_SERVICE)->y();
        if (c.thirdPartyShown) {
            plainTop = top;
        } else if (plainTop >= 0) {
            EXPECT_GT(top, plainTop);
        }
        dialog.reject();
    }
}

TEST_F(SelectDialog, OkHandsTheTickedChoiceBack) {
    Open();
    WmClientSoftwareChoice choice(0, 2, true);
    Dlg dialog(choice);
    dialog.OnInitDialog();
    dialog.SetChecked(Dlg::IDC_SYSTEM_SERVICE, true);
    dialog.SetChecked(Dlg::IDC_DONT_SHOW, true);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(choice.Value(), 1u);
    EXPECT_EQ(choice.ShowFastSwitchDialog(), 0u);
}

class ProgressWindow : public ClientSoftwareFixture {
protected:
    // Selects a value in the real dialog and waits in the real progress window until the outcome;
    // returns the window's text then, with the bar's position.
    QString SelectAndWait(int choiceId, int periodMs, int* position, DWORD* activeAtOutcome, bool waits = true) {
        WmClientSoftwareConfig context(nullptr, periodMs);
        WmClientSoftware software(context);
        QString outcome;
        WhenModal<Dlg>([&](Dlg* dialog) {
            dialog->SetChecked(choiceId, true);
            WhenModal<WmClientSoftwareProgressDlg>([&](WmClientSoftwareProgressDlg* progress) {
                if (waits) {
                    // Neither Escape nor the window manager closes it while it waits.
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(progress, &escape);
                    progress->close();
                    EXPECT_TRUE(progress->isVisible());
                    EXPECT_FALSE(progress->IsControlVisible(WmClientSoftwareProgressDlg::IDOK));
                    EXPECT_EQ(progress->ControlText(WmClientSoftwareProgressDlg::IDC_TEXT),
                              QStringLiteral("Client Software selection in progress..."));
                }
                EXPECT_TRUE(progress->windowFlags().testFlag(Qt::CustomizeWindowHint));
                EXPECT_FALSE(progress->windowFlags().testFlag(Qt::WindowCloseButtonHint));
                EXPECT_FALSE(progress->windowFlags().testFlag(Qt::WindowTitleHint));
                EXPECT_TRUE(SpinUntil([&] { return progress->IsControlVisible(WmClientSoftwareProgressDlg::IDOK); }));
                outcome = progress->ControlText(WmClientSoftwareProgressDlg::IDC_TEXT);
                *position = progress->ControlAs<QProgressBar>(WmClientSoftwareProgressDlg::IDC_PROGRESS)->value();
                *activeAtOutcome = Machine(WgSettings::Machine::ActiveSuppType);
                EXPECT_FALSE(progress->TimerRunning());
                progress->ControlAs<QAbstractButton>(WmClientSoftwareProgressDlg::IDOK)->click();
            });
            dialog->OnOK();
        });
        EXPECT_TRUE(software.SelectClientSoftware(false));
        return outcome;
    }
};

TEST_F(ProgressWindow, SucceedsOnceTheOtherSoftwareHasTheAdapter) {
    Open(100);
    int position = 0;
    DWORD active = 99;
    EXPECT_EQ(SelectAndWait(Dlg::IDC_SYSTEM_SERVICE, 200, &position, &active),
              QStringLiteral("Client Software selection... SUCCESSFUL !!"));
    EXPECT_EQ(position, 25);
    EXPECT_EQ(active, 1u);
    EXPECT_EQ(Machine(WgSettings::Machine::ShowFastSwitchDialog), 1u);
}

TEST_F(ProgressWindow, FailsWhenTheOtherSoftwareNeverAnswers) {
    Open(-1);
    int position = 0;
    DWORD active = 99;
    EXPECT_EQ(SelectAndWait(Dlg::IDC_THIRD_PARTY, 20, &position, &active),
              QStringLiteral("Client Software selection... FAILED !!"));
    EXPECT_EQ(position, 25);
    EXPECT_EQ(active, 0u);
}

TEST_F(ProgressWindow, ARefusedRequestFailsAtOnce) {
    Open(0);
    SimControl::FailNext("WcAdapter::SetActiveSupplicant", WC_STATUS_NOT_SUPPORTED, 1);
    int position = 0;
    DWORD active = 99;
    // A period no test waits out: the outcome must not need a tick.
    EXPECT_EQ(SelectAndWait(Dlg::IDC_SYSTEM_SERVICE, 600000, &position, &active, false),
              QStringLiteral("Client Software selection... FAILED !!"));
    EXPECT_EQ(active, 0u);
}

class ClientSoftwareWindow : public ClientSoftwareFixture {
protected:
    void MakeSheet() {
        WmAppPropSheet::Parts parts = TestWindowParts();
        sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        session.Config()->SetMainWindow(sheet.get());
        sheet->OnInitDialog();
    }
    void TearDown() override {
        sheet.reset();
        ClientSoftwareFixture::TearDown();
    }
    std::unique_ptr<WmAppPropSheet> sheet;
};

TEST_F(ClientSoftwareWindow, OptionsMenuOffersNoBoxAndOkAsksForTheOfferAgain) {
    Open(0, {{"ShowFastSwitchDialog", 0}});
    MakeSheet();
    bool boxShown = true, thirdShown = false;
    WhenModal<Dlg>([&](Dlg* dialog) {
        boxShown = dialog->IsControlVisible(Dlg::IDC_DONT_SHOW);
        thirdShown = dialog->IsControlVisible(Dlg::IDC_THIRD_PARTY);
        EXPECT_TRUE(dialog->IsChecked(Dlg::IDC_THIS_UTILITY));
        dialog->OnOK();
    });
    ASSERT_TRUE(sheet->OnCommand(33304));
    EXPECT_FALSE(boxShown);
    EXPECT_TRUE(thirdShown);
    EXPECT_EQ(Machine(WgSettings::Machine::ShowFastSwitchDialog), 1u);
    // The value already in control: nothing was asked of the adapter.
    EXPECT_EQ(SimControl::CallCount("WcAdapter::SetActiveSupplicant"), 0u);
}

TEST_F(ClientSoftwareWindow, TrayChoiceOfTheSoftwareInControlDoesNothing) {
    Open(0, {{"ActiveSuppType", 1}});
    MakeSheet();
    bool opened = false;
    WhenModal<QDialog>([&](QDialog* dialog) {
        opened = true;
        dialog->done(QDialog::Rejected);
    });
    ASSERT_TRUE(sheet->OnCommand(33307));
    EXPECT_TRUE(Deadline::HoldsFor(
        [&] {
            QApplication::processEvents();
            return !opened;
        },
        100ms));
    EXPECT_EQ(SimControl::CallCount("WcAdapter::SetActiveSupplicant"), 0u);
}

TEST_F(ClientSoftwareWindow, TwoChoiceVariantOffersItselfAtStartUntilTickedAndOk) {
    Open(0, {{"Vendor", 2}});
    int offers = 0;
    bool lastHadBox = false, lastHadThird = true;
    const auto answer = [&](bool tick) {
        WhenModal<Dlg>([&, tick](Dlg* dialog) {
            ++offers;
            lastHadBox = dialog->IsControlVisible(Dlg::IDC_DONT_SHOW);
            lastHadThird = dialog->IsControlVisible(Dlg::IDC_THIRD_PARTY);
            if (!tick) {
                dialog->OnCancel();
                return;
            }
            dialog->SetChecked(Dlg::IDC_DONT_SHOW, true);
            dialog->OnOK();
        });
    };
    answer(false);
    MakeSheet();
    ASSERT_TRUE(SpinUntil([&] { return offers == 1; }));
    EXPECT_TRUE(lastHadBox);
    EXPECT_FALSE(lastHadThird);
    // Cancelled: the tray's Open offers it again; ticked and OK: never again.
    answer(true);
    ASSERT_TRUE(sheet->OnCommand(32778));
    ASSERT_TRUE(SpinUntil([&] { return offers == 2; }));
    EXPECT_EQ(Machine(WgSettings::Machine::ShowFastSwitchDialog), 0u);
    answer(false);
    ASSERT_TRUE(sheet->OnCommand(32778));
    EXPECT_TRUE(Deadline::HoldsFor(
        [&] {
            QApplication::processEvents();
            return offers == 2;
        },
        200ms));
}

}  // namespace
