// The Profile Management page of the real main window on the NetworkManager client library,
// against the NetworkManager mock on a private bus: a WPA2 profile made in the real editor sheet
// becomes a Wi-Fi connection in NetworkManager's settings, with its passphrase in the secret
// setting, and connects; removing the profile removes the connection.
// GLib first: Qt's "signals" keyword would break its headers.
#include "tools/zelvo-shots/NmMockWorld.h"

#include <NetworkManager.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/FakeTrayIcon.h"
#include "platform/MessageBox.h"
#include "platform/PowerEvents.h"
#include "tests/editor/KeyDialogSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestWindowParts.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/profiles/WmConfigurationPage.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelgui/editor/WgConfigGeneral.h"
#include "zelgui/editor/WgConfigPropSheet.h"
#include "zelgui/editor/WgConfigSecurity.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

const std::string kBin = ZELVO_TEST_BIN_DIR;
const char* const kPassphrase = "correct horse battery";

using Page = WmConfigurationPage;

// One stored connection of the mock, as NetworkManager's clients read it (secrets included).
struct Stored {
    std::string path;
    std::string id;
    std::string ssid;
    std::string keyMgmt;
    std::string psk;
};

}  // namespace

// The library keeps one NetworkManager connection per process, on the system bus it first saw: the
// bus and the mock live as long as the suite, each test loads the library afresh on them.
class NmProfileWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_world = new NmMockWorld;
        std::string error;
        if (!s_world->Start(&error)) s_error = error;
        else if (!s_world->Bus().SetNetworkSecret("HomeNet", kPassphrase)) s_error = s_world->Bus().Error();
    }
    static void TearDownTestSuite() {
        delete s_world;
        s_world = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(s_error, "");
        for (const std::string& path : s_world->Bus().Connections()) ASSERT_TRUE(s_world->Bus().RemoveConnection(path));
        ASSERT_EQ(m_environment.Open("nmprofiles", kBin), "");
        g_bTraceToFile = true;
        std::string error;
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            m_boxes.push_back(request.text);
            return MessageBox::DefaultAnswer(request);
        });
        setenv("ZELVO_CLIENT", "nm", 1);
        m_client = ZelcoreLoader::Load(kBin, 0x20000, &error);
        ASSERT_NE(m_client, nullptr) << error;
        WgClientRoot::Set(m_client);
        m_config = std::make_unique<WmAppConfig>(m_client);
        ASSERT_TRUE(m_config->Init());
        ASSERT_TRUE(SpinUntil([this] { return !m_config->IsAdapterUnavailable(); }));
    }

    void TearDown() override {
        if (m_sheet) m_config->SetMainWindow(nullptr);
        m_sheet.reset();
        m_config.reset();
        WgAdapterMonitorManager::destroy();
        WgClientRoot::Set(nullptr);
        if (m_client) m_client->Release();
        m_client = nullptr;
        unsetenv("ZELVO_CLIENT");
        MessageBox::SetTestHook({});
        g_bTraceToFile = false;
        m_environment.Close();
    }

    static bool SpinUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return Deadline::WaitUntil(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            timeout);
    }

    // The main window, set up, with the Profile Management page in front.
    WmConfigurationPage* OpenWindow() {
        WmAppPropSheet::Parts parts = TestWindowParts();
        m_sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        m_config->SetMainWindow(m_sheet.get());
        m_sheet->OnInitDialog();
        WmConfigurationPage* profiles = m_sheet->ConfigurationPage();
        m_sheet->Sheet()->setCurrentWidget(profiles);
        EXPECT_TRUE(profiles->IsInitialized());
        return profiles;
    }

    static void Click(WmConfigurationPage* profiles, int id) {
        auto* button = profiles->ControlAs<QPushButton>(id);
        ASSERT_TRUE(button && button->isEnabled()) << id;
        button->click();
    }

    static QStringList Rows(const WmConfigurationPage* profiles) {
        QStringList names;
        for (int i = 0; i < profiles->Model().Count(); ++i) names << profiles->Model().At(i).name;
        return names;
    }

    // The stored Wi-Fi connections of the mock.
    std::vector<Stored> Connections() {
        std::vector<Stored> stored;
        for (const std::string& path : m_world.Bus().Connections()) {
            GVariant* settings = m_world.Bus().ConnectionSettings(path);
            if (!settings) continue;
            GError* error = nullptr;
            NMConnection* connection = nm_simple_connection_new_from_dbus(settings, &error);
            g_variant_unref(settings);
            EXPECT_NE(connection, nullptr) << (error ? error->message : "");
            g_clear_error(&error);
            if (!connection) continue;
            Stored s{path, nm_connection_get_id(connection) ? nm_connection_get_id(connection) : "", "", "", ""};
            if (NMSettingWireless* wireless = nm_connection_get_setting_wireless(connection)) {
                if (GBytes* ssid = nm_setting_wireless_get_ssid(wireless)) {
                    gsize size = 0;
                    const auto* data = static_cast<const char*>(g_bytes_get_data(ssid, &size));
                    s.ssid.assign(data, size);
                }
            }
            if (NMSettingWirelessSecurity* security = nm_connection_get_setting_wireless_security(connection)) {
                if (const char* k = nm_setting_wireless_security_get_key_mgmt(security)) s.keyMgmt = k;
                if (const char* p = nm_setting_wireless_security_get_psk(security)) s.psk = p;
            }
            g_object_unref(connection);
            stored.push_back(s);
        }
        return stored;
    }

    uint32_t State() {
        uint32_t state = 0;
        WcAdapter* adapter = WmAppConfig::Adapter();
        return adapter && adapter->GetState(&state) == WC_STATUS_SUCCESS ? state : 0;
    }
    std::string ActiveName() {
        std::string name;
        WcAdapterConfig* config = WmAppConfig::AdapterConfig();
        return config && config->GetActiveProfileName(&name) == WC_STATUS_SUCCESS ? name : std::string();
    }

    static inline NmMockWorld* s_world = nullptr;
    static inline std::string s_error;
    NmMockWorld& m_world = *s_world;
    ProgramEnvironment m_environment;
    Zelcore* m_client = nullptr;
    std::unique_ptr<WmAppConfig> m_config;
    std::unique_ptr<WmAppPropSheet> m_sheet;
    QStringList m_boxes;
};

