// Steering NetworkManager through the client library: the Wi-Fi radio switch and activating stored
// connections, against python3-dbusmock on a private bus per test, with the status events the
// adapter's sinks receive compared to the order the simulated library gives the same outcome.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "NmFakeSysfs.h"
#include "NmMockBus.h"
#include "NmNamedProfile.h"
#include "NmTestSinks.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcEvents.h"
#include "zelcore/WcLogger.h"
#include "zelcore/WcProfile.h"
#include "zelcore/Zelcore.h"
#include "zelcore/nm/NmEnvironment.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

// NMDeviceState values.
constexpr uint32_t kDisconnected = 30;
// NM80211ApSecurityFlags.
constexpr uint32_t kCcmp = 0x8, kPsk = 0x100;
// This is the D-Bus interface whose State property DeviceState reads directly from the mock,
// bypassing the library.
constexpr const char* kDeviceInterface = "org.freedesktop.NetworkManager.Device";

// The events of a connection that comes up, in the order the simulated library gives them
// (association, authentication when the network is secured, address, connection).
std::vector<Recorded> ConnectedEvents(const std::string& name, bool secured) {
    std::vector<Recorded> events{{WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED, ""}};
    if (secured) {
        events.push_back({WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS, ""});
        events.push_back({WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_SUCCESS, ""});
    }
    events.push_back({WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START, ""});
    events.push_back({WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS, "192.168.1.50"});
    events.push_back({WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED, name});
    return events;
}

// These are the events of a link going down, with no extra text. They are expected both when
// another profile replaces the active one and when something outside the library deactivates it.
const std::vector<Recorded> kDropped = {
    {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED, ""},
    {WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED, ""},
};

