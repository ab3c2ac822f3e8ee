// The NetworkManager client library against python3-dbusmock on a private bus per test.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "NmMockBus.h"
#include "NmTestSinks.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/nm/NmEnvironment.h"

namespace {

// NMDeviceState values.
constexpr uint32_t kUnavailable = 20, kDisconnected = 30, kPrepare = 40, kConfig = 50, kNeedAuth = 60, kIpConfig = 70,
                   kActivated = 100, kFailed = 120;

// Fixture giving each test its own private bus from bus_. Each test chooses when the mock
// NetworkManager starts, then Load() brings up the library. TearDown releases what was taken in
// reverse order before stopping the library's environment.
class NmClient : public ::testing::Test {
protected:
    // A failed bus start ends the test before any mock or library call and prints the helper's
    // error text.
    void SetUp() override { ASSERT_TRUE(bus_.StartBus()) << bus_.Error(); }
    void TearDown() override {
        if (manager_) {
            // managerSink_ is destroyed with the fixture, so it is unregistered, with every mask
            // bit set, before the manager reference goes.
            manager_->UnregisterForEvents(&managerSink_, 0xFFFFFFFFu);
            manager_->Release();
        }
        // The root reference is dropped after the manager that was taken from it.
        if (root_) root_->Release();
        // The library lets go of the bus before the bus ends.
        NmEnvironment::Instance().Stop();
    }

    // Loads the library as the program does and takes its adapter manager.
    void Load() {
        // Every ASSERT from here on stops the test, leaving whatever was already set for TearDown
        // to release.
        root_ = WcLoadAPI2(0x20000, nullptr);
        ASSERT_NE(root_, nullptr);
        ASSERT_EQ(root_->GetAdapterManager(&manager_, 0), WC_STATUS_SUCCESS);
        // The sink is registered right after the manager is taken, so it records INSERTs for
        // adapters the library finds later. Adapters already present before this call give no
        // INSERT, which NetworkManagerLeavingAndComingBack relies on.
        ASSERT_EQ(manager_->RegisterForEvents(&managerSink_, 0x33), WC_STATUS_SUCCESS);
    }

    // Asks the manager on every call rather than caching, so WaitUntil lambdas that poll it see
    // adapters appear and vanish. A failed call is recorded as a test failure and returns 0.
    uint32_t Count() {
        uint32_t count = 0;
        EXPECT_EQ(manager_->GetAdapterCount(&count), WC_STATUS_SUCCESS);
        return count;
    }

    // The adapter with that name, with a reference the caller releases; null when absent.
    WcAdapter* Named(const std::string& name) {
        // The bound is re-read on each pass, so an adapter removed during the search shortens the
        // loop. An index that fails to return an adapter is skipped.
        for (uint32_t i = 0; i < Count(); ++i) {
            WcAdapter* a = nullptr;
            if (manager_->GetAdapter(i, &a) != WC_STATUS_SUCCESS) continue;
            std::string n;
            a->GetName(&n);
            if (n == name) return a;
            // Each non-matching adapter's reference is released here, so the caller owes only the
            // returned one.
            a->Release();
        }
        return nullptr;
    }

    // Starts from 0, so a failing GetState yields 0 as well as the recorded expectation failure.
    uint32_t StateOf(WcAdapter* a) {
        uint32_t state = 0;
        EXPECT_EQ(a->GetState(&state), WC_STATUS_SUCCESS);
        return state;
    }

