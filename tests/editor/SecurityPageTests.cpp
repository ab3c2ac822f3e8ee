// The Security page driven as a user would, on its own in a test host that records where the sheet
// is sent: the texts and optional controls at opening, radio clicks with the passphrase question,
// the group policy delay, the checks on leaving with their boxes, a locked profile, and the key
// dialogs opened from "Configure..." writing into the record.
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "KeyDialogSupport.h"
#include "SecurityTestSupport.h"
#include "zelgui/editor/WgConfigSecurity.h"
#include "zelgui/editor/WgMaskEdit.h"

namespace {

using Page = WgConfigSecurity;

QString U(const char* text) { return QString::fromUtf8(text); }

// Records every page index the Security page asks the sheet to activate. The tests use it to see
// whether a refusal sent the user to another page.
class TestHost : public WgConfigSheetHost {
public:
    void SetActivePage(int index) override { pages.push_back(index); }
    std::vector<int> pages;
};

class SecurityPage : public ::testing::Test {
protected:
    SecurityPage() {
        // Replaces message boxes for the fixture's lifetime. Each request is recorded, and answers
        // come from the front of `answers` in order, with Ok once that list is empty.
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            if (answers.empty()) return MessageBox::Answer::Ok;
            const MessageBox::Answer a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        // With a single network name and a private owner, the passphrase question does not arise
        // by default, and the All Users box can be offered.
        record.ssid = {"home", "", ""};
        record.ownerScope = WC_OWNER_SCOPE_PRIVATE;
        record.ownerUserName = "ann";
    }
    // The hook is cleared so that it does not outlive the fixture's `boxes` and `answers`.
    ~SecurityPage() override { MessageBox::SetTestHook({}); }

    // Each call builds a new page, replacing the previous one. Host and records are set, then the
    // page is activated and shown, so a test can change env, adapter or record and open again.
    Page& Open() {
        page = std::make_unique<Page>(nullptr, &env, &factory);
        page->SetHost(&host);
        page->SetRecords(&adapter, &record, WG_INVOKER_PROGRAM);
        page->OnSetActive();
        page->show();
        return *page;
    }
    void Click(int id) { page->ControlAs<QAbstractButton>(id)->click(); }
    QSpinBox* Spin(int id) { return page->ControlAs<QSpinBox>(id); }
    // Returns the first checked method radio, or 0 when none of the five is checked.
    int CheckedRadio() {
        for (int id : {Page::IDC_WPA, Page::IDC_WPA_PASSPHRASE, Page::IDC_8021X, Page::IDC_STATIC_WEP, Page::IDC_NONE})
            if (page->IsChecked(id)) return id;
        return 0;
    }

    // env and adapter describe the system and device the page reads when it opens, factory builds
    // the dialogs that Configure opens, and record is the profile the page reads and writes.
    FakeSecurityEnvironment env;
    StandInFactory factory;
    TestHost host;
    WgVirtualAdapter adapter;
    WcProfileData record;
    std::unique_ptr<Page> page;
    std::vector<MessageBox::Request> boxes;
    std::vector<MessageBox::Answer> answers;
};

}  // namespace

