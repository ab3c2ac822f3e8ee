// The real program and the real tool on the built-in world: the tool's network and key become a
// "Snapjoin" profile that connects, whether the program runs already or starts later.
#include "platform/Registry.h"

#include "SnapjoinTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

namespace {

using namespace SnapjoinTest;

// Runs the built Zelvo program and the zelvo-snapjoin tool as separate processes in a fresh root
// and checks the profile they produce together. SetUp links the two libraries into the app
// directory and writes a machine hive with DebugMode set. Environment gives both processes the
// same root, log files and locale. StartProgram waits for the program's running marker before the
// tool is run. The checks read the machine hive, the events log, the trace file and the profile
// store, polled with SpinUntil because the program acts after the tool has already returned.
const std::string kBin = ZELVO_TEST_BIN_DIR;

class SnapjoinProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "app");
        for (const char* name : {"libzelcoreU.so", "oemres.so"})
            std::filesystem::create_symlink(kBin + "/" + name, root / (std::string("app/") + name));
        // No world file: the built-in world, with its WPA2 network HomeNet in range.
        WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg", MachineHive({{"DebugMode", 1}}));
    }

    void TearDown() override {
        // A test that already called StopProgram leaves a finished process; only one still running
        // is killed here, so a failed test does not leave the program behind.
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(5000);
        }
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVO_ROOT", QString::fromStdString(root.Path()));
        env.insert("ZELVO_APPDIR", QString::fromStdString(root / "app"));
        // The program writes its message boxes and connection events to these files; Connected
        // reads events.txt.
        env.insert("ZELVO_MESSAGEBOX_LOG", QString::fromStdString(root / "boxes.txt"));
        env.insert("ZELVO_EVENTS_LOG", QString::fromStdString(root / "events.txt"));
        // Offscreen rendering, the C locale and UTC keep the program free of a display and its
        // output free of the host's locale and time zone.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C");
        env.insert("TZ", "UTC");
        return env;
    }

    void StartProgram() {
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(Environment());
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Standard output is dropped; stderr is forwarded to the test log.
        m_program->setStandardOutputFile(QProcess::nullDevice());
        m_program->start(QString::fromStdString(kBin + "/Zelvo"), {"-nogui"});
        ASSERT_TRUE(m_program->waitForStarted(10000));
        // waitForStarted only means the process exists; run/KovWmAppRunning is the sign the
        // program is up and can be told by the tool.
        ASSERT_TRUE(SpinUntil([&] { return std::filesystem::exists(root / "run/KovWmAppRunning"); }, 30000));
    }

    int StopProgram() {
        m_program->terminate();
        EXPECT_TRUE(m_program->waitForFinished(30000));
        // The exit code after a terminate request; the tests expect 0.
        return m_program->exitCode();
    }

    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    Result RunTool(const QStringList& args) {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start(QString::fromStdString(kBin + "/zelvo-snapjoin"), args);
        // Output is read only after the tool exits; a tool still running after 30 s fails this
        // expectation and the test goes on with what it has.
        EXPECT_TRUE(tool.waitForFinished(30000));
        return {tool.exitCode(), tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
    }

    // SNProfileCopied, or -1 when absent.
    static long Copied() {
        HKEY key = nullptr;
        // -1 covers both a missing key and a missing or non-DWORD value, keeping "not marked"
        // apart from a stored 0.
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kovanta\\snapjoin", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return -1;
        BYTE data[4] = {};
        DWORD size = sizeof data;
        DWORD type = 0;
        const LONG status = RegQueryValueEx(key, "SNProfileCopied", nullptr, &type, data, &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || type != REG_DWORD) return -1;
        // The DWORD is little-endian: bytes 01 00 00 00 give 1. The top byte is widened to long so
        // a value of 0x80 or more does not shift into int's sign bit.
        return data[0] | data[1] << 8 | data[2] << 16 | long(data[3]) << 24;
    }

    bool Connected() {
        // The three events must appear in this order, the last one naming the Snapjoin profile.
        return InOrder(ReadLines(root / "events.txt"),
                       {"WC_AUTH_STATUS_SUCCESS", "WC_DHCP_STATUS_START", "WC_CONNECTION_STATUS_CONNECTED: Snapjoin"});
    }
    std::vector<std::string> Trace() { return TraceMessages(root / "Zelvo.txt"); }

    FreshRoot root;
    std::unique_ptr<QProcess> m_program;
};

