// The real program on a fresh root with an administrator file: its first tick leaves exactly the
// administrator's profiles with the first one active, and the Snapjoin tool's network then
// becomes a "Snapjoin" profile that connects.
#include "platform/Registry.h"

#include "tests/snapjoin/SnapjoinTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

namespace {

using namespace SnapjoinTest;

const std::string kBin = ZELVO_TEST_BIN_DIR;

// The same administrator text as the check tests use; the first profile, "Corp", is the one
// expected to be active.
const char kThreeProfiles[] =
    "ZELVO-ADMIN-CONFIG 1\n"
    "profile\nprofileName = \"Corp\"\nssid[0] = \"corpnet\"\nend profile\n"
    "profile\nprofileName = \"guest\"\nssid[0] = \"guestnet\"\nend profile\n"
    "profile\nprofileName = \"Lab\"\nend profile\n"
    "end\n";

// A number in the registry files under the test's root, or -1 when absent.
long Dword(HKEY hive, const char* path, const char* name) {
    // Closes the key before looking at the read status, so the key is released on every path; a
    // missing key, a failed read or a value that is not a DWORD gives -1.
    HKEY key = nullptr;
    if (RegOpenKeyEx(hive, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return -1;
    BYTE data[4] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG status = RegQueryValueEx(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD) return -1;
    // The bytes are little-endian: {1, 0, 0, 0} gives 1. The top byte is widened to long before
    // the shift by 24, so a high bit is not shifted into an int's sign bit.
    return data[0] | data[1] << 8 | data[2] << 16 | long(data[3]) << 24;
}

// The test waits for this to become 1 before it expects a "Snapjoin" profile in the store.
long Copied() { return Dword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kovanta\\snapjoin", "SNProfileCopied"); }
long InitZelvo() { return Dword(HKEY_CURRENT_USER, "SOFTWARE\\Kovanta\\Zelvo\\Settings", "InitZelvo"); }

class StartupProgram : public ::testing::Test {
protected:
    // Links the two shared libraries from the build directory into the program folder and writes
    // the administrator file and machine settings that ask for the file to be loaded with existing
    // profiles replaced.
    void SetUp() override {
        std::filesystem::create_directories(root / "app");
        for (const char* name : {"libzelcoreU.so", "oemres.so"})
            std::filesystem::create_symlink(kBin + "/" + name, root / (std::string("app/") + name));
        WriteFile(root / "app/KovantaAdminConfig.dat", kThreeProfiles);
        // No world file: the built-in world, with its WPA2 network HomeNet in range.
        WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg",
                  MachineHive({{"DebugMode", 1}, {"DatFileReq", 1}, {"UpdateExistingProfile", 1}}));
    }

    // A program still running after a failed assertion is killed, with up to 5000 ms for it to
    // exit, so no process outlives the test.
    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(5000);
        }
    }

    // The program and every tool share the test root, the program folder, the box and event logs,
    // Qt's offscreen platform, the C locale and UTC.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVO_ROOT", QString::fromStdString(root.Path()));
        env.insert("ZELVO_APPDIR", QString::fromStdString(root / "app"));
        env.insert("ZELVO_MESSAGEBOX_LOG", QString::fromStdString(root / "boxes.txt"));
        env.insert("ZELVO_EVENTS_LOG", QString::fromStdString(root / "events.txt"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C");
        env.insert("TZ", "UTC");
        return env;
    }

    // Runs a tool to completion, waiting up to 30000 ms, returns its standard output followed by
    // its standard error, and hands back the exit code when asked.
    std::string Run(const std::string& program, const QStringList& args, int* code = nullptr) {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start(QString::fromStdString(kBin + "/" + program), args);
        EXPECT_TRUE(tool.waitForFinished(30000));
        if (code) *code = tool.exitCode();
        return tool.readAllStandardOutput().toStdString() + tool.readAllStandardError().toStdString();
    }

    std::string StoredNames() { return Run("zelcore-ctl", {"profile", "list"}); }

    // The active profile the client library keeps for the first adapter.
    std::string ActiveProfile() {
        // Returns the activeProfile of the first adapter entry, or an empty string when
        // adapters.json is missing, unreadable or has no entry.
        const QJsonObject adapters =
            QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(root / "zelcore/adapters.json"))).object();
        for (const QJsonValue& entry : adapters)
            return entry.toObject().value(QStringLiteral("activeProfile")).toString().toStdString();
        return std::string();
    }

    std::vector<std::string> Trace() { return TraceMessages(root / "Zelvo.txt"); }

    FreshRoot root;
    std::unique_ptr<QProcess> m_program;
};

TEST_F(StartupProgram, FirstTickLoadsTheAdministratorsProfilesThenSnapjoinConnects) {
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(Environment());
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->setStandardOutputFile(QProcess::nullDevice());
    // Starts the program without its interface; standard error is forwarded and standard output
    // discarded.
    m_program->start(QString::fromStdString(kBin + "/Zelvo"), {"-nogui"});
    ASSERT_TRUE(m_program->waitForStarted(10000));

    ASSERT_TRUE(SpinUntil(
        [&] { return Contains(Trace(), "WmAppPropSheet::CheckForProfiles(): Activated first imported profile"); },
        30000))
        << ReadFile(root / "Zelvo.txt");
    EXPECT_EQ(StoredNames(), "Corp\nguest\nLab\n");
    EXPECT_TRUE(SpinUntil([&] { return ActiveProfile() == "Corp"; }, 10000))
        << ReadFile(root / "zelcore/adapters.json");
    EXPECT_TRUE(InOrder(Trace(), {"WmAppPropSheet::CheckForProfiles: Created a dummy Profile",
                                  "WmAppPropSheet::CheckForProfiles(): Loaded configuration OK",
                                  "WmAppPropSheet::CheckForProfiles(): profile count = 4"}));
    // The administrator profiles fill the store, so the path that creates "Default" must never
    // run.
    EXPECT_FALSE(
        Contains(Trace(), "WmAppPropSheet::CheckForZeroConfig(): No profile found. Created a default Profile"));
    EXPECT_EQ(InitZelvo(), 0);

    int code = -1;
    // The tool gets the network name and its key written in hex.
    const std::string tool = Run("zelvo-snapjoin", {"HomeNet", QString::fromStdString(Hex(HomeNetKey()))}, &code);
    EXPECT_EQ(code, 0) << tool;
    EXPECT_TRUE(SpinUntil([&] { return Copied() == 1; }, 30000)) << ReadFile(root / "Zelvo.txt");
    EXPECT_TRUE(SpinUntil(
        [&] {
            return InOrder(ReadLines(root / "events.txt"),
                           {"WC_AUTH_STATUS_SUCCESS", "WC_CONNECTION_STATUS_CONNECTED: Snapjoin"});
        },
        30000))
        << ReadFile(root / "events.txt");
    EXPECT_EQ(StoredNames(), "Corp\nguest\nLab\nSnapjoin\n");

    // terminate asks the program to quit, and an exit code of 0 shows that it shut down normally.
    m_program->terminate();
    EXPECT_TRUE(m_program->waitForFinished(30000));
    EXPECT_EQ(m_program->exitCode(), 0);
}

}  // namespace