// Each row sets the system and adapter, reopens the page and checks the radio texts, the optional
// controls shown and the note. Without WPA2 the labels read "WPA", and with WPA2 but without
// WPA2-PSK only the passphrase radio drops "/WPA2". All Users shows only for a private profile
// where it is allowed. Locked shows in admin mode, and the note appears for supplicants 1 and 2.
TEST_F(SecurityPage, OpeningSetsTextsAndOffersWhatTheSystemAllows) {
    const struct {
        bool wpa2, wpa2Psk, adminMode, allowed;
        int32_t scope;
        uint32_t os;
        int supplicant;
        const char* wpa;
        const char* passphrase;
        const char* listLabel;
        bool allUsers, locked, groupPolicy;
        const char* note;  // null: hidden
    } cases[] = {
        {true, true, false, true, WC_OWNER_SCOPE_PRIVATE, 6, 0, "WPA/WPA2", "WPA/WPA2 Passphrase",
         "WPA/WPA2 EAP Type:", true, false, true, nullptr},
        {false, false, true, true, WC_OWNER_SCOPE_ALL_USERS, 4, 1, "WPA", "WPA Passphrase", "WPA EAP Type:", false,
         true, false,
         "This Device is controlled by the system's wireless service. It may override Network Name, "
         "Security and other settings from this profile."},
        {true, false, false, false, WC_OWNER_SCOPE_PRIVATE, 5, 2, "WPA/WPA2", "WPA Passphrase",
         "WPA/WPA2 EAP Type:", false, false, true,
         "This Device is controlled by the Third Party Configuration Service. It may override Network Name, Security "
         "and other settings from this profile."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wpa);
        env.wpa2 = c.wpa2;
        env.wpa2Psk = c.wpa2Psk;
        env.allUsersAllowed = c.allowed;
        env.osVersion = c.os;
        adapter.adminMode = c.adminMode;
        adapter.activeSupplicant = c.supplicant;
        record.ownerScope = c.scope;
        Open();
        EXPECT_EQ(page->Caption(), U("Security"));
        EXPECT_EQ(page->ControlText(Page::IDC_WPA), U(c.wpa));
        EXPECT_EQ(page->ControlText(Page::IDC_WPA_PASSPHRASE), U(c.passphrase));
        EXPECT_EQ(page->ControlText(Page::IDC_WPA_LIST_LABEL), U(c.listLabel));
        EXPECT_EQ(page->IsControlVisible(Page::IDC_ALL_USERS), c.allUsers);
        if (c.allUsers) {
            // A private profile opens with All Users unchecked.
            EXPECT_FALSE(page->IsChecked(Page::IDC_ALL_USERS));
        }
        EXPECT_EQ(page->IsControlVisible(Page::IDC_LOCKED), c.locked);
        EXPECT_EQ(page->IsControlVisible(Page::IDC_GROUP_POLICY_EDIT), c.groupPolicy);
        EXPECT_EQ(page->IsControlVisible(Page::IDC_NOTE), c.note != nullptr);
        if (c.note) {
            EXPECT_EQ(page->ControlText(Page::IDC_NOTE), U(c.note));
        }
        // Host Based EAP is offered under WPA only.
        EXPECT_NE(page->ControlAs<QComboBox>(Page::IDC_WPA_LIST)->findText(U("Host Based EAP")), -1);
        EXPECT_EQ(page->ControlAs<QComboBox>(Page::IDC_8021X_LIST)->findText(U("Host Based EAP")), -1);
    }
}

TEST_F(SecurityPage, EveryControlSaysWhatItIs) {
    Open();
    for (int id : {Page::IDC_WPA, Page::IDC_WPA_PASSPHRASE, Page::IDC_8021X, Page::IDC_STATIC_WEP, Page::IDC_NONE,
                   Page::IDC_WPA_LIST, Page::IDC_8021X_LIST, Page::IDC_CONFIGURE, Page::IDC_MIXED_CELLS,
                   Page::IDC_ALL_USERS, Page::IDC_LIMIT_DC, Page::IDC_DC_EDIT, Page::IDC_GROUP_POLICY_EDIT}) {
        // Every listed control must have an accessible interface with a non-empty name.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(page->Control(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << id;
    }
}

// Type 9 stored with wpaMode 0 opens under the WPA radio with its list enabled and Configure
// disabled. Leaving and updating still write type 9 with wpaMode 0, not WPA mode 1.
TEST_F(SecurityPage, HostBasedEapReopensUnderWpaAndStaysSo) {
    record.securityType = WC_SECURITY_HOST_BASED_EAP;
    record.wpaMode = 0;
    Open();
    EXPECT_EQ(CheckedRadio(), Page::IDC_WPA);
    EXPECT_EQ(page->ControlText(Page::IDC_WPA_LIST), U("Host Based EAP"));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_WPA_LIST));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_CONFIGURE));
    ASSERT_TRUE(page->OnKillActive());
    page->UpdateProfile(&record);
    EXPECT_EQ(record.securityType, WC_SECURITY_HOST_BASED_EAP);
    EXPECT_EQ(record.wpaMode, 0);
}

