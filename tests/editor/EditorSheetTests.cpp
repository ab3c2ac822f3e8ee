// The profile editor sheet with its three pages on the simulated client library: a record with every
// field set comes through the pages untouched except by the storing rules, and a profile made in the
// sheet the way a user makes it connects (or, with a wrong passphrase, fails with the key error).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

#include "FullProfileRecord.h"
#include "KeyDialogSupport.h"
#include "tests/zelcore/ZelcoreFixture.h"
#include "zelgui/editor/WgConfigAdvancedModel.h"
#include "zelgui/editor/WgConfigGeneral.h"
#include "zelgui/editor/WgConfigPropSheet.h"
#include "zelgui/editor/WgConfigSecurity.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

std::string LoginName() {
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_name ? entry->pw_name : "";
}

class EditorSheet : public QuickWorldTest {
protected:
    // The adapter offers every mode and security capability a record may ask for.
    std::optional<SimWorld> InitialWorld() override {
        SimWorld world = QuickWorld();
        world.adapters[0].infraModes =
            WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G | WC_WIRELESS_MODE_PS_MASK;
        world.adapters[0].adHocModes = WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;
        world.adapters[0].securityCaps = WC_SECCAP_WPA | WC_SECCAP_WPA2 | WC_SECCAP_WPA_PSK | WC_SECCAP_WPA2_PSK |
                                         WC_SECCAP_CKIP | WC_SECCAP_EXTENDED_RANGE | WC_SECCAP_QOS;
        return world;
    }
    void SetUp() override {
        QuickWorldTest::SetUp();
        if (HasFatalFailure()) return;
        WgClientRoot::Set(root);
        ASSERT_EQ(utility->GetAdapterCapabilities(nullptr, &editorAdapter.capabilities), WC_STATUS_SUCCESS);
        editorAdapter.countryCode = QStringLiteral("US");
    }
    void TearDown() override {
        WgClientRoot::Set(nullptr);
        QuickWorldTest::TearDown();
    }

    BoxRecorder boxes;
    WgVirtualAdapter editorAdapter;
};

}  // namespace

TEST_F(EditorSheet, EveryFieldComesThroughThePagesAsTheStoringRulesLeaveIt) {
    const struct {
        const char* name;
        std::function<void(WcProfileData&)> change;  // the record as opened
        std::function<void(WcProfileData&)> rules;   // what the storing rules change in it
    } cases[] = {
        {"every field set", [](WcProfileData&) {}, [](WcProfileData&) {}},
        {"flags out of step", [](WcProfileData& r) { r.encryptionOn = 0, r.eapOn = 0; },
         [](WcProfileData& r) { r.encryptionOn = 1, r.eapOn = 1; }},
        {"gap in the middle",
         [](WcProfileData& r) {
             r.ssid = {"a", "", "c"};
         },
         [](WcProfileData& r) {
             r.ssid = {"a", "c", ""};
         }},
        {"shared with all users",
         [](WcProfileData& r) { r.ownerScope = WC_OWNER_SCOPE_ALL_USERS, r.ownerUserName = ""; },
         [](WcProfileData&) {}},
    };
    for (const auto& c : cases) {
        WcProfileData record = FullProfileRecord();
        c.change(record);
        WcProfileData expected = record;
        c.rules(expected);
        // A private profile belongs to whoever stores it.
        if (expected.ownerScope == WC_OWNER_SCOPE_PRIVATE) expected.ownerUserName = LoginName();
        WgConfigPropSheet sheet(QStringLiteral("Profile Management"));
        ASSERT_EQ(sheet.Initialize(&editorAdapter, &record, 0, WG_INVOKER_PROGRAM), 1);
        sheet.show();
        sheet.OnOK();
        ASSERT_EQ(sheet.result(), QDialog::Accepted) << c.name;
        EXPECT_TRUE(boxes.boxes.empty()) << c.name;
        sheet.UpdateProfile(&record);
        EXPECT_TRUE(record == expected) << c.name << ": "
                                        << ::testing::PrintToString(DifferingFields(record, expected));
    }
}

