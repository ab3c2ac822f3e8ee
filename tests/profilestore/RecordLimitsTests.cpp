// The record's limits hold on every way into the store, and the store keeps every profile it
// accepted however large it grows.
#include <functional>
#include <regex>
#include <set>

#include "TestRoot.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/ProfileFileFormat.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/common/ProfileValidator.h"
#include "zelcore/sim/SimConfigManager.h"

namespace {

// Returns n copies of 'a', a valid hexadecimal digit, so only the length decides whether a key or
// passphrase is accepted.
std::string Hex(size_t n) { return std::string(n, 'a'); }

// A valid record with every field that has a documented maximum at that maximum.
WcProfileData Longest(const std::string& name) {
    WcProfileData d = SimProfileManager::Defaults();
    // Pads the name with dots to 32 bytes, so name must be at most 32 bytes; "P4999" gets 27 dots.
    d.profileName = name + std::string(32 - name.size(), '.');
    d.ssid = {std::string(32, 's'), std::string(32, 't'), std::string(32, 'u')};
    d.clientName = std::string(16, 'c');
    d.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    d.ownerUserName = std::string(32, 'o');
    d.preferredAp = {"00112233445A", "00112233445B", "00112233445C", "00112233445D"};
    for (WcWepKey& key : d.wepKey) key = WcWepKey{Hex(32), 128};
    d.securityType = WC_SECURITY_PSK;
    d.wpaMode = 1;
    d.encryptionOn = 1;
    d.passphrase = std::string(63, 'p');
    // 63 bytes of 8 bits each give 504.
    d.passphraseBits = 63 * 8;
    d.groupPolicyDelay = 65535;
    d.dcTimeLimit = 300;
    d.leapTimeout = 300;
    d.roamingPolicy = 5;
    return d;
}

std::string AdminFile(const std::vector<WcProfileData>& records) {
    // A header line, then each record framed by profile and end profile lines with its fields
    // written by ProfileText::WriteRecord, then a closing end line.
    std::string text = "ZELVO-ADMIN-CONFIG 1\n";
    for (const WcProfileData& r : records) {
        text += "profile\n";
        ProfileText::WriteRecord(r, &text);
        text += "end profile\n";
    }
    return text + "end\n";
}

// The ids the store file names, in file order.
std::vector<uint64_t> StoredIds(const std::string& text) {
    std::vector<uint64_t> ids;
    // std::regex::multiline lets ^ and $ match at every line, so only lines that are exactly
    // "profile" plus digits count; "end profile" and the header do not.
    static const std::regex line("^profile ([0-9]+)$", std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoull((*it)[1]));
    return ids;
}

}  // namespace

using RecordLimits = TestRoot;