    NmMockBus bus_;
    Zelcore* root_ = nullptr;
    WcAdapterManager* manager_ = nullptr;
    // Records manager notifications as (code, adapter name) pairs, compared below with
    // std::make_pair.
    ManagerSink managerSink_;
};

// Only the two Wi-Fi devices become adapters. The Ethernet device added between them is on the bus
// but is neither counted nor found by name.
TEST_F(NmClient, WifiDevicesAreAdaptersAndOthersAreNot) {
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi0", "wlp2s0", kActivated, "00:1B:2C:3D:4E:5F", "iwlwifi", "6.1.0-18").empty());
    ASSERT_FALSE(bus_.AddEthernet("eth0", "enp3s0", kActivated).empty()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi1", "wlx0013ef", kDisconnected, "AA:BB:CC:00:11:22", "rtl8xxxu", "").empty());
    Load();

    // Waits because the library learns the devices from the bus after Load returns. Printing
    // Count() on failure shows how many it saw.
    ASSERT_TRUE(WaitUntil([&] { return Count() == 2; })) << Count();
    WcAdapter* a = Named("wlp2s0");
    WcAdapter* b = Named("wlx0013ef");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Named("enp3s0"), nullptr);

    WuMacAddress mac;
    ASSERT_EQ(a->GetMacAddress(&mac), WC_STATUS_SUCCESS);
    // The colon-separated MAC given to the mock comes back with the same bytes in dash-separated
    // form.
    EXPECT_EQ(mac.ToString(), "00-1B-2C-3D-4E-5F");
    ASSERT_EQ(b->GetMacAddress(&mac), WC_STATUS_SUCCESS);
    EXPECT_EQ(mac.ToString(), "AA-BB-CC-00-11-22");
    // kActivated reads as CONNECTED and kDisconnected as DISCONNECTED.
    EXPECT_EQ(StateOf(a), WC_ADAPTER_STATE_CONNECTED);
    EXPECT_EQ(StateOf(b), WC_ADAPTER_STATE_DISCONNECTED);

    std::string text;
    ASSERT_EQ(a->GetAdapterId(WC_ADAPTER_ID_INTERFACE, &text), WC_STATUS_SUCCESS);
    EXPECT_EQ(text, "wlp2s0");
    WcAdapterDriver* driver = nullptr;
    ASSERT_EQ(a->GetAdapterDriver(&driver, 0), WC_STATUS_SUCCESS);
    // The driver's file path is the kernel driver name given to the mock, and its version string
    // is the text given, here "6.1.0-18".
    ASSERT_EQ(driver->GetDriverFilePath(&text), WC_STATUS_SUCCESS);
    EXPECT_EQ(text, "iwlwifi");
    ASSERT_EQ(driver->GetDriverFileVersionStr(&text), WC_STATUS_SUCCESS);
    EXPECT_EQ(text, "6.1.0-18");
    // A driver without a version says so instead of an empty text.
    ASSERT_EQ(b->GetAdapterDriver(&driver, 0), WC_STATUS_SUCCESS);
    // b was added with an empty version string, so GetDriverFileVersionStr answers NOT_FOUND
    // rather than SUCCESS with "".
    EXPECT_EQ(driver->GetDriverFileVersionStr(&text), WC_STATUS_NOT_FOUND);

    // What a later step brings is refused plainly, never made up.
    int32_t noise = 0;
    // driver is b's here. Noise floor, the config manager and adapter capabilities each answer
    // NOT_SUPPORTED, while the utility object itself is still handed out.
    EXPECT_EQ(driver->GetNoiseFloor(&noise), WC_STATUS_NOT_SUPPORTED);
    WcConfigManager* configs = nullptr;
    EXPECT_EQ(root_->GetConfigManager(&configs, 0), WC_STATUS_NOT_SUPPORTED);
    WcAdapterCapabilities caps{};
    WcUtility* utility = nullptr;
    ASSERT_EQ(root_->GetUtility(&utility, 0), WC_STATUS_SUCCESS);
    EXPECT_EQ(utility->GetAdapterCapabilities(a, &caps), WC_STATUS_NOT_SUPPORTED);
    uint32_t frequency = 0;
    // Channel 6 in the 2.4 GHz band is 2407 + 5 × 6 = 2437 MHz, worked out without any device.
    ASSERT_EQ(utility->ChannelToFrequency(6, WC_BAND_24GHZ, &frequency), WC_STATUS_SUCCESS);
    EXPECT_EQ(frequency, 2437u);
    // The utility and both adapters are released by hand; the fixture only releases the manager
    // and the root.
    utility->Release();
    a->Release();
    b->Release();
}

// Starts with no device, then checks that an add and a removal each reach the manager sink, and
// that the removal also reaches a sink on the adapter itself.
TEST_F(NmClient, DevicesComingAndGoingGiveTheirEvents) {
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    Load();
    EXPECT_EQ(Count(), 0u);

    const std::string path = bus_.AddWifi("usb0", "wlx00c0ca", kDisconnected, "00:C0:CA:11:22:33");
    ASSERT_FALSE(path.empty()) << bus_.Error();
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
    // Exactly one manager event: the INSERT for the new adapter, named by its interface.
    ASSERT_TRUE(WaitUntil([&] { return managerSink_.Events().size() == 1; }));
    EXPECT_EQ(managerSink_.Events()[0], std::make_pair(uint32_t{WC_NOTIFY_ADAPTER_INSERT}, std::string("wlx00c0ca")));

    WcAdapter* adapter = Named("wlx00c0ca");
    ASSERT_NE(adapter, nullptr);
    AdapterSink sink;
    // WC_EVENT_ALL registers every event type, so the sink would record any event the removal
    // brings.
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_SUCCESS);

