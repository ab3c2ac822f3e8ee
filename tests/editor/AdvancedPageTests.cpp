// The Advanced page standalone in a plain frame, driven by clicks as a user would: what it shows
// for an adapter, the questions of the network type switch through the message box service, the
// host asked for the General page, leaving with a refusal, a locked profile and its dialog.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "AdvancedFixture.h"
#include "KeyDialogSupport.h"
#include "zelgui/editor/WgConfigAdvanced.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPreferredApDlg.h"

using namespace advanced;
using M = WgConfigAdvancedModel;

namespace {

// Keeps every page index the Advanced page asks its host to activate, in call order, so a test can
// check that the page sent the user to General exactly once, or never.
class RecordingHost : public WgConfigSheetHost {
public:
    // Appends without removing duplicates, so two requests for the same page show up as two
    // entries.
    void SetActivePage(int index) override { pages.push_back(index); }
    std::vector<int> pages;
};

// The page with its dialog driven instead of run modally: the test's action runs on the opened
// dialog, then OK is pressed.
class TestPage : public WgConfigAdvanced {
public:
    // Runs on the opened dialog before OK is pressed. When it is empty, the dialog is confirmed
    // with whatever it loaded.
    std::function<void(WgPreferredApDlg&)> onDialog;
    bool dialogOpened = false;
    // Starts true and is overwritten with the OK button's state each time the dialog opens. The
    // locked-profile test reads it after the click to see that OK was disabled.
    bool okEnabled = true;

protected:
    // Stands in for the modal run. It initialises and shows the dialog itself and reads OK's
    // enabled state before the test action can change anything. It then runs the action, presses
    // OK and returns the dialog's own result, so the page carries on as it would after a real
    // modal run.
    int RunPreferredApDlg(WgPreferredApDlg& dlg) override {
        dialogOpened = true;
        // OnInitDialog comes before show, so the controls already hold the profile's access points
        // when the action reads or types into them.
        dlg.OnInitDialog();
        dlg.show();
        okEnabled = dlg.IsControlEnabled(WgPreferredApDlg::IDOK);
        if (onDialog) onDialog(dlg);
        // OnOK is called directly, even when the OK button is disabled. The locked test relies on
        // the stored access point being unchanged afterwards.
        dlg.OnOK();
        return dlg.result();
    }
};

// Sends every message box through a hook that records it. Yes/No questions are answered from the
// answers queue, and any other box is answered Ok without using up an answer.
class AdvancedPage : public AdvancedFixture {
protected:
    void SetUp() override {
        AdvancedFixture::SetUp();
        // The hook is installed here and removed in TearDown, so no box raised during a test opens
        // a real modal window.
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            if (request.buttons != MessageBox::Buttons::YesNo) return MessageBox::Answer::Ok;
            // A question with no queued answer fails the test and gets No, so an extra question
            // shows up as a failure rather than blocking.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question " << request.text.toStdString();
                return MessageBox::Answer::No;
            }
            // Answers are taken front first: with {true, false}, the first question gets Yes and
            // the second gets No.
            const bool yes = answers.front();
            answers.erase(answers.begin());
            return yes ? MessageBox::Answer::Yes : MessageBox::Answer::No;
        });
    }
    void TearDown() override {
        // The hook is cleared before the fixture tears down, so a late box cannot write into this
        // fixture's vectors after they are destroyed.
        MessageBox::SetTestHook({});
        AdvancedFixture::TearDown();
    }
    // Each call builds a fresh page wired to the recording host and the fixture's adapter and
    // profile. A test can therefore change them and open again. processEvents lets the events
    // posted by show run before geometry and focus are inspected.
    void Open() {
        page = std::make_unique<TestPage>();
        page->SetHost(&host);
        page->SetRecords(&adapter, &profile, WG_INVOKER_PROGRAM);
        page->OnSetActive();
        page->resize(640, 480);
        page->show();
        QApplication::processEvents();
    }
    // QAbstractButton::click emits the same signals as a mouse click and toggles checkable boxes,
    // so the page reacts as it would to a user.
    void Click(int id) { page->ControlAs<QAbstractButton>(id)->click(); }
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. It is
    // emitted here by hand so the page's network-type handling runs.
    void ChooseNetworkType(int row) {
        auto* combo = page->ControlAs<QComboBox>(M::IDC_NETWORK_TYPE);
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    bool Visible(int id) const { return page->IsControlVisible(id); }
    bool Enabled(int id) const { return page->Control(id)->isEnabled(); }

    std::unique_ptr<TestPage> page;
    RecordingHost host;
    // Every message box in the order it was raised, including OK-only notices.
    std::vector<MessageBox::Request> boxes;
    std::vector<bool> answers;
};

}  // namespace

