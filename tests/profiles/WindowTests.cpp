// The Profile Management page in the real main window over the adapter context: a profile made in
// the real editor sheet connects, and survives Export, Remove and Import unchanged; the window's
// profile-change request reloads the page; the validity question opens the page's editor on the
// page that needs a change.
#include "ProfilesFixture.h"
#include "tests/support/TestWindowParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "tests/editor/KeyDialogSupport.h"
#include "wmapp/profiles/WmAvailableNetworksDlg.h"
#include "wmapp/profiles/WmNetworkListModel.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcBSSID.h"
#include "zelgui/editor/WgConfigGeneral.h"
#include "zelgui/editor/WgConfigPropSheet.h"
#include "zelgui/editor/WgConfigSecurity.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgOrderProfilesDlg.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/monitor/WgAdapterMonitor.h"

namespace {

using Page = WmConfigurationPage;

}  // namespace

class ProfileWindowTest : public ProfilesTest {
protected:
    void TearDown() override {
        if (sheet) {
            config->SetMainWindow(nullptr);
            sheet.reset();
        }
        ProfilesTest::TearDown();
    }

    // The main window, set up, with the Profile Management page in front.
    WmConfigurationPage* OpenWindow() {
        WmAppPropSheet::Parts parts = TestWindowParts();
        sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        config->SetMainWindow(sheet.get());
        sheet->OnInitDialog();
        WmConfigurationPage* profiles = sheet->ConfigurationPage();
        sheet->Sheet()->setCurrentWidget(profiles);
        EXPECT_TRUE(profiles->IsInitialized());
        return profiles;
    }

    void Click(WmConfigurationPage* profiles, int id) {
        auto* button = profiles->ControlAs<QPushButton>(id);
        ASSERT_TRUE(button && button->isEnabled()) << id;
        button->click();
    }

    bool Connected() {
        uint32_t state = 0;
        return WmAppConfig::Adapter() && WmAppConfig::Adapter()->GetState(&state) == WC_STATUS_SUCCESS &&
               state == WC_ADAPTER_STATE_DHCP_SUCCESS;
    }

    // Whatever runs modally is closed after a while, so a dialog that does not come up as expected
    // fails the test instead of waiting for ever.
    void GuardModals(QTimer& guard) {
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        guard.start(15000);
    }

    // Whether the adapter's monitor has collected a scan list yet.
    static bool ScanListCollected() {
        std::vector<WcBSSID> list;
        uint32_t count = 0;
        WgAdapterMonitor* monitor = WmAppConfig::Monitor();
        return monitor && monitor->GetBssidList(&list, &count) == WG_SUCCESS && count > 0;
    }

    std::unique_ptr<WmAppPropSheet> sheet;
};