TEST_F(NmProfileWindow, Wpa2ProfileMadeInTheEditorIsAConnectionThatConnectsAndGoesWithTheProfile) {
    WmConfigurationPage* profiles = OpenWindow();
    ASSERT_EQ(profiles->Model().Count(), 0);
    ASSERT_TRUE(Connections().empty());

    // Should the editor not come up as expected, whatever runs modally is closed so the test fails
    // instead of waiting for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    guard.start(15000);

    // The user makes the profile in the editor sheet: name, network, WPA2 passphrase, OK.
    bool made = false;
    QTimer::singleShot(0, [&] {
        auto* editorSheet = qobject_cast<WgConfigPropSheet*>(QApplication::activeModalWidget());
        if (!editorSheet) return;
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
            TypeText(dialog->ControlAs<WgMaskEdit>(WgPassphraseDlg::IDC_PASSPHRASE), QString::fromLatin1(kPassphrase));
            dialog->OnOK();
        });
        security->ControlAs<QAbstractButton>(WgConfigSecurity::IDC_CONFIGURE)->click();
        editorSheet->OnOK();
        made = editorSheet->result() == QDialog::Accepted;
    });
    Click(profiles, Page::IDC_NEW);
    guard.stop();
    ASSERT_TRUE(made);
    ASSERT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Rows(profiles), QStringList{"Home"});

    // NetworkManager stores it: one Wi-Fi connection of that name for the network, the passphrase
    // in its secret setting.
    std::vector<Stored> stored = Connections();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, "Home");
    EXPECT_EQ(stored[0].ssid, "HomeNet");
    EXPECT_EQ(stored[0].keyMgmt, "wpa-psk");
    EXPECT_EQ(stored[0].psk, kPassphrase);

    // Activating it connects the device through NetworkManager.
    ASSERT_TRUE(profiles->SelectRow(0));
    Click(profiles, Page::IDC_ACTIVATE);
    EXPECT_TRUE(SpinUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; })) << State();
    EXPECT_EQ(ActiveName(), "Home");

    // The active profile cannot be removed; once another client has ended the connection, Remove
    // deletes the connection from NetworkManager's settings.
    ASSERT_TRUE(m_world.Bus().DeactivateFromOutside(m_world.Device())) << m_world.Bus().Error();
    ASSERT_TRUE(SpinUntil([&] { return ActiveName() != "Home"; })) << ActiveName();
    ASSERT_TRUE(profiles->SelectRow(0));
    // The page learns of the ended connection with the monitor's next collection.
    auto* remove = profiles->ControlAs<QPushButton>(Page::IDC_REMOVE);
    ASSERT_TRUE(SpinUntil([&] { return remove->isEnabled(); }));
    Click(profiles, Page::IDC_REMOVE);
    EXPECT_TRUE(Rows(profiles).isEmpty());
    EXPECT_TRUE(SpinUntil([&] { return Connections().empty(); }));
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QLatin1Char('\n')).toStdString();

    // The passphrase went to NetworkManager only: no trace, log or setting of the program holds it.
    ASSERT_TRUE(std::filesystem::exists(m_environment.Root() + "/Zelvo.txt"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_environment.Root())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(kPassphrase), std::string::npos) << entry.path();
    }
}

TEST_F(NmProfileWindow, ProfileNetworkManagerCannotKeepIsRefusedWithAMessageAndLeavesNothing) {
    WmConfigurationPage* profiles = OpenWindow();
    // The editor answers OK with a valid record NetworkManager has no setting for: 152-bit WEP.
    profiles->SetEditorRunner([](const WgVirtualAdapter&, WcProfileData& record, bool, int, QWidget*) {
        record.profileName = "OldLab";
        record.ssid = {"OldLab", "", ""};
        record.securityType = WC_SECURITY_PSK;
        record.wpaMode = 0;
        record.encryptionOn = 1;
        record.keyIsHex = 1;
        record.wepKey[0] = {"0123456789abcdef0123456789abcdef", 128};
        return true;
    });
    Click(profiles, Page::IDC_NEW);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0], ResourceChain::Instance().LoadString(WmConfigurationPage::IDS_NOT_KEPT));
    EXPECT_TRUE(Rows(profiles).isEmpty());
    EXPECT_TRUE(Connections().empty());
    uint32_t count = 1;
    ASSERT_EQ(WmAppConfig::ProfileManager()->GetProfileCount(&count), WC_STATUS_SUCCESS);
    EXPECT_EQ(count, 0u);
}