TEST_F(RecordLimits, EveryLimitIsStoredAndOnePastItIsRefusedOnEveryWayIn) {
    using Edit = std::function<void(WcProfileData&)>;
    struct Case {
        const char* what;
        Edit atLimit;
        Edit pastLimit;
    };
    const auto psk = [](WcProfileData& d, std::string passphrase) {
        d.securityType = WC_SECURITY_PSK;
        d.wpaMode = 1;
        d.passphrase = std::move(passphrase);
    };
    // Each case pairs an edit that puts one field exactly at its limit with one that goes just
    // past it, or just below it for lower bounds: transmit key 1 to 4, passphrase 8 to 63
    // characters or 64 hexadecimal digits, LEAP timeout from 30, domain controller time up to 300,
    // an 11-character preferred AP refused. The huge SSID case's accepted value is 33 bytes but 32
    // characters.
    const Case cases[] = {
        {"profile name", [](auto& d) { d.profileName = std::string(32, 'n'); },
         [](auto& d) { d.profileName = std::string(33, 'n'); }},
        {"profile name of blanks", [](auto& d) { d.profileName = " x "; }, [](auto& d) { d.profileName = "   "; }},
        {"SSID", [](auto& d) { d.ssid[2] = std::string(32, 's'); }, [](auto& d) { d.ssid[2] = std::string(33, 's'); }},
        {"huge SSID", [](auto& d) { d.ssid[0] = "\xC3\xA9" + std::string(31, 's'); },
         [](auto& d) { d.ssid[0] = std::string(500000, 's'); }},
        {"client name", [](auto& d) { d.clientName = std::string(16, 'c'); },
         [](auto& d) { d.clientName = std::string(17, 'c'); }},
        {"owner", [](auto& d) { d.ownerUserName = std::string(255, 'o'); },
         [](auto& d) { d.ownerUserName = std::string(256, 'o'); }},
        {"transmit key", [](auto& d) { d.txKeyIndex = 4; }, [](auto& d) { d.txKeyIndex = 9; }},
        {"first transmit key", [](auto& d) { d.txKeyIndex = 1; }, [](auto& d) { d.txKeyIndex = 0; }},
        {"WEP key size", [](auto& d) { d.wepKey[1].size = 128; }, [](auto& d) { d.wepKey[1].size = 7; }},
        {"WEP key text",
         [](auto& d) {
             // 32 hexadecimal digits at size 128 are accepted; one more digit is refused.
             d.wepKey[3] = {Hex(32), 128};
         },
         [](auto& d) {
             d.wepKey[3] = {Hex(33), 128};
         }},
        {"short passphrase", [&](auto& d) { psk(d, "12345678"); }, [&](auto& d) { psk(d, "abc"); }},
        {"long passphrase", [&](auto& d) { psk(d, std::string(63, 'p')); },
         [&](auto& d) { psk(d, std::string(64, 'p')); }},
        {"hexadecimal key", [&](auto& d) { psk(d, Hex(64)); }, [&](auto& d) { psk(d, Hex(65)); }},
        {"roaming policy", [](auto& d) { d.roamingPolicy = 5; }, [](auto& d) { d.roamingPolicy = 77; }},
        {"group policy delay", [](auto& d) { d.groupPolicyDelay = 65535; },
         [](auto& d) { d.groupPolicyDelay = 99999; }},
        {"domain controller time", [](auto& d) { d.dcTimeLimit = 300; }, [](auto& d) { d.dcTimeLimit = 301; }},
        {"LEAP timeout", [](auto& d) { d.leapTimeout = 30; }, [](auto& d) { d.leapTimeout = 29; }},
        {"ad hoc mode", [](auto& d) { d.adHocMode = 8; }, [](auto& d) { d.adHocMode = 3; }},
        {"preferred AP", [](auto& d) { d.preferredAp[3] = "a1b2c3d4e5f6"; },
         [](auto& d) { d.preferredAp[3] = "a1b2c3d4e5f"; }},
        {"text", [](auto& d) { d.certificate = std::string(1024, 'x'); },
         [](auto& d) { d.certificate = std::string(1025, 'x'); }},
        {"huge text", [](auto& d) { d.reserved114 = std::string(1024, '\x01'); },
         [](auto& d) { d.reserved114 = std::string(300000, 'x'); }},
        {"authorities", [](auto& d) { d.fastAuthorities.assign(1024, "a"); },
         [](auto& d) { d.fastAuthorities.assign(1025, "a"); }},
        {"authority", [](auto& d) { d.fastAuthorities = {std::string(256, '"')}; },
         [](auto& d) { d.fastAuthorities = {std::string(257, 'a')}; }},
    };

    SimProfileManager store;
    WcProfile* target = Store(store, "Target");
    const WcProfileData original = Named("Target");
    // admin imports administrator files into this same store, so its refusals show up in the same
    // store file.
    SimConfigManager admin(&store);
    const std::string prf = root_ + "/case.prf";
    const std::string adminPath = root_ + "/admin.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WcProfileData past = Named("Past");
        // The same edit goes into a fresh record for the import routes and into Target's record
        // for SetData.
        c.pastLimit(past);
        const std::string before = ReadAll(StoreFile());
        WcProfileData changed = original;
        c.pastLimit(changed);
        EXPECT_EQ(target->SetData(&changed), WC_STATUS_INVALID_ARGUMENT);
        WriteAll(prf, ProfileFileFormat::Format(past, ""));
        WcProfile* imported = nullptr;
        EXPECT_EQ(store.ImportProfile(&imported, prf), WC_STATUS_BAD_FILE);
        // A valid record comes before the bad one, so the unchanged store file below shows the
        // whole administrator file was refused, not imported up to the bad record.
        WriteAll(adminPath, AdminFile({Named("Fine"), past}));
        EXPECT_EQ(admin.ImportAdminConfig(adminPath), WC_STATUS_BAD_FILE);
        EXPECT_EQ(store.StoreRecords({past}), WC_STATUS_INVALID_ARGUMENT);
        // None of the four routes may change the file or Target's record in memory.
        EXPECT_EQ(ReadAll(StoreFile()), before);
        WcProfileData read;
        ASSERT_EQ(target->GetData(&read), WC_STATUS_SUCCESS);
        EXPECT_EQ(read, original);

        // At the limit the record is stored, survives a reload, and exports and imports again.
        WcProfileData at = Named("At");
        c.atLimit(at);
        WcProfile* stored = Store(store, at);
        ASSERT_NE(stored, nullptr);
        // A second manager reads the record from disk, so the at-limit value must survive being
        // written out, not just held in memory.
        SimProfileManager reloaded(DataDir());
        WcProfile* found = nullptr;
        ASSERT_EQ(reloaded.GetProfileByName(at.profileName, &found), WC_STATUS_SUCCESS);
        ASSERT_EQ(found->GetData(&read), WC_STATUS_SUCCESS);
        EXPECT_EQ(read, at);
        ASSERT_EQ(store.ExportProfile(stored, prf, ""), WC_STATUS_SUCCESS);
        // Both deletes leave only Target, so the next case can use the name At again without a
        // clash.
        ASSERT_EQ(store.DeleteProfile(stored), WC_STATUS_SUCCESS);
        ASSERT_EQ(store.ImportProfile(&imported, prf), WC_STATUS_SUCCESS);
        ASSERT_EQ(imported->GetData(&read), WC_STATUS_SUCCESS);
        EXPECT_EQ(read, at);
        ASSERT_EQ(store.DeleteProfile(imported), WC_STATUS_SUCCESS);
    }
    EXPECT_EQ(Names(store), (std::vector<std::string>{"Target"}));
}