// Each test gets a fresh temporary root and a private mock bus. The bus holds one Wi-Fi device, a
// secured and an open access point, and two stored connections. The library is loaded only after
// that, so its manager finds exactly one adapter. TearDown releases in reverse order and removes
// the directory.
class NmSteer : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so afterwards pattern holds the path it created.
        char pattern[] = "/tmp/zelvo-steer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_dir_ = pattern;
        // This is set before the library is loaded. Log() later reads zelcore.log from this
        // directory, where the relative name given to SetLogFile is expected to land.
        setenv("ZELVO_ROOT", root_dir_.c_str(), 1);
        // The order matters: the bus must run before the mock starts on it, and the mock before
        // the device and connections can be added to it.
        ASSERT_TRUE(bus_.StartBus()) << bus_.Error();
        ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
        ASSERT_TRUE(AddDevice());
        // Home is wpa-psk with secret123 and Cafe is open. SetNetworkSecret sets the key the
        // simulated network accepts, so Home activates until a test changes it.
        ASSERT_FALSE(bus_.AddWifiConnection("Home", "HomeNet", "wpa-psk", "secret123").empty()) << bus_.Error();
        ASSERT_FALSE(bus_.AddWifiConnection("Cafe", "CafeNet").empty()) << bus_.Error();
        ASSERT_TRUE(bus_.SetNetworkSecret("HomeNet", "secret123"));

        root_ = WcLoadAPI2(0x20000, nullptr);
        ASSERT_NE(root_, nullptr);
        WcLogger* logger = nullptr;
        ASSERT_EQ(root_->GetLogger(&logger), WC_STATUS_SUCCESS);
        // The log level and file are set up here because several tests search the log text for the
        // reason a call failed.
        logger->SetLevel(1);
        logger->SetLogFile("zelcore.log");
        ASSERT_EQ(root_->GetAdapterManager(&manager_, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(manager_->RegisterForEvents(&managerSink_, 0x33), WC_STATUS_SUCCESS);
        // The adapter is taken last, once the manager and its sink are in place.
        ASSERT_TRUE(TakeAdapter());
    }
    void TearDown() override {
        // The adapter goes first because it came from the manager, then the manager and the root,
        // then the process-wide NmEnvironment instance, so that nothing outlives this test's bus.
        DropAdapter();
        if (manager_) {
            manager_->UnregisterForEvents(&managerSink_, 0xFFFFFFFFu);
            manager_->Release();
        }
        if (root_) root_->Release();
        NmEnvironment::Instance().Stop();
        unsetenv("ZELVO_ROOT");
        // The error_code overload keeps a failed removal from throwing inside TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_dir_, ignored);
    }

    // The device with a secured and an open network in range.
    bool AddDevice() {
        // The device starts at state 30 with interface wlzv0. The monitor test writes its kernel
        // counters under that same name.
        device_ = bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
        MockAccessPoint home{"home", "HomeNet", "00:11:22:33:44:55"};
        // The flags and CCMP|PSK RSN flags make HomeNet a secured network. The monitor test
        // expects encryption AES and signal quality 80 from these values.
        home.flags = 1;
        home.rsnFlags = kCcmp | kPsk;
        home.strength = 80;
        MockAccessPoint cafe{"cafe", "CafeNet", "66:77:88:99:AA:BB"};
        cafe.frequency = 2412;
        return !device_.empty() && bus_.AddAccessPoints(device_, {home, cafe});
    }

    // The one adapter, with its configuration and driver and the sink registered on it.
    bool TakeAdapter() {
        // Discovery may lag behind the bus, so this polls until exactly one adapter exists. A
        // timeout returns false and fails SetUp's ASSERT.
        if (!WaitUntil([&] {
                uint32_t count = 0;
                return manager_->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count == 1;
            }))
            return false;
        // The calls short-circuit, so on a failure the later handles stay unset and the sink may
        // not be registered.
        return manager_->GetAdapter(0, &adapter_) == WC_STATUS_SUCCESS &&
               adapter_->GetAdapterConfig(&config_, 0) == WC_STATUS_SUCCESS &&
               adapter_->GetAdapterDriver(&driver_, 0) == WC_STATUS_SUCCESS &&
               adapter_->RegisterForEvents(&sink_, WC_EVENT_ALL) == WC_STATUS_SUCCESS;
    }
    // This returns early when no adapter is held, so TearDown after a test that already dropped it
    // does nothing. Clearing the sink keeps old events out of the next comparison.
    void DropAdapter() {
        if (!adapter_) return;
        adapter_->UnregisterForEvents(&sink_);
        adapter_->Release();
        adapter_ = nullptr;
        sink_.Clear();
    }

    // These helpers use EXPECT rather than ASSERT so they can run inside WaitUntil lambdas, which
    // must return a value.
    uint32_t State() {
        uint32_t state = 0;
        EXPECT_EQ(adapter_->GetState(&state), WC_STATUS_SUCCESS);
        return state;
    }
    uint32_t Radio() {
        uint32_t state = 99;
        EXPECT_EQ(driver_->GetRadioState(&state), WC_STATUS_SUCCESS);
        return state;
    }
    // This returns 0 when the mock has no such property, so a missing device never matches
    // kDisconnected.
    uint32_t DeviceState() {
        GVariant* value = bus_.Property(device_, kDeviceInterface, "State");
        if (!value) return 0;
        const uint32_t state = g_variant_get_uint32(value);
        g_variant_unref(value);
        return state;
    }
    // This reads NetworkManager's own WirelessEnabled, not the library's view. A missing value
    // counts as off.
    bool SoftwareSwitch() {
        GVariant* value = bus_.Property("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager",
                                        "WirelessEnabled");
        const bool on = value && g_variant_get_boolean(value);
        if (value) g_variant_unref(value);
        return on;
    }
    // Any failure reads as "(none)", which the tests expect whenever nothing is active.
    std::string ActiveName() {
        std::string name;
        return config_->GetActiveProfileName(&name) == WC_STATUS_SUCCESS ? name : "(none)";
    }
    // Waits for `count` events (and a little more, so none past them goes unseen).
    std::vector<Recorded> EventsAfter(size_t count) {
        // A count that is never reached fails the test. The second wait, whose predicate is never
        // true, always lasts 300 ms, so an unexpected extra event arrives before the comparison.
        // EventsAfter(0) is just that quiet check.
        EXPECT_TRUE(WaitUntil([&] { return sink_.Events().size() >= count; })) << sink_.Events().size();
        WaitUntil([] { return false; }, std::chrono::milliseconds(300));
        return sink_.Events();
    }
    // The whole file is re-read on each call, so it can be polled inside WaitUntil while the
    // library keeps writing.
    std::string Log() const {
        std::ifstream in(root_dir_ + "/zelcore.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_dir_;
    NmMockBus bus_;
    std::string device_;
    Zelcore* root_ = nullptr;
    WcAdapterManager* manager_ = nullptr;
    // The sinks are registered by address and owned by the fixture. TearDown and DropAdapter
    // unregister them before the fixture is destroyed.
    ManagerSink managerSink_;
    WcAdapter* adapter_ = nullptr;
    WcAdapterConfig* config_ = nullptr;
    WcAdapterDriver* driver_ = nullptr;
    AdapterSink sink_;
};

// This steps through the radio states: software off, then hardware off as well, then hardware back
// on, then both on, and finally a switch NetworkManager denies.
TEST_F(NmSteer, RadioSwitchReachesTheDevicesAndBothSwitchesCount) {
    EXPECT_EQ(Radio(), uint32_t{WC_RADIO_ON});
    // Only the software switch can be set.
    EXPECT_EQ(driver_->SetRadioState(WC_RADIO_OFF_HARDWARE), WC_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(driver_->SetRadioState(WC_RADIO_OFF_BOTH), WC_STATUS_INVALID_ARGUMENT);

    // NetworkManager's property change is taken as done, so Radio reads OFF_SOFTWARE without a
    // wait, while the adapter state follows asynchronously.
    ASSERT_EQ(driver_->SetRadioState(WC_RADIO_OFF_SOFTWARE), WC_STATUS_SUCCESS);
    EXPECT_EQ(Radio(), uint32_t{WC_RADIO_OFF_SOFTWARE});  // at once, as NetworkManager took it
    EXPECT_FALSE(SoftwareSwitch());
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DISABLED; })) << State();

    // The hardware switch goes off as well, and wins over switching on.
    ASSERT_TRUE(bus_.SetRadio(false, false));
    ASSERT_TRUE(WaitUntil([&] { return Radio() == WC_RADIO_OFF_BOTH; })) << Radio();
    // With the hardware switch off, turning on is refused as NOT_AVAILABLE and the software switch
    // stays off.
    EXPECT_EQ(driver_->SetRadioState(WC_RADIO_ON), WC_STATUS_NOT_AVAILABLE);
    EXPECT_FALSE(SoftwareSwitch());
    // The hardware switch goes back on while software stays off, so the radio reads OFF_SOFTWARE
    // and the adapter stays disabled.
    ASSERT_TRUE(bus_.SetRadio(false, true));
    ASSERT_TRUE(WaitUntil([&] { return Radio() == WC_RADIO_OFF_SOFTWARE; })) << Radio();
    EXPECT_EQ(State(), uint32_t{WC_ADAPTER_STATE_DISABLED});

    ASSERT_EQ(driver_->SetRadioState(WC_RADIO_ON), WC_STATUS_SUCCESS);
    EXPECT_TRUE(SoftwareSwitch());
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DISCONNECTED; })) << State();
    // Only two adapter events appear: the hardware switch going off while already disabled adds
    // none, and the quiet period in EventsAfter proves nothing further followed.
    EXPECT_EQ(EventsAfter(2), (std::vector<Recorded>{{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_DISABLED, ""},
                                                     {WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_ENABLED, ""}}));

    // A user without the right to switch Wi-Fi: a failure, nothing changes, the log says why.
    ASSERT_TRUE(bus_.SetDenied("WirelessEnabled", true));
    EXPECT_EQ(driver_->SetRadioState(WC_RADIO_OFF_SOFTWARE), WC_STATUS_FAILURE);
    // A denied write leaves the radio reading ON and the adapter DISCONNECTED. The driver does not
    // assume the change happened.
    EXPECT_EQ(Radio(), uint32_t{WC_RADIO_ON});
    EXPECT_TRUE(SoftwareSwitch());
    EXPECT_NE(Log().find("NetworkManager refused to switch the Wi-Fi radio off: Not authorized"), std::string::npos)
        << Log();
    EXPECT_EQ(State(), uint32_t{WC_ADAPTER_STATE_DISCONNECTED});
}

