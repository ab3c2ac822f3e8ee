// The Snapjoin check against the simulated client library and the real registry files, in this
// process: what it stores, activates and marks, what it traces, and what it leaves alone.
#include "wmapp/system/WmSnapjoin.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmTrace.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgRegKey.h"

#include "SnapjoinTestSupport.h"

#include <thread>

namespace {

using namespace SnapjoinTest;

// Drives WmSnapjoin::ActivateSNProfile in this process against the simulated client library, with
// the tool's record written straight into the machine hive file. Open loads the library on a world
// holding the HomeNet WPA2 network, builds the WmAppConfig adapter context and hooks the check
// into it as the program does; Offer rewrites the hive before a trigger. The tests read the
// outcome back through the profile store, the active profile, the SNProfileCopied mark, the
// check's filtered trace lines and SimControl's call counts. SimControl::FailNext makes single
// library calls fail.
const char kHomeNet[] =
    "{\"ssid\":\"HomeNet\",\"bssid\":\"00-14-6C-10-20-01\",\"channel\":6,\"mode\":\"g\","
    "\"security\":\"wpa2-psk\",\"secret\":\"correct horse battery\",\"signal\":-50,\"subnet\":\"192.168.1\"}";
const char kAdapter[] =
    "{\"id\":\"wlan0\",\"name\":\"Main\",\"mac\":\"02-00-00-00-00-01\",\"infraModes\":[\"b\",\"g\"],\"enabled\":true}";

// With withAdapter false the adapters list is empty, the case where the profile has to wait for an
// insertion.
std::string World(bool withAdapter) {
    return std::string("{\"version\":1,\"stepMs\":10,\"adapters\":[") + (withAdapter ? kAdapter : "") +
           "],\"accessPoints\":[" + kHomeNet + "]}";
}

// The line a trigger leaves once this run has provisioned the profile; several tests compare or
// count against it.
const char kAlreadyCreated[] = "WmApp::ActivateSNProfile() Profile already created";
const char kActivateFailed[] = "Call to pIAdapterConfig->SetActiveProfile(pProfile) FAILED";

class SnapjoinCheck : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "app");
        // Only the client library is linked; ZELVO_APPDIR points the loader at this directory.
        std::filesystem::create_symlink(std::string(ZELVO_TEST_BIN_DIR) + "/libzelcoreU.so",
                                        root / "app/libzelcoreU.so");
        setenv("ZELVO_APPDIR", (root / "app").c_str(), 1);
        // Tracing on, so each test can read what the check wrote to Zelvo.txt.
        SetTraceMode(1);
    }

    void TearDown() override {
        // Teardown runs in reverse of Open: the check and the context go before the monitor
        // manager, the client root and the library they use, then the simulation is reset for the
        // next test.
        snapjoin.reset();
        config.reset();
        WgAdapterMonitorManager::destroy();
        WgClientRoot::Release();
        if (client) client->Release();
        SimControl::Reset();
        SetTraceMode(0);
        unsetenv("ZELVO_APPDIR");
        // Cleared here too, so a test that sets it does not hand the next one a read-only hive.
        unsetenv("ZELVO_READONLY_HIVES");
    }

    // The client library on the world, the adapter context opened on it, and the check wired to
    // the context as the program wires it.
    void Open(bool withAdapter = true) {
        // The world file is written before the simulation is reset and the library loaded.
        WriteFile(root / "zelcore/world.json", World(withAdapter));
        SimControl::Reset();
        std::string error;
        client = ZelcoreLoader::Load(root / "app", 0x20000, &error);
        ASSERT_NE(client, nullptr) << error;
        config = std::make_unique<WmAppConfig>(client);
        snapjoin =
            std::make_unique<WmSnapjoin>(HKEY_LOCAL_MACHINE, client, [] { return WmAppConfig::AdapterConfig(); });
        // The middle hook is the one the insertion test relies on: when an adapter appears, the
        // context runs the check again.
        config->SetHooks({{}, [this] { snapjoin->ActivateSNProfile(); }, {}});
        config->Init();
        // Lines from loading and Init are dropped, so each test sees only what its triggers wrote.
        ClearTrace();
    }

    void Offer(const SnapjoinTest::Offer& offer) {
        WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg", MachineHiveWithOffer(offer));
    }
    // Network, 32-byte pre-shared key and a length of 32, with no SNProfileCopied value in the
    // hive.
    static SnapjoinTest::Offer HomeNet() { return {"HomeNet", HomeNetKey(), 32u, std::nullopt}; }

    // SNProfileCopied, or -1 when absent.
    static long Copied() {
        WgRegKey key;
        DWORD value = 0;
        // Reads through the same registry class the check uses; -1 for a missing key or value
        // keeps "never marked" apart from a stored 0.
        if (!key.OpenKeyForQueryOnly(HKEY_LOCAL_MACHINE, WmSnapjoin::KEY_PATH) ||
            !key.GetValue("SNProfileCopied", &value))
            return -1;
        return static_cast<long>(value);
    }

    static WcProfileManager* Store() { return WmAppConfig::ProfileManager(); }
    static std::vector<std::string> ProfileNames() {
        std::vector<std::string> names;
        WcProfile* p = nullptr;
        // Walks the store in its own order until GetNextProfile stops returning success; the
        // update-in-place test relies on that order.
        for (WcStatus s = Store()->GetFirstProfile(&p); s == WC_STATUS_SUCCESS; s = Store()->GetNextProfile(&p)) {
            std::string name;
            p->GetName(&name);
            names.push_back(name);
        }
        return names;
    }
    static std::optional<WcProfileData> Stored(const std::string& name) {
        WcProfile* p = nullptr;
        WcProfileData data;
        // nullopt both when no profile has the name and when its record cannot be read.
        if (Store()->GetProfileByName(name, &p) != WC_STATUS_SUCCESS || p->GetData(&data) != WC_STATUS_SUCCESS)
            return std::nullopt;
        return data;
    }
    static WcProfile* AddProfile(WcProfileData data) {
        WcProfile* p = nullptr;
        if (Store()->CreateProfile(0, &p) != WC_STATUS_SUCCESS) return nullptr;
        // A profile that was created but refused by SetData is returned as nullptr and is not
        // deleted here.
        return p->SetData(&data) == WC_STATUS_SUCCESS ? p : nullptr;
    }
    static std::string ActiveProfile() {
        std::string name;
        // Empty when the context has no adapter configuration.
        if (WcAdapterConfig* c = WmAppConfig::AdapterConfig()) c->GetActiveProfileName(&name);
        return name;
    }

    // The check's own lines: the adapter context traces events from the library's threads too.
    std::vector<std::string> Trace() {
        std::vector<std::string> lines;
        for (const auto& line : TraceMessages(root / "Zelvo.txt"))
            if (IsCheckLine(line)) lines.push_back(line);
        return lines;
    }
    static bool IsCheckLine(const std::string& line) {
        // rfind from position 0 is a starts-with test.
        for (const char* start :
             {"WmApp::ActivateSNProfile()", "Got WcProfileManager", "Failed to get WcProfileManager",
              "Snapjoin Profile already present", "Failed ", "Call to pIAdapterConfig"})
            if (line.rfind(start, 0) == 0) return true;
        // This line has a source file name in front of it, so it is matched anywhere in the line.
        return line.find("ProfileManager failed to create a profile") != std::string::npos;
    }
    // For the lines written without a line end, which run into the next one.
    bool TraceHas(const std::string& text) { return ReadFile(root / "Zelvo.txt").find(text) != std::string::npos; }
    // Counts exact matches among the filtered lines, for the thread test's count of
    // already-created lines.
    int TraceCount(const std::string& line) {
        int count = 0;
        for (const auto& l : Trace()) count += l == line;
        return count;
    }
    void ClearTrace() { std::filesystem::remove(root / "Zelvo.txt"); }

    FreshRoot root;
    Zelcore* client = nullptr;
    std::unique_ptr<WmAppConfig> config;
    std::unique_ptr<WmSnapjoin> snapjoin;
};