TEST_F(ProfileWindowTest, ProfileMadeInTheEditorConnectsAndComesBackEqualThroughItsFile) {
    WmConfigurationPage* profiles = OpenWindow();
    ASSERT_TRUE(profiles->Model().Count() == 0);

    // Should the editor not come up as expected, whatever runs modally is closed so the test fails
    // instead of waiting for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        while (QWidget* modal = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else break;
    });
    guard.start(10000);

    // The user makes the profile in the editor sheet: name, network, WPA passphrase, OK.
    bool made = false;
    QTimer::singleShot(0, [&] {
        auto* editorSheet = qobject_cast<WgConfigPropSheet*>(QApplication::activeModalWidget());
        if (!editorSheet) return;
        EXPECT_EQ(editorSheet->windowTitle(), "Profile Management");
        WgConfigPage* general = editorSheet->GetPage(WgConfigSheetHost::GENERAL);
        auto* name = general->ControlAs<QLineEdit>(WgConfigGeneral::IDC_NAME);
        name->selectAll();
        TypeText(name, QStringLiteral("Home"));
        TypeText(general->ControlAs<QLineEdit>(WgConfigGeneral::IDC_SSID1), QStringLiteral("HomeNet"));
        if (!editorSheet->RequestPage(WgConfigSheetHost::SECURITY)) return;
        WgConfigPage* security = editorSheet->GetPage(WgConfigSheetHost::SECURITY);
        security->ControlAs<QAbstractButton>(WgConfigSecurity::IDC_WPA_PASSPHRASE)->click();
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<WgPassphraseDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            TypeText(dialog->ControlAs<WgMaskEdit>(WgPassphraseDlg::IDC_PASSPHRASE),
                     QStringLiteral("correct horse battery"));
            dialog->OnOK();
        });
        security->ControlAs<QAbstractButton>(WgConfigSecurity::IDC_CONFIGURE)->click();
        editorSheet->OnOK();
        made = editorSheet->result() == QDialog::Accepted;
    });
    Click(profiles, Page::IDC_NEW);
    guard.stop();
    ASSERT_TRUE(made);
    ASSERT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Rows(profiles), QStringList{"Home"});
    EXPECT_EQ(profiles->SelectedRow(), 0);
    const WcProfileData home = Data("Home");
    EXPECT_EQ(home.passphrase, "correct horse battery");
    EXPECT_EQ(home.ssid[0], "HomeNet");

    Click(profiles, Page::IDC_ACTIVATE);
    EXPECT_TRUE(SpinUntil([&] { return Connected(); }));
    EXPECT_TRUE(SpinUntil([&] { return profiles->Model().At(0).iconId == 158; }));

    // Export it, make another profile the active one, remove it, import it again.
    const QString file = QString::fromStdString(m_root + "/Home.prf");
    chosenFiles = {file};
    Click(profiles, Page::IDC_EXPORT);
    Store(Record("Cafe", "CafeFree"));
    EXPECT_TRUE(SpinUntil([&] { return profiles->Model().Count() == 2; }));  // the window's reload
    ASSERT_TRUE(profiles->SelectRow(1));
    Click(profiles, Page::IDC_ACTIVATE);
    ASSERT_TRUE(SpinUntil([&] { return ActiveName() == "Cafe"; }));
    ASSERT_TRUE(profiles->SelectRow(0));
    Click(profiles, Page::IDC_REMOVE);
    EXPECT_EQ(StoreNames(), std::vector<std::string>{"Cafe"});
    chosenFiles = {file};
    Click(profiles, Page::IDC_IMPORT);
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{"Cafe", "Home"}));
    EXPECT_EQ(Data("Home"), home);
    EXPECT_EQ(profiles->Model().At(profiles->SelectedRow()).name, "Home");
    EXPECT_EQ(ActiveName(), "Cafe");
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProfileWindowTest, ProfileChangeRequestReloadsThePage) {
    WmConfigurationPage* profiles = OpenWindow();
    Store(Record("Cafe", "CafeFree"));
    sheet->PostWindowMessage(WmAppPropSheet::WM_PROFILES_CHANGED);
    EXPECT_TRUE(SpinUntil([&] { return profiles->Model().Count() == 1; }));
    EXPECT_EQ(profiles->Model().At(0).name, "Cafe");
}

// An adapter without WPA2 and without 802.11a.
class InvalidProfileWindowTest : public ProfileWindowTest {
protected:
    SimWorld World() override {
        SimWorld world = ProfileWindowTest::World();
        world.adapters[0].securityCaps = WC_SECCAP_WPA | WC_SECCAP_WPA_PSK;
        world.adapters[0].infraModes = WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;
        return world;
    }
};