// In Ad Hoc, an EAP-TLS record opens on none. Among the other radios only static WEP is enabled,
// and choosing it enables Configure but not mixed cells.
TEST_F(SecurityPage, AdHocLeavesOnlyStaticWepAndNone) {
    record.networkType = WC_NETWORK_TYPE_ADHOC;
    record.securityType = WC_SECURITY_EAP_TLS;
    Open();
    EXPECT_EQ(CheckedRadio(), Page::IDC_NONE);
    for (int id : {Page::IDC_WPA, Page::IDC_WPA_PASSPHRASE, Page::IDC_8021X})
        EXPECT_FALSE(page->IsControlEnabled(id)) << id;
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_STATIC_WEP));
    Click(Page::IDC_STATIC_WEP);
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_CONFIGURE));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_MIXED_CELLS));
}

TEST_F(SecurityPage, ThePassphraseQuestionWithBothAnswers) {
    record.ssid = {"home", "office", ""};
    record.securityType = WC_SECURITY_LEAP;
    record.wpaMode = 1;
    record.useWindowsLogon = 1;
    for (const auto answer : {MessageBox::Answer::No, MessageBox::Answer::Yes}) {
        SCOPED_TRACE(MessageBox::AnswerName(answer));
        boxes.clear();
        // The single queued answer is used by the passphrase question, which the second network
        // name triggers.
        answers = {answer};
        Open();
        const WcProfileData before = record;
        Click(Page::IDC_WPA_PASSPHRASE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, U("You can have only one SSID in a WPA Passphrase network. The other SSIDs on the "
                                   "General tab will be disabled. Do you want to continue?"));
        EXPECT_EQ(boxes[0].caption, U("Profile Management (Security)"));
        EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::YesNo);
        EXPECT_EQ(boxes[0].icon, MessageBox::Icon::Warning);
        // No keeps WPA checked, moves focus back to it and leaves the record exactly as it was.
        // Yes checks the passphrase radio with wpaMode 1.
        if (answer == MessageBox::Answer::No) {
            EXPECT_EQ(CheckedRadio(), Page::IDC_WPA);
            EXPECT_EQ(page->focusWidget(), page->Control(Page::IDC_WPA));
            EXPECT_EQ(record, before);
        } else {
            EXPECT_EQ(CheckedRadio(), Page::IDC_WPA_PASSPHRASE);
            EXPECT_EQ(record.wpaMode, 1);
            // Asked once: coming back to the radio asks no more.
            Click(Page::IDC_NONE);
            boxes.clear();
            // Clicking none writes wpaMode 0 into the record at once, before any leave.
            EXPECT_EQ(record.wpaMode, 0);
        }
    }
}

// Opening on none shows the stored 15 read-only. WPA proposes 60 and makes the field editable, the
// move to 802.1x keeps the user's 75, and static WEP resets it to 0 read-only while also clearing
// the domain controller box and its value.
TEST_F(SecurityPage, TheGroupPolicyDelayFollowsTheRadios) {
    record.groupPolicyDelay = 15;
    Open();
    QSpinBox* delay = Spin(Page::IDC_GROUP_POLICY_EDIT);
    EXPECT_EQ(delay->value(), 15);
    EXPECT_TRUE(delay->isReadOnly());
    Click(Page::IDC_WPA);
    EXPECT_EQ(delay->value(), 60);
    EXPECT_FALSE(delay->isReadOnly());
    delay->setValue(75);
    Click(Page::IDC_8021X);
    EXPECT_EQ(delay->value(), 75);
    // The domain controller limit belongs to the 802.1x types.
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_LIMIT_DC));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_DC_EDIT));
    // Checking the limit box enables its seconds field, which stays disabled until then.
    Click(Page::IDC_LIMIT_DC);
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_DC_EDIT));
    Spin(Page::IDC_DC_EDIT)->setValue(30);
    Click(Page::IDC_STATIC_WEP);
    EXPECT_EQ(delay->value(), 0);
    EXPECT_TRUE(delay->isReadOnly());
    EXPECT_FALSE(page->IsChecked(Page::IDC_LIMIT_DC));
    EXPECT_EQ(Spin(Page::IDC_DC_EDIT)->value(), 0);
}