TEST_F(EditorSheet, AProfileMadeInTheSheetConnectsOnlyWithTheRightPassphrase) {
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_SUCCESS);
    const struct {
        const char* name;
        const char* passphrase;
        bool connects;
    } cases[] = {{"Wrong", "not the passphrase", false}, {"Home", "correct horse battery", true}};
    for (const auto& c : cases) {
        // The store's default record, as the program hands it to the editor for a new profile.
        WcProfile* profile = nullptr;
        ASSERT_EQ(profiles->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
        WcProfileData record;
        ASSERT_EQ(profile->GetData(&record), WC_STATUS_SUCCESS);

        WgConfigPropSheet sheet(QStringLiteral("Profile Management"));
        ASSERT_EQ(sheet.Initialize(&editorAdapter, &record, 0, WG_INVOKER_PROGRAM), 1);
        sheet.show();
        WgConfigPage* general = sheet.GetPage(WgConfigSheetHost::GENERAL);
        auto* name = general->ControlAs<QLineEdit>(WgConfigGeneral::IDC_NAME);
        name->selectAll();
        TypeText(name, QString::fromUtf8(c.name));
        TypeText(general->ControlAs<QLineEdit>(WgConfigGeneral::IDC_SSID1), QStringLiteral("HomeNet"));

        ASSERT_TRUE(sheet.RequestPage(WgConfigSheetHost::SECURITY));
        WgConfigPage* security = sheet.GetPage(WgConfigSheetHost::SECURITY);
        security->ControlAs<QAbstractButton>(WgConfigSecurity::IDC_WPA_PASSPHRASE)->click();
        // Configure runs the passphrase dialog modally; the user types into it and presses OK.
        bool typed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<WgPassphraseDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            TypeText(dialog->ControlAs<WgMaskEdit>(WgPassphraseDlg::IDC_PASSPHRASE), QString::fromUtf8(c.passphrase));
            dialog->OnOK();
            typed = true;
        });
        security->ControlAs<QAbstractButton>(WgConfigSecurity::IDC_CONFIGURE)->click();
        ASSERT_TRUE(typed) << c.name;

        sheet.OnOK();
        ASSERT_EQ(sheet.result(), QDialog::Accepted) << c.name;
        ASSERT_TRUE(boxes.boxes.empty()) << c.name << ": " << boxes.boxes[0].text.toStdString();
        sheet.UpdateProfile(&record);
        EXPECT_EQ(record.profileName, c.name);
        EXPECT_EQ(record.ssid, (std::array<std::string, 3>{"HomeNet", "", ""}));
        EXPECT_EQ(record.securityType, WC_SECURITY_PSK);
        EXPECT_EQ(record.wpaMode, 1);
        EXPECT_EQ(record.passphrase, c.passphrase);

        ASSERT_EQ(profile->SetData(&record), WC_STATUS_SUCCESS) << c.name;
        ASSERT_EQ(config->SetActiveProfile(profile, WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS) << c.name;
        if (c.connects) {
            EXPECT_TRUE(sink.WaitForEvent(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED)) << c.name;
        } else {
            EXPECT_TRUE(sink.WaitForEvent(WC_EVENT_AUTH_ERROR, WC_AUTH_ERROR_WPAPSK_KEY)) << c.name;
            EXPECT_TRUE(WaitForState(WC_ADAPTER_STATE_AUTH_FAILED)) << c.name;
        }
    }
}

// Security turned off by the Advanced page for an Ad Hoc network stays off, although the Security
// page, visited before, still holds the passphrase choice it was entered with.
TEST_F(EditorSheet, SecurityTheAdvancedPageTurnedOffForAdHocStaysOff) {
    MessageBox::SetTestHook([](const MessageBox::Request&) { return MessageBox::Answer::Yes; });
    WcProfileData record;
    record.profileName = "Peer";
    record.ssid = {"PeerLink", "", ""};
    record.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    record.securityType = WC_SECURITY_PSK;
    record.wpaMode = 1;
    record.encryptionOn = 1;
    record.passphrase = "correct horse battery";
    record.passphraseBits = 21 * 8;
    record.wirelessModes = WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;
    record.adHocMode = WC_WIRELESS_MODE_G;
    record.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    WgConfigPropSheet sheet(QStringLiteral("Profile Management"));
    ASSERT_EQ(sheet.Initialize(&editorAdapter, &record, 0, WG_INVOKER_PROGRAM), 1);
    sheet.show();
    ASSERT_TRUE(sheet.RequestPage(WgConfigSheetHost::SECURITY));
    ASSERT_TRUE(sheet.RequestPage(WgConfigSheetHost::ADVANCED));
    auto* type =
        sheet.GetPage(WgConfigSheetHost::ADVANCED)->ControlAs<QComboBox>(WgConfigAdvancedModel::IDC_NETWORK_TYPE);
    ASSERT_NE(type, nullptr);
    const int adHoc = type->findText(QStringLiteral("Ad Hoc"));
    ASSERT_GE(adHoc, 0);
    type->setCurrentIndex(adHoc);
    emit type->activated(adHoc);                           // as a choice in the list by the user
    ASSERT_EQ(record.securityType, WC_SECURITY_DISABLED);  // the page turns it off at once
    sheet.OnOK();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    sheet.UpdateProfile(&record);
    EXPECT_EQ(record.networkType, WC_NETWORK_TYPE_ADHOC);
    EXPECT_EQ(record.securityType, WC_SECURITY_DISABLED);
    EXPECT_EQ(record.wpaMode, 0);
    EXPECT_EQ(record.encryptionOn, 0);
}
