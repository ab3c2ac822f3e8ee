// EAP-FAST records of the older layout, PAC files beside the program, and the main window's part:
// an emptied store gets its "Default" profile within one tick, and an inserted adapter re-arms
// the check.
#include "StartupCheckSupport.h"

#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/system/WmStartupFastMigration.h"
#include "wmapp/system/WmStartupPacImport.h"
#include "wmapp/system/WmStartupPacStore.h"
#include "wmapp/system/WmStartupPacStoreAbsent.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcProfileData.h"

namespace {

using namespace StartupCheckTest;

// Every case starts from this EAP-FAST record named "Fast", so two records differ only in the
// fields a case sets, and the whole-record comparison in the loop below stays meaningful.
WcProfileData Fast() {
    WcProfileData record;
    record.profileName = "Fast";
    record.securityType = WC_SECURITY_EAP_FAST;
    return record;
}

// Each case repairs a copy of `before`, checks the returned flag against `changed`, then compares
// the whole record and also the two authority fields on their own, so a mismatch there is reported
// field by field instead of as a bare false from ==.
TEST(FastMigration, RepairsRecordsOfTheOlderLayout) {
    struct Case {
        const char* what;
        WcProfileData before;
        bool changed;
        WcProfileData after;
    };
    std::vector<Case> cases;
    {
        WcProfileData in = Fast(), out = Fast();
        // Only the last blank-separated word is kept: "Corp Auth ServerA" yields the list
        // {"ServerA"}, and the expected record has fastOldAuthority empty, as Fast() leaves it.
        in.fastOldAuthority = "Corp Auth ServerA";
        out.fastAuthorities = {"ServerA"};
        cases.push_back({"three words: the third becomes the list", in, true, out});
    }
    {
        WcProfileData in = Fast(), out = Fast();
        in.fastOldAuthority = "ServerB";
        out.fastAuthorities = {"ServerB"};
        cases.push_back({"one word", in, true, out});
    }
    {
        WcProfileData in = Fast();
        // With a trailing blank the last word would be empty, so the record must come back
        // unchanged and Repair must return false.
        in.fastOldAuthority = "Corp ";
        cases.push_back({"a text ending in a blank is kept", in, false, in});
    }
    {
        WcProfileData in = Fast();
        in.fastOldAuthority = "Corp ServerA";
        in.fastAutoProvisioning = 1;
        cases.push_back({"automatic provisioning keeps the text", in, false, in});
    }
    {
        WcProfileData in = Fast();
        in.fastOldAuthority = "Corp ServerA";
        in.fastAuthorities = {"Other"};
        cases.push_back({"a list already filled is kept", in, false, in});
    }
    {
        WcProfileData in = Fast(), out = Fast();
        // Empty inner credentials are filled from the login name and password; passwordBits is
        // eight per character of the password.
        in.loginName = out.loginName = out.userName = "anna";
        in.loginPassword = out.loginPassword = out.password = "pässwort";
        out.passwordBits = 64;  // eight characters, not nine bytes
        cases.push_back({"inner credentials from the login", in, true, out});
    }
    {
        WcProfileData in = Fast();
        in.loginName = "anna";
        in.userName = "inner";
        in.loginPassword = "outer";
        in.password = "secret";
        in.passwordBits = 48;
        cases.push_back({"inner credentials kept", in, false, in});
    }
    {
        // A PSK record carrying the same old-layout fields stays as it is, so the repair applies
        // only to EAP-FAST records.
        WcProfileData in;
        in.securityType = WC_SECURITY_PSK;
        in.fastOldAuthority = "Corp ServerA";
        in.loginName = "anna";
        cases.push_back({"other security types untouched", in, false, in});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        WcProfileData record = c.before;
        EXPECT_EQ(WmStartupFastMigration::Repair(record), c.changed);
        EXPECT_TRUE(record == c.after);
        EXPECT_EQ(record.fastOldAuthority, c.after.fastOldAuthority);
        EXPECT_EQ(record.fastAuthorities, c.after.fastAuthorities);
    }
}

using StartupRepair = StartupFixture;

// Runs the repair through the context on the stored profiles, rereads the record from the store,
// and checks the name list to show that the repair neither adds, removes nor reorders profiles.
TEST_F(StartupRepair, StoredFastProfilesAreRepairedInTheStore) {
    Start(6, {});
    WcProfile* fast = Store("Fast");
    WcProfileData record;
    // Starts from the record the store already holds, so every field not set here keeps its stored
    // value when SetData writes it back.
    ASSERT_EQ(fast->GetData(&record), WC_STATUS_SUCCESS);
    record.securityType = WC_SECURITY_EAP_FAST;
    record.fastOldAuthority = "Corp Auth ServerA";
    record.loginName = "anna";
    ASSERT_EQ(fast->SetData(&record), WC_STATUS_SUCCESS);
    Store("Other");
    m_context->MigrateFastProfiles();
    ASSERT_EQ(fast->GetData(&record), WC_STATUS_SUCCESS);
    EXPECT_EQ(record.fastAuthorities, std::vector<std::string>{"ServerA"});
    EXPECT_EQ(record.fastOldAuthority, "");
    EXPECT_EQ(record.userName, "anna");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Fast", "Other"}));
}

// A store that refuses the files named in `damaged`.
class RecordingPacStore : public WmStartupPacStore {
public:
    // Name endings that ImportFile refuses; the match is on the end of the path and is
    // case-sensitive, so "second.PAC" matches only that spelling.
    std::vector<std::string> damaged;
    // Paths that were accepted, in the order they were offered.
    std::vector<std::string> imported;
    // When false, Open fails; the importer must then offer no file and must not call Close.
    bool opens = true;
    bool closed = false;
    bool synchronized = false;
    bool Open() override { return opens; }
    // Refuses with code 7 any path whose tail equals a damaged name; for example
    // ".../app/second.PAC" ends with "second.PAC". Every other path is recorded and reported as
    // IMPORT_OK.
    uint32_t ImportFile(const std::string& path) override {
        for (const std::string& name : damaged)
            if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return 7;
        imported.push_back(path);
        return IMPORT_OK;
    }
    void Close() override { closed = true; }
    // Assigns and returns true, so the flag records that the importer asked for a group
    // synchronization.
    bool SynchronizeGroups() override { return synchronized = true; }
};

// Only first.pac may end up in `imported`. second.PAC must still reach the store, since its
// refusal is traced, while notes.txt is never offered, because the store would have accepted it.
// So the extension check ignores case and skips other extensions.
TEST_F(StartupRepair, PacFilesBesideTheProgramAreImportedAndADamagedOneIsTraced) {
    const std::string dir = Root() + "/app";
    WriteFile(dir + "/first.pac", "PAC");
    WriteFile(dir + "/second.PAC", "broken");
    WriteFile(dir + "/notes.txt", "not a PAC file");
    RecordingPacStore store;
    store.damaged = {"second.PAC"};
    WmStartupPacImport::ImportFromPACFiles(dir, store);
    EXPECT_EQ(store.imported, std::vector<std::string>{dir + "/first.pac"});
    EXPECT_TRUE(store.closed);
    EXPECT_TRUE(store.synchronized);
    const std::vector<std::string> trace = Trace();
    // The failure line follows the function's entry line and names the full path of the refused
    // file.
    EXPECT_TRUE(InOrder(trace, {"WmAppPropSheet::ImportFromPACFiles()", "PAC Import Failed: " + dir + "/second.PAC"}));
    EXPECT_FALSE(Contains(trace, "PAC Import Failed: " + dir + "/first.pac"));

    // Without a directory nothing is looked at; a store that does not open takes no file.
    RecordingPacStore unused;
    // A bare "app" must be rejected as an invalid path before any store call, so this store never
    // synchronizes.
    WmStartupPacImport::ImportFromPACFiles("app", unused);
    EXPECT_FALSE(unused.synchronized);
    EXPECT_TRUE(Contains(Trace(), "WmAppPropSheet::ImportFromPACFiles(): Invalid Path"));
    RecordingPacStore shut;
    shut.opens = false;
    // Open returns false here, so neither ImportFile nor Close may run.
    WmStartupPacImport::ImportFromPACFiles(dir, shut);
    EXPECT_TRUE(shut.imported.empty());
    EXPECT_FALSE(shut.closed);

    // The client library has no PAC store yet: the import says so and changes nothing.
    WmStartupPacStoreAbsent absent;
    // With no PAC store the importer only traces that fact.
    WmStartupPacImport::ImportFromPACFiles(dir, absent);
    EXPECT_TRUE(Contains(Trace(), "WmAppPropSheet::ImportFromPACFiles(): PAC store not available"));
}

// Reports that it is listening and overrides nothing else; the window gets it in place of a real
// power-event source.
class QuietPowerEvents : public PowerEvents {
public:
    bool IsListening() const override { return true; }
};

class StartupWindow : public StartupFixture {
protected:
    // Builds the real property sheet from a fake tray icon, the quiet power events and a tray that
    // always reports itself available, then registers it as the session configuration's main
    // window.
    void OpenWindow() {
        WmAppPropSheet::Parts parts;
        parts.trayIcon = std::make_unique<FakeTrayIcon>();
        parts.powerEvents = std::make_unique<QuietPowerEvents>();
        parts.trayAvailable = [] { return true; };
        m_sheet = std::make_unique<WmAppPropSheet>(QStringLiteral("Zelvo"), std::move(parts));
        m_session.Config()->SetMainWindow(m_sheet.get());
    }
    // Unregisters the window before destroying it, so the configuration never holds a pointer to a
    // freed sheet. Only then does the fixture tear down and end the session.
    void TearDown() override {
        if (m_session.Config()) m_session.Config()->SetMainWindow(nullptr);
        m_sheet.reset();
        StartupFixture::TearDown();
    }
    // One tick whose steps found the library free.
    void Tick() {
        // Waits up to 10000 ms until the monitor answers, then calls the sheet's timer handler
        // directly, which counts as one tick.
        ASSERT_TRUE(SpinUntil([&] { return m_context->MonitorAnswers(); }, 10000));
        m_sheet->OnTimer(WmAppPropSheet::TIMER_ID);
    }
    std::unique_ptr<WmAppPropSheet> m_sheet;
};

TEST_F(StartupWindow, AnEmptiedStoreGetsItsDefaultProfileWithinOneTick) {
    AdminFile(kThreeProfiles);
    Start(6, {{"DatFileReq", 1}, {"UpdateExistingProfile", 1}});
    OpenWindow();
    Tick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Corp", "guest", "Lab"}));
    EXPECT_EQ(Active(), "Corp");
    // ASSERT because the rest of the test needs a finished check: the next tick must still notice
    // an emptied store.
    ASSERT_TRUE(m_sheet->StartupCheck()->Done());

    // The user deletes every profile: the next tick creates and activates "Default".
    for (const std::string& name : Names()) {
        WcProfile* profile = nullptr;
        ASSERT_EQ(Profiles()->GetProfileByName(name, &profile), WC_STATUS_SUCCESS);
        ASSERT_EQ(Profiles()->DeleteProfile(profile), WC_STATUS_SUCCESS);
    }
    // The check is already done, yet this tick must create "Default", trace that, and then
    // activate it, in that order.
    Tick();
    EXPECT_EQ(Names(), std::vector<std::string>{"Default"});
    EXPECT_EQ(Active(), "Default");
    EXPECT_TRUE(InOrder(Trace(), {"WmAppPropSheet::CheckForZeroConfig(): No profile found. Created a default Profile",
                                  "WmAppConfig::CreateDefaultProfile(): Activated the default profile"}));

    // An inserted adapter re-arms the check; a changed administrator file is loaded again.
    m_sheet->OnWindowMessage(WmAppPropSheet::WM_UPDATE_PAGE, 1, 0);
    EXPECT_FALSE(m_sheet->StartupCheck()->Done());
    EXPECT_EQ(m_sheet->StartupCheck()->Ticks(), 0);
    EXPECT_TRUE(Contains(Trace(), "WmAppPropSheet::OnUpdatePage() - Zero Config will be checked again "));
    AdminFile(std::string("ZELVO-ADMIN-CONFIG 1\nprofile\nprofileName = \"New\"\nend profile\nend\n"));
    // Moves the file's write time five seconds ahead, so it differs from the timestamp stored at
    // the first load even when both writes fall within the same second.
    std::filesystem::last_write_time(Root() + "/app/KovantaAdminConfig.dat",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // The re-armed check sees the changed file, so "New" replaces "Default" and the check finishes
    // again.
    Tick();
    EXPECT_EQ(Names(), std::vector<std::string>{"New"});
    EXPECT_EQ(Active(), "New");
    EXPECT_TRUE(m_sheet->StartupCheck()->Done());
}

}  // namespace