TEST_F(InvalidProfileWindowTest, ValidityQuestionOpensTheEditorOnThePageThatNeedsAChange) {
    Store(HomeRecord("Home"));
    WcProfileData fiveGig = Record("FiveGig", "CorpWLAN");
    fiveGig.wirelessModes = WC_WIRELESS_MODE_A;
    Store(fiveGig);
    Store(Record("Cafe", "CafeFree"));
    WmConfigurationPage* profiles = OpenWindow();
    profiles->SetEditorRunner(editor.Runner());
    sheet->Sheet()->setCurrentIndex(0);

    const struct {
        const char* name;
        unsigned message;
        int page;
    } cases[] = {{"Home", 143, 1}, {"FiveGig", 144, 2}};
    for (const auto& c : cases) {
        // No: nothing opens and the profile is not to be used.
        boxes.clear();
        editor.calls.clear();
        answers = {MessageBox::Answer::No};
        EXPECT_FALSE(sheet->ConfirmProfileValidity(Find(c.name))) << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, S(c.message)) << c.name;
        EXPECT_EQ(boxes[0].caption, "Zelvo Wireless LAN Utility") << c.name;
        EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::YesNo) << c.name;
        EXPECT_TRUE(editor.calls.empty()) << c.name;

        // Yes: the window shows the Profile Management page and its editor on the right page.
        sheet->Sheet()->setCurrentIndex(0);
        answers = {MessageBox::Answer::Yes};
        EXPECT_FALSE(sheet->ConfirmProfileValidity(Find(c.name))) << c.name;
        EXPECT_EQ(sheet->ActivePage(), profiles) << c.name;
        EXPECT_TRUE(sheet->isVisible()) << c.name;
        ASSERT_EQ(editor.calls.size(), 1u) << c.name;
        EXPECT_EQ(editor.calls[0].record.profileName, c.name);
        EXPECT_EQ(editor.calls[0].page, c.page) << c.name;
    }
    boxes.clear();
    EXPECT_TRUE(sheet->ConfirmProfileValidity(Find("Cafe")));
    EXPECT_TRUE(boxes.empty());

    // Modify and Activate on the page ask the same question.
    answers = {MessageBox::Answer::No, MessageBox::Answer::No};
    ASSERT_TRUE(Select(profiles, QStringLiteral("Home")));
    const uint64_t activations = SimControl::CallCount("WcAdapterConfig::SetActiveProfile");
    profiles->OnModify();
    profiles->OnActivate();
    EXPECT_EQ(BoxTexts(), (QStringList{S(143), S(143)}));
    EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), activations);

    // The first check after start asks about the active profile once the library is free.
    boxes.clear();
    answers = {MessageBox::Answer::No};
    ASSERT_TRUE(Activate("Home"));
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    EXPECT_TRUE(SpinUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(BoxTexts(), QStringList{S(143)});
    sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ProfileWindowTest, WindowWithoutAdapterContextShowsAnEmptyDisabledPage) {
    context.reset();
    session.End();
    config = nullptr;
    WmAppPropSheet bare(QStringLiteral("Zelvo"));
    WmConfigurationPage* profiles = bare.ConfigurationPage();
    profiles->EnsureInitialized();
    profiles->RefreshPage();
    EXPECT_EQ(profiles->Model().Count(), 0);
    for (int id : {Page::IDC_NEW, Page::IDC_MODIFY, Page::IDC_REMOVE, Page::IDC_ACTIVATE, Page::IDC_IMPORT,
                   Page::IDC_EXPORT, Page::IDC_SCAN, Page::IDC_ORDER, Page::IDC_AUTO_SELECT, Page::IDC_DISABLE_ON_LAN})
        EXPECT_FALSE(profiles->IsControlEnabled(id)) << id;
}

TEST_F(InvalidProfileWindowTest, EndingTheWindowClosesTheEditorTheQuestionOpened) {
    Store(HomeRecord("Home"));
    const WcProfileData before = Data("Home");
    OpenWindow();
    answers = {MessageBox::Answer::Yes};
    // Were the editor left open, this closes it so the test fails instead of waiting for ever.
    bool leftOpen = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            leftOpen = true;
            dialog->reject();
        }
    });
    guard.start(10000);
    bool editorOpen = false;
    QTimer::singleShot(0, [&] {
        editorOpen = qobject_cast<WgConfigPropSheet*>(QApplication::activeModalWidget()) != nullptr;
        sheet->reject();  // the program is asked to end meanwhile
    });
    EXPECT_FALSE(sheet->ConfirmProfileValidity(Find("Home")));
    guard.stop();
    EXPECT_TRUE(editorOpen);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(Data("Home"), before);
}

