// The start-up check on the simulated client library: first-run settling of the system's wireless
// service at both operating-system levels, administrator profiles with and without replacing the
// user's, a broken administrator file, the tick rhythm and nested runs.
#include "StartupCheckSupport.h"

#include "wmapp/system/WmStartupCheckContext.h"
#include "zelcore/sim/SimControl.h"

namespace {

using namespace StartupCheckTest;

using StartupCheck = StartupFixture;

// The default 99 lets a test tell an absent setting from the 0 or 1 that the check writes.
DWORD InitZelvo() { return WgSettings::UserDword("InitZelvo", 99); }

// Each case starts a world at the given level with the machine settings ActiveSuppType and
// UseZeroConfig and the given service state, runs the check once, and then compares the setting,
// service control, completion and number of questions.
TEST_F(StartupCheck, FirstRunSettlesTheWirelessServiceByLevelAndChoice) {
    struct Case {
        const char* what;
        uint32_t level;
        Service service;
        unsigned activeSuppType;
        unsigned useZeroConfig;
        DWORD initAfter;               // InitZelvo after the first tick
        bool controlsAfter;            // the service controls the adapter afterwards
        bool done;                     // the check completed
        int questions;                 // the question to take the adapter was asked
        bool readOnlyMachine = false;  // the service's settings cannot be written
    };
    // Reading the rows: at level 6 with ActiveSuppType 1 the service stays in control and the
    // question is asked once, while 0 takes the service off the adapter. At level 5 no question is
    // asked, and UseZeroConfig 1 leaves the service in control. When the settings cannot be
    // written, InitZelvo stays 1 and the check is not done.
    const Case cases[] = {
        {"no service", 6, {}, 0, 0, 0, false, true, 0},
        {"service controls, this program chosen", 6, {true, true}, 0, 0, 0, false, true, 0},
        {"service controls, system chosen", 6, {true, true}, 1, 0, 0, true, true, 1},
        {"service stopped, system chosen: started", 6, {true, false}, 1, 0, 0, true, true, 1},
        {"service settings not writable: tried again later", 6, {true, true}, 0, 0, 1, true, false, 0, true},
        {"older system, service controls", 5, {true, true}, 0, 0, 0, false, true, 0},
        {"older system, system chosen: left in control", 5, {true, true}, 1, 0, 0, true, true, 0},
        {"older system, installation chose the service", 5, {true, true}, 0, 1, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.level, {{"ActiveSuppType", c.activeSuppType}, {"UseZeroConfig", c.useZeroConfig}}, c.service);
        // The variable is set only around Run, so the refused writes hit the check alone and not
        // Start or the next case.
        if (c.readOnlyMachine) setenv("ZELVO_READONLY_HIVES", "HKEY_LOCAL_MACHINE", 1);
        m_check->Run();
        unsetenv("ZELVO_READONLY_HIVES");
        EXPECT_EQ(InitZelvo(), c.initAfter);
        EXPECT_EQ(ZeroConfigControls(), c.controlsAfter);
        EXPECT_EQ(m_check->Done(), c.done);
        EXPECT_EQ(m_questions, c.questions);
        // Whatever happened, the adapter has a profile to use.
        EXPECT_EQ(Names(), std::vector<std::string>{"Default"});
        EXPECT_EQ(Active(), "Default");
        // Every case needs a fresh root, session and service manager within one test, hence the
        // explicit TearDown and SetUp; the framework's own TearDown still runs once after the
        // loop.
        TearDown();
        SetUp();
    }
}

TEST_F(StartupCheck, ProfilesLoadAtOnceOnAFirstRunWithoutTheService) {
    AdminFile(kThreeProfiles);
    Start(6, {{"DatFileReq", 1}, {"UpdateExistingProfile", 1}});
    // Before any run the setting is absent, so the default comes back.
    EXPECT_EQ(InitZelvo(), 99u);
    m_check->Run();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Corp", "guest", "Lab"}));
    EXPECT_EQ(Active(), "Corp");
    EXPECT_EQ(InitZelvo(), 0u);
    EXPECT_TRUE(m_check->Done());
    // The stored file timestamp is what later lets a re-armed check see that the file is
    // unchanged.
    EXPECT_NE(WgSettings::UserDword("DatFileTimeStamp", 0), 0u);

    // The same file again: nothing is loaded twice, even when the check is re-armed.
    Store("Mine");
    // After Rearm the check works again, but the unchanged timestamp keeps the file from loading a
    // second time, so "Mine" survives next to the three profiles.
    m_check->Rearm();
    m_check->Run();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Corp", "guest", "Lab", "Mine"}));
}

// Each case stores the user's profiles, may activate one, runs only the profile step, and checks
// the names, the active profile and that the listed trace lines appear in order.
TEST_F(StartupCheck, AdministratorProfilesReplaceOrJoinTheUsersProfiles) {
    struct Case {
        const char* what;
        unsigned replace;
        std::vector<std::string> before;
        std::string activeBefore;
        const char* file;
        std::vector<std::string> after;
        std::string activeAfter;
        std::vector<std::string> trace;
    };
    // Stored in the third case as a leftover from an earlier run; after every case no profile with
    // this prefix may remain in the stored profile file.
    const std::string dummy = "DummyBogusProfile12345XP";
    // The traced counts include the temporary dummy: replacing gives 1 dummy + 3 imported = 4,
    // joining gives 2 kept + 3 imported = 5, replacing with none leaves the dummy alone = 1, and
    // the broken file leaves 2 kept + the dummy = 3.
    const Case cases[] = {
        {"replace with three",
         1,
         {"Mine", "Home"},
         "Home",
         kThreeProfiles,
         {"Corp", "guest", "Lab"},
         "Corp",
         {"WmAppPropSheet::CheckForProfiles: Created a dummy Profile",
          "WmAppPropSheet::CheckForProfiles: Activated a dummy Profile",
          "WmAppPropSheet::CheckForProfiles(): deleting existing profiles...",
          "WmAppPropSheet::CheckForProfiles(): deleting existing profiles...",
          "WmAppPropSheet::CheckForProfiles(): Loaded configuration OK",
          "WmAppPropSheet::CheckForProfiles(): profile count = 4",
          "WmAppPropSheet::CheckForProfiles(): Activated first imported profile"}},
        {"replace with none",
         1,
         {},
         "",
         kNoProfiles,
         {"Default"},
         "Default",
         {"WmAppPropSheet::CheckForProfiles(): Loaded configuration OK",
          "WmAppPropSheet::CheckForProfiles(): profile count = 1",
          "WmAppPropSheet::CheckForProfiles(): Renamed the dummy profile -> Default and set it as the active one"}},
        {"a placeholder left by an earlier run goes too",
         1,
         {dummy, "Mine"},
         "Mine",
         kThreeProfiles,
         {"Corp", "guest", "Lab"},
         "Corp",
         {"WmAppPropSheet::CheckForProfiles(): Activated first imported profile"}},
        {"joined, the active one stays active",
         0,
         {"Mine", "Home"},
         "Home",
         kThreeProfiles,
         {"Mine", "Home", "Corp", "guest", "Lab"},
         "Home",
         {"WmAppPropSheet::CheckForProfiles(): Loaded configuration OK",
          "WmAppPropSheet::CheckForProfiles(): profile count = 5",
          "WmAppPropSheet::CheckForProfiles(): Activated first imported profile"}},
        {"a broken file loses nothing",
         1,
         {"Mine", "Home"},
         "Home",
         kBroken,
         {"Mine", "Home"},
         "Home",
         {"WmAppPropSheet::CheckForProfiles(): profile count = 3",
          "WmAppPropSheet::CheckForProfiles(): Activated first imported profile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdminFile(c.file);
        Start(6, {{"DatFileReq", 1}, {"UpdateExistingProfile", c.replace}});
        for (const std::string& name : c.before) Store(name);
        if (!c.activeBefore.empty()) Activate(c.activeBefore);
        // Only the profile step runs, so service settling plays no part in these cases.
        m_context->CheckForProfiles();
        EXPECT_EQ(Names(), c.after);
        EXPECT_EQ(Active(), c.activeAfter);
        EXPECT_TRUE(InOrder(Trace(), c.trace)) << ReadFile(Root() + "/Zelvo.txt");
        EXPECT_FALSE(ReadFile(Root() + "/zelcore/profiles.dat").find("DummyBogus") != std::string::npos);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupCheck, AFailingDeleteEndsAndKeepsWhatItCouldNotDelete) {
    AdminFile(kThreeProfiles);
    Start(6, {{"DatFileReq", 1}, {"UpdateExistingProfile", 1}});
    Store("Mine");
    Activate("Mine");
    // Every delete is refused: the old profile is tried once and the check ends with it kept.
    SimControl::FailNext("WcProfileManager::DeleteProfile", WC_STATUS_STORAGE_ERROR_WRITE, SimControl::kForever);
    m_context->CheckForProfiles();
    SimControl::ClearFailures();
    const std::vector<std::string> names = Names();
    // Only the first name and the last three are fixed; the test leaves open what lies between
    // them.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "Mine");
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Corp", "guest", "Lab"}));
    EXPECT_EQ(Active(), "Mine");
    EXPECT_TRUE(Contains(Trace(), "WmAppPropSheet::CheckForProfiles(): could not delete Mine"));
}

TEST_F(StartupCheck, AutomaticSelectionAndLoginCredentialsFollowTheAdministratorAndTheSystem) {
    // Adding 21 skips the 21-character header line "ZELVO-ADMIN-CONFIG 1\n", so the three profiles
    // follow "Sso" under a single header.
    AdminFile(std::string("ZELVO-ADMIN-CONFIG 1\nautoProfileSelection = 1\nprofile\nprofileName = \"Sso\"\n"
                          "useWindowsLogon = 1\nend profile\n") +
              (kThreeProfiles + 21));
    Start(6, {{"DatFileReq", 1}, {"UpdateExistingProfile", 1}});
    m_context->CheckForProfiles();
    uint32_t automatic = 0;
    // autoProfileSelection = 1 in the file must switch automatic profile selection on for the
    // adapter.
    ASSERT_EQ(WmAppConfig::AdapterConfig()->IsAPSActive(&automatic), WC_STATUS_SUCCESS);
    EXPECT_EQ(automatic, 1u);
    // Without the single sign-on hook no profile may ask for the login's credentials.
    WcProfile* sso = nullptr;
    WcProfileData record;
    ASSERT_EQ(Profiles()->GetProfileByName("Sso", &sso), WC_STATUS_SUCCESS);
    ASSERT_EQ(sso->GetData(&record), WC_STATUS_SUCCESS);
    EXPECT_EQ(record.useWindowsLogon, 0);
    // Sso comes first in the file, so it is the profile activated.
    EXPECT_EQ(Active(), "Sso");
}

// The check's rhythm and its guard, on a context that only counts.
class CountingContext : public WmStartupCheckContext {
public:
    // What MonitorAnswers returns; false plays a tick with no adapter.
    bool answers = true;
    // Counts calls to ActiveSuppType, which the test takes as the sign that a tick did work.
    int work = 0;
    // When set, ReactivateActiveProfile calls Run again on this check from inside a run.
    WmStartupCheck* check = nullptr;
    bool MonitorAnswers() override { return answers; }
    DWORD ActiveSuppType() override {
        ++work;
        return 0;
    }
    DWORD DatFileReq() override { return 1; }
    DWORD PACFilesExist() override { return 0; }
    DWORD Vendor() override { return 0; }
    uint32_t OSLevel() override { return 6; }
    bool ServiceInstalled() override { return true; }
    bool ServiceRunning() override { return true; }
    bool ZeroConfigControls() override { return true; }
    bool SetZeroConfig(bool) override { return false; }  // settling never succeeds
    bool IsAdminConfigChanged() override { return false; }
    void StoreAdminConfigTimestamp() override {}
    void CheckForProfiles() override {}
    void ImportFromPACFiles() override {}
    void MigrateFastProfiles() override {}
    // The check must turn this nested call away, so that it neither does work nor counts a tick.
    void ReactivateActiveProfile() override {
        if (check) check->Run();  // a box pumping events
    }
    bool StoreIsEmpty() override { return false; }
    void CreateDefaultProfile() override {}
    void SyncProfilePage() override {}
    void AskToDisableZeroConfig() override {}
};

// SetZeroConfig always fails, so the check never settles. It must work on tick 1 and then every
// 80th tick, 81 and 161, while counting each of the 161 outer runs but none of the nested ones.
TEST_F(StartupCheck, WorksOnTheFirstTickAndEvery80thUntilSettledAndKeepsNestedRunsOut) {
    CountingContext context;
    WmStartupCheck check(context);
    context.check = &check;
    context.answers = false;
    check.Run();
    EXPECT_EQ(check.Ticks(), 0);  // no adapter: the tick does not count
    context.answers = true;
    std::vector<int> worked;
    for (int tick = 1; tick <= 161; ++tick) {
        const int before = context.work;
        check.Run();
        // A tick counts as having worked when it called ActiveSuppType.
        if (context.work != before) worked.push_back(tick);
    }
    EXPECT_EQ(worked, (std::vector<int>{1, 81, 161}));
    EXPECT_EQ(check.Ticks(), 161);  // the nested runs counted nothing
    EXPECT_FALSE(check.Done());
    // The failed settling leaves InitZelvo at 1, as in the case whose settings could not be
    // written.
    EXPECT_EQ(InitZelvo(), 1u);
    // Rearm sets the tick count back to zero.
    check.Rearm();
    EXPECT_EQ(check.Ticks(), 0);
}

}  // namespace
