// The General page driven as a user would: what it shows for a record, typing and pasting into the
// profile name, leaving it with wrong entries (messages recorded through the message box hook),
// the focus rule, a locked profile and the help tables.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "KeyDialogSupport.h"
#include "tests/support/Deadline.h"
#include "zelgui/editor/WgConfigGeneral.h"
#include "zelgui/editor/WgProfileNameEdit.h"

namespace {

using Page = WgConfigGeneral;

// Every refusal of the General page is expected under this caption.
const QString kCaption = QStringLiteral("Profile Management (General)");

// Keeps each help topic the page asks for, in order, and reports success, so lookups can be
// compared without opening help.
class RecordingHelp : public WgHelpService {
public:
    bool ShowHelp(QWidget*, unsigned helpId) override {
        topics.push_back(helpId);
        return true;
    }
    std::vector<unsigned> topics;
};

// The record already holds Office, which is also among the adapter's profiles, so keeping its own
// name is no clash. Home is a taken name to rename onto.
class GeneralPage : public ::testing::Test {
protected:
    GeneralPage() {
        record.profileName = "Office";
        record.clientName = "laptop";
        record.ssid = {"corp", "corp-5g", "guest"};
        adapter.existingProfiles = {QStringLiteral("Office"), QStringLiteral("Home")};
    }
    // Each call builds a fresh page. inAutoList goes to the constructor, and the records and help
    // service are set before OnSetActive fills the controls.
    void Open(bool inAutoList = false) {
        page = std::make_unique<Page>(inAutoList);
        page->SetRecords(&adapter, &record, WG_INVOKER_PROGRAM);
        page->SetHelpService(&help);
        page->OnSetActive();
        page->show();
    }
    QLineEdit* Edit(int id) { return page->ControlAs<QLineEdit>(id); }
    void SetText(int id, const QString& text) { Edit(id)->setText(text); }
    // The one box shown since the last look, with the focus left on the field at fault.
    void ExpectRefusal(const char* text, int focusId) {
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromUtf8(text));
        EXPECT_EQ(rec.boxes[0].caption, kCaption);
        EXPECT_EQ(rec.boxes[0].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(page->focusWidget(), Edit(focusId));
        rec.boxes.clear();
    }
    // Focus changes produce focus events only in an active window. So this asks for activation and
    // polls until the page is the active window, returning false if the deadline passes first.
    bool WaitActive() {
        page->activateWindow();
        return Deadline::WaitUntil([&] {
            QCoreApplication::processEvents();
            return QApplication::activeWindow() == page.get();
        });
    }

