/*
 * Runs a private dbus-daemon for one test with python3-dbusmock processes on it, and drives them
 * over a control connection registered under a name unique to each instance. StartBus must come
 * first: it fills m_address and opens the connection that StartMock, StartPeer and every later
 * call use. AddUnit, SetBehaviour, SetUnitProperties and Calls go through Mock to methods of the
 * systemd mock's template, and each call blocks for at most kCallMs. The destructor drops the
 * connection first, then ends the peer, the mock and the daemon, in that order.
 */
#include "tests/systemd/SystemdMockBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QString kSystemd = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kUnitInterface = QStringLiteral("org.freedesktop.systemd1.Unit");
// The longest time any blocking call here waits for a reply, in milliseconds.
constexpr int kCallMs = 10000;

void Finish(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    // A process stopped by Freeze cannot act on SIGTERM, so it is resumed first.
    kill(static_cast<pid_t>(process.processId()), SIGCONT);
    process.terminate();
    // Waits five seconds for a clean exit, then sends SIGKILL and waits five seconds more.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

SystemdMockBus::SystemdMockBus() {
    // An atomic counter gives each instance its own connection name, for example
    // systemd-mock-control-0 and then -1. Qt shares connections by name, so two buses in one test
    // (as in SystemdAbsentOrHung) would otherwise end up on one connection.
    static std::atomic<unsigned> serial{0};
    m_connectionName = QStringLiteral("systemd-mock-control-%1").arg(serial.fetch_add(1));
}

SystemdMockBus::~SystemdMockBus() {
    // Disconnects while the daemon still runs, before Finish takes it away.
    QDBusConnection::disconnectFromBus(m_connectionName);
    Finish(m_peer);
    Finish(m_mock);
    Finish(m_bus);
}

std::string SystemdMockBus::MissingTools() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return "dbus-daemon is not installed";
    QProcess probe;
    // Tries to import the module. A non-zero exit, a crash, or no end within 20 s all count as the
    // module missing.
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return "python3-dbusmock is not installed";
    return std::string();
}

std::string SystemdMockBus::StartBus() {
    // --print-address writes the daemon's listening address as one line on stdout. --nofork keeps
    // the daemon as this QProcess, so Finish can end it.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_bus.waitForStarted(10000)) return "dbus-daemon does not start";
    // Waits up to 10 s, 100 ms at a time, for a whole line. If none comes, readLine gives nothing
    // and the empty address is reported below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_bus.canReadLine() && std::chrono::steady_clock::now() < deadline) m_bus.waitForReadyRead(100);
    m_address = m_bus.readLine().trimmed().toStdString();
    if (m_address.empty()) return "dbus-daemon gives no address";
    // Registered under m_connectionName, so every other method reaches this connection through
    // QDBusConnection(m_connectionName).
    if (!QDBusConnection::connectToBus(QString::fromStdString(m_address), m_connectionName).isConnected())
        return "no connection to the private bus";
    return std::string();
}

namespace {

// Starts python3-dbusmock with the template on the bus as its system bus and waits for busName.
std::string StartTemplate(QProcess& process, const std::string& address, const QString& templatePath,
                          const QString& busName, const QString& connectionName) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // dbusmock's --system mode connects to DBUS_SYSTEM_BUS_ADDRESS, so this points it at the
    // private bus instead of the machine's bus.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(address));
    process.setProcessEnvironment(env);
    // The template's stderr goes to the test's stderr, so errors in the template show in the test
    // output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                   QStringLiteral("--template"), templatePath});
    if (!process.waitForStarted(10000)) return "python3-dbusmock does not start";
    QDBusConnection bus(connectionName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms, for up to 20 s, until busName is owned. A process that exits first ends
    // the wait at once. A failed query reads as not registered.
    while (!bus.interface()->isServiceRegistered(busName).value()) {
        if (std::chrono::steady_clock::now() > deadline || process.state() == QProcess::NotRunning)
            return "the mock of " + busName.toStdString() + " does not appear on the bus";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::string();
}

}  // namespace

std::string SystemdMockBus::StartMock() {
    // The template path comes from ZELVO_SYSTEMD_TEMPLATE. The mock must own kSystemd before this
    // returns success.
    return StartTemplate(m_mock, m_address, QStringLiteral(ZELVO_SYSTEMD_TEMPLATE), kSystemd, m_connectionName);
}

std::string SystemdMockBus::StartPeer(const QString& templatePath, const QString& busName) {
    return StartTemplate(m_peer, m_address, templatePath, busName, m_connectionName);
}

QDBusMessage SystemdMockBus::CallPeer(const QString& busName, const QString& path, const QString& interface,
                                      const QString& method, const QList<QVariant>& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(busName, path, interface, method);
    call.setArguments(args);
    // Failures and time-outs come back as an error message in the returned reply, not as an
    // exception.
    return QDBusConnection(m_connectionName).call(call, QDBus::Block, kCallMs);
}

// SIGSTOP halts the mock process, so calls to it get no answer until their timeout runs out.
// SIGCONT lets it answer again.
void SystemdMockBus::Freeze(bool frozen) { kill(static_cast<pid_t>(m_mock.processId()), frozen ? SIGSTOP : SIGCONT); }

QDBusMessage SystemdMockBus::Mock(const QString& path, const QString& method, const QList<QVariant>& args) {
    // Reaches the mock's own control interface under the systemd bus name, not systemd's
    // interfaces.
    return CallPeer(kSystemd, path, kMockInterface, method, args);
}

QString SystemdMockBus::AddUnit(const QString& name, const QString& activeState) {
    // An error reply, or a reply without arguments, gives an empty path.
    const QDBusMessage reply = Mock(kManagerPath, QStringLiteral("AddZelvoUnit"), {name, activeState});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QString();
    return qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
}

bool SystemdMockBus::SetBehaviour(const QString& unit, const QVariantMap& behaviour) {
    // Behaviour is keyed by the unit's name, whereas SetUnitProperties goes by object path.
    return Mock(kManagerPath, QStringLiteral("SetUnitBehaviour"), {unit, behaviour}).type() ==
           QDBusMessage::ReplyMessage;
}

bool SystemdMockBus::SetUnitProperties(const QString& unitPath, const QVariantMap& properties) {
    // UpdateProperties takes an interface name and a map, which is how tests set values such as
    // ActiveState, CanStart or Names directly.
    return Mock(unitPath, QStringLiteral("UpdateProperties"), {kUnitInterface, properties}).type() ==
           QDBusMessage::ReplyMessage;
}

QString SystemdMockBus::ActiveState(const QString& unitPath) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kSystemd, unitPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Properties.Get takes the interface and the property name. The value comes back wrapped in a
    // D-Bus variant, which is unwrapped below.
    call << kUnitInterface << QStringLiteral("ActiveState");
    const QDBusMessage reply = QDBusConnection(m_connectionName).call(call, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QString();
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toString();
}

int SystemdMockBus::Calls(const QString& method) {
    // GetMethodCalls returns an array of (timestamp, arguments) structures, one per recorded call.
    // An error reply gives -1.
    const QDBusMessage reply = Mock(kManagerPath, QStringLiteral("GetMethodCalls"), {method});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
    const QDBusArgument calls = reply.arguments().first().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        // Each element must be read to its end before the next one can be reached; only the count
        // is kept.
        calls.beginStructure();
        qulonglong time = 0;
        calls >> time;
        QVariantList args;
        calls >> args;
        calls.endStructure();
        ++count;
    }
    calls.endArray();
    return count;
}