    ASSERT_TRUE(bus_.RemoveDevice(path)) << bus_.Error();
    ASSERT_TRUE(WaitUntil([&] { return managerSink_.Events().size() == 2; }));
    EXPECT_EQ(managerSink_.Events()[1], std::make_pair(uint32_t{WC_NOTIFY_ADAPTER_REMOVED}, std::string("wlx00c0ca")));
    // The adapter sink holds exactly one three-value Recorded: ADAPTER_STATUS, REMOVED and empty
    // text.
    EXPECT_EQ(sink.Events(), (std::vector<Recorded>{{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_REMOVED, ""}}));
    EXPECT_EQ(Count(), 0u);
    // The caller's reference keeps the removed adapter answering.
    EXPECT_EQ(StateOf(adapter), WC_ADAPTER_STATE_REMOVED);
    std::string name;
    EXPECT_EQ(adapter->GetName(&name), WC_STATUS_SUCCESS);
    EXPECT_EQ(name, "wlx00c0ca");
    // Registering on a removed adapter gives NOT_FOUND. The stack sink is still unregistered
    // before the last reference goes.
    EXPECT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_NOT_FOUND);
    adapter->UnregisterForEvents(&sink);
    adapter->Release();
}

// The radio state combines NetworkManager's software and hardware switches.
TEST_F(NmClient, RadioStateFollowsBothSwitches) {
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01").empty());
    Load();
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
    WcAdapter* adapter = Named("wlzv0");
    ASSERT_NE(adapter, nullptr);
    WcAdapterDriver* driver = nullptr;
    ASSERT_EQ(adapter->GetAdapterDriver(&driver, 0), WC_STATUS_SUCCESS);
    auto radio = [&] {
        // Starts from a value outside the radio constants, so an output left unwritten cannot pass
        // as a state.
        uint32_t state = 99;
        EXPECT_EQ(driver->GetRadioState(&state), WC_STATUS_SUCCESS);
        return state;
    };
    // With both switches on at mock start, the radio reads ON.
    EXPECT_EQ(radio(), uint32_t{WC_RADIO_ON});
    // A single switch off gives OFF_SOFTWARE or OFF_HARDWARE, and both off gives OFF_BOTH. The
    // last row turns both on again to check the way back to ON.
    const struct {
        bool software, hardware;
        uint32_t expected;
    } cases[] = {
        {false, true, WC_RADIO_OFF_SOFTWARE},
        {true, false, WC_RADIO_OFF_HARDWARE},
        {false, false, WC_RADIO_OFF_BOTH},
        {true, true, WC_RADIO_ON},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bus_.SetRadio(c.software, c.hardware)) << bus_.Error();
        // EXPECT rather than ASSERT, so a wrong row reports its switches and the state seen, and
        // the loop goes on.
        EXPECT_TRUE(WaitUntil([&] { return radio() == c.expected; }))
            << "software " << c.software << ", hardware " << c.hardware << ": " << radio();
    }
    adapter->Release();
}

