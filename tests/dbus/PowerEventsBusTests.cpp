// Suspend and resume as logind announces them (PrepareForSleep) reach the main window, which
// pauses and resumes the adapter monitor. logind is python3-dbusmock's template on a private bus
// that the suite starts and points to as the system bus.
#include <gtest/gtest.h>

#include "tests/support/ProgramEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/FakeTrayIcon.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "wmapp/window/WmPowerEvents.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

// logind's bus name and object path. Start checks the name is registered, and PrepareForSleep
// sends its EmitSignal call to this path.
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");

// Pumps the Qt event loop so queued D-Bus signals and state changes get delivered, polling every 5
// ms. One last check after the deadline counts a condition met during the final sleep.
bool SpinUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A private bus with the logind mock on it, standing in for the system bus of this process. Qt
// reads the system bus address once, so one bus serves the whole suite.
class PrivateLogind {
public:
    // Stops the mock first, then the bus. Processes that never started are skipped. Each gets
    // terminate(), then kill() if it has not exited within 5 s.
    ~PrivateLogind() {
        for (QProcess* process : {&m_mock, &m_bus}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // Empty on success, else what failed.
    std::string Start() {
        // --nofork keeps the daemon as this child process so it can be stopped. --print-address
        // writes the bus address as one line on stdout, which is read below.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_bus.waitForStarted(10000)) return "dbus-daemon does not start";
        // Waits up to 10 s, in 100 ms steps, for a whole address line.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_bus.canReadLine() && std::chrono::steady_clock::now() < deadline) m_bus.waitForReadyRead(100);
        const QByteArray address = m_bus.readLine().trimmed();
        if (address.isEmpty()) return "dbus-daemon gives no address";
        // Must be set before the first QDBusConnection::systemBus() call below.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

        // The mock gets the same address through its own environment, and --system makes dbusmock
        // register on the bus named there.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromUtf8(address));
        m_mock.setProcessEnvironment(env);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral("logind")});
        if (!m_mock.waitForStarted(10000)) return "python3-dbusmock does not start";
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) return "no connection to the private bus";
        // A started process is not yet a registered name, so this polls for up to 20 s.
        if (!SpinUntil([&] { return bus.interface()->isServiceRegistered(kLogind).value(); }, 20000))
            return "the logind mock does not appear on the bus";
        // An empty string means success; SetUp compares against "".
        return std::string();
    }

    // Has the mock send PrepareForSleep(sleeping) as logind does.
    static bool PrepareForSleep(bool sleeping) {
        // The mock's EmitSignal takes the interface, the signal name, the signature "b" and the
        // argument list. true stands for going to sleep, false for waking.
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogind, kLogindPath, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
             << QStringLiteral("b") << QVariantList{QVariant(sleeping)};
        // Only a method reply counts as success. An error reply or the 10 s timeout gives false.
        // Delivery to the listener happens later, through the event loop.
        return QDBusConnection::systemBus().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }

private:
    QProcess m_bus;
    QProcess m_mock;
};

class PowerEventsBus : public ::testing::Test {
protected:
    // A start failure is kept rather than asserted here, so that every test fails in SetUp with
    // its text.
    static void SetUpTestSuite() {
        s_logind = new PrivateLogind;
        s_problem = s_logind->Start();
    }
    static void TearDownTestSuite() {
        // Deleting stops the mock and the bus.
        delete s_logind;
        s_logind = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_problem, ""); }

    static PrivateLogind* s_logind;
    static std::string s_problem;
};

PrivateLogind* PowerEventsBus::s_logind = nullptr;
std::string PowerEventsBus::s_problem;

TEST_F(PowerEventsBus, PrepareForSleepArrivesAsSuspendThenResume) {
    WmPowerEvents events;
    // Checked first, so a missing subscription fails here instead of as a timeout below.
    ASSERT_TRUE(events.IsListening());
    std::vector<PowerEvents::Kind> seen;
    events.SetHandler([&](PowerEvents::Kind kind) { seen.push_back(kind); });

    ASSERT_TRUE(PrivateLogind::PrepareForSleep(true));
    // Each event is awaited before the next is sent, so the recorded order is meaningful.
    ASSERT_TRUE(SpinUntil([&] { return seen.size() == 1; }));
    ASSERT_TRUE(PrivateLogind::PrepareForSleep(false));
    ASSERT_TRUE(SpinUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<PowerEvents::Kind>{PowerEvents::Kind::Suspend, PowerEvents::Kind::Resume}));
}

TEST_F(PowerEventsBus, SuspendPausesAndResumeRestartsTheMainWindowsMonitor) {
    ProgramEnvironment environment;
    ASSERT_EQ(environment.Open("dbus", ZELVO_TEST_BINDIR), "");
    std::filesystem::create_directories(environment.Root() + "/zelcore");
    SimWorld world = SimDefaultWorld::Build();
    world.stepMs = 5;
    // Written before SimControl::Reset and ZelcoreLoader::Load, so the loaded library runs on this
    // world.
    std::ofstream(environment.Root() + "/zelcore/world.json") << SimWorldParser::Write(world);
    SimControl::Reset();
    std::string error;
    Zelcore* client = ZelcoreLoader::Load(ZELVO_TEST_BINDIR, 0x20000, &error);
    ASSERT_NE(client, nullptr) << error;
    // Set before WmAppConfig is built; cleared again only after the config and the monitor manager
    // are gone.
    WgClientRoot::Set(client);
    auto config = std::make_unique<WmAppConfig>(client);
    ASSERT_TRUE(config->Init());

    {
        // The window's own power events: the session manager's, on the bus.
        WmAppPropSheet::Parts parts;
        parts.trayIcon = std::make_unique<FakeTrayIcon>();
        parts.trayAvailable = [] { return true; };
        WmAppPropSheet sheet(QStringLiteral("Zelvo"), std::move(parts));
        sheet.SetShowAtStart(false);
        // Registered before OnInitDialog, and unregistered before the sheet leaves this block, so
        // the config never keeps a pointer to a destroyed window.
        config->SetMainWindow(&sheet);
        sheet.OnInitDialog();

        WgAdapterMonitor* monitor = WmAppConfig::Monitor();
        ASSERT_NE(monitor, nullptr);
        // The monitor must be running first, or the paused check below would prove nothing.
        ASSERT_TRUE(SpinUntil([&] { return monitor->GetRunState() == WgAdapterMonitor::RUN_STATE_RUNNING; }));
        ASSERT_TRUE(PrivateLogind::PrepareForSleep(true));
        EXPECT_TRUE(SpinUntil([&] { return monitor->GetRunState() == WgAdapterMonitor::RUN_STATE_PAUSED; }));
        ASSERT_TRUE(PrivateLogind::PrepareForSleep(false));
        EXPECT_TRUE(SpinUntil([&] { return monitor->GetRunState() == WgAdapterMonitor::RUN_STATE_RUNNING; }));
        config->SetMainWindow(nullptr);
    }
    // Teardown runs in the reverse order of setup: config, monitor manager, client root, client,
    // then the simulation state.
    config.reset();
    WgAdapterMonitorManager::destroy();
    WgClientRoot::Set(nullptr);
    client->Release();
    SimControl::Reset();
}

}  // namespace