// A, B and G are passed in both sets here, together with the QoS capability.
TEST_F(AdvancedPage, ShowsWhatTheAdapterOffersWithoutGaps) {
    Adapter(A | B | G, A | B | G, WC_SECCAP_QOS);
    Open();
    EXPECT_EQ(page->TabCaptionId(), 5030u);
    EXPECT_EQ(page->Caption(), QStringLiteral("Advanced"));
    EXPECT_EQ(page->PageHelpTopic(), 131225u);
    // With these capabilities, A, G, B, QoS and the lower separator are expected to show, and the
    // Vela, QX, PS and ad hoc Vela controls are expected hidden.
    for (int id : {M::IDC_MODE_A, M::IDC_MODE_G, M::IDC_MODE_B, M::IDC_QOS, M::IDC_SEPARATOR_LOWER})
        EXPECT_TRUE(Visible(id)) << id;
    for (int id : {M::IDC_MODE_VELA, M::IDC_MODE_QX, M::IDC_QX_TM, M::IDC_MODE_PS, M::IDC_PS_BANDS,
                   M::IDC_SEPARATOR_UPPER, M::IDC_ADHOC_VELA_A})
        EXPECT_FALSE(Visible(id)) << id;
    // Our template keeps power save, transmit power and roaming out of sight, filled all the same.
    for (int id : {M::IDC_POWER_SAVE, M::IDC_POWER_GROUP, M::IDC_POWER_BG, M::IDC_ROAMING})
        EXPECT_FALSE(Visible(id)) << id;
    // The hidden combos are still filled: 15 entries for the B/G power list and 6 for roaming.
    EXPECT_EQ(page->ControlAs<QComboBox>(M::IDC_POWER_BG)->count(), 15);
    EXPECT_EQ(page->ControlAs<QComboBox>(M::IDC_ROAMING)->count(), 6);
    EXPECT_EQ(page->ControlText(M::IDC_MODE_A), QStringLiteral("5 GHz 54 Mbps"));
    EXPECT_EQ(page->ControlText(M::IDC_NETWORK_TYPE), QStringLiteral("Infrastructure"));

    // Shown boxes of the wireless mode group follow one another without holes.
    std::vector<QWidget*> shown;
    // The ids must be listed in their top-to-bottom layout order, because each gap is measured
    // from the previous shown entry.
    for (int id : {M::IDC_MODE_A, M::IDC_MODE_PS, M::IDC_MODE_G, M::IDC_MODE_B, M::IDC_SEPARATOR_UPPER,
                   M::IDC_MODE_VELA, M::IDC_MODE_QX, M::IDC_SEPARATOR_LOWER, M::IDC_QOS})
        if (Visible(id)) shown.push_back(page->Control(id));
    // Five shown here: the A, G and B boxes, the lower separator and QoS.
    ASSERT_EQ(shown.size(), 5u);
    const int rowHeight = shown[0]->height();
    for (size_t i = 1; i < shown.size(); ++i) {
        // QRect::bottom is top plus height minus one, so touching widgets give a gap of 1. For
        // example, rows 20 high at tops 10 and 34 give a bottom of 29 and a gap of 5. Above zero
        // rules out overlap, and below one row height rules out space left behind by a hidden
        // control.
        const int gap = shown[i]->geometry().top() - shown[i - 1]->geometry().bottom();
        EXPECT_GT(gap, 0);
        EXPECT_LT(gap, rowHeight) << i;
    }
    // The same holds for the ad hoc radios of an adapter with gaps in its ad hoc modes.
    Adapter(A | B | G, A | G, 0);
    profile.networkType = WC_NETWORK_TYPE_ADHOC;
    Open();
    QWidget* first = page->Control(M::IDC_ADHOC_A);
    QWidget* second = page->Control(M::IDC_ADHOC_G);
    EXPECT_FALSE(Visible(M::IDC_ADHOC_BG));
    EXPECT_LT(second->geometry().top() - first->geometry().bottom(), first->height());
}