TEST_F(RecordLimits, ValuesARecordMayLegitimatelyCarryAreStored) {
    // The store's own defaults, a value-initialised record, texts and numbers the record's
    // enumerations do not know, and a passphrase that only a PSK record has to follow.
    WcProfileData plain;
    plain.profileName = "Plain";
    WcProfileData unusual = Named("Unusual");
    unusual.networkType = 5;
    unusual.securityType = 42;
    unusual.powerSaveMode = 9;
    unusual.authMode80211 = 0;
    unusual.passphrase = "abc";
    WcProfileData emptyKey = Named("Not yet keyed");
    emptyKey.securityType = WC_SECURITY_PSK;  // static WEP: the passphrase is not used
    emptyKey.wpaMode = 0;
    // Check accepts each record, including one with only a name and one with values outside the
    // known enumerations; unusual then comes back unchanged from a second manager.
    for (const WcProfileData& record : {Named("Defaults"), plain, unusual, emptyKey}) {
        std::string error;
        EXPECT_TRUE(ProfileValidator::Check(record, &error)) << record.profileName << ": " << error;
    }
    SimProfileManager store;
    ASSERT_NE(Store(store, unusual), nullptr);
    SimProfileManager reloaded(DataDir());
    WcProfile* found = nullptr;
    ASSERT_EQ(reloaded.GetProfileByName("Unusual", &found), WC_STATUS_SUCCESS);
    WcProfileData read;
    ASSERT_EQ(found->GetData(&read), WC_STATUS_SUCCESS);
    EXPECT_EQ(read, unusual);
}

