// Automatic profile selection on NetworkManager: the device's Autoconnect switch, the automatic
// list as the connections' autoconnect and priority, and which profiles the adapter cannot use,
// against the mock on a private bus per test.
#include <NetworkManager.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "NmStoreFixture.h"
#include "zelcore/common/LoginName.h"
#include "zelcore/nm/NmAdapter.h"

namespace {

// Tests how the NetworkManager adapter handles automatic profile selection, against a mock
// NetworkManager on a private bus per test. The adapter's ordered automatic list is written to the
// mock as each connection's autoconnect flag and priority, and read back in descending priority.
// The automatic-selection switch follows the device's Autoconnect property. Profiles are reported
// disabled when the device or the current user cannot use their connection. Helpers read the same
// state two ways: through the adapter's config interface (AutoList, Aps) and directly from the
// mock (AutoconnectById, Snapshot, DeviceAutoconnect), so each result can be checked from both
// sides.
constexpr const char* kDeviceInterface = "org.freedesktop.NetworkManager.Device";

// A connection's autoconnect flag and priority as one value. The defaulted equality lets whole
// maps of these be compared in a single EXPECT_EQ.
struct Autoconnect {
    bool on;
    int32_t priority;
    bool operator==(const Autoconnect&) const = default;
};

// Lets gtest print a mismatch as, for example, "off/1" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Autoconnect& a) {
    return os << (a.on ? "on" : "off") << "/" << a.priority;
}

class NmAuto : public NmStoreFixture {
protected:
    // The automatic list as the adapter reports it.
    std::vector<std::string> AutoList() {
        std::vector<std::string> names;
        uint32_t count = 0;
        // Reads the count first, then each name by index, so the result follows the adapter's own
        // ordering.
        EXPECT_EQ(config_->GetAutoProfileCount(&count), WC_STATUS_SUCCESS);
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            EXPECT_EQ(config_->GetAutoProfileName(i, &name), WC_STATUS_SUCCESS);
            names.push_back(name);
        }
        // An index equal to the count must be refused, which checks the list's upper bound every
        // time the list is read.
        std::string beyond;
        EXPECT_EQ(config_->GetAutoProfileName(count, &beyond), WC_STATUS_INVALID_ARGUMENT);
        return names;
    }
    WcStatus SetList(const std::vector<std::string>& names) {
        std::vector<WcProfile*> list;
        for (const std::string& name : names) {
            WcProfile* p = nullptr;
            // A failed lookup still pushes a null pointer, so the adapter also sees that entry.
            EXPECT_EQ(store_->GetProfileByName(name, &p), WC_STATUS_SUCCESS) << name;
            list.push_back(p);
        }
        return config_->SetAutoProfileList(list.data(), static_cast<uint32_t>(list.size()));
    }
    // Every stored connection's autoconnect and priority, by id, as the mock keeps them.
    std::map<std::string, Autoconnect> AutoconnectById() {
        std::map<std::string, Autoconnect> all;
        // Reads the mock's stored settings rather than the adapter's, so this shows what
        // NetworkManager itself would apply.
        for (const std::string& path : bus_.Connections()) {
            NmConnectionPtr c = AsConnection(bus_.ConnectionSettings(path));
            NMSettingConnection* s = nm_connection_get_setting_connection(c.get());
            all[nm_connection_get_id(c.get())] = {static_cast<bool>(nm_setting_connection_get_autoconnect(s)),
                                                  nm_setting_connection_get_autoconnect_priority(s)};
        }
        return all;
    }
    // Every stored connection as the mock keeps it, secrets included.
    std::vector<NmConnectionPtr> Snapshot() {
        std::vector<NmConnectionPtr> all;
        // Kept in the mock's connection order; Same compares index by index, so both snapshots
        // must list connections in the same order.
        for (const std::string& path : bus_.Connections()) all.push_back(AsConnection(bus_.ConnectionSettings(path)));
        return all;
    }
    // The exact comparison covers every property, secrets included, so any stray write shows up as
    // a difference.
    static bool Same(const std::vector<NmConnectionPtr>& a, const std::vector<NmConnectionPtr>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!nm_connection_compare(a[i].get(), b[i].get(), NM_SETTING_COMPARE_FLAG_EXACT)) return false;
        return true;
    }
    std::optional<bool> DeviceAutoconnect() {
        GVariant* value = bus_.Property(device_, kDeviceInterface, "Autoconnect");
        // A missing property gives nullopt, which then fails any comparison against true or false.
        if (!value) return std::nullopt;
        const bool on = g_variant_get_boolean(value);
        g_variant_unref(value);
        return on;
    }
    uint32_t Aps() {
        // Starts at 99 so that an out value the adapter never writes fails the comparison instead
        // of passing as 0 or 1.
        uint32_t active = 99;
        EXPECT_EQ(config_->IsAPSActive(&active), WC_STATUS_SUCCESS);
        return active;
    }
    ManagerSink managerSink_;

    // Alpha, Beta, Gamma stored by Zelvo (autoconnect on, priority 0) and Airport by another
    // tool (autoconnect off).
    void StoreFour() {
        // Profiles stored through the store get autoconnect on at priority 0, so ties are broken
        // by store order.
        Store(Wpa2("Alpha", "AlphaNet", "alpha-secret"));
        Store(Wpa2("Beta", "BetaNet", "beta-secret"));
        Store(Wpa2("Gamma", "GammaNet", "gamma-secret"));
        // Airport is written straight into the mock, so the store must be refreshed before it can
        // be looked up by name.
        ASSERT_FALSE(bus_.AddWifiConnection("Airport", "AirNet").empty()) << bus_.Error();
        ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);
    }
};