TEST_F(AdvancedPage, EveryReachableControlHasAName) {
    // The loop below walks every control id of the page, whether or not it is shown with these
    // settings.
    Adapter(A | B | G | PS, A | B | G, WC_SECCAP_VELA | WC_SECCAP_QOS | WC_SECCAP_EXTENDED_RANGE);
    adapter.adminMode = 1;
    Open();
    for (int id : WgConfigAdvanced::ControlIds()) {
        QWidget* w = page->Control(id);
        // Labels, group boxes and controls that never take focus are skipped. Of the rest, only
        // buttons and combo boxes are checked.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || w->focusPolicy() == Qt::NoFocus) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        QString name = w->accessibleName();
        // A button with no accessible name is read out by its own text.
        if (auto* button = qobject_cast<QAbstractButton*>(w); name.isEmpty() && button) name = button->text();
        if (name.isEmpty()) {
            // The last source is a label whose buddy is the control, which is how a screen reader
            // names a combo box.
            for (QLabel* label : page->findChildren<QLabel*>())
                if (label->buddy() == w) name = label->text();
        }
        EXPECT_FALSE(name.isEmpty()) << "control " << id;
    }
    // The 4.9 GHz box carries its name only as an accessible name.
    EXPECT_EQ(page->Control(M::IDC_PS_BANDS)->accessibleName(), QStringLiteral("4.9 GHz"));
    EXPECT_EQ(page->ControlText(M::IDC_MODE_VELA), QStringLiteral("Vela A/G"));
}

TEST_F(AdvancedPage, WModeSelectComesFromTheMachineSettings) {
    // The machine setting is made before the page opens and limits the shown modes to B, although
    // the adapter offers A, B and G.
    WModeSelect(B);
    Adapter(A | B | G, A | B | G, 0);
    Open();
    EXPECT_TRUE(Visible(M::IDC_MODE_B));
    EXPECT_FALSE(Visible(M::IDC_MODE_A));
    EXPECT_FALSE(Visible(M::IDC_MODE_G));
}

TEST_F(AdvancedPage, AdHocWithoutNetworkNameSendsTheUserToTheGeneralPage) {
    Adapter(A | B | G, A | B | G, 0);
    WpaPassphrase(profile);
    profile.ssid = {"", "", ""};
    Open();
    // Answers are queued only after Open, so no question raised while opening can use them up.
    answers = {true, true};
    ChooseNetworkType(M::ROW_ADHOC);
    // Both questions come one after the other: the first offers to drop the invalid security
    // setting, and the second offers to go to the General page for a network name.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Your security setting is invalid for an Ad Hoc network.")));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Profile Management (General)"));
    EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::YesNo);
    EXPECT_EQ(boxes[0].icon, MessageBox::Icon::Warning);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("In order to select an Ad Hoc network")));
    EXPECT_EQ(host.pages, std::vector<int>{WgConfigSheetHost::GENERAL});
    // The Yes to the first question turns the profile's security off.
    EXPECT_EQ(profile.securityType, WC_SECURITY_DISABLED);
    EXPECT_EQ(page->ControlText(M::IDC_NETWORK_TYPE), QStringLiteral("Ad Hoc"));
    EXPECT_FALSE(Enabled(M::IDC_PREFERRED_APS));
    EXPECT_TRUE(Enabled(M::IDC_ADHOC_BG));
    EXPECT_TRUE(page->IsChecked(M::IDC_ADHOC_BG));

    // Back from the General page and on to Infrastructure: the passphrase type returns.
    profile.ssid[0] = "Cell";
    page->OnSetActive();
    boxes.clear();
    // Going back to Infrastructure asks nothing and is expected to bring back the passphrase
    // security with wpaMode 1, although the profile held security disabled while on Ad Hoc.
    ChooseNetworkType(M::ROW_INFRASTRUCTURE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(profile.securityType, WC_SECURITY_PSK);
    EXPECT_EQ(profile.wpaMode, 1);
    EXPECT_TRUE(Enabled(M::IDC_PREFERRED_APS));
    // Still one entry: the way back to Infrastructure does not send the user to another page.
    EXPECT_EQ(host.pages.size(), 1u);
}