TEST_F(ProfileWindowTest, ScanListsTheNetworksAndANetworkWithoutProfileOpensTheEditorWithItsName) {
    Store(HomeRecord("Home"));
    WmConfigurationPage* profiles = OpenWindow();
    ASSERT_TRUE(SpinUntil([] { return ScanListCollected(); }));
    QTimer guard;
    GuardModals(guard);

    // The networks dialog lists the world's networks; the user picks the open network, which has
    // no profile, and activates it. The editor then opens on a new record for that network.
    QStringList listed;
    bool activated = false;
    QString editorName, editorSsid;
    QTimer::singleShot(0, [&] {
        auto* networks = qobject_cast<WmAvailableNetworksDlg*>(QApplication::activeModalWidget());
        if (!networks) return;
        const WmNetworkListModel& model = networks->Model();
        int open = -1;
        for (int row = 0; row < model.rowCount(); ++row) {
            listed << model.Row(row).ssid;
            if (model.Row(row).ssid == QStringLiteral("CafeFree")) open = row;
        }
        if (open < 0) return;
        QTimer::singleShot(0, [&] {
            auto* editorSheet = qobject_cast<WgConfigPropSheet*>(QApplication::activeModalWidget());
            if (!editorSheet) return;
            WgConfigPage* general = editorSheet->GetPage(WgConfigSheetHost::GENERAL);
            editorName = general->ControlAs<QLineEdit>(WgConfigGeneral::IDC_NAME)->text();
            editorSsid = general->ControlAs<QLineEdit>(WgConfigGeneral::IDC_SSID1)->text();
            editorSheet->OnCancel();
        });
        networks->SelectRow(open);
        activated = true;
        networks->OnActivate();
    });
    Click(profiles, Page::IDC_SCAN);
    guard.stop();

    for (const char* ssid : {"HomeNet", "CafeFree", "CorpWLAN", "PeerLink"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(ssid))) << ssid << " in " << listed.join(u',').toStdString();
    EXPECT_TRUE(activated);
    EXPECT_EQ(editorSsid, "CafeFree");
    EXPECT_TRUE(editorName.isEmpty() || editorName != "Home") << editorName.toStdString();
    // Cancel stores nothing.
    EXPECT_EQ(StoreNames(), std::vector<std::string>{"Home"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProfileWindowTest, OrderedAutomaticSelectionConnectsToTheFirstListedNetworkInRange) {
    // In store order the first profile's network is out of range, the second's and third's are
    // in range. The user orders the third before the second and turns automatic selection on.
    Store(Record("Away", "NoSuchNet"));
    Store(Record("Cafe", "CafeFree"));
    Store(HomeRecord("Home"));
    WmConfigurationPage* profiles = OpenWindow();
    QTimer guard;
    GuardModals(guard);

    QStringList offered, ordered;
    QTimer::singleShot(0, [&] {
        auto* order = qobject_cast<WgOrderProfilesDlg*>(QApplication::activeModalWidget());
        if (!order) return;
        auto* available = order->ControlAs<QListWidget>(WgOrderProfilesDlg::IDC_AVAILABLE);
        for (int i = 0; i < available->count(); ++i) offered << available->item(i)->text();
        for (const QString& name : {QStringLiteral("Away"), QStringLiteral("Home"), QStringLiteral("Cafe")}) {
            const QList<QListWidgetItem*> items = available->findItems(name, Qt::MatchExactly);
            if (items.isEmpty()) return;
            available->setCurrentItem(items.first());
            order->ControlAs<QPushButton>(WgOrderProfilesDlg::IDC_ADD)->click();
        }
        auto* selected = order->ControlAs<QListWidget>(WgOrderProfilesDlg::IDC_SELECTED);
        for (int i = 0; i < selected->count(); ++i) ordered << selected->item(i)->text();
        order->OnOK();
    });
    Click(profiles, Page::IDC_ORDER);
    guard.stop();
    EXPECT_EQ(offered, (QStringList{"Away", "Cafe", "Home"}));
    EXPECT_EQ(ordered, (QStringList{"Away", "Home", "Cafe"}));
    uint32_t count = 0;
    ASSERT_EQ(adapterConfig->GetAutoProfileCount(&count), WC_STATUS_SUCCESS);
    std::vector<std::string> autoList;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        adapterConfig->GetAutoProfileName(i, &name);
        autoList.push_back(name);
    }
    EXPECT_EQ(autoList, (std::vector<std::string>{"Away", "Home", "Cafe"}));

    // Auto Select Profiles: the adapter picks the first listed profile whose network is in range.
    auto* autoSelect = profiles->ControlAs<QAbstractButton>(Page::IDC_AUTO_SELECT);
    ASSERT_TRUE(autoSelect && autoSelect->isEnabled());
    autoSelect->click();
    EXPECT_TRUE(ApsOn());
    EXPECT_TRUE(SpinUntil([&] { return ActiveName() == "Home" && Connected(); })) << ActiveName();
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
}
