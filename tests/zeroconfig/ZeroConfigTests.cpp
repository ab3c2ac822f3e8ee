// Whether the system's wireless service controls the adapter, and switching it, at both registry
// layouts (level 5: binary records; other levels: "ControlFlags"), on the simulated client library
// and the simulated service manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RegistryStore.h"
#include "tests/zeroconfig/ZeroConfigFixture.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgZeroConfig.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

namespace {

// The interface identifier written into the simulated world; KeyPath appends it to the level's
// interfaces path, so every registry read and write in these tests goes to this one adapter's key.
constexpr const char* kInterface = "{0E5D3A3C-7F21-4C1B-9D2E-5A7B11C0FFEE}";
// Other bits stored beside the control bit in the non-level-5 layout; the expected values check
// that switching control keeps them, e.g. controlled is 0x00018000 (98304) and uncontrolled is
// 0x00010000 (65536).
constexpr DWORD kOtherFlags = 0x00010000;

// Parameterised on the OS level written into world.json; the suite runs at 5 and 6, which selects
// the record layout or the ControlFlags layout.
class ZeroConfig : public ServiceRootTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        ServiceRootTest::SetUp();
        // The world file must exist before SimControl::Reset and WcLoadAPI2, so that the loaded
        // library sees this level and this adapter's interface identifier.
        WriteText(Root() + "/zelcore/world.json", std::string(R"({"osLevel": )") + std::to_string(GetParam()) +
                                                      R"(, "adapters": [{"id": "a1", "name": "Wireless", )"
                                                      R"("mac": "00-11-22-33-44-55", "interfaceId": ")" +
                                                      kInterface + R"("}]})");
        SimControl::Reset();
        m_root = WcLoadAPI2(0, nullptr);
        ASSERT_NE(m_root, nullptr);
        WgClientRoot::Set(m_root);
        ASSERT_EQ(m_root->GetAdapterManager(&m_adapters, 0), 0u);
        ASSERT_EQ(m_adapters->GetAdapter(0, &m_adapter), 0u);
        // Imitates the system service: starting the zero config service creates the interface
        // keys, while any other service the tests start creates none.
        m_manager->SetStartAction([this](const std::string& name) {
            if (WgZeroConfigInterfaces::IsZeroConfigService(name)) WgZeroConfigInterfaces::CreateKeys(m_root);
        });
        // The restart memory of WgZeroConfig outlives its objects (the missing-key test clears it
        // between cases), so each test starts with none recorded.
        WgZeroConfig::ForgetRestarts();
    }
    void TearDown() override {
        // Makes the hive writable again even when a test stopped before doing this itself, so
        // later tests can write their keys.
        RegistryStore::SetReadOnly(RegistryStore::Hive::LocalMachine, false);
        // Releases the adapter and the manager before the root, and clears the client root before
        // releasing it.
        if (m_adapter) m_adapter->Release();
        if (m_adapters) m_adapters->Release();
        WgClientRoot::Set(nullptr);
        if (m_root) m_root->Release();
        ServiceRootTest::TearDown();
    }

    bool Level5() const { return GetParam() == 5; }
    std::string KeyPath() const { return WgZeroConfigInterfaces::InterfacesPath(GetParam()) + std::string(kInterface); }
    bool KeyExists() {
        WgRegKey key;
        return key.KeyFound(HKEY_LOCAL_MACHINE, KeyPath().c_str()) != 0;
    }
    // Starting the service made the key; tests that write their own start without it.
    void DropKey() {
        // RegDeleteTree removes the subkeys and values and RegDeleteKey removes the key itself;
        // their results are ignored, so a key that is already missing is not an error.
        RegDeleteTree(HKEY_LOCAL_MACHINE, KeyPath().c_str());
        RegDeleteKey(HKEY_LOCAL_MACHINE, KeyPath().c_str());
    }
    // Writes the interface key as the service would: controlled or not, with other settings kept.
    void WriteControl(bool controlled) {
        DropKey();
        WgRegKey key;
        DWORD disposition = 0;
        ASSERT_TRUE(key.CreateKey(HKEY_LOCAL_MACHINE, KeyPath().c_str(), &disposition));
        if (Level5()) {
            // Two records of different lengths (12 and 40 bytes) let the tests check that every
            // record is switched, not only the first.
            ASSERT_TRUE(key.SetValue("HomeNet", Record(12, controlled).data(), 12));
            ASSERT_TRUE(key.SetValue("Office", Record(40, controlled).data(), 40));
        } else {
            // At other levels a single DWORD holds the 0x8000 bit beside kOtherFlags.
            ASSERT_TRUE(key.SetValue("ControlFlags", kOtherFlags | (controlled ? 0x8000u : 0u)));
        }
    }
    // A record of size bytes filled with 0x5A, whose byte 11 is 0xC0 when controlled and 0x40 when
    // not; a record of 11 bytes or fewer has no byte 11 and stays all 0x5A.
    static std::vector<BYTE> Record(size_t size, bool controlled) {
        std::vector<BYTE> record(size, 0x5A);
        if (size > 11) record[11] = controlled ? 0xC0 : 0x40;
        return record;
    }
    // The state bytes of the records (level 5) or the flags (other levels), as text.
    std::string Stored() {
        WgRegKey key;
        // "no key" and "none" match no expected number or record text, so a missing key or value
        // fails the comparison.
        if (!key.OpenKey(HKEY_LOCAL_MACHINE, KeyPath().c_str())) return "no key";
        if (!Level5()) {
            DWORD flags = 0;
            return key.GetValue("ControlFlags", &flags) ? std::to_string(flags) : "none";
        }
        std::string text;
        // Enumerates values by index until EnumerateValue fails, so the text lists them in
        // enumeration order, e.g. "HomeNet=C0 Office=C0 ".
        for (DWORD i = 0;; ++i) {
            std::string name;
            DWORD type = 0, size = 0;
            BYTE* data = nullptr;
            if (!key.EnumerateValue(i, name, &type, &data, &size)) break;
            char byte[8];
            // A value of 11 bytes or fewer prints as 00, since it has no byte 11.
            snprintf(byte, sizeof byte, "%02X", size > 11 ? data[11] : 0);
            text += name + "=" + byte + " ";
            // EnumerateValue hands the value's bytes back in an array that the caller frees with
            // delete[].
            delete[] data;
        }
        return text;
    }
    int Enabled() {
        WgZeroConfig zeroConfig;
        // 7 is neither 0 nor 1, so the result shows whether IsEnabled wrote the output at all.
        int enabled = 7;
        EXPECT_EQ(zeroConfig.IsEnabled(m_adapter, &enabled), WG_SUCCESS);
        return enabled;
    }

    Zelcore* m_root = nullptr;
    WcAdapterManager* m_adapters = nullptr;
    WcAdapter* m_adapter = nullptr;
};