TEST_F(RecordLimits, FiveThousandLongestProfilesReloadAndEveryOneIsFound) {
    std::vector<WcProfileData> records;
    for (int i = 0; i < 5000; ++i) records.push_back(Longest("P" + std::to_string(i)));
    {
        SimProfileManager store;
        ASSERT_EQ(store.StoreRecords(records), WC_STATUS_SUCCESS);
    }
    // 8 << 20 is 8 MiB, 8388608 bytes.
    ASSERT_GT(std::filesystem::file_size(StoreFile()), size_t{8} << 20);

    SimProfileManager reloaded(DataDir());
    uint32_t count = 0;
    ASSERT_EQ(reloaded.GetProfileCount(&count), WC_STATUS_SUCCESS);
    EXPECT_EQ(count, records.size());
    size_t i = 0;
    WcProfile* p = nullptr;
    // i advances with each GetNextProfile, so the walk must return records in the order
    // StoreRecords got them; ASSERT_LT stops before indexing past the vector, and a final i of
    // 5000 shows none is missing.
    for (WcStatus s = reloaded.GetFirstProfile(&p); s == WC_STATUS_SUCCESS; s = reloaded.GetNextProfile(&p), ++i) {
        WcProfileData read;
        ASSERT_EQ(p->GetData(&read), WC_STATUS_SUCCESS);
        ASSERT_LT(i, records.size());
        EXPECT_EQ(read, records[i]) << i;
    }
    EXPECT_EQ(i, records.size());
}

TEST_F(RecordLimits, AdministratorFileOfAThousandProfilesIsImportedAndListed) {
    std::vector<WcProfileData> records;
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        records.push_back(Longest("Admin" + std::to_string(i)));
        names.push_back(records.back().profileName);
    }
    const std::string path = root_ + "/KovantaAdminConfig.dat";
    WriteAll(path, AdminFile(records));
    // 1 << 20 is 1 MiB, 1048576 bytes.
    ASSERT_GT(std::filesystem::file_size(path), size_t{1} << 20);
    SimProfileManager store;
    SimConfigManager config(&store);
    ASSERT_EQ(config.ImportAdminConfig(path), WC_STATUS_SUCCESS);
    // Both right after the import and in a new manager, the list follows the administrator file's
    // order.
    EXPECT_EQ(Names(store), names);
    SimProfileManager nextRun(DataDir());
    EXPECT_EQ(Names(nextRun), names);
}

TEST_F(RecordLimits, UnreadableStoreIsReportedAndItsIdsAreNeverUsedAgain) {
    // Level 1 to zelcore.log lets the test find the unreadable-store message; Quiet's destructor
    // sets level 0 again when the test leaves, even through a failed ASSERT.
    ASSERT_EQ(ClientLogger::Instance()->SetLogFile("zelcore.log"), WC_STATUS_SUCCESS);
    ASSERT_EQ(ClientLogger::Instance()->SetLevel(1), WC_STATUS_SUCCESS);
    struct Quiet {
        ~Quiet() { ClientLogger::Instance()->SetLevel(0); }
    } quiet;
    // With the id file, and as a store of an older version left it (no id file).
    for (const bool keepIdFile : {true, false}) {
        SCOPED_TRACE(keepIdFile ? "with the id file" : "without the id file");
        // Each pass starts from an empty data directory.
        std::filesystem::remove_all(DataDir());
        std::vector<uint64_t> oldIds;
        {
            SimProfileManager store;
            Store(store, "A");
            WcProfile* b = Store(store, "B");
            Store(store, "C");
            ASSERT_EQ(store.DeleteProfile(b), WC_STATUS_SUCCESS);
            // A and C remain, so the file names two ids.
            oldIds = StoredIds(ReadAll(StoreFile()));
            ASSERT_EQ(oldIds.size(), 2u);
        }
        // Without the id file, the highest id ever used can only be learned from the store text
        // itself.
        if (!keepIdFile) std::filesystem::remove(DataDir() + "/" + SimProfileManager::kIdFile);
        std::string damaged = ReadAll(StoreFile());
        damaged.resize(damaged.size() - 4);  // the end line is gone: a torn copy, say
        WriteAll(StoreFile(), damaged);

        SimProfileManager store;
        uint32_t count = 0;
        WcProfile* p = nullptr;
        // Every read path gives STORAGE_ERROR_READ, LoadError names the truncation, the log
        // records it, and reading never rewrites the damaged file.
        EXPECT_EQ(store.GetProfileCount(&count), WC_STATUS_STORAGE_ERROR_READ);
        EXPECT_EQ(store.GetFirstProfile(&p), WC_STATUS_STORAGE_ERROR_READ);
        EXPECT_EQ(store.GetProfileByName("A", &p), WC_STATUS_STORAGE_ERROR_READ);
        EXPECT_EQ(store.RefreshFromStorage(0), WC_STATUS_STORAGE_ERROR_READ);
        EXPECT_NE(store.LoadError().find("truncated"), std::string::npos) << store.LoadError();
        EXPECT_NE(ReadAll(root_ + "/zelcore.log").find("cannot be read"), std::string::npos);
        EXPECT_EQ(ReadAll(StoreFile()), damaged);

        // The next change sets the store aside; the new profile takes an id never used before.
        SimProfileManager other(DataDir());  // another process, so nothing is remembered in memory
        ASSERT_NE(Store(other, "New"), nullptr);
        EXPECT_EQ(other.LoadError(), "");
        // Only one id line is left, so the old records were set aside, not merged.
        const std::vector<uint64_t> newIds = StoredIds(ReadAll(StoreFile()));
        ASSERT_EQ(newIds.size(), 1u);
        EXPECT_GT(newIds[0], 3u);  // B (2) was deleted, C had 3
        // The first manager, still open, now reads the new file and counts only New.
        EXPECT_EQ(store.GetProfileCount(&count), WC_STATUS_SUCCESS);
        EXPECT_EQ(count, 1u);
    }
}