TEST_F(NmSteer, ActivationsGiveTheEventsOfTheSimulatedLibraryInOrder) {
    EXPECT_EQ(ActiveName(), "(none)");
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return ActiveName() == "Home"; })) << ActiveName();  // from the start on
    // A secured link reads authenticated, as on the simulated library.
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; })) << State();
    // The secured Home profile yields six events, with authentication between association and
    // DHCP.
    const std::vector<Recorded> home = ConnectedEvents("Home", true);
    EXPECT_EQ(EventsAfter(home.size()), home);

    // Another profile, given as a profile object: the link in use drops first.
    sink_.Clear();
    NamedProfile cafe("Cafe");
    ASSERT_EQ(config_->SetActiveProfile(&cafe, WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    // Cafe is open, so it settles at CONNECTED rather than the DHCP_SUCCESS a secured link reads.
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_CONNECTED && ActiveName() == "Cafe"; }));
    std::vector<Recorded> expected = kDropped;
    // The expected list is Home's drop followed by Cafe's four open-network events.
    for (const Recorded& r : ConnectedEvents("Cafe", false)) expected.push_back(r);
    EXPECT_EQ(EventsAfter(expected.size()), expected);

    // Someone else (the desktop's own settings) disconnects.
    sink_.Clear();
    // The deactivation is done through the mock rather than the library, yet it yields the same
    // drop events and clears the active name.
    ASSERT_TRUE(bus_.DeactivateFromOutside(device_)) << bus_.Error();
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DISCONNECTED; })) << State();
    EXPECT_EQ(EventsAfter(kDropped.size()), kDropped);
    EXPECT_EQ(ActiveName(), "(none)");

    // What cannot be activated says so and changes nothing.
    sink_.Clear();
    // Empty names and mode 3 are rejected as INVALID_ARGUMENT. Unknown names, including a
    // case-only mismatch, give NOT_FOUND.
    const struct {
        const char* name;
        uint32_t mode;
        WcStatus expected;
    } refused[] = {
        {"", WC_ACTIVATE_NORMAL, WC_STATUS_INVALID_ARGUMENT},
        {"Home", 3, WC_STATUS_INVALID_ARGUMENT},
        {"Nowhere", WC_ACTIVATE_NORMAL, WC_STATUS_NOT_FOUND},
        {"home", WC_ACTIVATE_NORMAL, WC_STATUS_NOT_FOUND},  // NetworkManager's names are exact
    };
    for (const auto& r : refused) EXPECT_EQ(config_->SetActiveProfile(r.name, r.mode), r.expected) << r.name;
    EXPECT_EQ(config_->SetActiveProfile(nullptr, WC_ACTIVATE_NORMAL), WC_STATUS_INVALID_ARGUMENT);
    // With ActivateConnection denied, a request that is otherwise valid fails and the log records
    // the refusal.
    ASSERT_TRUE(bus_.SetDenied("ActivateConnection", true));
    EXPECT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_REAUTHENTICATE), WC_STATUS_FAILURE);
    EXPECT_NE(Log().find("NetworkManager refused the activation of \"Home\""), std::string::npos) << Log();
    // None of the refused calls emits an event or moves the device off state 30.
    EXPECT_EQ(EventsAfter(0), std::vector<Recorded>{});
    EXPECT_EQ(DeviceState(), kDisconnected);
}

