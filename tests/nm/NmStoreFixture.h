/*
 * Prepares each test's world: a fresh directory exported as ZELVO_ROOT, a private bus running the
 * NetworkManager mock with one Wi-Fi device and one PSK access point, and the library loaded with
 * its profile store, adapter manager and that device's adapter, whose events land in sink_. Tests
 * act through store_ and config_, then check the result on the mock's side through Stored and
 * AsConnection. TearDown undoes SetUp in reverse: adapter, manager, store, root, then the
 * environment instance and the directory.
 */
#pragma once
// A profile store test against the mock: a private bus with the NetworkManager mock, one Wi-Fi
// device (wlzv0, 02:00:00:00:00:01) with a WPA2 network in range, and the library loaded on it
// with its profile store, adapter manager, adapter, configuration and an event sink.
#include <NetworkManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NmMockBus.h"
#include "NmTestSinks.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcEvents.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/ProfileDefaults.h"
#include "zelcore/nm/NmEnvironment.h"
#include "zelcore/nm/NmProfileMap.h"

inline constexpr uint32_t kDisconnected = 30;
// Tests search the log and the user setting for this text to prove the secret never lands there,
// so it must not occur in any other logged value.
inline constexpr const char* kPassphrase = "correct horse battery";
inline const Recorded kStoreChanged{WC_EVENT_APS_STATUS, WC_APS_STATUS_PROFILE_STORE_CHANGED, ""};

// Starts from ProfileDefaults::Record so tests can compare a read-back record with this one by ==.
// The bit count is the passphrase length times 8: the 21 bytes of kPassphrase give 168.
inline WcProfileData Wpa2(const std::string& name, const std::string& ssid, const std::string& passphrase) {
    WcProfileData d = ProfileDefaults::Record();
    d.profileName = name;
    d.ssid[0] = ssid;
    d.securityType = WC_SECURITY_PSK;
    d.wpaMode = 1;
    d.encryptionOn = 1;
    d.passphrase = passphrase;
    d.passphraseBits = static_cast<uint32_t>(passphrase.size() * 8);
    return d;
}

// Drops one reference to settings on every path, so callers hand over a freshly returned variant
// and must not touch it afterwards. A parse failure is a non-fatal test failure and gives an empty
// pointer.
inline NmConnectionPtr AsConnection(GVariant* settings) {
    GError* error = nullptr;
    NmConnectionPtr connection(nm_simple_connection_new_from_dbus(settings, &error));
    EXPECT_TRUE(connection) << (error ? error->message : "");
    g_clear_error(&error);
    g_variant_unref(settings);
    return connection;
}

class NmStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so afterwards pattern names the created directory.
        char pattern[] = "/tmp/zelvo-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("ZELVO_ROOT", dir_.c_str(), 1);
        ASSERT_TRUE(bus_.StartBus()) << bus_.Error();
        ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
        device_ = bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
        MockAccessPoint home{"home", "HomeNet", "00:11:22:33:44:55"};
        home.flags = 1;
        home.rsnFlags = 0x100 | 0x10 | 0x8;  // PSK, CCMP
        // device_ is empty when AddWifi failed, so this one assertion covers both calls.
        ASSERT_TRUE(!device_.empty() && bus_.AddAccessPoints(device_, {home})) << bus_.Error();

        root_ = WcLoadAPI2(0x20000, nullptr);
        ASSERT_NE(root_, nullptr);
        WcLogger* logger = nullptr;
        ASSERT_EQ(root_->GetLogger(&logger), WC_STATUS_SUCCESS);
        // The log must carry profile names (the WPA2 test looks for one), or the checks that a
        // secret is absent from it would pass without meaning anything.
        logger->SetLevel(2);
        logger->SetLogFile("zelcore.log");
        ASSERT_EQ(root_->GetProfileManager(&store_, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(root_->GetAdapterManager(&manager_, 0), WC_STATUS_SUCCESS);
        ASSERT_TRUE(TakeAdapter());
    }
    // Every member is checked or cleared before use, because a failed assertion in SetUp skips the
    // test but still runs TearDown with whatever was set so far. The ignored error_code keeps a
    // failed directory removal from throwing.
    void TearDown() override {
        DropAdapter();
        if (manager_) manager_->Release();
        if (store_) store_->Release();
        if (root_) root_->Release();
        NmEnvironment::Instance().Stop();
        unsetenv("ZELVO_ROOT");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The library's adapter of the mock's device, with the sink registered; false when it does
    // not come.
    bool TakeAdapter() {
        // Drops any earlier adapter first, so the sink is never registered twice. It then polls
        // until the manager lists exactly the mock's one device. adapter_ stays set even when a
        // later call fails, so DropAdapter can release it.
        DropAdapter();
        if (!WaitUntil([&] {
                uint32_t count = 0;
                return manager_->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count == 1;
            }))
            return false;
        return manager_->GetAdapter(0, &adapter_) == WC_STATUS_SUCCESS &&
               adapter_->GetAdapterConfig(&config_, 0) == WC_STATUS_SUCCESS &&
               adapter_->RegisterForEvents(&sink_, WC_EVENT_ALL) == WC_STATUS_SUCCESS;
    }
    // config_ came from adapter_; it is only cleared together with it and never released on its
    // own.
    void DropAdapter() {
        if (!adapter_) return;
        adapter_->UnregisterForEvents(&sink_);
        adapter_->Release();
        adapter_ = nullptr;
        config_ = nullptr;
    }

    // "Office" as another tool stores it: a WPA passphrase network with its saved secret
    // ("office-secret"), a fixed address, a random cloned MAC and a `user` key of its own; the
    // connection as stored, null on failure.
    NmConnectionPtr AddOfficeOfAnotherTool() {
        const std::string path = bus_.AddWifiConnection("Office", "corpnet", "wpa-psk", "office-secret");
        if (path.empty()) return nullptr;
        // Reads the connection back, so the edits start from the mock's own settings, secrets
        // included.
        NmConnectionPtr other = AsConnection(bus_.ConnectionSettings(path));
        NMSettingIPConfig* ip4 = NM_SETTING_IP_CONFIG(nm_setting_ip4_config_new());
        g_object_set(ip4, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP4_CONFIG_METHOD_MANUAL, nullptr);
        NMIPAddress* address = nm_ip_address_new(AF_INET, "10.1.2.3", 24, nullptr);
        nm_setting_ip_config_add_address(ip4, address);
        nm_ip_address_unref(address);
        nm_connection_add_setting(other.get(), NM_SETTING(ip4));
        g_object_set(nm_connection_get_setting_wireless(other.get()), NM_SETTING_WIRELESS_CLONED_MAC_ADDRESS, "random",
                     nullptr);
        NMSettingUser* user = NM_SETTING_USER(nm_setting_user_new());
        nm_setting_user_set_data(user, "other.tool", "kept", nullptr);
        nm_connection_add_setting(other.get(), NM_SETTING(user));
        // NM_CONNECTION_SERIALIZE_ALL sends the secret back along with the added settings, so the
        // stored psk stays office-secret.
        if (!bus_.UpdateConnection(path, nm_connection_to_dbus(other.get(), NM_CONNECTION_SERIALIZE_ALL)))
            return nullptr;
        return other;
    }

    // A new profile stored with the record.
    WcProfile* Store(const WcProfileData& record) {
        WcProfile* p = nullptr;
        // The profile counts as stored only once SetData succeeds; a refused first SetData leaves
        // it unlisted.
        EXPECT_EQ(store_->CreateProfile(0, &p), WC_STATUS_SUCCESS);
        EXPECT_EQ(p->SetData(&record), WC_STATUS_SUCCESS) << record.profileName;
        return p;
    }
    // The profile names in store order, by a walk.
    std::vector<std::string> Walk() {
        std::vector<std::string> names;
        WcProfile* p = nullptr;
        // Any status other than success ends the walk, whether it is the normal end or an error.
        for (WcStatus s = store_->GetFirstProfile(&p); s == WC_STATUS_SUCCESS; s = store_->GetNextProfile(&p)) {
            std::string name;
            EXPECT_EQ(p->GetName(&name), WC_STATUS_SUCCESS);
            names.push_back(name);
        }
        return names;
    }
    // The stored connection of that id as the mock keeps it (secrets included).
    NmConnectionPtr Stored(const std::string& id, std::string* path = nullptr) {
        // The id is compared exactly, unlike GetProfileByName, which the tests call with other
        // letter cases. The first matching path is the one returned.
        for (const std::string& p : bus_.Connections()) {
            NmConnectionPtr c = AsConnection(bus_.ConnectionSettings(p));
            if (c && id == nm_connection_get_id(c.get())) {
                if (path) *path = p;
                return c;
            }
        }
        return nullptr;
    }
    std::string Log() {
        std::ifstream in(ClientLogger::LogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool SawStoreChanged() {
        // Tests call sink_.Clear() before an action, so that a notice from an earlier step cannot
        // satisfy this wait.
        return WaitUntil([&] {
            for (const Recorded& r : sink_.Events())
                if (r == kStoreChanged) return true;
            return false;
        });
    }

    std::string dir_;
    NmMockBus bus_;
    std::string device_;
    Zelcore* root_ = nullptr;
    WcProfileManager* store_ = nullptr;
    WcAdapterManager* manager_ = nullptr;
    WcAdapter* adapter_ = nullptr;
    WcAdapterConfig* config_ = nullptr;
    AdapterSink sink_;
};