TEST_F(NmAuto, ListOrderBecomesPrioritiesAndComesBackAfterNetworkManagerRestarts) {
    StoreFour();
    // New profiles connect by themselves at NetworkManager's default priority: store order.
    EXPECT_EQ(AutoList(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    struct Case {
        std::vector<std::string> list;
        std::map<std::string, Autoconnect> stored;
    };
    // Priority is the number of entries after the first occurrence in the deduplicated list. For
    // example, {Gamma, Alpha} gives Gamma 1 and Alpha 0. Connections left out only lose
    // autoconnect and keep their old priority, which is why Gamma stays at 1 in the third and
    // fourth cases.
    const Case cases[] = {
        {{"Gamma", "Alpha"},
         {{"Alpha", {true, 0}}, {"Beta", {false, 0}}, {"Gamma", {true, 1}}, {"Airport", {false, 0}}}},
        {{"Airport", "Beta", "Gamma", "Alpha"},
         {{"Alpha", {true, 0}}, {"Beta", {true, 2}}, {"Gamma", {true, 1}}, {"Airport", {true, 3}}}},
        // A repeated entry keeps its first place.
        {{"Beta", "Airport", "Beta"},
         {{"Alpha", {false, 0}}, {"Beta", {true, 1}}, {"Gamma", {false, 1}}, {"Airport", {true, 0}}}},
        {{}, {{"Alpha", {false, 0}}, {"Beta", {false, 1}}, {"Gamma", {false, 1}}, {"Airport", {false, 0}}}},
        {{"Alpha", "Gamma", "Beta"},
         {{"Alpha", {true, 2}}, {"Beta", {true, 0}}, {"Gamma", {true, 1}}, {"Airport", {false, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.list));
        ASSERT_EQ(SetList(c.list), WC_STATUS_SUCCESS);
        EXPECT_EQ(AutoconnectById(), c.stored);
        std::vector<std::string> expected;
        // Builds the expected read-back: first occurrences only, in the order given.
        for (const std::string& name : c.list)
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
        EXPECT_EQ(AutoList(), expected);
        // Another process reading NetworkManager afresh sees the same list.
        ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);
        EXPECT_EQ(AutoList(), expected);
    }

    WcAdapter* old = adapter_;
    // The extra reference keeps the old adapter object alive, so its state can still be queried
    // after the restart removes it.
    old->AddRef();
    ASSERT_TRUE(bus_.RestartMock()) << bus_.Error();
    EXPECT_TRUE(WaitUntil([&] {
        uint32_t state = 0;
        return old->GetState(&state) == WC_STATUS_SUCCESS && state == WC_ADAPTER_STATE_REMOVED;
    }));
    old->Release();
    // Re-adds the device with the same interface and address, so the new adapter matches the old
    // one.
    device_ = bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
    ASSERT_FALSE(device_.empty()) << bus_.Error();
    ASSERT_TRUE(TakeAdapter());
    // Waits until all four connections are seen again. The expected order Alpha, Gamma, Beta is
    // the last case's priorities, 2, 1, 0, as they survive the restart.
    EXPECT_TRUE(WaitUntil([&] { return Walk().size() == 4; }));
    EXPECT_EQ(AutoList(), (std::vector<std::string>{"Alpha", "Gamma", "Beta"}));
}

TEST_F(NmAuto, OnlyConnectionsThatDifferAreWrittenAndOtherToolsSettingsStay) {
    NmConnectionPtr other = AddOfficeOfAnotherTool();
    ASSERT_TRUE(other);
    Store(Wpa2("Home", "HomeNet", kPassphrase));
    ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);

    // Office belongs to another tool and starts with autoconnect off. Listing it first turns it on
    // at priority 1 and leaves Home at 0.
    ASSERT_EQ(SetList({"Office", "Home"}), WC_STATUS_SUCCESS);
    NmConnectionPtr now = Stored("Office");
    ASSERT_TRUE(now);
    // The same connection but for autoconnect and its priority.
    g_object_set(nm_connection_get_setting_connection(other.get()), NM_SETTING_CONNECTION_AUTOCONNECT, TRUE,
                 NM_SETTING_CONNECTION_AUTOCONNECT_PRIORITY, 1, nullptr);
    EXPECT_TRUE(nm_connection_compare(now.get(), other.get(), NM_SETTING_COMPARE_FLAG_EXACT));
    EXPECT_STREQ(nm_setting_wireless_security_get_psk(nm_connection_get_setting_wireless_security(now.get())),
                 "office-secret");

    // Nothing differs: NetworkManager is not asked (its next Update2 would be refused).
    ASSERT_TRUE(bus_.SetUpdateFailure(1));
    EXPECT_EQ(SetList({"Office", "Home"}), WC_STATUS_SUCCESS);
    ASSERT_TRUE(bus_.SetUpdateFailure(0));
    // Only Office changes (off, keeping its priority); Home keeps its place at priority 0.
    ASSERT_TRUE(bus_.SetUpdateFailure(2));
    EXPECT_EQ(SetList({"Home"}), WC_STATUS_SUCCESS);
    EXPECT_EQ(AutoconnectById(), (std::map<std::string, Autoconnect>{{"Office", {false, 1}}, {"Home", {true, 0}}}));
}

TEST_F(NmAuto, RefusedListsLeaveEveryConnectionAsItWas) {
    StoreFour();
    // Starting state: Alpha on at 1, Beta on at 0, Gamma and Airport off at 0.
    ASSERT_EQ(SetList({"Alpha", "Beta"}), WC_STATUS_SUCCESS);
    WcProfile* alpha = nullptr;
    ASSERT_EQ(store_->GetProfileByName("Alpha", &alpha), WC_STATUS_SUCCESS);
    WcProfile* removed = Store(Wpa2("Removed", "RemovedNet", "removed-secret"));
    ASSERT_EQ(store_->DeleteProfile(removed), WC_STATUS_SUCCESS);
    WcProfile* unstored = nullptr;
    // A created but unstored profile has no connection behind it.
    ASSERT_EQ(store_->CreateProfile(0, &unstored), WC_STATUS_SUCCESS);
    // Every refused case must leave the stored connections exactly equal to this snapshot.
    const std::vector<NmConnectionPtr> before = Snapshot();

    struct Case {
        const char* what;
        std::vector<WcProfile*> list;
        std::function<void()> arrange;
        WcStatus status;
    };
    // Null and unstored entries are argument errors, while a deleted profile is not found. A
    // refused write reports a storage error instead.
    const Case cases[] = {
        {"a null entry", {alpha, nullptr}, [] {}, WC_STATUS_INVALID_ARGUMENT},
        {"a profile not stored", {alpha, unstored}, [] {}, WC_STATUS_INVALID_ARGUMENT},
        {"a removed profile", {removed, alpha}, [] {}, WC_STATUS_NOT_FOUND},
        {"Update2 refused",
         {alpha},
         [&] { ASSERT_TRUE(bus_.SetDenied("Update2", true)); },
         WC_STATUS_STORAGE_ERROR_WRITE},
        // Four connections change; NetworkManager refuses the third, so two are put back.
        {"a later Update2 refused",
         {},
         [&] {
             // Lifts the blanket refusal left by the previous case, then makes only the third
             // write fail.
             ASSERT_TRUE(bus_.SetDenied("Update2", false));
             ASSERT_TRUE(bus_.SetUpdateFailure(3));
         },
         WC_STATUS_STORAGE_ERROR_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        std::vector<WcProfile*> list = c.list;
        // The empty case stands for Airport, Gamma, Beta, Alpha. Against the starting state that
        // changes all four connections: Airport on at 3, Gamma on at 2, Beta to 1 and Alpha to 0.
        if (list.empty()) {
            for (const char* name : {"Airport", "Gamma", "Beta", "Alpha"}) {
                WcProfile* p = nullptr;
                ASSERT_EQ(store_->GetProfileByName(name, &p), WC_STATUS_SUCCESS);
                list.push_back(p);
            }
        }
        EXPECT_EQ(config_->SetAutoProfileList(list.data(), static_cast<uint32_t>(list.size())), c.status);
        // After the third write fails, the two written connections must have been put back, so the
        // snapshot matches exactly.
        EXPECT_TRUE(Same(Snapshot(), before));
        EXPECT_EQ(AutoList(), (std::vector<std::string>{"Alpha", "Beta"}));
    }
    // The refusal is logged, but the logged text must never include a stored passphrase.
    EXPECT_NE(Log().find("automatic list"), std::string::npos);
    EXPECT_EQ(Log().find("alpha-secret"), std::string::npos);
    // Taken again, the same list goes through.
    ASSERT_TRUE(bus_.SetUpdateFailure(0));
    EXPECT_EQ(SetList({"Airport", "Gamma", "Beta", "Alpha"}), WC_STATUS_SUCCESS);
    EXPECT_EQ(AutoList(), (std::vector<std::string>{"Airport", "Gamma", "Beta", "Alpha"}));
}

TEST_F(NmAuto, AutomaticSelectionIsTheDevicesAutoconnectSwitch) {
    // The environment drops its sinks at the end of the test, before the fixture goes.
    ASSERT_EQ(manager_->RegisterForEvents(&managerSink_, WC_NOTIFY_ADAPTER_CONFIG_CHANGE), WC_STATUS_SUCCESS);
    // The device's Autoconnect starts on, so automatic selection reads as active.
    EXPECT_EQ(Aps(), 1u);

    ASSERT_EQ(config_->SetAPSActive(0), WC_STATUS_SUCCESS);
    EXPECT_EQ(Aps(), 0u);
    EXPECT_EQ(DeviceAutoconnect(), false);
    ASSERT_EQ(config_->SetAPSActive(1), WC_STATUS_SUCCESS);
    EXPECT_EQ(Aps(), 1u);
    EXPECT_EQ(DeviceAutoconnect(), true);
    // One config-change event for each of the two switches made through the adapter.
    EXPECT_EQ(managerSink_.Events().size(), 2u);

    // Another client switches it; the adapter follows and tells.
    ASSERT_TRUE(bus_.SetAutoconnectFromOutside(device_, false)) << bus_.Error();
    // A change made by another client reaches the adapter only through the bus, so both checks
    // wait.
    EXPECT_TRUE(WaitUntil([&] { return Aps() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return managerSink_.Events().size() == 3; }));

    // Refused: nothing changes, and the caller hears so.
    ASSERT_TRUE(bus_.SetDenied("Autoconnect", true));
    // With the property write refused, the adapter's reported state and the device property must
    // both stay off.
    EXPECT_EQ(config_->SetAPSActive(1), WC_STATUS_FAILURE);
    EXPECT_EQ(Aps(), 0u);
    EXPECT_EQ(DeviceAutoconnect(), false);
    EXPECT_NE(Log().find("refused to switch automatic connection on"), std::string::npos) << Log();
}

TEST_F(NmAuto, ProfilesTheAdapterOrUserCannotUseAreDisabled) {
    // Capability masks as NetworkManager reports them. Band checks apply only when the
    // valid-frequency flag is set.
    constexpr uint32_t kBoth =
        NM_WIFI_DEVICE_CAP_FREQ_VALID | NM_WIFI_DEVICE_CAP_FREQ_2GHZ | NM_WIFI_DEVICE_CAP_FREQ_5GHZ;
    constexpr uint32_t kOnly2GHz = NM_WIFI_DEVICE_CAP_FREQ_VALID | NM_WIFI_DEVICE_CAP_FREQ_2GHZ;
    // Used so that a permission naming the current login is not a restriction.
    const std::string me = LoginName::Current();
    ASSERT_FALSE(me.empty());
    const std::string path = bus_.AddWifiConnection("Case", "CaseNet");
    ASSERT_FALSE(path.empty()) << bus_.Error();
    ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);
    WcProfile* profile = nullptr;
    ASSERT_EQ(store_->GetProfileByName("Case", &profile), WC_STATUS_SUCCESS);
    // Each case starts from a clone of this original, so changes never build up across cases.
    NmConnectionPtr base = AsConnection(bus_.ConnectionSettings(path));

    auto connection = [](NMConnection* c) { return nm_connection_get_setting_connection(c); };
    auto wireless = [](NMConnection* c) { return nm_connection_get_setting_wireless(c); };
    struct Case {
        const char* what;
        std::function<void(NMConnection*)> change;
        uint32_t caps;
        uint32_t disabled;
    };
    // A profile is disabled when the connection names another user, another interface or another
    // device address, excludes this device's address, or asks for a band the device lacks. A
    // capability mask of 0 gives no band information.
    const Case cases[] = {
        {"nothing asked", [](NMConnection*) {}, 0, 0},
        {"private to me",
         [&](NMConnection* c) { nm_setting_connection_add_permission(connection(c), "user", me.c_str(), nullptr); }, 0,
         0},
        {"private to another user",
         [&](NMConnection* c) { nm_setting_connection_add_permission(connection(c), "user", "zelvo-nobody", nullptr); },
         0, 1},
        {"this interface",
         [&](NMConnection* c) { g_object_set(connection(c), NM_SETTING_CONNECTION_INTERFACE_NAME, "wlzv0", nullptr); },
         0, 0},
        {"another interface",
         [&](NMConnection* c) { g_object_set(connection(c), NM_SETTING_CONNECTION_INTERFACE_NAME, "wlzv9", nullptr); },
         0, 1},
        {"this device's address",
         [&](NMConnection* c) {
             g_object_set(wireless(c), NM_SETTING_WIRELESS_MAC_ADDRESS, "02:00:00:00:00:01", nullptr);
         },
         0, 0},
        {"another device's address",
         [&](NMConnection* c) {
             g_object_set(wireless(c), NM_SETTING_WIRELESS_MAC_ADDRESS, "02:00:00:00:00:99", nullptr);
         },
         0, 1},
        {"this device excluded",
         [&](NMConnection* c) { nm_setting_wireless_add_mac_blacklist_item(wireless(c), "02:00:00:00:00:01"); }, 0, 1},
        {"5 GHz on a dual-band device",
         [&](NMConnection* c) { g_object_set(wireless(c), NM_SETTING_WIRELESS_BAND, "a", nullptr); }, kBoth, 0},
        {"5 GHz on a 2.4 GHz device",
         [&](NMConnection* c) { g_object_set(wireless(c), NM_SETTING_WIRELESS_BAND, "a", nullptr); }, kOnly2GHz, 1},
        {"2.4 GHz on a 2.4 GHz device",
         [&](NMConnection* c) { g_object_set(wireless(c), NM_SETTING_WIRELESS_BAND, "bg", nullptr); }, kOnly2GHz, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NmConnectionPtr changed(nm_simple_connection_new_clone(base.get()));
        c.change(changed.get());
        // Serializes every setting, secrets included, so the update replaces the whole connection
        // in the mock.
        ASSERT_TRUE(bus_.UpdateConnection(path, nm_connection_to_dbus(changed.get(), NM_CONNECTION_SERIALIZE_ALL)));
        ASSERT_TRUE(bus_.SetWifiCapabilities(device_, c.caps));
        // Waits until the adapter has seen the new capabilities, so the check below uses them.
        // AdapterAt hands back a reference, which is released here.
        ASSERT_TRUE(WaitUntil([&] {
            NmAdapter* adapter = NmEnvironment::Instance().AdapterAt(0);
            const bool seen = adapter && adapter->Info().wifiCaps == c.caps;
            if (adapter) adapter->Release();
            return seen;
        }));
        // Again 99, so an out value left unwritten fails the check.
        uint32_t disabled = 99;
        EXPECT_EQ(config_->IsProfileDisabled(profile, &disabled), WC_STATUS_SUCCESS);
        EXPECT_EQ(disabled, c.disabled);
    }

    // A copy not stored yet is judged by the connection it would become.
    WcProfileData record = Wpa2("Someone's", "TheirNet", "their-secret");
    record.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    record.ownerUserName = "zelvo-nobody";
    WcProfile* theirs = Store(record);
    WcProfile* pending = nullptr;
    ASSERT_EQ(store_->CopyProfile(theirs, &pending), WC_STATUS_SUCCESS);
    uint32_t disabled = 99;
    EXPECT_EQ(config_->IsProfileDisabled(pending, &disabled), WC_STATUS_SUCCESS);
    EXPECT_EQ(disabled, 1u);
    // Both the profile and the out pointer are required; a null in either is rejected before any
    // lookup.
    EXPECT_EQ(config_->IsProfileDisabled(nullptr, &disabled), WC_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(config_->IsProfileDisabled(profile, nullptr), WC_STATUS_INVALID_ARGUMENT);
}

}  // namespace