TEST_F(SnapjoinCheck, CreatesStoresAndActivatesTheProfileOnceThenStops) {
    Open();
    Offer(HomeNet());
    EXPECT_TRUE(snapjoin->ActivateSNProfile());
    const auto profile = Stored("Snapjoin");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->profileName, "Snapjoin");
    EXPECT_EQ(profile->ssid[0], "HomeNet");
    EXPECT_EQ(profile->securityType, WC_SECURITY_PSK);
    EXPECT_EQ(profile->encryptionOn, 1);
    EXPECT_EQ(profile->wpaMode, 1);
    EXPECT_EQ(profile->eapOn, 0);
    EXPECT_EQ(profile->keyIsHex, 1);
    // 64 hex digits for the 32 key bytes; passphraseBits is 32 bytes times 8, that is 256.
    EXPECT_EQ(profile->passphrase, Hex(HomeNetKey()));
    EXPECT_EQ(profile->passphrase.size(), 64u);
    EXPECT_EQ(profile->passphraseBits, 256u);
    // The rest are the store's defaults.
    WcProfileData defaults;
    ASSERT_EQ(Store()->GetDefaultProfileData(&defaults), WC_STATUS_SUCCESS);
    // Fields the offer does not carry must equal GetDefaultProfileData's values.
    EXPECT_EQ(profile->networkType, defaults.networkType);
    EXPECT_EQ(profile->wirelessModes, defaults.wirelessModes);
    EXPECT_EQ(profile->powerSaveMode, defaults.powerSaveMode);
    EXPECT_EQ(ActiveProfile(), "Snapjoin");
    EXPECT_EQ(Copied(), 1);
    // A first run traces only that it got the profile manager.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Got WcProfileManager"}));

    // Provisioned: every later trigger stops before the store, whatever the key says.
    ClearTrace();
    SimControl::ResetCounts();
    // SNProfileCopied 1 together with another network and key: the check must stop before even
    // asking for the profile manager, as the zero call counts show.
    Offer({"OtherNet", std::vector<uint8_t>(32, 0x11), 32u, 1u});
    EXPECT_FALSE(snapjoin->ActivateSNProfile());
    EXPECT_EQ(Trace(), (std::vector<std::string>{kAlreadyCreated}));
    EXPECT_EQ(SimControl::CallCount("Zelcore::GetProfileManager"), 0u);
    EXPECT_EQ(SimControl::CallCount("WcProfileManager::GetProfileByName"), 0u);
    EXPECT_EQ(Stored("Snapjoin")->ssid[0], "HomeNet");
    // The store still holds one profile, with the first network.
    EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Snapjoin"});
}