// Service timings for the tests: start and stop each take 1500 ms in the simulated service
// manager.
SimServiceBehaviour Quick() {
    SimServiceBehaviour b;
    b.startMs = 1500;
    b.stopMs = 1500;
    return b;
}

TEST_P(ZeroConfig, TakesTheLayoutOfTheLevel) {
    WgZeroConfig zeroConfig;
    EXPECT_EQ(zeroConfig.OSLevel(), GetParam());
    EXPECT_EQ(zeroConfig.ServiceName(), "WZCSVC");
    EXPECT_EQ(zeroConfig.InterfaceKeyPath(), Level5() ? "SOFTWARE\\Microsoft\\EAPOL\\Parameters\\Interfaces\\"
                                                      : "SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces\\");
}

// IsEnabled reports 1 only when the key says controlled and the service is running; reading never
// starts or stops the service, so starts plus stops stays 0.
TEST_P(ZeroConfig, ControlledOnlyWhileTheServiceRuns) {
    struct Case {
        bool controlled;
        bool running;
        int enabled;
    };
    const std::vector<Case> cases = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "controlled " << c.controlled << " running " << c.running);
        Install("WZCSVC", Quick(), c.running);
        WriteControl(c.controlled);
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_EQ(m_control->starts + m_control->stops, 0);
        // Removing the service gives each case a fresh install.
        ASSERT_EQ(m_manager->Remove("WZCSVC"), 0u);
    }
}

// With no key, IsEnabled makes exactly one start and one stop; the start action writes the key,
// IsEnabled reads it, and the service ends in the state it had before. The running case then reads
// 1; the stopped case ends stopped and reads 0.
TEST_P(ZeroConfig, MissingKeyRestartsTheServiceOnceAndReadsTheKeyItMade) {
    struct Case {
        bool running;
        int enabled;
        uint32_t stateAfter;
    };
    // The service takes control of an adapter it sees for the first time.
    for (const Case& c : {Case{true, 1, SERVICE_RUNNING}, Case{false, 0, SERVICE_STOPPED}}) {
        SCOPED_TRACE(c.running ? "running" : "stopped");
        Install("WZCSVC", Quick(), c.running);
        DropKey();
        // The counters are cleared after Install, so only the calls made by IsEnabled are counted.
        m_control->starts = m_control->stops = 0;
        ASSERT_FALSE(KeyExists());
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_TRUE(KeyExists());
        EXPECT_EQ(State("WZCSVC"), c.stateAfter);
        EXPECT_EQ(m_control->starts, 1);
        EXPECT_EQ(m_control->stops, 1);
        ASSERT_EQ(m_manager->Remove("WZCSVC"), 0u);
        DropKey();
        // Clears the restart memory so that the next case may restart the service again.
        WgZeroConfig::ForgetRestarts();
    }
}

