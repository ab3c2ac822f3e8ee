// Every operation a caller reaches is counted and can be made to fail; the library's own work is
// neither counted nor fails on purpose; pre-shared keys work in either form.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ZelcoreFixture.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcDriverStatisticData.h"
#include "zelcore/WcEvents.h"
#include "zelcore/Zelcore.h"

// Each case calls its operation twice after arming one failure: the first call must give the
// injected answer and the second the normal one, and both calls must be counted.
TEST_F(ZelcoreTest, OperationsThatAnswerAValueAreCountedAndCanAnswerOtherwise) {
    struct Case {
        const char* op;
        std::function<uint32_t()> call;
        // The answer of the second call, once the single armed failure has been used up.
        uint32_t normal;
        WcStatus injected;  // the answer the injected failure gives
    };
    // AddRef cases come before the matching Release cases so that no reference count drops below
    // the fixture's own hold. If the fixture holds one adapter reference, two AddRefs take it to 3
    // and the two Releases bring it back to 1, which is still above 0.
    const Case cases[] = {
        {"Zelcore::GetVersion", [&] { return root->GetVersion(); }, WC_API_VERSION, 1},
        {"Zelcore::GetOSVersion", [&] { return root->GetOSVersion(); }, 6, 4},
        {"WcUtility::HasVelaMode", [&] { return uint32_t(utility->HasVelaMode(WC_SECCAP_VELA)); }, 1, 0},
        {"WcUtility::Is80211bSupported", [&] { return uint32_t(utility->Is80211bSupported(0)); }, 0, 1},
        {"WcUtility::IsBOnlyAdHoc", [&] { return uint32_t(utility->IsBOnlyAdHoc(WC_WIRELESS_MODE_B)); }, 1, 0},
        {"WcUtility::AddRef", [&] { return utility->AddRef() > 1 ? 1u : 0u; }, 1, 0},
        {"WcUtility::Release", [&] { return utility->Release() > 0 ? 1u : 0u; }, 1, 0},
        {"WcAdapter::AddRef", [&] { return adapter->AddRef() > 1 ? 1u : 0u; }, 1, 0},
        {"WcProfileManager::AddRef", [&] { return profiles->AddRef() > 1 ? 1u : 0u; }, 1, 0},
        {"WcProfileManager::Release", [&] { return profiles->Release() > 0 ? 1u : 0u; }, 1, 0},
        {"WcAdapter::Release", [&] { return adapter->Release() > 0 ? 1u : 0u; }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Counts are cleared per case, so the expected count of 2 covers only this case's calls.
        SimControl::ResetCounts();
        // A count of 1 arms only the next call; the following call must answer normally.
        SimControl::FailNext(c.op, c.injected, 1);
        EXPECT_EQ(c.call(), c.injected);
        EXPECT_EQ(c.call(), c.normal);
        EXPECT_EQ(SimControl::CallCount(c.op), 2u);
    }
    // The references changed even while the answers were injected: the adapter is still held.
    std::string name;
    // If the injected AddRef or Release had not changed the count, the adapter's count would have
    // dropped to zero and this call would fail.
    EXPECT_EQ(adapter->GetName(&name), WC_STATUS_SUCCESS);
}

// The first call must fail its own argument check. The armed failure then wins over that check,
// and both the rejected call and the failed call are counted.
TEST_F(ZelcoreTest, CallsWithMissingArgumentsAreCountedAndFailedLikeAnyOther) {
    const std::pair<const char*, std::function<WcStatus()>> cases[] = {
        {"WcAdapterDriver::GetStatistics", [&] { return driver->GetStatistics(nullptr); }},
        {"WcAdapterDriver::GetUpTime", [&] { return driver->GetUpTime(nullptr); }},
        {"WcAdapterDriver::GetSSID", [&] { return driver->GetSSID(nullptr); }},
        {"WcAdapterDriver::GetDriverFileTimes", [&] { return driver->GetDriverFileTimes(nullptr, nullptr, nullptr); }},
        {"WcAdapterDriver::SetRadioState", [&] { return driver->SetRadioState(9); }},
        {"WcAdapter::GetName", [&] { return adapter->GetName(nullptr); }},
        {"WcProfileManager::GetProfileCount", [&] { return profiles->GetProfileCount(nullptr); }},
        {"WcUtility::ConvertPower", [&] { return utility->ConvertPower(1, 0, nullptr); }},
    };
    for (const auto& [op, call] : cases) {
        SCOPED_TRACE(op);
        SimControl::ResetCounts();
        // Nothing is armed yet, so this status comes from the operation's own check of its
        // arguments.
        EXPECT_EQ(call(), WC_STATUS_INVALID_ARGUMENT);
        SimControl::FailNext(op, WC_STATUS_BUSY, 1);
        EXPECT_EQ(call(), WC_STATUS_BUSY);
        EXPECT_EQ(SimControl::CallCount(op), 2u);
    }
}

// Every name the library counts is one a world file may name, so no failure can miss silently.
TEST(CountedOperationsTest, EveryCountedOperationIsKnown) {
    std::set<std::string> counted;
    // Captures the quoted Class::Method name passed first to Enter, Answer or Run, with an
    // optional leading m_adapter argument. For example, Enter("WcAdapter::GetName" yields
    // WcAdapter::GetName.
    const std::regex call(R"re((?:Enter|Answer|Run)\((?:m_adapter, )?"([A-Za-z]+::[A-Za-z0-9]+)")re");
    for (const auto& file : std::filesystem::directory_iterator(ZELCORE_SOURCE_DIR "/zelcore/sim")) {
        if (file.path().extension() != ".cpp") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
            counted.insert((*it)[1]);
    }
    // Keeps a regex that matches nothing from passing, since an empty set would make the loop
    // below check nothing.
    EXPECT_GT(counted.size(), 80u);
    for (const std::string& op : counted) EXPECT_TRUE(SimControl::IsKnownOperation(op)) << op;
    // A bare method name is known, a misspelt one is not, and a class-qualified name is known only
    // under a class that counts it.
    EXPECT_TRUE(SimControl::IsKnownOperation("GetStatistics"));
    EXPECT_FALSE(SimControl::IsKnownOperation("GetStatistic"));
    EXPECT_FALSE(SimControl::IsKnownOperation("WcAdapter::GetStatistics"));
}

class OsLevelTest : public ZelcoreTest {
protected:
    // The fixture starts from this world, so GetOSVersion should report the level set here.
    std::optional<SimWorld> InitialWorld() override {
        SimWorld world = QuickWorld();
        world.osLevel = 4;
        return world;
    }
};

TEST_F(OsLevelTest, OperatingSystemLevelComesFromTheWorld) { EXPECT_EQ(root->GetOSVersion(), 4u); }

TEST_F(QuickWorldTest, LibraryThreadsLeaveInjectedFailuresToTheProgram) {
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_SUCCESS);
    WcProfile* home = MakeProfile("Home", [](WcProfileData& d) { Psk(d, "HomeNet", "correct horse battery"); });
    const char* const reads[] = {"WcProfile::GetData", "WcProfile::GetName", "WcProfileManager::GetProfileByName"};
    SimControl::ResetCounts();
    // One failure is armed for each profile read, so a library thread that took any of them would
    // leave the program's calls below answering normally.
    for (const char* op : reads) SimControl::FailNext(op, WC_STATUS_BUSY, 1);

    // The automatic list and its walk, activation by name and by object all read profiles.
    ASSERT_EQ(config->SetAutoProfileList(&home, 1), WC_STATUS_SUCCESS);
    // Turning on the automatic list makes the library's own thread read the listed profiles while
    // it activates one.
    ASSERT_EQ(config->SetAPSActive(1), WC_STATUS_SUCCESS);
    ASSERT_TRUE(sink.WaitForEvent(WC_EVENT_APS_STATUS, WC_APS_STATUS_ACTIVATE_PROFILE));
    ASSERT_TRUE(sink.WaitForEvent(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED));
    // Starts at 9 so the check below shows that the call wrote the result.
    uint32_t disabled = 9;
    ASSERT_EQ(config->IsProfileDisabled(home, &disabled), WC_STATUS_SUCCESS);
    EXPECT_EQ(disabled, 0u);
    sink.events.Clear();
    ASSERT_EQ(config->SetActiveProfile("Home", WC_ACTIVATE_REAUTHENTICATE), WC_STATUS_SUCCESS);
    ASSERT_EQ(config->SetActiveProfile(home, WC_ACTIVATE_REAUTHENTICATE), WC_STATUS_SUCCESS);
    ASSERT_TRUE(sink.WaitForEvent(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED));

    // None of the library's reads was counted, and none of them used up an armed failure.
    for (const char* op : reads) EXPECT_EQ(SimControl::CallCount(op), 0u) << op;
    // The failures are still there for the program's own calls.
    WcProfileData data;
    std::string name;
    WcProfile* found = nullptr;
    // Each armed failure is used up by the program's first matching call. The second GetData
    // succeeds, which shows only one failure was armed.
    EXPECT_EQ(home->GetData(&data), WC_STATUS_BUSY);
    EXPECT_EQ(home->GetName(&name), WC_STATUS_BUSY);
    EXPECT_EQ(profiles->GetProfileByName("Home", &found), WC_STATUS_BUSY);
    EXPECT_EQ(home->GetData(&data), WC_STATUS_SUCCESS);
}