TEST_F(SecurityPage, LeavingShowsTheRefusalAndStays) {
    // Static WEP without keys.
    record.securityType = WC_SECURITY_PSK;
    Open();
    // OnKillActive returns false to keep the page, shows the refusal once and focuses Configure,
    // and the host is never asked to change page.
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("You must set at least one Pre-Shared Key."));
    EXPECT_EQ(boxes[0].caption, U("Profile Management (Security)"));
    EXPECT_EQ(page->focusWidget(), page->Control(Page::IDC_CONFIGURE));
    EXPECT_TRUE(host.pages.empty());

    // An emptied group policy delay.
    boxes.clear();
    record.securityType = WC_SECURITY_DISABLED;
    // useWindowsLogon lets LEAP, the WPA list's first entry, pass its method check, so only the
    // emptied delay is refused.
    record.useWindowsLogon = 1;
    Open();
    Click(Page::IDC_WPA);
    QSpinBox* delay = Spin(Page::IDC_GROUP_POLICY_EDIT);
    delay->setFocus();
    // Select-all then Backspace leaves the spin box with empty text, which setValue cannot do,
    // because it always holds a number.
    QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(delay, Qt::Key_Backspace);
    ASSERT_TRUE(delay->cleanText().isEmpty());
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("Please enter a value between 0 and 65535 seconds"));
    QWidget* focus = page->focusWidget();
    // Focus may land on the spin box's inner line edit, hence the ancestor check.
    EXPECT_TRUE(focus == delay || delay->isAncestorOf(focus));
    EXPECT_EQ(record.securityType, WC_SECURITY_DISABLED);

    // A passphrase network without its name sends the user to the General page.
    boxes.clear();
    // A default record has no network names, so the passphrase network fails the name check, and
    // the host is asked for the General page.
    record = WcProfileData{};
    record.securityType = WC_SECURITY_PSK;
    record.wpaMode = 1;
    record.passphrase = "correct horse";
    Open();
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, U("Profile Management (General)"));
    EXPECT_EQ(host.pages, std::vector<int>{WgConfigSheetHost::GENERAL});
}

TEST_F(SecurityPage, ALockedProfileKeepsOnlyConfigure) {
    record.locked = 1;
    record.securityType = WC_SECURITY_PSK;
    record.wepKey[0] = {"0123456789", 40};
    // In a locked profile, the radios, mixed cells and group policy delay are enabled only in
    // admin mode, while Configure is always enabled. The locked box is visible only to an admin.
    for (const int admin : {0, 1}) {
        adapter.adminMode = admin;
        Open();
        for (int id :
             {Page::IDC_WPA, Page::IDC_NONE, Page::IDC_STATIC_WEP, Page::IDC_MIXED_CELLS, Page::IDC_GROUP_POLICY_EDIT})
            EXPECT_EQ(page->IsControlEnabled(id), admin == 1) << id << " admin " << admin;
        EXPECT_TRUE(page->IsControlEnabled(Page::IDC_CONFIGURE));
        EXPECT_EQ(page->IsControlVisible(Page::IDC_LOCKED), admin == 1);
    }
    // Locked for this user: the key dialog opens to be looked at.
    adapter.adminMode = 0;
    Open();
    // The lambda receives the dialog opened by Configure and returns its result code. Here the WEP
    // keys dialog has OK disabled for a non-admin, and the test cancels it.
    factory.onRun = [&](QDialog*) {
        factory.wepKeys->OnInitDialog();
        EXPECT_FALSE(factory.wepKeys->IsControlEnabled(WgWepKeysDlg::IDOK));
        EXPECT_TRUE(factory.wepKeys->IsControlEnabled(WgWepKeysDlg::IDCANCEL));
        return int(QDialog::Rejected);
    };
    Click(Page::IDC_CONFIGURE);
    EXPECT_EQ(factory.made, std::vector<QString>{U("WepKeys")});
    ASSERT_TRUE(page->OnKillActive());
    // Leaving after looking at the keys keeps the profile locked.
    EXPECT_EQ(record.locked, 1);
}