// A start that fails never runs the start action, so no key appears; three reads in a row still
// make only one start attempt.
TEST_P(ZeroConfig, ServiceThatNeverMakesTheKeyIsRestartedOnlyOnce) {
    SimServiceBehaviour fails = Quick();
    fails.startFails = true;
    Install("WZCSVC", fails, false);
    for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(Enabled(), 0);
    EXPECT_EQ(m_control->starts, 1);
    EXPECT_FALSE(KeyExists());
}

// SetEnabled writes the requested state into the key. At level 5 the service ends stopped after
// disabling and running after enabling; at other levels it stays running. Enabled() then reads 1
// only when the service runs and control was switched on.
TEST_P(ZeroConfig, SetEnabledSwitchesTheControlAndRestarts) {
    struct Case {
        bool enable;
        std::string stored;  // expected
        uint32_t stateAfter;
    };
    // At level 5 byte 11 of every record becomes 40 or C0; at other levels only the 0x8000 bit
    // changes, giving 65536 when disabled and 98304 when enabled.
    const std::vector<Case> cases =
        Level5() ? std::vector<Case>{{false, "HomeNet=40 Office=40 ", SERVICE_STOPPED},
                                     {true, "HomeNet=C0 Office=C0 ", SERVICE_RUNNING}}
                 : std::vector<Case>{{false, std::to_string(kOtherFlags), SERVICE_RUNNING},
                                     {true, std::to_string(kOtherFlags | 0x8000), SERVICE_RUNNING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enable ? "enable" : "disable");
        Install("WZCSVC", Quick(), true);
        // The key starts in the opposite state, so the write SetEnabled makes is visible.
        WriteControl(!c.enable);
        WgZeroConfig zeroConfig;
        EXPECT_EQ(zeroConfig.SetEnabled(m_adapter, c.enable), WG_SUCCESS);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(State("WZCSVC"), c.stateAfter);
        EXPECT_EQ(Enabled(), c.stateAfter == SERVICE_RUNNING && c.enable ? 1 : 0);
        ASSERT_EQ(m_manager->Remove("WZCSVC"), 0u);
    }
}

// The client library's SetZeroConfigState stores the same values as SetEnabled but never starts or
// stops the service, and it rejects any argument other than 0 or 1.
TEST_P(ZeroConfig, ClientLibrarySwitchesTheControlAsSetEnabledDoes) {
    Install("WZCSVC", Quick(), true);
    WriteControl(true);
    ASSERT_EQ(m_adapter->SetZeroConfigState(0), 0u);
    EXPECT_EQ(Stored(), Level5() ? "HomeNet=40 Office=40 " : std::to_string(kOtherFlags));
    EXPECT_EQ(Enabled(), 0);
    ASSERT_EQ(m_adapter->SetZeroConfigState(1), 0u);
    EXPECT_EQ(Stored(), Level5() ? "HomeNet=C0 Office=C0 " : std::to_string(kOtherFlags | 0x8000));
    EXPECT_EQ(Enabled(), 1);
    EXPECT_EQ(m_adapter->SetZeroConfigState(2), uint32_t{WC_STATUS_INVALID_ARGUMENT});
    EXPECT_EQ(m_control->starts + m_control->stops, 0);
}