// Walks the device through NetworkManager states and checks three things: the adapter's state
// after each step, the ordered adapter events, and the manager's count of state changes.
TEST_F(NmClient, DeviceStatesGiveStatusEventsInOrder) {
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    const std::string path = bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
    ASSERT_FALSE(path.empty());
    Load();
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
    WcAdapter* adapter = Named("wlzv0");
    ASSERT_NE(adapter, nullptr);
    AdapterSink sink;
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_SUCCESS);

    // A connection with a prompt for its secret, the link lost, a failed authentication and the
    // radio switched off: each state change, with the adapter's state after it.
    const struct {
        // reason is the state reason sent with the change. Only the kFailed step carries one, 7,
        // which the events below report as the failure text.
        uint32_t state, reason, adapterState;
    } steps[] = {
        {kPrepare, 0, WC_ADAPTER_STATE_DISCONNECTED},      {kConfig, 0, WC_ADAPTER_STATE_DISCONNECTED},
        {kNeedAuth, 0, WC_ADAPTER_STATE_AUTH_IN_PROGRESS}, {kIpConfig, 0, WC_ADAPTER_STATE_DHCP_START},
        {kActivated, 0, WC_ADAPTER_STATE_CONNECTED},       {kDisconnected, 0, WC_ADAPTER_STATE_DISCONNECTED},
        {kConfig, 0, WC_ADAPTER_STATE_DISCONNECTED},       {kNeedAuth, 0, WC_ADAPTER_STATE_AUTH_IN_PROGRESS},
        {kFailed, 7, WC_ADAPTER_STATE_AUTH_FAILED},        {kUnavailable, 0, WC_ADAPTER_STATE_DISABLED},
    };
    for (const auto& s : steps) {
        // Each step waits for its adapter state before the next, so events come from one change at
        // a time.
        ASSERT_TRUE(bus_.SetDeviceState(path, s.state, s.reason)) << bus_.Error();
        EXPECT_TRUE(WaitUntil([&] { return StateOf(adapter) == s.adapterState; }))
            << "after " << s.state << ": " << StateOf(adapter);
    }
    const std::vector<Recorded> expected = {
        {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED, ""},
        {WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS, ""},
        {WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_SUCCESS, ""},
        {WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START, ""},
        {WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS, ""},
        {WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED, ""},
        {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED, ""},
        {WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED, ""},
        {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED, ""},
        {WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS, ""},
        {WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_FAILED, "No secrets were given for the network"},
        {WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED, ""},
        {WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_DISABLED, ""},
    };
    // Waits for at least the expected count, then compares exactly, so an extra or reordered event
    // still fails.
    EXPECT_TRUE(WaitUntil([&] { return sink.Events().size() >= expected.size(); }));
    EXPECT_EQ(sink.Events(), expected);
    // Every change of the adapter's state reaches the manager's sinks as well.
    size_t changes = 0;
    // From DISCONNECTED the states go AUTH_IN_PROGRESS, DHCP_START, CONNECTED, DISCONNECTED,
    // AUTH_IN_PROGRESS, AUTH_FAILED, DISABLED: 7 changes. kPrepare, kConfig and the second kConfig
    // repeat DISCONNECTED and add none.
    for (const auto& e : managerSink_.Events()) changes += e.first == WC_NOTIFY_ADAPTER_STATE_CHANGE;
    EXPECT_EQ(changes, 7u);

    // Only the registered types arrive.
    sink.Clear();
    // Registering the same sink again with one type narrows what it receives to that type.
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ADAPTER_STATUS), WC_STATUS_SUCCESS);
    ASSERT_TRUE(bus_.SetDeviceState(path, kDisconnected, 0));
    ASSERT_TRUE(bus_.SetDeviceState(path, kActivated, 0));
    ASSERT_TRUE(WaitUntil([&] { return StateOf(adapter) == WC_ADAPTER_STATE_CONNECTED; }));
    // The adapter goes from DISABLED through kDisconnected to kActivated, yet one
    // ADAPTER_STATUS/ENABLED event is all that arrives. The associate, connection and other events
    // of those changes are filtered out.
    EXPECT_EQ(sink.Events(), (std::vector<Recorded>{{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_ENABLED, ""}}));
    adapter->UnregisterForEvents(&sink);
    adapter->Release();
}