    // Collects message boxes and beeps through the hooks. Tests clear it themselves between steps.
    BoxRecorder rec;
    RecordingHelp help;
    WgVirtualAdapter adapter;
    WcProfileData record;
    std::unique_ptr<Page> page;
};

TEST_F(GeneralPage, ShowsLabelsLimitsAndTheRecord) {
    Open();
    const struct {
        int id;
        const char* text;
    } labels[] = {{Page::IDC_PROFILE_GROUP, "Profile Settings"},
                  {Page::IDC_NAME_LABEL, "Profile Name:"},
                  {Page::IDC_CLIENT_LABEL, "Client Name:"},
                  {Page::IDC_SSID_GROUP, "Network Names"},
                  {Page::IDC_SSID1_LABEL, "SSID1:"},
                  {Page::IDC_SSID2_LABEL, "SSID2:"},
                  {Page::IDC_SSID3_LABEL, "SSID3:"}};
    for (const auto& l : labels) EXPECT_EQ(page->ControlText(l.id), QString::fromUtf8(l.text)) << l.id;
    EXPECT_EQ(page->Caption(), QStringLiteral("General"));

    const struct {
        int id;
        int limit;
        const char* text;
        int label;
    } edits[] = {{Page::IDC_NAME, 32, "Office", Page::IDC_NAME_LABEL},
                 {Page::IDC_CLIENT, 16, "laptop", Page::IDC_CLIENT_LABEL},
                 {Page::IDC_SSID1, 32, "corp", Page::IDC_SSID1_LABEL},
                 {Page::IDC_SSID2, 32, "corp-5g", Page::IDC_SSID2_LABEL},
                 {Page::IDC_SSID3, 32, "guest", Page::IDC_SSID3_LABEL}};
    // Each edit is checked for its length limit, its text from the record, the label that names it
    // and its enabled state.
    for (const auto& e : edits) {
        EXPECT_EQ(Edit(e.id)->maxLength(), e.limit) << e.id;
        EXPECT_EQ(Edit(e.id)->text(), QString::fromUtf8(e.text)) << e.id;
        // Read out by its label.
        EXPECT_EQ(page->ControlAs<QLabel>(e.label)->buddy(), Edit(e.id)) << e.id;
        EXPECT_TRUE(page->IsControlEnabled(e.id)) << e.id;
    }
    // The name field must be the filtering edit subclass, which the paste and typing test relies
    // on.
    EXPECT_NE(qobject_cast<WgProfileNameEdit*>(Edit(Page::IDC_NAME)), nullptr);
}

TEST_F(GeneralPage, NoteNamesTheClientSoftwareInControl) {
    const struct {
        int32_t supplicant;
        bool shown;
        const char* text;
    } cases[] = {
        {0, false, ""},
        {1, true,
         "This Device is controlled by the system's wireless service. It may override Network Name, Security and "
         "other settings from this profile."},
        {2, true,
         "This Device is controlled by the Third Party Configuration Service. It may override Network Name, Security "
         "and other settings from this profile."},
        {7, true, ""},
    };
    // The page is rebuilt for each supplicant value. With 7, a note is shown with empty text.
    for (const auto& c : cases) {
        adapter.activeSupplicant = c.supplicant;
        Open();
        EXPECT_EQ(page->IsControlVisible(Page::IDC_NOTE), c.shown) << c.supplicant;
        EXPECT_EQ(page->ControlText(Page::IDC_NOTE), QString::fromUtf8(c.text)) << c.supplicant;
    }
}

TEST_F(GeneralPage, SsidRuleRunsOnEveryActivation) {
    const struct {
        int32_t networkType;
        int32_t securityType;
        uint8_t wpaMode;
        bool inAutoList;
        bool shown;
        bool enabled;
        const char* ssid2;
    } cases[] = {
        {1, WC_SECURITY_DISABLED, 0, false, true, true, "corp-5g"},
        {1, WC_SECURITY_DISABLED, 0, true, false, false, "corp-5g"},
        {0, WC_SECURITY_DISABLED, 0, false, false, false, "corp-5g"},
        {1, WC_SECURITY_PSK, 1, false, true, false, ""},
        {1, WC_SECURITY_PSK, 0, false, true, true, "corp-5g"},
    };
    for (const auto& c : cases) {
        record.networkType = c.networkType;
        record.securityType = c.securityType;
        record.wpaMode = c.wpaMode;
        Open(c.inAutoList);
        // Starting n at 1 covers the second and third network names. The first is checked on its
        // own below, since it shows in every case.
        for (int n = 1; n < 3; ++n) {
            for (int id : {Page::SsidLabelId(n), Page::SsidEditId(n)}) {
                EXPECT_EQ(page->IsControlVisible(id), c.shown)
                    << id << " type " << c.networkType << " " << c.securityType;
                EXPECT_EQ(page->IsControlEnabled(id), c.enabled) << id << " type " << c.networkType;
            }
        }
        // Only PSK with wpaMode 1 empties the second name. The other cases keep corp-5g even when
        // it is hidden.
        EXPECT_EQ(Edit(Page::IDC_SSID2)->text(), QString::fromUtf8(c.ssid2));
        EXPECT_TRUE(page->IsControlVisible(Page::IDC_SSID1));
    }

    // Another page changes the record while the page is away; entering it again applies the rule.
    record = WcProfileData{};
    record.profileName = "Office";
    record.ssid = {"corp", "corp-5g", "guest"};
    Open();
    // Leaving first stores the page. The record is then changed as another page would change it.
    ASSERT_TRUE(page->OnKillActive());
    record.securityType = WC_SECURITY_PSK;
    record.wpaMode = 1;
    page->OnSetActive();
    // Passphrase mode 1 disables the third name and clears its text.
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_SSID3));
    EXPECT_EQ(Edit(Page::IDC_SSID3)->text(), QString());
    record.wpaMode = 0;
    record.networkType = WC_NETWORK_TYPE_ADHOC;
    page->OnSetActive();
    EXPECT_FALSE(page->IsControlVisible(Page::IDC_SSID3));
    record.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    // Back on Infrastructure with wpaMode 0, the third name is shown and enabled again.
    page->OnSetActive();
    EXPECT_TRUE(page->IsControlVisible(Page::IDC_SSID3));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_SSID3));
}