TEST_F(SnapjoinProgram, TheToolTellsTheRunningProgramWhichConnectsTheSnapjoinProfile) {
    StartProgram();
    const Result tool = RunTool({"HomeNet", QString::fromStdString(Hex(HomeNetKey()))});
    EXPECT_EQ(tool.code, 0) << tool.err;
    EXPECT_NE(tool.out.find("The running Zelvo was told."), std::string::npos) << tool.out;
    EXPECT_TRUE(SpinUntil([&] { return Copied() == 1; }, 30000)) << ReadFile(root / "Zelvo.txt");
    EXPECT_TRUE(SpinUntil([&] { return Connected(); }, 30000)) << ReadFile(root / "events.txt");
    // The broadcast handler's line comes before the profile manager is fetched, so the running
    // program took the key through the tool's broadcast.
    EXPECT_TRUE(InOrder(Trace(), {"WmAppPropSheet::OnSNSucessBroadcast", "Got WcProfileManager"}))
        << ReadFile(root / "Zelvo.txt");
    EXPECT_NE(ReadFile(root / "zelcore/profiles.dat").find("\"Snapjoin\""), std::string::npos);

    // Told again with the same key after the tool cleared the mark: still one profile, no new store.
    const Result again = RunTool({"HomeNet", QString::fromStdString(Hex(HomeNetKey()))});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(SpinUntil([&] { return Copied() == 1; }, 30000));
    EXPECT_EQ(StopProgram(), 0);
    const std::string store = ReadFile(root / "zelcore/profiles.dat");
    // find and rfind agree only when the name occurs at most once; the program has exited, so
    // nothing writes the file any more.
    EXPECT_EQ(store.find("\"Snapjoin\""), store.rfind("\"Snapjoin\"")) << store;
}

TEST_F(SnapjoinProgram, AKeyLeftBeforeTheProgramStartsIsTakenAtStart) {
    const Result tool = RunTool({"HomeNet", QString::fromStdString(Hex(HomeNetKey()))});
    EXPECT_EQ(tool.code, 0) << tool.err;
    // With no program running, the tool says nobody answered and still exits 0, leaving its record
    // for the next start.
    EXPECT_NE(tool.out.find("No running Zelvo answered"), std::string::npos) << tool.out;
    // The tool sets no SNProfileCopied of its own; only the program does.
    EXPECT_EQ(Copied(), -1);
    StartProgram();
    EXPECT_TRUE(SpinUntil([&] { return Copied() == 1; }, 30000)) << ReadFile(root / "Zelvo.txt");
    EXPECT_TRUE(SpinUntil([&] { return Connected(); }, 30000)) << ReadFile(root / "events.txt");
    EXPECT_EQ(StopProgram(), 0);
    // No broadcast handler line: the program took the key on its own start path.
    EXPECT_FALSE(Contains(Trace(), "WmAppPropSheet::OnSNSucessBroadcast"));
}

TEST_F(SnapjoinProgram, TheToolRefusesBadArgumentsAndWritesNothing) {
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "usage: zelvo-snapjoin SSID HEXKEY"},
        {{"HomeNet"}, "usage: zelvo-snapjoin SSID HEXKEY"},
        {{"", "00112233"}, "the network name must be 1 to 32 bytes"},
        {{QString(33, QLatin1Char('n')), "00112233"}, "the network name must be 1 to 32 bytes"},
        {{"HomeNet", ""}, "an even number of hexadecimal digits"},
        {{"HomeNet", "ABC"}, "an even number of hexadecimal digits"},
        {{"HomeNet", QString(256, QLatin1Char('A'))}, "an even number of hexadecimal digits"},
        {{"HomeNet", "00zz"}, "\"zz\" at position 3 of the key is not a hexadecimal byte"},
    };
    // Each refused run is compared with this snapshot, so any write to the hive, even a partial
    // one, fails the case.
    const std::string before = ReadFile(root / "registry/HKEY_LOCAL_MACHINE.reg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result tool = RunTool(c.args);
        // Argument errors exit with 2; the unwritable hive below exits with 1, so the two kinds of
        // failure stay apart.
        EXPECT_EQ(tool.code, 2);
        EXPECT_NE(tool.err.find(c.message), std::string::npos) << tool.err;
        EXPECT_EQ(ReadFile(root / "registry/HKEY_LOCAL_MACHINE.reg"), before);
    }
    // A hive the user may not write: the failure is told, nothing reaches a program.
    QProcess tool;
    QProcessEnvironment env = Environment();
    // The machine hive is read-only for this one run; the other runs use Environment() unchanged.
    env.insert("ZELVO_READONLY_HIVES", "HKEY_LOCAL_MACHINE");
    tool.setProcessEnvironment(env);
    tool.start(QString::fromStdString(kBin + "/zelvo-snapjoin"), {"HomeNet", "00112233"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_NE(tool.readAllStandardError().toStdString().find("not writable for this user"), std::string::npos);
    // The failed write leaves the file byte for byte as it was.
    EXPECT_EQ(ReadFile(root / "registry/HKEY_LOCAL_MACHINE.reg"), before);
}

}  // namespace
