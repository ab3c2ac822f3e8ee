// The real program started on a simulated world: what the trace, the settings, the message boxes
// and the main window's event texts show.
#include "StartupTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

// Folder of the built program and libraries, fixed at build time; Start runs the program from here
// and Link points the app folder's libraries here by default.
const std::string kBin = ZELVO_TEST_BIN_DIR;

// One simulated access point in the world file's format, used only by the adapter-events test as
// its access point list.
const char kHomeNet[] =
    "{\"ssid\":\"HomeNet\",\"bssid\":\"00-14-6C-10-20-01\",\"channel\":6,\"mode\":\"g\","
    "\"security\":\"wpa2-psk\",\"secret\":\"correct horse battery\",\"signal\":-50,\"subnet\":\"192.168.1\"}";

// Builds one adapter object by joining strings with no escaping, so id, name and mac must not
// contain quotes or backslashes. Every adapter gets modes b and g. For example,
// AdapterJson("wlan0", "Main", "02-00-00-00-00-01", true, false) gives an enabled adapter that the
// world reports as not present.
std::string AdapterJson(const std::string& id, const std::string& name, const std::string& mac, bool enabled = true,
                        bool present = true) {
    return "{\"id\":\"" + id + "\",\"name\":\"" + name + "\",\"mac\":\"" + mac +
           "\",\"infraModes\":[\"b\",\"g\"],\"enabled\":" + (enabled ? "true" : "false") +
           ",\"present\":" + (present ? "true" : "false") + "}";
}

std::string WorldJson(const std::vector<std::string>& adapters, const std::string& accessPoints = "") {
    std::string list;
    // Joins the adapter objects with commas: an empty vector gives an empty list, and two objects
    // a and b give "a,b".
    for (const auto& a : adapters) list += (list.empty() ? "" : ",") + a;
    // accessPoints is inserted as it is, so it must be empty or complete objects separated by
    // commas; stepMs is written as 20 for every world.
    return "{\"version\":1,\"stepMs\":20,\"adapters\":[" + list + "],\"accessPoints\":[" + accessPoints + "]}";
}

// Default world with one enabled, present adapter; SetUp writes it, and tests that break or change
// the world write it back afterwards.
const std::string kOneAdapter = WorldJson({AdapterJson("wlan0", "Main", "02-00-00-00-00-01")});

// Milestone trace lines: kIdle marks a start that leaves the window hidden, kShown a start or
// launch that shows it.
const char kIdle[] = "WmAppPropSheet::SetWindowShowState,  ShowMainWindow = false";
const char kShown[] = "WmAppPropSheet::SetWindowShowState,  ShowMainWindow = true";

class ProgramTest : public ::testing::Test {
protected:
    // Each test gets an app folder with links to the client and resource libraries, a machine hive
    // with DebugMode 1, and the one-adapter world. A test removes or replaces a link to simulate a
    // missing or older library.
    void SetUp() override {
        std::filesystem::create_directories(root / "app");
        Link("libzelcoreU.so");
        Link("oemres.so");
        SetMachine({});
        WriteFile(root / "zelcore/world.json", kOneAdapter);
    }