TEST_F(SnapjoinCheck, TheKeyUsedIsTheSmallestOfTheLengthTheBytesStoredAndTheLimit) {
    struct Case {
        const char* what;
        size_t stored;    // bytes of pskkey
        unsigned length;  // pskkeylength
        size_t used;      // 0: the record is refused and nothing is kept
    };
    // The key used is the least of the bytes stored, pskkeylength and the limit: 32 stored with
    // length 40 uses 32, 32 stored with length 16 uses the first 16.
    const Case cases[] = {
        // 127 bytes make 254 digits, which no WPA key has: the store refuses the record.
        {"more than the limit", 200, 200, 0},
        {"length as stored", 32, 32, 32},
        {"length past the bytes stored", 32, 40, 32},
        {"length below the bytes stored", 32, 16, 16},
    };
    Open();
    // The cases share one store and run in order, so the refused first case leaves nothing and the
    // later ones act on the same store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> key(c.stored);
        // Bytes 0xA0, 0xA1 and so on, so a shortened key shows in its hex: 16 used bytes end with
        // AF.
        for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0xA0 + i);
        Offer({"HomeNet", key, c.length, std::nullopt});
        ClearTrace();
        const bool done = snapjoin->ActivateSNProfile();
        const auto profile = Stored("Snapjoin");
        if (c.used == 0) {
            EXPECT_FALSE(done);
            EXPECT_FALSE(profile);
            // Searched in the raw file, not among the filtered lines.
            EXPECT_TRUE(TraceHas("Failed to create Snapjoin profile, SetData failed"));
            EXPECT_EQ(Copied(), -1);
            continue;
        }
        EXPECT_TRUE(done);
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->passphrase, Hex(std::vector<uint8_t>(key.begin(), key.begin() + long(c.used))));
        // 16 used bytes give 32 hex digits and 128 bits.
        EXPECT_EQ(profile->passphraseBits, c.used * 8);
        EXPECT_EQ(Copied(), 1);
    }
}