TEST_F(AdvancedPage, RefusedSwitchLeavesInfrastructureShown) {
    Adapter(A | B | G, A | B | G, 0);
    WpaPassphrase(profile);
    profile.ssid = {"Home", "Work", ""};
    Open();
    // A single No is queued: the first box is an OK-only notice that uses no answer, and the
    // second is the question that gets refused.
    answers = {false};
    ChooseNetworkType(M::ROW_ADHOC);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("You can only have one SSID in an Ad Hoc Network.")));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Profile Management (Advanced)"));
    EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::Ok);
    EXPECT_EQ(page->ControlText(M::IDC_NETWORK_TYPE), QStringLiteral("Infrastructure"));
    EXPECT_EQ(profile.securityType, WC_SECURITY_PSK);
    EXPECT_TRUE(host.pages.empty());
    // The refusal leaves nothing to correct, so leaving is allowed and stores Infrastructure.
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(profile.networkType, WC_NETWORK_TYPE_INFRASTRUCTURE);
}

TEST_F(AdvancedPage, LeavingWithoutAModeIsRefusedWithTheFocusOnTheFirstBox) {
    Adapter(B | G, B | G, 0);
    profile.wirelessModes = B | G;
    Open();
    // The window is activated so the focus set on refusal lands on a widget of an active window
    // and can be read back.
    page->activateWindow();
    // Unticking both B and G leaves no wireless mode, and the short/long preamble control is
    // expected to turn disabled.
    Click(M::IDC_MODE_B);
    Click(M::IDC_MODE_G);
    EXPECT_FALSE(Enabled(M::IDC_PREAMBLE_SHORT_LONG));
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("At least one wireless checkbox must be selected"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Profile Management (Advanced)"));
    // The focus is expected on the G box.
    EXPECT_EQ(page->focusWidget(), page->Control(M::IDC_MODE_G));
    // A refused leave writes nothing: the profile still holds B and G.
    EXPECT_EQ(profile.wirelessModes, B | G);
    Click(M::IDC_MODE_B);
    EXPECT_TRUE(Enabled(M::IDC_PREAMBLE_SHORT_LONG));
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(profile.wirelessModes, B);
}

TEST_F(AdvancedPage, PreferredAccessPointsAreEditedAndStored) {
    Adapter(A | B | G, A | B | G, 0);
    profile.preferredAp = {"00A0F8123456", "", "", ""};
    Open();
    // Runs between the dialog's initialisation and OK. It first checks that the stored access
    // point is loaded, then types a lowercase address into the second field.
    page->onDialog = [](WgPreferredApDlg& dlg) {
        EXPECT_EQ(dlg.ControlText(WgPreferredApDlg::IDC_AP1), QStringLiteral("00A0F8123456"));
        auto* edit = dlg.ControlAs<WgMaskEdit>(WgPreferredApDlg::IDC_AP2);
        edit->setFocus();
        TypeText(edit, QStringLiteral("0011aabbccdd"));
    };
    Click(M::IDC_PREFERRED_APS);
    ASSERT_TRUE(page->dialogOpened);
    // The profile is checked only after leaving the page, so this covers what the page stores on
    // OnKillActive.
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(profile.preferredAp[0], "00A0F8123456");
    // The lowercase text typed is stored in upper case.
    EXPECT_EQ(profile.preferredAp[1], "0011AABBCCDD");
}

TEST_F(AdvancedPage, LockedProfileAllowsOnlyPreferredApsAndItsCancel) {
    Adapter(A | B | G | PS, A | B | G, WC_SECCAP_VELA | WC_SECCAP_QOS);
    StaticWep(profile);
    profile.locked = 1;
    profile.preferredAp = {"00A0F8123456", "", "", ""};
    Open();
    // Each control id is expected disabled except the preferred access points button, which stays
    // usable so the list can still be viewed.
    for (int id : WgConfigAdvanced::ControlIds())
        EXPECT_EQ(Enabled(id), id == M::IDC_PREFERRED_APS) << "control " << id;
    page->onDialog = [](WgPreferredApDlg& dlg) {
        for (int i = 0; i < WgPreferredApDlg::AP_COUNT; ++i)
            EXPECT_FALSE(dlg.IsControlEnabled(WgPreferredApDlg::EditId(i)));
        EXPECT_TRUE(dlg.IsControlEnabled(WgPreferredApDlg::IDCANCEL));
    };
    Click(M::IDC_PREFERRED_APS);
    ASSERT_TRUE(page->dialogOpened);
    // OK is read as disabled at opening, and Cancel stays enabled. The forced OnOK in the test
    // page then must leave the stored access point as it was.
    EXPECT_FALSE(page->okEnabled);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(profile.preferredAp[0], "00A0F8123456");
}