// Records are switched in enumeration order. When the first value is the 8-byte Short, the switch
// ends before any write, so Long keeps 40 and Enabled() is 0. Once Short is deleted, Long comes
// first and is switched, the 8-byte Tail is passed over, and the 20-byte Last is still switched to
// C0.
TEST_P(ZeroConfig, RecordsAreWalkedInOrder) {
    if (!Level5()) GTEST_SKIP() << "records exist at level 5 only";
    Install("WZCSVC", Quick(), true);
    DropKey();
    WgRegKey key;
    DWORD disposition = 0;
    ASSERT_TRUE(key.CreateKey(HKEY_LOCAL_MACHINE, KeyPath().c_str(), &disposition));
    // A short first value ends a switch at once; a short value later is passed over.
    ASSERT_TRUE(key.SetValue("Short", Record(8, false).data(), 8));
    ASSERT_TRUE(key.SetValue("Long", Record(12, false).data(), 12));
    key.CloseKey();
    WgZeroConfig zeroConfig;
    EXPECT_EQ(zeroConfig.SetEnabled(m_adapter, 1), WG_SUCCESS);
    EXPECT_EQ(Stored(), "Short=00 Long=40 ");
    EXPECT_EQ(Enabled(), 0);

    // CreateKey opens the key that already exists, so the values added below join Long.
    ASSERT_TRUE(key.CreateKey(HKEY_LOCAL_MACHINE, KeyPath().c_str(), &disposition));
    ASSERT_TRUE(key.DeleteValue("Short"));
    ASSERT_TRUE(key.SetValue("Tail", Record(8, false).data(), 8));
    ASSERT_TRUE(key.SetValue("Last", Record(20, false).data(), 20));
    key.CloseKey();
    EXPECT_EQ(zeroConfig.SetEnabled(m_adapter, 1), WG_SUCCESS);
    EXPECT_EQ(Stored(), "Long=C0 Tail=00 Last=C0 ");
    EXPECT_EQ(Enabled(), 1);
}

// A null adapter gives WG_INVALID_ARGUMENT and clears the output to 0. FailNext with a count of 2
// fails the next two GetAdapterId calls, one for IsEnabled and one for SetEnabled; the third call,
// made by Enabled(), succeeds and shows that the stored state is untouched (1).
TEST_P(ZeroConfig, ArgumentsAndAnUnavailableIdentifier) {
    Install("WZCSVC", Quick(), true);
    WriteControl(true);
    WgZeroConfig zeroConfig;
    int enabled = 7;
    EXPECT_EQ(zeroConfig.IsEnabled(nullptr, &enabled), WG_INVALID_ARGUMENT);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(zeroConfig.SetEnabled(nullptr, 1), WG_INVALID_ARGUMENT);
    SimControl::FailNext("WcAdapter::GetAdapterId", WC_STATUS_NOT_AVAILABLE, 2);
    enabled = 7;
    EXPECT_EQ(zeroConfig.IsEnabled(m_adapter, &enabled), WG_SYSTEM_ERROR);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(zeroConfig.SetEnabled(m_adapter, 0), WG_SYSTEM_ERROR);
    EXPECT_EQ(Enabled(), 1);
    EXPECT_EQ(m_control->starts + m_control->stops, 0);
}

// Each case sets up one failure and the status SetEnabled must report for it.
TEST_P(ZeroConfig, SetEnabledReportsWhatWentWrong) {
    struct Case {
        const char* what;
        bool key;
        bool readOnly;
        std::string field, value;  // behaviour set once the service runs
        WgStatus result;
    };
    const std::vector<Case> cases = {
        {"no interface key", false, false, "", "", WG_ITEM_NOT_FOUND},
        {"settings cannot be written", true, true, "", "", WG_FAILURE},
        {"service does not start again", true, false, "refuseStart", "true", WG_SERVICE_ERROR},
        {"service does not stop", true, false, "hang", "stop", WG_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install("WZCSVC", Quick(), true);
        if (!c.field.empty()) {
            // Behaviour is set after Install, so the service is first installed running and only
            // then refuses to start or hangs on stop.
            ASSERT_EQ(m_manager->Behave("WZCSVC", c.field, c.value), 0u);
        }
        if (c.key) WriteControl(false);
        else DropKey();
        // The hive becomes read-only after the key is written, so WriteControl can still create it
        // while SetEnabled cannot change it.
        RegistryStore::SetReadOnly(RegistryStore::Hive::LocalMachine, c.readOnly);
        WgZeroConfig zeroConfig;
        EXPECT_EQ(zeroConfig.SetEnabled(m_adapter, 1), c.result);
        // Writable again before Remove and DropKey, which both write.
        RegistryStore::SetReadOnly(RegistryStore::Hive::LocalMachine, false);
        ASSERT_EQ(m_manager->Remove("WZCSVC"), 0u);
        DropKey();
    }
}

// Parameter names produce test names such as "Levels/ZeroConfig.TakesTheLayoutOfTheLevel/Level5".
INSTANTIATE_TEST_SUITE_P(Levels, ZeroConfig, ::testing::Values(5u, 6u),
                         [](const ::testing::TestParamInfo<uint32_t>& param) {
                             return "Level" + std::to_string(param.param);
                         });

}  // namespace