TEST_F(SnapjoinCheck, WithoutANetworkNameOrAKeyNothingIsStored) {
    struct Case {
        const char* what;
        std::optional<SnapjoinTest::Offer> offer;  // none: no Snapjoin key at all
        const char* trace;                         // empty: nothing traced
    };
    const auto key = HomeNetKey();
    const char* noName = "WmApp::ActivateSNProfile() No network name in the Snapjoin key";
    const char* noKey = "WmApp::ActivateSNProfile() No pre-shared key in the Snapjoin key";
    // Each case lacks one thing the check needs; SNProfileCopied 0 without a key still stops at
    // the missing key.
    const Case cases[] = {
        {"no Snapjoin key", std::nullopt, ""},
        {"no ssid", SnapjoinTest::Offer{std::nullopt, key, 32u, std::nullopt}, noName},
        {"empty ssid", SnapjoinTest::Offer{"", key, 32u, std::nullopt}, noName},
        {"no pskkey", SnapjoinTest::Offer{"HomeNet", std::nullopt, 32u, std::nullopt}, noKey},
        {"no pskkeylength", SnapjoinTest::Offer{"HomeNet", key, std::nullopt, std::nullopt}, noKey},
        {"pskkeylength 0", SnapjoinTest::Offer{"HomeNet", key, 0u, std::nullopt}, noKey},
        {"SNProfileCopied 0 and no key", SnapjoinTest::Offer{"HomeNet", std::nullopt, std::nullopt, 0u}, noKey},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an offer the hive holds DebugMode only, so there is no Snapjoin key at all.
        if (c.offer) Offer(*c.offer);
        else WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg", MachineHive({{"DebugMode", 1}}));
        ClearTrace();
        SimControl::ResetCounts();
        EXPECT_FALSE(snapjoin->ActivateSNProfile());
        // An empty trace string means the check writes nothing; otherwise exactly that one line.
        EXPECT_EQ(Trace(), *c.trace ? std::vector<std::string>{c.trace} : std::vector<std::string>{});
        EXPECT_EQ(SimControl::CallCount("WcProfileManager::CreateProfile"), 0u);
        EXPECT_EQ(SimControl::CallCount("WcProfile::SetData"), 0u);
        EXPECT_TRUE(ProfileNames().empty());
        // Not 1 rather than -1, because the last case stores an SNProfileCopied of 0 itself.
        EXPECT_NE(Copied(), 1);
    }
}

TEST_F(SnapjoinCheck, AnExistingProfileIsUpdatedInPlaceAndActivated) {
    Open();
    WcProfileData first;
    Store()->GetDefaultProfileData(&first);
    first.profileName = "Office";
    ASSERT_TRUE(AddProfile(first));
    WcProfileData old = first;
    // The case differs from Snapjoin; the check must still find this profile and not add a second
    // one.
    old.profileName = "SNAPJOIN";  // names match ignoring case
    // Only the first SSID is replaced; the second must survive.
    old.ssid = {"OldNet", "Second", ""};
    old.clientName = "keep me";
    old.powerSaveMode = WC_PWR_MGMT_MAXIMUM;
    old.securityType = WC_SECURITY_DISABLED;
    WcProfile* existing = AddProfile(old);
    ASSERT_TRUE(existing);
    WcProfileData last = first;
    last.profileName = "Cafe";
    ASSERT_TRUE(AddProfile(last));

    Offer(HomeNet());
    EXPECT_TRUE(snapjoin->ActivateSNProfile());
    // The profile keeps its place between the other two, and its name is now written as Snapjoin.
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Office", "Snapjoin", "Cafe"}));
    WcProfile* now = nullptr;
    ASSERT_EQ(Store()->GetProfileByName("Snapjoin", &now), WC_STATUS_SUCCESS);
    // Same object, so it was updated in place and not deleted and made again.
    EXPECT_EQ(now, existing);
    const auto profile = Stored("Snapjoin");
    EXPECT_EQ(profile->ssid, (std::array<std::string, 3>{"HomeNet", "Second", ""}));
    EXPECT_EQ(profile->clientName, "keep me");
    EXPECT_EQ(profile->powerSaveMode, WC_PWR_MGMT_MAXIMUM);
    EXPECT_EQ(profile->securityType, WC_SECURITY_PSK);
    EXPECT_EQ(profile->passphrase, Hex(HomeNetKey()));
    EXPECT_EQ(ActiveProfile(), "Snapjoin");
    EXPECT_EQ(Copied(), 1);
    // The check notes that the profile was already present.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Got WcProfileManager", "Snapjoin Profile already present"}));
}