TEST_F(NmSteer, WrongSecretFailsAsARefusedAuthentication) {
    // The network now expects a different key, so Home's stored secret123 is refused.
    ASSERT_TRUE(bus_.SetNetworkSecret("HomeNet", "another one"));
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    // The simulated library's order for a refused key: association, authentication started and
    // failed, the error naming the profile, the association gone.
    const std::vector<Recorded> expected = {
        {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED, ""},
        {WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS, ""},
        {WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_FAILED, "The network refused the pre-shared key, or none was given"},
        {WC_EVENT_AUTH_ERROR, WC_AUTH_ERROR_WPAPSK_KEY, "Home"},
        {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED, ""},
    };
    EXPECT_EQ(EventsAfter(expected.size()), expected);
    // NetworkManager moves on to disconnected; the adapter keeps saying why until the next try.
    ASSERT_TRUE(WaitUntil([&] { return DeviceState() == kDisconnected; }));
    EXPECT_TRUE(WaitUntil([&] { return ActiveName() == "(none)"; }));
    // The adapter keeps AUTH_FAILED even though the device is back at 30, because the failure
    // reason is held until the next activation.
    EXPECT_EQ(State(), uint32_t{WC_ADAPTER_STATE_AUTH_FAILED});

    // With the matching secret restored, a new activation replaces the kept failure and reaches
    // DHCP_SUCCESS.
    ASSERT_TRUE(bus_.SetNetworkSecret("HomeNet", "secret123"));
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; })) << State();
}