TEST_F(RecordLimits, NextIdAtItsMaximumIsRefusedAndNeverOverflows) {
    ASSERT_TRUE(std::filesystem::create_directories(DataDir()));
    // Writes a minimal store holding a chosen next-id and one profile named Last under a chosen
    // id.
    const auto storeWith = [&](uint64_t nextId, uint64_t id) {
        WriteAll(StoreFile(), "ZELVO-PROFILE-STORE 1\nnext-id = " + std::to_string(nextId) + "\nprofile " +
                                  std::to_string(id) + "\nprofileName = \"Last\"\nend profile\nend\n");
    };
    uint32_t count = 0;
    // A next-id at INT64_MAX is refused on reading.
    storeWith(uint64_t{INT64_MAX}, 1);
    EXPECT_EQ(SimProfileManager(DataDir()).GetProfileCount(&count), WC_STATUS_STORAGE_ERROR_READ);
    storeWith(1, uint64_t{INT64_MAX} - 1);  // its id would need a next-id at the maximum
    EXPECT_EQ(SimProfileManager(DataDir()).GetProfileCount(&count), WC_STATUS_STORAGE_ERROR_READ);

    // The highest readable next-id: the store is read, but no further id can be handed out.
    storeWith(SimProfileManager::kMaxNextId, 5);
    SimProfileManager store;
    ASSERT_EQ(store.GetProfileCount(&count), WC_STATUS_SUCCESS);
    EXPECT_EQ(count, 1u);
    const std::string before = ReadAll(StoreFile());
    WcProfile* pending = nullptr;
    // A pending profile needs no id yet; its first store does, so it fails with STORAGE_ERROR and
    // leaves the file unchanged.
    ASSERT_EQ(store.CreateProfile(0, &pending), WC_STATUS_SUCCESS);
    WcProfileData data = Named("One too many");
    EXPECT_EQ(pending->SetData(&data), WC_STATUS_STORAGE_ERROR);
    EXPECT_EQ(ReadAll(StoreFile()), before);
    WcProfile* last = nullptr;
    ASSERT_EQ(store.GetProfileByName("Last", &last), WC_STATUS_SUCCESS);
    data = Named("Renamed");
    EXPECT_EQ(last->SetData(&data), WC_STATUS_SUCCESS);  // changing a stored profile needs no id
}