TEST_F(SnapjoinCheck, AFailedStoreDeletesOnlyAProfileMadeByThisCall) {
    struct Case {
        WcStatus status;
        const char* trace;
    };
    // Storage errors and a refused record each give their own trace line.
    const Case cases[] = {
        {WC_STATUS_STORAGE_ERROR, "Failed to create Snapjoin profile, STORAGE_ERROR"},
        {WC_STATUS_STORAGE_ERROR_WRITE, "Failed to create Snapjoin profile, STORAGE_ERROR_WRITE"},
        {WC_STATUS_INVALID_ARGUMENT, "Failed to create Snapjoin profile, SetData failed"},
    };
    Open();
    Offer(HomeNet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // A new profile goes again, so the next trigger makes it anew.
        ClearTrace();
        // Only the next SetData call fails, with this status.
        SimControl::FailNext("WcProfile::SetData", c.status, 1);
        EXPECT_FALSE(snapjoin->ActivateSNProfile());
        EXPECT_TRUE(TraceHas(c.trace)) << ReadFile(root / "Zelvo.txt");
        // The profile the failed call created is gone again.
        EXPECT_TRUE(ProfileNames().empty());
        EXPECT_EQ(Copied(), -1);

        // One that was there before stays, with its record as it was.
        WcProfileData old;
        Store()->GetDefaultProfileData(&old);
        old.profileName = "Snapjoin";
        old.ssid[0] = "OldNet";
        // This profile exists before the trigger, so the failure must not remove it.
        ASSERT_TRUE(AddProfile(old));
        SimControl::FailNext("WcProfile::SetData", c.status, 1);
        EXPECT_FALSE(snapjoin->ActivateSNProfile());
        ASSERT_TRUE(Stored("Snapjoin"));
        // The failed SetData left the old record untouched.
        EXPECT_EQ(Stored("Snapjoin")->ssid[0], "OldNet");
        EXPECT_EQ(Copied(), -1);

        // The next trigger succeeds.
        EXPECT_TRUE(snapjoin->ActivateSNProfile());
        EXPECT_EQ(Stored("Snapjoin")->ssid[0], "HomeNet");
        // Deletes the profile found by name and rewrites the hive, so the next case starts with an
        // empty store and no mark.
        Store()->DeleteProfile([] {
            WcProfile* p = nullptr;
            Store()->GetProfileByName("Snapjoin", &p);
            return p;
        }());
        Offer(HomeNet());
    }
}

TEST_F(SnapjoinCheck, FailuresOfTheClientLibraryEndTheCallWithTheirTraceLine) {
    struct Case {
        const char* op;
        const char* trace;
        bool stored;  // the profile is in the store afterwards
    };
    const std::string created = "WmSnapjoin.cpp ProfileManager failed to create a profile";
    // stored is true only for the failed activation, which comes after the record is written and
    // leaves the profile in the store.
    const Case cases[] = {
        {"Zelcore::GetProfileManager", "Failed to get WcProfileManager", false},
        {"WcProfileManager::CreateProfile", created.c_str(), false},
        {"WcProfileManager::GetDefaultProfileData", "Failed GetDefaultProfileData", false},
        {"WcProfileManager::GetProfileByName", "Failed GetProfileByName", false},
        {"WcAdapterConfig::SetActiveProfile", kActivateFailed, true},
    };
    Open();
    Offer(HomeNet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ClearTrace();
        // Each op fails once; the last filtered trace line must be that op's own line, so the call
        // ended there.
        SimControl::FailNext(c.op, WC_STATUS_FAILURE, 1);
        EXPECT_FALSE(snapjoin->ActivateSNProfile());
        EXPECT_EQ(Trace().back(), c.trace);
        EXPECT_EQ(ProfileNames().empty(), !c.stored);
        // No failure sets the mark.
        EXPECT_EQ(Copied(), -1);
    }
    // Stored but not activated: the next trigger activates it without storing it again.
    SimControl::ResetCounts();
    EXPECT_TRUE(snapjoin->ActivateSNProfile());
    // The stored record already matches the offer, so it is not written again; only activation
    // runs.
    EXPECT_EQ(SimControl::CallCount("WcProfile::SetData"), 0u);
    EXPECT_EQ(ActiveProfile(), "Snapjoin");
    EXPECT_EQ(Copied(), 1);
}

TEST_F(SnapjoinCheck, WithoutAnAdapterTheProfileWaitsForTheNextInsertion) {
    Open(false);
    // The world has no adapters, so the context has none.
    ASSERT_EQ(WmAppConfig::Adapter(), nullptr);
    Offer(HomeNet());
    EXPECT_FALSE(snapjoin->ActivateSNProfile());
    EXPECT_TRUE(Stored("Snapjoin"));
    EXPECT_EQ(Copied(), -1);
    // Stored but not marked: the mark follows activation only.
    EXPECT_EQ(Trace().back(), "WmApp::ActivateSNProfile() No adapter, the profile is activated when one is inserted");

    // The insertion handling runs the check through the context's hook.
    WriteFile(root / "zelcore/world.json", World(true));
    ASSERT_TRUE(SimControl::ReloadWorld());
    // The reload reaches the check through the context's hook and not through a call from this
    // test, so the mark is polled.
    EXPECT_TRUE(SpinUntil([&] { return Copied() == 1; })) << ReadFile(root / "Zelvo.txt");
    EXPECT_EQ(ActiveProfile(), "Snapjoin");
    // The activation on insertion uses the stored profile instead of adding one.
    EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Snapjoin"});
}