// Stopping the mock mid-activation must mark the adapter REMOVED, and the adapter the test still
// holds must answer NOT_FOUND at once. After a restart, the device and connection must be
// re-added, because they vanished with the mock, before a fresh adapter can be taken.
TEST_F(NmSteer, NetworkManagerRestartingDuringAnActivation) {
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    bus_.StopMock();
    ASSERT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_REMOVED; })) << State();
    // The device may be reported gone a moment before NetworkManager itself.
    EXPECT_TRUE(WaitUntil([&] {
        return Log().find("zelcore: NetworkManager left the system bus") != std::string::npos;
    })) << Log();
    // REMOVED must be the last event, whatever activation steps were recorded before it.
    EXPECT_EQ(sink_.Events().back(), (Recorded{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_REMOVED, ""}));
    // The adapter the caller still holds answers plainly, without waiting on anybody.
    EXPECT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(driver_->SetRadioState(WC_RADIO_OFF_SOFTWARE), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(ActiveName(), "(none)");
    // The stale adapter is dropped before the restart, so TakeAdapter's count of one refers to the
    // new device.
    DropAdapter();

    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_TRUE(AddDevice());
    ASSERT_FALSE(bus_.AddWifiConnection("Home", "HomeNet", "wpa-psk", "secret123").empty());
    ASSERT_TRUE(TakeAdapter());
    EXPECT_EQ(State(), uint32_t{WC_ADAPTER_STATE_DISCONNECTED});
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; })) << State();
}

// With the mock frozen, both calls return FAILURE instead of blocking, and the log names the step
// that gave up.
TEST_F(NmSteer, NetworkManagerNotAnsweringIsAFailureNotAHang) {
    bus_.FreezeMock(true);
    EXPECT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_FAILURE);
    EXPECT_EQ(driver_->SetRadioState(WC_RADIO_OFF_SOFTWARE), WC_STATUS_FAILURE);
    EXPECT_EQ(Radio(), uint32_t{WC_RADIO_ON});
    EXPECT_NE(Log().find("cannot read NetworkManager's connections"), std::string::npos) << Log();
    EXPECT_NE(Log().find("NetworkManager did not switch the Wi-Fi radio off"), std::string::npos) << Log();

    // Answering again, NetworkManager carries out the switch it was asked for late; the library
    // follows it as any change, and steers as before.
    bus_.FreezeMock(false);
    EXPECT_TRUE(WaitUntil([&] { return Radio() == WC_RADIO_OFF_SOFTWARE; })) << Radio();
    ASSERT_EQ(driver_->SetRadioState(WC_RADIO_ON), WC_STATUS_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DISCONNECTED; })) << State();
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; })) << State();
}

// The mock removes the device as the activation is requested. The call gives NOT_FOUND, the
// adapter reports REMOVED once, and the manager counts no adapters.
TEST_F(NmSteer, DeviceRemovedWhileItsActivationIsAsked) {
    ASSERT_TRUE(bus_.RemoveDeviceOnActivate(device_));
    EXPECT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_NOT_FOUND);
    EXPECT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_REMOVED; })) << State();
    EXPECT_EQ(EventsAfter(1), (std::vector<Recorded>{{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_REMOVED, ""}}));
    EXPECT_EQ(ActiveName(), "(none)");
    uint32_t count = 99;
    EXPECT_EQ(manager_->GetAdapterCount(&count), WC_STATUS_SUCCESS);
    EXPECT_EQ(count, 0u);
}

// Switches to another profile from inside the event of the first one coming up, on the library's
// own thread, as a program's sink may.
class SwitchingSink final : public WcAdapterEventSink {
public:
    // The configuration is borrowed. The fixture owns it and must keep it alive while the sink is
    // registered.
    explicit SwitchingSink(WcAdapterConfig* config) : m_config(config) {}
    // Only Home's connected event triggers the switch, so Cafe's own connected event does not
    // start another one.
    void OnStatusEvent(uint32_t type, uint32_t status, const char* extra, WcAdapter*) override {
        if (type != WC_EVENT_CONNECTION_STATUS || status != WC_CONNECTION_STATUS_CONNECTED) return;
        if (extra && std::string(extra) == "Home") m_answer = m_config->SetActiveProfile("Cafe", WC_ACTIVATE_NORMAL);
    }
    // This is atomic because the library's thread writes it while the test thread polls it. It
    // starts at 99, which does not equal WC_STATUS_SUCCESS, so the wait holds until the sink has
    // answered.
    std::atomic<WcStatus> m_answer{99};

private:
    WcAdapterConfig* m_config;
};

TEST_F(NmSteer, ASinkMayActivateFromTheLibrarysThread) {
    SwitchingSink switching(config_);
    // The sink is registered only for connection events, and unregistered before it goes out of
    // scope at the end of the test.
    ASSERT_EQ(adapter_->RegisterForEvents(&switching, WC_EVENT_CONNECTION_STATUS), WC_STATUS_SUCCESS);
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return switching.m_answer == WC_STATUS_SUCCESS; })) << switching.m_answer;
    EXPECT_TRUE(WaitUntil([&] { return ActiveName() == "Cafe" && State() == WC_ADAPTER_STATE_CONNECTED; }));
    adapter_->UnregisterForEvents(&switching);
}

