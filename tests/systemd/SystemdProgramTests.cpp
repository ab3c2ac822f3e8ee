// The real program on the NetworkManager library, with NetworkManager and systemd played by
// python3-dbusmock on a private system bus: it controls services through systemd, and the system's
// wireless service (NetworkManager itself) is never stopped, though the program's check of the
// adapter's interface settings asks to restart it.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/systemd/SystemdMockBus.h"

namespace {

// A missing or unreadable file reads as empty. The wait below therefore treats a trace not yet
// written like a trace without the line.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything on the bus is set up before the program starts: the systemd mock with an active
// NetworkManager unit, and a NetworkManager mock that owns its name and has one wireless device
// added through its template's AddZelvoWifi.
TEST(SystemdProgram, OnNetworkManagerTheWirelessServiceIsNeverStopped) {
    if (const std::string missing = SystemdMockBus::MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
    SystemdMockBus bus;
    ASSERT_EQ(bus.StartBus(), "");
    ASSERT_EQ(bus.StartMock(), "");
    const QString nm = bus.AddUnit(QStringLiteral("NetworkManager.service"), QStringLiteral("active"));
    ASSERT_FALSE(nm.isEmpty());
    const QString nmName = QStringLiteral("org.freedesktop.NetworkManager");
    ASSERT_EQ(bus.StartPeer(QStringLiteral(ZELVO_NM_TEMPLATE), nmName), "");
    const QDBusMessage added =
        bus.CallPeer(nmName, QStringLiteral("/org/freedesktop/NetworkManager"),
                     QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddZelvoWifi"),
                     {QStringLiteral("wifi0"), QStringLiteral("wlzv0"), 100u, QStringLiteral("02:00:00:00:00:01"),
                      QStringLiteral("iwlwifi"), QStringLiteral("6.1.0")});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();

    // Creates a fresh ZELVO_ROOT holding the machine settings as a .reg text file with CRLF line
    // ends, which turns DebugMode on. The program's trace, Zelvo.txt, is read from the same folder
    // below.
    char pattern[] = "/tmp/zelvo-systemd-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/registry");
    std::ofstream(root + "/registry/HKEY_LOCAL_MACHINE.reg")
        << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\r\n"
           "\"DebugMode\"=dword:00000001\r\n";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVO_ROOT"), QString::fromStdString(root));
    env.insert(QStringLiteral("ZELVO_CLIENT"), QStringLiteral("nm"));
    env.insert(QStringLiteral("ZELVO_MESSAGEBOX_LOG"), QString::fromStdString(root + "/boxes.txt"));
    // The program reaches systemd and NetworkManager on the private bus, not on the machine's. The
    // offscreen platform lets it run without a display.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(bus.Address()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard output is dropped; standard error goes to the test's.
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(ZELVO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const std::string refused =
        "SystemdServiceManager: stopping NetworkManager.service (service WZCSVC) refused: the program reaches the "
        "wireless adapters through it";
    // Polls every 50 ms for up to 60 s until the refusal is traced, and stops early if the program
    // exits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(root + "/Zelvo.txt").find(refused) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && program.state() != QProcess::NotRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Reads the trace once more after the wait, so the checks see its final content and a failure
    // prints the whole trace.
    const std::string trace = ReadFile(root + "/Zelvo.txt");
    EXPECT_NE(trace.find("WmApp::InitInstance() Services are controlled through systemd"), std::string::npos);
    EXPECT_NE(trace.find(refused), std::string::npos) << trace;
    EXPECT_EQ(bus.ActiveState(nm), QStringLiteral("active"));
    // The refusal left NetworkManager active, and no StopUnit call reached the mock at all.
    EXPECT_EQ(bus.Calls(QStringLiteral("StopUnit")), 0);

    // SIGTERM must lead to a normal exit with code 0.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