TEST_F(SnapjoinCheck, TriggersFromOtherThreadsRunOnTheUserInterfaceThreadOneAfterAnother) {
    Open();
    Offer(HomeNet());
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    std::atomic<int> answeredTrue{0};
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] { answeredTrue += snapjoin->ActivateSNProfile() ? 1 : 0; });
    for (auto& t : threads) t.join();
    // Queued, not run: nothing happened yet.
    EXPECT_EQ(answeredTrue, 0);
    EXPECT_TRUE(ProfileNames().empty());
    // Later checks (the store change runs one too) stop at the done mark.
    EXPECT_TRUE(SpinUntil([&] { return TraceCount(kAlreadyCreated) >= kThreads - 1; })) << ReadFile(root / "Zelvo.txt");
    // One CreateProfile in all: the runs did not overlap.
    EXPECT_EQ(SimControl::CallCount("WcProfileManager::CreateProfile"), 1u);
    EXPECT_EQ(ProfileNames(), std::vector<std::string>{"Snapjoin"});
    EXPECT_EQ(Copied(), 1);
    // Every line came from this thread.
    const std::string main = [] {
        char id[16];
        // The test thread's id in the same [%8X] form as the prefix of the trace lines.
        std::snprintf(id, sizeof id, "[%8X]", static_cast<unsigned>(gettid()));
        return std::string(id);
    }();
    for (const auto& line : ReadLines(root / "Zelvo.txt")) {
        // The prefix up to and including "] " is cut off before the line is matched against the
        // check's prefixes.
        if (IsCheckLine(line.substr(line.find("] ") + 2))) {
            EXPECT_NE(line.find(main), std::string::npos) << line;
        }
    }
}

TEST_F(SnapjoinCheck, AnUnchangedProfileIsNotStoredAgain) {
    Open();
    Offer(HomeNet());
    ASSERT_TRUE(snapjoin->ActivateSNProfile());
    // The tool asks again with the same network and key.
    Offer(HomeNet());
    SimControl::ResetCounts();
    EXPECT_TRUE(snapjoin->ActivateSNProfile());
    // The record is unchanged, so there is no SetData, yet the profile is activated again and
    // marked.
    EXPECT_EQ(SimControl::CallCount("WcProfile::SetData"), 0u);
    EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), 1u);
    EXPECT_EQ(Copied(), 1);
}

TEST_F(SnapjoinCheck, AMachineHiveTheUserMayNotWriteStillGivesTheProfile) {
    Open();
    Offer(HomeNet());
    // From here the check cannot write the hive, though the test's own WriteFile still changes the
    // file.
    setenv("ZELVO_READONLY_HIVES", "HKEY_LOCAL_MACHINE", 1);
    EXPECT_TRUE(snapjoin->ActivateSNProfile());
    EXPECT_EQ(ActiveProfile(), "Snapjoin");
    // Activated but not marked, and the failed write is traced.
    EXPECT_EQ(Copied(), -1);
    EXPECT_EQ(Trace().back(), "WmApp::ActivateSNProfile() Cannot write SNProfileCopied");

    // This run still counts it as done: a later trigger leaves the user's choice alone.
    SimControl::ResetCounts();
    ClearTrace();
    // The run keeps its done state in memory, so this trigger stops without touching the active
    // profile.
    EXPECT_FALSE(snapjoin->ActivateSNProfile());
    EXPECT_EQ(Trace(), (std::vector<std::string>{kAlreadyCreated}));
    EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), 0u);
    // A new provisioning from the tool is taken.
    Offer({"HomeNet", std::vector<uint8_t>(32, 0x42), 32u, std::nullopt});
    EXPECT_TRUE(snapjoin->ActivateSNProfile());
    EXPECT_EQ(Stored("Snapjoin")->passphrase, Hex(std::vector<uint8_t>(32, 0x42)));
}

}  // namespace