// Stopping the mock makes its adapters go, and a fresh mock brings them back as new inserts.
TEST_F(NmClient, NetworkManagerLeavingAndComingBack) {
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi0", "wlzv0", kActivated, "02:00:00:00:00:01").empty());
    Load();
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));

    bus_.StopMock();
    ASSERT_TRUE(WaitUntil([&] { return Count() == 0; }));
    // The adapter was there before the sink registered: its removal is the first notification.
    ASSERT_TRUE(WaitUntil([&] { return managerSink_.Events().size() == 1; }));
    EXPECT_EQ(managerSink_.Events()[0], std::make_pair(uint32_t{WC_NOTIFY_ADAPTER_REMOVED}, std::string("wlzv0")));

    // A fresh mock starts empty, so the device is added again, this time disconnected.
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01").empty());
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return managerSink_.Events().size() == 2; }));
    // The returning device gives an INSERT, and its state comes from the new mock, not from
    // before.
    EXPECT_EQ(managerSink_.Events()[1], std::make_pair(uint32_t{WC_NOTIFY_ADAPTER_INSERT}, std::string("wlzv0")));
    WcAdapter* adapter = Named("wlzv0");
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(StateOf(adapter), WC_ADAPTER_STATE_DISCONNECTED);
    adapter->Release();
}

// Loads with only the private bus running and no mock, then starts the mock afterwards.
TEST_F(NmClient, StartsWithoutNetworkManagerAndFindsItLater) {
    const auto start = std::chrono::steady_clock::now();
    Load();
    // No hang: the first look ends at once when nobody owns the name.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Count(), 0u);

    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01").empty());
    ASSERT_TRUE(WaitUntil([&] { return Count() == 1; }));
    // No adapter existed when the sink registered, so the first manager event is the INSERT of the
    // device found later.
    ASSERT_TRUE(WaitUntil([&] { return !managerSink_.Events().empty(); }));
    EXPECT_EQ(managerSink_.Events()[0], std::make_pair(uint32_t{WC_NOTIFY_ADAPTER_INSERT}, std::string("wlzv0")));
}

// Binds the library through ZelcoreLoader from the build's binary folder, chosen by ZELVO_CLIENT,
// instead of through WcLoadAPI2.
TEST_F(NmClient, TheSwitchBindsThisLibraryFromItsFolder) {
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    ASSERT_FALSE(bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01").empty());
    // The overwrite flag 1 replaces any value already in the environment.
    setenv("ZELVO_CLIENT", "nm", 1);
    std::string error;
    root_ = ZelcoreLoader::Load(ZELVO_BIN_DIR, 0x20000, &error);
    // Unset straight after loading, so the variable does not stay set for later tests in this
    // process.
    unsetenv("ZELVO_CLIENT");
    ASSERT_NE(root_, nullptr) << error;
    ASSERT_EQ(root_->GetAdapterManager(&manager_, 0), WC_STATUS_SUCCESS);
    // No WaitUntil here: the count is read once, so the adapter must already be known when the
    // loader returns.
    EXPECT_EQ(Count(), 1u);  // the adapters are there at once
    WcAdapter* adapter = Named("wlzv0");
    ASSERT_NE(adapter, nullptr);
    adapter->Release();
}

}  // namespace