TEST_F(GeneralPage, ProfileNameRefusesFileNameCharactersTypedPastedOrComposed) {
    Open();
    auto* name = Edit(Page::IDC_NAME);
    name->clear();
    name->setFocus();
    // The colon and the question mark are dropped with one beep each, which makes 2.
    TypeText(name, QStringLiteral("Lab:1?"));
    EXPECT_EQ(name->text(), QStringLiteral("Lab1"));
    EXPECT_EQ(rec.beeps, 2);
    // All seven characters are refused one by one: 2 + 7 = 9 beeps.
    TypeText(name, QStringLiteral("\"*/<>\\|"));
    EXPECT_EQ(name->text(), QStringLiteral("Lab1"));
    EXPECT_EQ(rec.beeps, 9);

    // A paste goes through the same filter; a line break ends it.
    rec.beeps = 0;
    name->clear();
    // One paste gives one beep, however many characters it drops. Here the colon, both backslashes
    // and the question mark go, and nothing after the line break arrives.
    QApplication::clipboard()->setText(QStringLiteral("C:\\Users\\me?\nsecond line"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("CUsersme"));
    EXPECT_EQ(rec.beeps, 1);
    // A paste with nothing to drop is appended with no beep.
    QApplication::clipboard()->setText(QStringLiteral("clean"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("CUsersmeclean"));
    EXPECT_EQ(rec.beeps, 1);
    // The limit holds for pasted text too.
    name->clear();
    // Forty characters are cut to the 32-character limit.
    QApplication::clipboard()->setText(QString(40, QLatin1Char('x')));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text().size(), 32);

    // Text composed by an input method.
    name->clear();
    // Text committed by an input method is filtered the same way. The bar costs one beep, which
    // brings the count to 2.
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("Büro|2"));
    QCoreApplication::sendEvent(name, &compose);
    EXPECT_EQ(name->text(), QStringLiteral("Büro2"));
    EXPECT_EQ(rec.beeps, 2);

    // Paste from the edit menu, and a drop.
    name->clear();
    QApplication::clipboard()->setText(QStringLiteral("a?b"));
    // The keyboard reason opens the menu at the given point. The menu is searched among the
    // top-level widgets because the line edit creates it itself.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1), name->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(name, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    // The menu is closed so it does not stay open for later steps.
    menu->close();
    // "a?b" arrives as "ab" with one more beep, which makes 3.
    EXPECT_EQ(name->text(), QStringLiteral("ab"));
    EXPECT_EQ(rec.beeps, 3);
    QMimeData mime;
    mime.setText(QStringLiteral("x:y"));
    name->setCursorPosition(2);
    // The drag enter must be accepted, or the line edit would not take the drop that follows.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(name, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(name, &drop);
    // The expected "xyab" shows the filtered text landing at the drop point at the left edge, not
    // at the cursor position set to 2.
    EXPECT_EQ(name->text(), QStringLiteral("xyab"));
    EXPECT_EQ(rec.beeps, 4);
}

TEST_F(GeneralPage, LeavingRefusesAnEmptyOrTakenNameAndAMissingNetworkName) {
    Open();
    // A name made only of spaces counts as empty.
    SetText(Page::IDC_NAME, QStringLiteral("    "));
    EXPECT_FALSE(page->OnKillActive());
    ExpectRefusal("Please enter a profile name.", Page::IDC_NAME);

    // "home" clashes with the stored Home regardless of case.
    SetText(Page::IDC_NAME, QStringLiteral("home"));
    EXPECT_FALSE(page->OnKillActive());
    ExpectRefusal("The configuration name you entered is already being used.  Enter a unique name.", Page::IDC_NAME);

    // Its own name in other letter case is no clash; spaces around it are not kept.
    SetText(Page::IDC_NAME, QStringLiteral("  OFFICE  "));
    SetText(Page::IDC_CLIENT, QStringLiteral("desk"));
    SetText(Page::IDC_SSID1, QString());
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(record.profileName, "OFFICE");
    EXPECT_EQ(record.clientName, "desk");
    EXPECT_EQ(record.ssid[0], "");

    // The same profile as Ad Hoc needs its network name; the record keeps what the page wrote.
    record.networkType = WC_NETWORK_TYPE_ADHOC;
    page->OnSetActive();
    SetText(Page::IDC_NAME, QStringLiteral("Cell"));
    EXPECT_FALSE(page->OnKillActive());
    ExpectRefusal("This configuration requires a network name. Please enter the SSID of the network.", Page::IDC_SSID1);
    // The name was written to the record even though leaving was refused over the network name.
    EXPECT_EQ(record.profileName, "Cell");

    // PSK with wpaMode 1 also requires the first network name, and the refusal clears once it is
    // typed.
    record.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    record.securityType = WC_SECURITY_PSK;
    record.wpaMode = 1;
    page->OnSetActive();
    EXPECT_FALSE(page->OnKillActive());
    ExpectRefusal("This configuration requires a network name. Please enter the SSID of the network.", Page::IDC_SSID1);
    SetText(Page::IDC_SSID1, QStringLiteral("psk-net"));
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(record.ssid[0], "psk-net");
}