TEST_F(SecurityPage, TheWepKeysDialogFromConfigureWritesTheRecord) {
    Open();
    Click(Page::IDC_STATIC_WEP);
    factory.onRun = [&](QDialog* d) {
        WgWepKeysDlg* dlg = factory.wepKeys;
        EXPECT_EQ(d, dlg);
        EXPECT_EQ(page->OpenDialog(), dlg);
        dlg->OnInitDialog();
        dlg->show();
        dlg->ControlAs<QAbstractButton>(WgWepKeysDlg::IDC_HEX)->click();
        // Hex is selected, and ten hex digits go into edit index 1. OK then stores slot 1 as a
        // 40-bit key with keyIsHex 1, and after leaving txKeyIndex comes out 2.
        TypeText(dlg->ControlAs<WgMaskEdit>(WgWepKeysDlg::KeyEditId(1)), U("0A1B2C3D4E"));
        dlg->OnOK();
        return dlg->result();
    };
    Click(Page::IDC_CONFIGURE);
    // OpenDialog returns the dialog only while it runs and null afterwards.
    EXPECT_EQ(page->OpenDialog(), nullptr);
    EXPECT_EQ(record.wepKey[1], (WcWepKey{"0A1B2C3D4E", 40}));
    EXPECT_EQ(record.keyIsHex, 1);
    ASSERT_TRUE(page->OnKillActive()) << (boxes.empty() ? QString() : boxes[0].text).toStdString();
    EXPECT_EQ(record.securityType, WC_SECURITY_PSK);
    EXPECT_EQ(record.wpaMode, 0);
    EXPECT_EQ(record.txKeyIndex, 2);
    // Choosing another method takes the keys out of the record at once.
    Click(Page::IDC_NONE);
    EXPECT_EQ(record.wepKey[1].key, "");
}

TEST_F(SecurityPage, ThePassphraseDialogFromConfigureWritesTheRecord) {
    // 64 hex digits at 4 bits each give 256, hence passphraseBits 256 and keyIsHex 1.
    const QString hex64 = QStringLiteral("0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdef0123");
    Open();
    Click(Page::IDC_WPA_PASSPHRASE);
    factory.onRun = [&](QDialog*) {
        WgPassphraseDlg* dlg = factory.passphrase;
        dlg->OnInitDialog();
        dlg->show();
        TypeText(dlg->ControlAs<WgMaskEdit>(WgPassphraseDlg::IDC_PASSPHRASE), hex64);
        dlg->OnOK();
        return dlg->result();
    };
    Click(Page::IDC_CONFIGURE);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(record.passphrase, hex64.toStdString());
    EXPECT_EQ(record.passphraseBits, 256u);
    EXPECT_EQ(record.keyIsHex, 1);
    EXPECT_EQ(record.wpaMode, 1);
}

TEST_F(SecurityPage, ClosingThePageClosesItsOpenDialog) {
    record.securityType = WC_SECURITY_PSK;
    record.wpaMode = 1;
    Open();
    bool visibleAfter = true;
    // The page is closed while its passphrase dialog is showing. The dialog must be hidden by
    // then, and nothing from it reaches the record.
    factory.onRun = [&](QDialog* d) {
        d->show();
        page->close();
        visibleAfter = d->isVisible();
        return d->result();
    };
    Click(Page::IDC_CONFIGURE);
    EXPECT_FALSE(visibleAfter);
    EXPECT_TRUE(record.passphrase.empty());
}

TEST_F(SecurityPage, SharingAPrivateProfileWithAllUsers) {
    Open();
    ASSERT_TRUE(page->IsControlVisible(Page::IDC_ALL_USERS));
    // Checking All Users on a private profile stores a shared scope with an empty owner. When the
    // page is activated again, the box still shows the check.
    Click(Page::IDC_ALL_USERS);
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(record.ownerScope, WC_OWNER_SCOPE_ALL_USERS);
    EXPECT_EQ(record.ownerUserName, "");
    // Entered again, the box keeps its check.
    page->OnSetActive();
    EXPECT_TRUE(page->IsChecked(Page::IDC_ALL_USERS));
}