// A 64-digit key is the key the passphrase gives on that network name: the published vector
// for the passphrase "password" on the network "IEEE".
class PreSharedKeyTest : public ZelcoreTest {
protected:
    static constexpr const char* kKey = "f42c6fc52df0ebef9ebb4b90b38a5f902e83fe1b135a70e23aed762e9710a12e";
    std::optional<SimWorld> InitialWorld() override { return World("password"); }
    // Renames the HomeNet access point to IEEE and gives it the secret, so each test case can
    // rebuild the world with a different secret.
    static SimWorld World(const std::string& secret) {
        SimWorld world = QuickWorld();
        for (SimAccessPoint& ap : world.accessPoints) {
            if (ap.ssid != "HomeNet") continue;
            ap.ssid = "IEEE";
            ap.secret = secret;
        }
        return world;
    }
};

TEST_F(PreSharedKeyTest, KeyAndPassphraseConnectEitherWay) {
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_SUCCESS);
    std::string upper = kKey;
    // The key's hex digits are upper-cased to show that a key in either case is accepted.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* apSecret;
        std::string secret;
        bool connects;
    } cases[] = {
        {"password", kKey, true},  // the profile holds the key, the access point the passphrase
        {"password", upper, true}, {"password", "password", true}, {"password", std::string(64, '0'), false},
        {kKey, "password", true},  // the access point was given the key
        {kKey, kKey, true},        {kKey, "password1", false},
    };
    // Each case makes a new profile, so a counter gives each one a distinct name: P0, P1, and so
    // on.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.apSecret) + " / " + c.secret);
        // The world is rewritten and reloaded for every case, so the access point holds this
        // case's secret before the profile is activated.
        WriteWorld(World(c.apSecret));
        ASSERT_TRUE(SimControl::ReloadWorld());
        sink.events.Clear();
        WcProfile* p = MakeProfile("P" + std::to_string(n++), [&](WcProfileData& d) { Psk(d, "IEEE", c.secret); });
        ASSERT_EQ(config->SetActiveProfile(p, WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
        if (c.connects) {
            EXPECT_TRUE(sink.WaitForEvent(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED));
        } else {
            // A secret that does not match is reported as a WPA-PSK key error, not as a
            // connection.
            EXPECT_TRUE(sink.WaitForEvent(WC_EVENT_AUTH_ERROR, WC_AUTH_ERROR_WPAPSK_KEY));
        }
    }
}