TEST_F(GeneralPage, NameFieldSendsTheFocusOnWhileARequiredNetworkNameIsMissing) {
    const struct {
        int32_t networkType;
        int32_t securityType;
        uint8_t wpaMode;
        const char* ssid1;
        bool movesOn;
    } cases[] = {
        {0, WC_SECURITY_DISABLED, 0, "", true},  {1, WC_SECURITY_PSK, 1, "", true},
        {1, WC_SECURITY_DISABLED, 0, "", false}, {0, WC_SECURITY_DISABLED, 0, "cell", false},
        {1, WC_SECURITY_PSK, 0, "", false},
    };
    for (const auto& c : cases) {
        record.networkType = c.networkType;
        record.securityType = c.securityType;
        record.wpaMode = c.wpaMode;
        record.ssid = {c.ssid1, "", ""};
        Open();
        ASSERT_TRUE(WaitActive());
        // The client field takes the focus first, so focusing the name field is a real change that
        // delivers a focus-in.
        Edit(Page::IDC_CLIENT)->setFocus();
        Edit(Page::IDC_NAME)->setFocus();
        // Lets the focus events, and anything they queue, run before the focused widget is read.
        QCoreApplication::processEvents();
        // Moving on is expected only where the first network name is required and empty: Ad Hoc,
        // or PSK with wpaMode 1.
        QWidget* expected = Edit(c.movesOn ? Page::IDC_SSID1 : Page::IDC_NAME);
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.networkType << " " << c.securityType;
    }
}

TEST_F(GeneralPage, LockedProfileShowsEveryControlDisabledUnlessAdministrator) {
    record.locked = 1;
    // The Ad Hoc profile with no network name would be refused if it could be edited, so the
    // administrator pass expects leaving to fail.
    record.networkType = WC_NETWORK_TYPE_ADHOC;  // an entry the page would refuse
    record.ssid = {"", "", ""};
    for (int32_t adminMode : {0, 1}) {
        adapter.adminMode = adminMode;
        Open();
        for (int id : {Page::IDC_NAME, Page::IDC_CLIENT, Page::IDC_SSID1, Page::IDC_NAME_LABEL, Page::IDC_SSID1_LABEL,
                       Page::IDC_PROFILE_GROUP, Page::IDC_SSID_GROUP})
            EXPECT_EQ(page->IsControlEnabled(id), adminMode != 0) << id << " admin " << adminMode;
        // Nothing could be put right here, so the locked page lets the user go.
        EXPECT_EQ(page->OnKillActive(), adminMode == 0);
        // The administrator pass leaves a refusal box behind, so it is cleared before the next
        // round.
        rec.boxes.clear();
        // Entering again keeps the page locked.
        page->OnSetActive();
        EXPECT_EQ(page->IsControlEnabled(Page::IDC_NAME), adminMode != 0);
    }
}

TEST_F(GeneralPage, HelpUsesTheTableOfTheNetworkType) {
    Open();
    // Both tables must have an entry for the first network name, and the entries must differ.
    const unsigned infraSsid1 = Page::FindHelpId(Page::m_dwHelpMap, Page::IDC_SSID1);
    const unsigned adHocSsid1 = Page::FindHelpId(Page::m_dwHelpMapAdHoc, Page::IDC_SSID1);
    ASSERT_NE(infraSsid1, 0u);
    ASSERT_NE(adHocSsid1, 0u);
    EXPECT_NE(infraSsid1, adHocSsid1);

    EXPECT_TRUE(page->OnHelpInfo(Page::IDC_SSID1));
    EXPECT_TRUE(page->OnHelpInfo(Page::IDC_SSID3));
    // The type is changed on the record without reactivating the page, and the following help
    // requests already follow it.
    record.networkType = WC_NETWORK_TYPE_ADHOC;
    EXPECT_TRUE(page->OnHelpInfo(Page::IDC_SSID1));
    // A refused request records no topic, which is why the expected list has four entries for five
    // requests.
    EXPECT_FALSE(page->OnHelpInfo(Page::IDC_SSID3));  // not offered for Ad Hoc
    // Under Ad Hoc, the name field is expected with its topic from the main table.
    EXPECT_TRUE(page->OnHelpInfo(Page::IDC_NAME));
    EXPECT_EQ(help.topics, (std::vector<unsigned>{infraSsid1, Page::FindHelpId(Page::m_dwHelpMap, Page::IDC_SSID3),
                                                  adHocSsid1, Page::FindHelpId(Page::m_dwHelpMap, Page::IDC_NAME)}));
    EXPECT_EQ(page->PageHelpTopic(), 131223u);
}

}  // namespace