TEST_F(NmSteer, TheAdapterMonitorOnAnActivatedConnection) {
    ASSERT_EQ(config_->SetActiveProfile("Home", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; })) << State();
    // The kernel's interface counters, as the program collects the statistics with the rest.
    FakeSysfs sysfs;
    // The four counters are faked under the device's interface name, so the monitor's statistics
    // read 100.
    for (const char* counter : {"tx_packets", "rx_packets", "tx_bytes", "rx_bytes"}) sysfs.Set("wlzv0", counter, "100");
    // The client root is set before the monitor is built and cleared at the end. The monitor
    // itself is released through Release, not delete.
    WgClientRoot::Set(root_);
    auto* monitor = new WgAdapterMonitor(adapter_);
    ASSERT_EQ(monitor->GetMonitorMask(), uint32_t{WG_COLLECT_ALL});
    // RunCycle takes the snapshot that the getters below read. The radio change later needs a
    // second cycle before the monitor shows it.
    monitor->RunCycle();

    const struct {
        const char* what;
        // This is a pointer to a const getter that fills a QString, so one loop checks every text
        // field.
        WgStatus (WgAdapterMonitor::*get)(QString&) const;
        const char* text;
    } texts[] = {
        {"network name", &WgAdapterMonitor::GetNetworkName, "HomeNet"},
        {"BSSID", &WgAdapterMonitor::GetBssid, "00-11-22-33-44-55"},
        {"channel", &WgAdapterMonitor::GetChannel, "6"},
        {"frequency", &WgAdapterMonitor::GetFrequency, "2.437 GHz"},
        {"transmit rate", &WgAdapterMonitor::GetTxRate, "54.0 Mbps"},
        {"network type", &WgAdapterMonitor::GetCurrentNetworkType, "Infrastructure"},
        {"encryption", &WgAdapterMonitor::GetEncryptionType, "AES"},
        {"station state", &WgAdapterMonitor::GetSmeStatus, "Associated"},
        {"up time", &WgAdapterMonitor::GetUpTime, "00:00:00"},
    };
    for (const auto& t : texts) {
        QString text;
        EXPECT_EQ((monitor->*t.get)(text), WG_SUCCESS) << t.what;
        EXPECT_EQ(text.toStdString(), t.text) << t.what;
    }
    QString link;
    EXPECT_EQ(monitor->GetLinkStatus(link), WG_SUCCESS);
    EXPECT_EQ(link.toStdString(), "Authenticated");
    int flag = 0;
    EXPECT_EQ(monitor->IsAssociated(&flag), WG_SUCCESS);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(monitor->Authenticated(&flag), WG_SUCCESS);
    EXPECT_EQ(flag, 1);
    long quality = 0;
    EXPECT_EQ(monitor->GetSignalQuality(&quality), WG_SUCCESS);
    // A quality of 80 matches the strength set on HomeNet. Both access points appear in the BSSID
    // list.
    EXPECT_EQ(quality, 80);
    WcDriverRadioState radio = WC_RADIO_OFF_BOTH;
    EXPECT_EQ(monitor->GetRadioEnableStatus(&radio), WG_SUCCESS);
    EXPECT_EQ(radio, WC_RADIO_ON);
    std::vector<WcBSSID> list;
    uint32_t count = 0;
    EXPECT_EQ(monitor->GetBssidList(&list, &count), WG_SUCCESS);
    EXPECT_EQ(count, 2u);

    // The radio switched off through the driver: the next cycle shows no link.
    ASSERT_EQ(driver_->SetRadioState(WC_RADIO_OFF_SOFTWARE), WC_STATUS_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return State() == WC_ADAPTER_STATE_DISABLED; })) << State();
    monitor->RunCycle();
    EXPECT_EQ(monitor->GetRadioEnableStatus(&radio), WG_SUCCESS);
    EXPECT_EQ(radio, WC_RADIO_OFF_SOFTWARE);
    EXPECT_EQ(monitor->IsAssociated(&flag), WG_SUCCESS);
    EXPECT_EQ(flag, 0);
    monitor->Release();
    WgClientRoot::Set(nullptr);
}

}  // namespace