    // Kills any program that a failed check left running, and waits for it, before FreshRoot
    // deletes the tree; processes that already ended are skipped.
    void TearDown() override {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // create_symlink throws if the link already exists, so a test that swaps a library removes
    // SetUp's link first.
    void Link(const std::string& name, const std::string& from = kBin) {
        std::filesystem::create_symlink(from + "/" + name, root / ("app/" + name));
    }

    // Machine settings: DebugMode 1 (trace to file) and the values given.
    void SetMachine(std::vector<std::pair<std::string, unsigned>> values, bool debug = true) {
        // DebugMode 1 is put first, so a test's own values follow it in the hive; with debug false
        // only the given values are written.
        if (debug) values.insert(values.begin(), {"DebugMode", 1});
        WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg", MachineHive(values));
    }

    // Starts the real program with every path pointed into the fresh root and message boxes and
    // event texts logged to files. The offscreen platform means no display is needed, and locale
    // and time zone are fixed. Standard error shows in the test output and standard output is
    // discarded. The vector owns the process, so the returned reference stays valid until
    // TearDown. A failed start is only an EXPECT failure, so the test carries on.
    QProcess& Start(const QStringList& arguments = {}, const std::string& locale = "C") {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVO_ROOT", QString::fromStdString(root.Path()));
        env.insert("ZELVO_APPDIR", QString::fromStdString(root / "app"));
        env.insert("ZELVO_MESSAGEBOX_LOG", QString::fromStdString(root / "boxes.txt"));
        env.insert("ZELVO_EVENTS_LOG", QString::fromStdString(root / "events.txt"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // LC_ALL selects the language of the program's texts; the missing-resource test passes
        // de_DE.UTF-8 to get the German message.
        env.insert("LC_ALL", QString::fromStdString(locale));
        env.insert("TZ", "UTC");
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QString::fromStdString(kBin + "/Zelvo"), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // Ends a running program as a shutdown would; its exit code.
    static int Stop(QProcess& process) {
        // terminate sends SIGTERM; the program must then end within 30 s by a normal exit rather
        // than die from the signal. The exit code is returned even when those checks fail.
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }

    // Waits for a program that ends by itself; its exit code.
    static int Finish(QProcess& process) {
        // For runs that are expected to end on their own, such as a second instance or a start
        // that fails.
        EXPECT_TRUE(process.waitForFinished(30000)) << "the program did not end by itself";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }

    std::vector<std::string> Trace() { return TraceMessages(root / "Zelvo.txt"); }
    int TraceCount(const std::string& line) {
        int count = 0;
        // Counts exact matches only; each equal line adds 1 through the bool-to-int conversion.
        for (const auto& l : Trace()) count += l == line;
        return count;
    }
    // Re-reads the trace file while the event loop runs until line has appeared count times;
    // returns false if the timeout passes first.
    bool WaitForTrace(const std::string& line, int count = 1, int timeoutMs = 30000) {
        return SpinUntil([&] { return TraceCount(line) >= count; }, timeoutMs);
    }

    FreshRoot root;
    // unique_ptr keeps each QProcess at a fixed address while the vector grows, so references
    // handed out earlier stay valid.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(ProgramTest, StartsTracesEachStepAndEndsCleanly) {
    // The first adapter is disabled, so the expected trace picks index 1 out of 2 adapters.
    WriteFile(root / "zelcore/world.json", WorldJson({AdapterJson("wlan0", "First", "02-00-00-00-00-01", false),
                                                      AdapterJson("wlan1", "Second", "02-00-00-00-00-02")}));
    QProcess& program = Start();
    ASSERT_TRUE(WaitForTrace(kShown));
    EXPECT_EQ(Stop(program), 0);
    // InOrder allows other lines in between; if the order is wrong, the whole trace file is
    // printed.
    EXPECT_TRUE(
        InOrder(Trace(), {"WmApp::InitInstance()", "DeInit: WcAdapterManager not UnRegistered", "Got WcAdapterManager",
                          "Found 2 no of Adapters", "Got WcAdapter, using index: 1", "Got WcAdapterDriver",
                          "Got WcAdapterConfig", "Got WgAdapterMonitor", "Registered for Events with AdapterManager",
                          "Got WcProfileManager", "Got WcConfigManager", "Got WcUtility", kShown}))
        << ReadFile(root / "Zelvo.txt");
    EXPECT_FALSE(Contains(Trace(), "WmApp::InitInstance() GUI disabled by parameter passed"));
    // No message box was shown, so the box log was never created.
    EXPECT_FALSE(std::filesystem::exists(root / "boxes.txt"));
    // The instance is free again.
    EXPECT_FALSE(std::filesystem::exists(root / "run/KovWmAppRunning"));
}

// A termination signal that arrives before the program could have handled it (here: held back by a
// blocked mask the program inherits, and sent at once) still ends it through its normal exit.
TEST_F(ProgramTest, ASignalInTheFirstMomentsEndsTheProgramCleanly) {
    // Set up by hand instead of through Start so that a child modifier can run; no events log is
    // set here.
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELVO_ROOT", QString::fromStdString(root.Path()));
    env.insert("ZELVO_APPDIR", QString::fromStdString(root / "app"));
    env.insert("ZELVO_MESSAGEBOX_LOG", QString::fromStdString(root / "boxes.txt"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C");
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // The modifier runs in the child before exec. A blocked signal stays blocked across exec, so
    // the SIGTERM sent right after the start stays pending until the program unblocks it.
    process->setChildProcessModifier([] {
        sigset_t termination;
        sigemptyset(&termination);
        sigaddset(&termination, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &termination, nullptr);
    });
    process->start(QString::fromStdString(kBin + "/Zelvo"));
    ASSERT_TRUE(process->waitForStarted(10000));
    ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
    // The reference is taken before the move; moving the unique_ptr does not move the QProcess it
    // points to.
    QProcess& program = *process;
    m_processes.push_back(std::move(process));
    // Finish, not Stop: the signal has already been sent, and a normal exit with code 0 shows that
    // the program handled it instead of being killed by it.
    EXPECT_EQ(Finish(program), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "run/KovWmAppRunning"));
}

TEST_F(ProgramTest, DamagedMachineHiveIsReadAsFarAsValidAndTraced) {
    // A valid hive with DebugMode 1, then a dword that is not hex, then raw bytes: the program
    // must still start, trace and show its window.
    WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg",
              MachineHive({{"DebugMode", 1}}) + "\"Broken\"=dword:zz\r\n\x01\x02junk");
    QProcess& program = Start();
    ASSERT_TRUE(WaitForTrace(kShown));
    EXPECT_EQ(Stop(program), 0);
    const auto trace = Trace();
    ASSERT_FALSE(trace.empty());
    // DebugMode comes before the damaged part, so tracing is on and the trace starts with the
    // usual first line.
    EXPECT_EQ(trace[0], "WmApp::InitInstance()");
    bool reported = false;
    // rfind at position 0 tests for a prefix: any line that starts with the report counts.
    for (const auto& line : trace) reported |= line.rfind("Registry: malformed hive", 0) == 0;
    EXPECT_TRUE(reported) << ReadFile(root / "Zelvo.txt");
}

TEST_F(ProgramTest, OnlyDebugModeOneTracesToTheFile) {
    // For modes 0, 2 and 3 the program must write no trace file, while the client library logs a
    // bad world for any non-zero mode.
    for (unsigned mode : {0u, 2u, 3u}) {
        // debug false stops SetMachine from putting DebugMode 1 in front of the mode under test.
        SetMachine({{"DebugMode", mode}}, false);
        QProcess& program = Start({"-nogui"});
        // Without a trace, the instance socket tells that the program is up.
        EXPECT_TRUE(SpinUntil([&] { return std::filesystem::exists(root / "run/KovWmAppRunning"); }, 30000));
        // The client library's own log gets the raw number: any non-zero level logs a bad world file.
        std::filesystem::remove(root / "zelcore.log");
        // A lone brace makes the world file unreadable, which is the failure the client library's
        // log should record.
        WriteFile(root / "zelcore/world.json", "{");
        // With mode 0 this 3 s wait is expected to run out.
        const bool logged = SpinUntil([&] { return std::filesystem::exists(root / "zelcore.log"); }, 3000);
        EXPECT_EQ(logged, mode != 0) << "DebugMode " << mode;
        EXPECT_EQ(Stop(program), 0);
        EXPECT_FALSE(std::filesystem::exists(root / "Zelvo.txt")) << "DebugMode " << mode;
        // Puts a valid world back before the next mode starts.
        WriteFile(root / "zelcore/world.json", kOneAdapter);
    }
}

TEST_F(ProgramTest, WithoutWindowShowTrayIsCreatedOnlyWhenAbsent) {
    // Each case: how the no-window argument is spelled, the machine values before the start, and
    // the ShowTray line the hive must contain afterwards.
    struct Case {
        const char* flag;
        std::vector<std::pair<std::string, unsigned>> machine;
        const char* showTray;  // in the hive afterwards
    };
    // All three spellings turn the window off. Without a ShowTray value the program writes dword
    // 1; a value of 0 or 2 that is already there is kept.
    const Case cases[] = {
        {"-nogui", {}, "\"ShowTray\"=dword:00000001"},
        {"/NoGui", {{"ShowTray", 0}}, "\"ShowTray\"=dword:00000000"},
        {"-NOGUI", {{"ShowTray", 2}}, "\"ShowTray\"=dword:00000002"},
    };
    for (const Case& c : cases) {
        SetMachine(c.machine);
        // Removed so that the order checks look only at this case's run.
        std::filesystem::remove(root / "Zelvo.txt");
        QProcess& program = Start({QString::fromUtf8(c.flag)});
        ASSERT_TRUE(WaitForTrace(kIdle)) << c.flag;
        EXPECT_EQ(Stop(program), 0);
        EXPECT_TRUE(
            InOrder(Trace(), {"Got WcUtility", "WmApp::InitInstance() GUI disabled by parameter passed", kIdle}));
        EXPECT_FALSE(Contains(Trace(), kShown));
        EXPECT_NE(ReadFile(root / "registry/HKEY_LOCAL_MACHINE.reg").find(c.showTray), std::string::npos) << c.flag;
    }
}

TEST_F(ProgramTest, WithoutWindowAShowTrayOfAnotherTypeOrSizeIsLeftAsWritten) {
    // The administrator's value stays byte for byte, whatever its type: only its absence counts.
    const char* values[] = {"\"ShowTray\"=\"0\"", "\"ShowTray\"=hex(4):00,00", "\"showtray\"=hex:01,00,00,00"};
    for (const char* value : values) {
        // The tested line is added after the DebugMode line, inside the same settings key.
        const std::string hive = MachineHive({{"DebugMode", 1}}) + value + "\r\n";
        WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg", hive);
        QProcess& program = Start({"-nogui"});
        ASSERT_TRUE(WaitForTrace(kIdle)) << value;
        EXPECT_EQ(Stop(program), 0);
        const std::string after = ReadFile(root / "registry/HKEY_LOCAL_MACHINE.reg");
        EXPECT_NE(after.find(value), std::string::npos) << value;
        // Neither spelling gained a dword entry, which shows that the lowercase name also counts
        // as an existing value.
        EXPECT_EQ(after.find("Tray\"=dword"), std::string::npos) << value;
        EXPECT_EQ(after.find("tray\"=dword"), std::string::npos) << value;
        // Clears the trace so the next value's WaitForTrace(kIdle) cannot be met by this run's
        // line.
        std::filesystem::remove(root / "Zelvo.txt");
    }
}

TEST_F(ProgramTest, ARunFolderOfAnotherUserStopsTheStartWithAMessage) {
    // Someone else made the run folder first: running anyway could mean a second copy, or
    // requests reaching the other user.
    std::filesystem::create_directories(root / "run");
    // Gives the folder to user and group 4242. Changing the owner to another user normally needs
    // root, so the ASSERT stops the test where that is refused.
    ASSERT_EQ(::chown((root / "run").c_str(), 4242, 4242), 0);
    QProcess& program = Start();
    // The program ends by itself with code 1 after showing exactly one box.
    EXPECT_EQ(Finish(program), 1);
    const auto boxes = ReadLines(root / "boxes.txt");
    ASSERT_EQ(boxes.size(), 1u);
    // Box log fields are separated by tabs, and the message's line breaks appear as a literal
    // backslash-n.
    EXPECT_EQ(boxes[0],
              "Zelvo Wireless LAN Utility\tZelvo cannot start because it cannot make sure that only one "
              "copy of it runs.\\n\\nThe folder " +
                  (root / "run") + " belongs to another user.\tOK\tERROR");
    EXPECT_TRUE(Contains(Trace(), "WmApp::InitInstance() Cannot create the instance marker: " + (root / "run") +
                                      " belongs to another user"));
    // Neither milestone appears, because the start stopped before the window existed.
    EXPECT_FALSE(Contains(Trace(), kIdle));
    EXPECT_FALSE(Contains(Trace(), kShown));
}

TEST_F(ProgramTest, LimitedTrayStartsHidden) {
    // LimitTrayFunctionalities 1 hides the window like -nogui does, but no ShowTray value is
    // written afterwards.
    SetMachine({{"LimitTrayFunctionalities", 1}});
    QProcess& program = Start();
    ASSERT_TRUE(WaitForTrace(kIdle));
    EXPECT_EQ(Stop(program), 0);
    EXPECT_TRUE(InOrder(Trace(), {"WmApp::InitInstance() GUI disabled from GetInstallOption()", kIdle}));
    EXPECT_EQ(ReadFile(root / "registry/HKEY_LOCAL_MACHINE.reg").find("ShowTray"), std::string::npos);
}

TEST_F(ProgramTest, ASecondStartShowsTheFirstWindowAndEnds) {
    // The first instance runs hidden; the second, started with a window, must find it, ask it to
    // show its window, and end with code 0.
    QProcess& first = Start({"-nogui"});
    ASSERT_TRUE(WaitForTrace(kIdle));

    QProcess& second = Start();
    EXPECT_EQ(Finish(second), 0);
    // kShown is traced by the first instance once it has handled the launch request.
    ASSERT_TRUE(WaitForTrace(kShown));
    EXPECT_TRUE(InOrder(Trace(), {"WmApp::InitInstance() WmApp instance already running",
                                  "WmApp::InitInstance() Finding existing WmApp instance",
                                  "WmApp::InitInstance() WmApp instance found. Launch App"}));
    EXPECT_TRUE(InOrder(Trace(), {"WmAppPropSheet::OnTrayLaunchApp Launching WmApp", kShown}));

    // A start without window ends silently: nothing is asked of the running one.
    QProcess& third = Start({"-nogui"});
    EXPECT_EQ(Finish(third), 0);
    // Both later starts notice the running instance, but only the one with a window looks for it
    // and asks it to launch, so those two lines stay at one each.
    EXPECT_EQ(TraceCount("WmApp::InitInstance() WmApp instance already running"), 2);
    EXPECT_EQ(TraceCount("WmApp::InitInstance() Finding existing WmApp instance"), 1);
    EXPECT_EQ(TraceCount("WmAppPropSheet::OnTrayLaunchApp Launching WmApp"), 1);

    // The first instance must still be running after both later starts.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Stop(first), 0);
}

TEST_F(ProgramTest, TwoQuickStartsNeverBothRun) {
    // Started one right after the other with no wait, so both race for the instance marker;
    // exactly one must see the other and end.
    QProcess& a = Start({"-nogui"});
    QProcess& b = Start({"-nogui"});
    ASSERT_TRUE(WaitForTrace("WmApp::InitInstance() WmApp instance already running"));
    EXPECT_TRUE(
        SpinUntil([&] { return a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning; }, 30000));
    // Whichever ended first lost the race; the other one keeps running.
    QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
    QProcess& running = &ended == &a ? b : a;
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_EQ(Stop(running), 0);
    EXPECT_EQ(TraceCount("WmApp::InitInstance() WmApp instance already running"), 1);
    // A single kIdle shows that only the winner finished starting.
    EXPECT_EQ(TraceCount(kIdle), 1);
}

TEST_F(ProgramTest, MissingClientLibraryEndsAtOnce) {
    // Without this link the client library cannot be loaded, which is the first thing the start
    // needs after its opening trace line.
    std::filesystem::remove(root / "app/libzelcoreU.so");
    QProcess& program = Start();
    EXPECT_EQ(Finish(program), 1);
    // The fixed line, then the reason (which file could not be loaded).
    const std::vector<std::string> trace = Trace();
    // Exactly three lines: the start ends right after the load failure, and no message box is
    // shown.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0], "WmApp::InitInstance()");
    EXPECT_EQ(trace[1], "WmApp::InitInstance() Load Zelcore failed");
    EXPECT_NE(trace[2].find("app/libzelcoreU.so"), std::string::npos) << trace[2];
    EXPECT_FALSE(std::filesystem::exists(root / "boxes.txt"));
}

TEST_F(ProgramTest, OlderClientLibraryEndsBeforeTheGuiLibraryComesUp) {
    std::filesystem::remove(root / "app/libzelcoreU.so");
    // Links a fake older client library in its place; the fake writes the calls it receives to
    // fake-zelcore.txt.
    Link("libzelcoreU.so", ZELVO_FAKE_V1_DIR);
    QProcess& program = Start();
    EXPECT_EQ(Finish(program), 1);
    // The version check ends the start, so no later step adds a trace line.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"WmApp::InitInstance()", "WmApp::InitInstance() Invalid Zelcore version"}));
    // The program's root was asked for and released; the GUI library never asked for its own.
    EXPECT_EQ(ReadLines(root / "fake-zelcore.txt"), (std::vector<std::string>{"load 131072", "release"}));
}

TEST_F(ProgramTest, MissingOemLibraryShowsOneBoxAndEnds) {
    // Without the resource library the start must show one box and end with code 1 before any
    // adapter is opened.
    std::filesystem::remove(root / "app/oemres.so");
    struct Case {
        std::string locale;
        std::string box;
    };
    // A German user with the German program texts installed reads the German message.
    Link("Zelvoloc7.so");
    const Case cases[] = {
        {"C", "Zelvo\tCannot load resource file oemres.so\tOK\tNONE"},
        {"de_DE.UTF-8", "Zelvo\tDie Ressourcendatei oemres.so kann nicht geladen werden\tOK\tNONE"},
    };
    for (const Case& c : cases) {
        // Box and trace files are removed so each locale's run is checked on its own.
        std::filesystem::remove(root / "boxes.txt");
        std::filesystem::remove(root / "Zelvo.txt");
        QProcess& program = Start({}, c.locale);
        EXPECT_EQ(Finish(program), 1);
        EXPECT_EQ(ReadLines(root / "boxes.txt"), std::vector<std::string>{c.box});
        const auto trace = Trace();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), "WmApp::InitInstance() Failed to Load resource DLL");
        EXPECT_FALSE(Contains(trace, "Got WcAdapterManager"));
        // No instance marker is left behind after this early end.
        EXPECT_FALSE(std::filesystem::exists(root / "run/KovWmAppRunning"));
    }
}

TEST_F(ProgramTest, AdapterEventsReachTheMainWindowInOrder) {
    // Two adapters and one access point; the program is expected to choose only wlan0, named Main.
    WriteFile(root / "zelcore/world.json", WorldJson({AdapterJson("wlan0", "Main", "02-00-00-00-00-01"),
                                                      AdapterJson("wlan1", "Other", "02-00-00-00-00-02")},
                                                     kHomeNet));
    // A profile store whose only profile, Home, targets HomeNet with a passphrase that differs
    // from the access point's secret, so every connection attempt fails authentication.
    WriteFile(root / "zelcore/profiles.dat",
              "ZELVO-PROFILE-STORE 1\nnext-id = 2\nprofile 1\nprofileName = \"Home\"\nssid[0] = \"HomeNet\"\n"
              "networkType = 1\nwirelessModes = 0\nsecurityType = 7\nwpaMode = 1\nencryptionOn = 1\n"
              "passphrase = \"not the passphrase\"\npassphraseBits = 144\nend profile\nend\n");
    // Narrowed to owner read and write before the program starts.
    std::filesystem::permissions(root / "zelcore/profiles.dat",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Both adapters walk their automatic list and fail authentication, again and again.
    WriteFile(root / "zelcore/adapters.json",
              "{\"wlan0\":{\"activeProfile\":\"\",\"aps\":true,\"autoList\":[\"Home\"]},"
              "\"wlan1\":{\"activeProfile\":\"\",\"aps\":true,\"autoList\":[\"Home\"]}}");
    QProcess& program = Start();
    // One complete failing round, in the order its texts are written to the events log.
    const std::vector<std::string> round = {"WC_APS_STATUS_ACTIVATE_PROFILE: Home",
                                            "WC_ASSOCIATE_STATUS_CONNECTED",
                                            "WC_AUTH_STATUS_IN_PROGRESS",
                                            "WC_AUTH_STATUS_FAILED: The pre-shared key does not match the network's",
                                            "WC_AUTH_ERROR_WPAPSK_KEY: Home",
                                            "WC_ASSOCIATE_STATUS_DISCONNECTED"};
    auto hasRound = [&] {
        const auto lines = ReadLines(root / "events.txt");
        // Slides a window of round.size() lines over the log; i + round.size() <= lines.size()
        // keeps the window inside the log, so a log shorter than the round returns false.
        for (size_t i = 0; i + round.size() <= lines.size(); ++i)
            if (std::equal(round.begin(), round.end(), lines.begin() + static_cast<long>(i))) return true;
        return false;
    };
    EXPECT_TRUE(SpinUntil(hasRound, 30000)) << ReadFile(root / "events.txt");
    EXPECT_EQ(Stop(program), 0);
    // Every logged text carries a WC_ name, so the log holds nothing but adapter events.
    for (const auto& line : ReadLines(root / "events.txt")) EXPECT_NE(line.find("WC_"), std::string::npos) << line;
    // Trace lines for events include the name of the adapter they came from.
    EXPECT_TRUE(Contains(Trace(),
                         "WmApp: Adapter Event: WC_AUTH_STATUS_FAILED, ExtraInfo: The pre-shared key does not match "
                         "the network's, Adapter: Main"));
    // The other adapter is not the chosen one: none of its events were traced or shown.
    for (const auto& line : Trace()) EXPECT_EQ(line.find("Adapter: Other"), std::string::npos) << line;
}

TEST_F(ProgramTest, RemovingAndInsertingTheAdapterReselectsIt) {
    QProcess& program = Start();
    ASSERT_TRUE(WaitForTrace(kShown));
    // The same adapter, now reported as not present, which the program treats as removed.
    WriteFile(root / "zelcore/world.json", WorldJson({AdapterJson("wlan0", "Main", "02-00-00-00-00-01", true, false)}));
    ASSERT_TRUE(WaitForTrace("WmAppConfig: EVENT: WC_NOTIFY_ADAPTER_REMOVED"));
    // Making the adapter present again brings the insert event, after which the program counts the
    // adapters again and picks index 0.
    WriteFile(root / "zelcore/world.json", kOneAdapter);
    ASSERT_TRUE(WaitForTrace("WmAppPropSheet::OnUpdatePage() - Zero Config will be checked again "));
    EXPECT_EQ(Stop(program), 0);
    EXPECT_TRUE(InOrder(
        Trace(),
        {"WmAppConfig: EVENT: WC_NOTIFY_ADAPTER_REMOVED", "WmAppConfig: STATE: WC_ADAPTER_STATE_REMOVED",
         "WmAppConfig: EVENT: WC_NOTIFY_ADAPTER_INSERT", "Found 1 no of Adapters", "Got WcAdapter, using index: 0",
         "Got WcAdapterDriver", "Got WcAdapterConfig", "WmAppPropSheet::OnProfilesChanged()",
         "WmAppPropSheet::OnUpdatePage() - Zero Config will be checked again "}))
        << ReadFile(root / "Zelvo.txt");
    // Picking the adapter again must reach the monitor again without a failure.
    EXPECT_FALSE(Contains(Trace(), "Failed to get WcAdapterMonitor"));
}

}  // namespace
