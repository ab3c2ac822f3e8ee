/*
 * Maps the generic service calls onto systemd units over D-Bus. Each public call first resolves
 * the service name to a unit through the lookup in the options, loads it with LoadUnit to get its
 * object path, and then reads unit properties or sends StartUnit or StopUnit to the manager
 * object. Every bus call goes through Call, which picks the connection and applies the time limit.
 * Every error reply goes through Fail, which traces it and turns its D-Bus name into a system
 * error code with ErrorCodeOf. Query is the only call that keeps state between calls: a per-unit
 * pending record, under the mutex, from which the checkpoint is derived.
 */
#include "platform/SystemdServiceManager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <vector>

#include "platform/Registry.h"
#include "platform/RegistryText.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kUnitInterface = QStringLiteral("org.freedesktop.systemd1.Unit");
const QString kServiceInterface = QStringLiteral("org.freedesktop.systemd1.Service");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPeer = QStringLiteral("org.freedesktop.DBus.Peer");
const QString kReplace = QStringLiteral("replace");

constexpr const char* kDefaultService = "WZCSVC";
constexpr const char* kServiceSuffix = ".service";

// Accepts 1 to 255 characters, each a letter, a digit or one of : _ . - @ and backslash; "network
// manager" fails on the blank and "a/b" fails on the slash.
bool ValidUnitName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ':' || c == '_' || c == '.' || c == '-' || c == '@' || c == '\\';
    });
}

// Adds ".service" only when the name has no dot at all: "sshd" becomes "sshd.service", while
// "foo.socket" and "a.b" stay as they are.
std::string WithSuffix(const std::string& unit) {
    return unit.find('.') == std::string::npos ? unit + kServiceSuffix : unit;
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

SystemdServiceManager::SystemdServiceManager() : SystemdServiceManager(Options()) {}

SystemdServiceManager::SystemdServiceManager(Options options) : m_options(std::move(options)) {
    if (!m_options.units) m_options.units = &SystemdServiceManager::UnitFromSettings;
    if (m_options.clock) {
        m_clock = m_options.clock;
    } else {
        m_ownClock = std::make_unique<SystemServiceClock>();
        m_clock = m_ownClock.get();
    }
    if (!m_options.busAddress.empty()) {
        // Shared by every instance, so each private connection gets a distinct name;
        // QDBusConnection keys its connections by name, and two managers on different addresses
        // must not end up on one connection.
        static std::atomic<unsigned> serial{0};
        m_connectionName = QStringLiteral("zelvo-systemd-%1").arg(serial.fetch_add(1));
        // If the connection fails, Bus() still returns it by name, and the isConnected check in
        // Call turns every call into a Disconnected error reply.
        QDBusConnection::connectToBus(QString::fromStdString(m_options.busAddress), m_connectionName);
    }
}

SystemdServiceManager::~SystemdServiceManager() {
    // Only a private connection is dropped; the shared system bus is left open.
    if (!m_connectionName.isEmpty()) QDBusConnection::disconnectFromBus(m_connectionName);
}

std::string SystemdServiceManager::UnitFromSettings(const std::string& serviceName) {
    HKEY key = nullptr;
    std::string unit;
    bool found = false;
    // A key that is missing or cannot be opened leaves found false, so the default mapping below
    // applies.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, UNITS_KEY, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        DWORD type = REG_NONE, size = 0;
        // This first query passes no buffer and only learns the value's type and byte size; the
        // second query fills the buffer.
        if (RegQueryValueEx(key, serviceName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            // Set as soon as the value exists, whatever its type, so a value of another type
            // yields an empty unit rather than the default.
            found = true;
            std::vector<BYTE> data(size);
            if ((type == REG_SZ || type == REG_EXPAND_SZ) &&
                RegQueryValueEx(key, serviceName.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
                unit = RegistryText::Utf16LeToUtf8(data.data(), size);
        }
        RegCloseKey(key);
    }
    // The default name is compared without case, so "wzcsvc" also maps to NetworkManager's unit;
    // any other name without a value maps to none.
    if (!found) return RegistryText::EqualNoCase(serviceName, kDefaultService) ? NETWORK_MANAGER_UNIT : std::string();
    // Blanks around a typed name are no part of it; anything else a unit name cannot hold means none.
    const size_t first = unit.find_first_not_of(" \t");
    const size_t last = unit.find_last_not_of(" \t");
    // last is valid whenever first is, because both find the same kind of character; "  sshd \t"
    // becomes "sshd" and then "sshd.service", while an all-blank value becomes empty and is
    // rejected below.
    unit = first == std::string::npos ? std::string() : unit.substr(first, last - first + 1);
    return ValidUnitName(unit) ? WithSuffix(unit) : std::string();
}

QDBusConnection SystemdServiceManager::Bus() const {
    return m_connectionName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(m_connectionName);
}

QDBusMessage SystemdServiceManager::Call(const QString& path, const QString& interface, const QString& method,
                                         const QList<QVariant>& args) const {
    // Every call targets the systemd name on the bus; only the object path, interface and method
    // change.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(args);
    // systemd is there from boot or not at all: never ask the bus to start one.
    call.setAutoStartService(false);
    QDBusConnection bus = Bus();
    // A dead connection becomes an error reply named Disconnected, which ErrorCodeOf maps to
    // ERROR_DATABASE_DOES_NOT_EXIST, so callers handle one kind of failure.
    if (!bus.isConnected())
        return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                     QStringLiteral("no connection to the system bus"));
    // Blocks the calling thread for at most callTimeoutMs; a call that outlasts it comes back as
    // an error reply instead of hanging.
    return bus.call(call, QDBus::Block, m_options.callTimeoutMs);
}

void SystemdServiceManager::Trace(const std::string& line) const {
    if (m_options.trace) m_options.trace(line);
}

uint32_t SystemdServiceManager::Fail(const std::string& what, const QDBusMessage& reply) const {
    // Returning the mapped code lets each caller write "return Fail(...)" in one step.
    const uint32_t code = ErrorCodeOf(reply.errorName());
    Trace("SystemdServiceManager: " + what + " failed with " + std::to_string(code) + ": " + Utf8(reply.errorName()) +
          " " + Utf8(reply.errorMessage()));
    return code;
}

uint32_t SystemdServiceManager::ErrorCodeOf(const QString& dbusError) {
    static const struct {
        const char* name;
        uint32_t code;
    } kCodes[] = {
        {"org.freedesktop.DBus.Error.AccessDenied", ERROR_ACCESS_DENIED},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", ERROR_ACCESS_DENIED},
        {"org.freedesktop.PolicyKit1.Error.NotAuthorized", ERROR_ACCESS_DENIED},
        {"org.freedesktop.systemd1.NoSuchUnit", ERROR_SERVICE_DOES_NOT_EXIST},
        {"org.freedesktop.systemd1.UnitMasked", ERROR_SERVICE_DISABLED},
        {"org.freedesktop.systemd1.LoadFailed", ERROR_SERVICE_DISABLED},
        {"org.freedesktop.systemd1.OnlyByDependency", ERROR_SERVICE_DISABLED},
        {"org.freedesktop.systemd1.TransactionIsDestructive", ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
        {"org.freedesktop.systemd1.JobTypeNotApplicable", ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
        {"org.freedesktop.systemd1.ShuttingDown", ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
        {"org.freedesktop.DBus.Error.NoReply", ERROR_SERVICE_REQUEST_TIMEOUT},
        {"org.freedesktop.DBus.Error.Timeout", ERROR_SERVICE_REQUEST_TIMEOUT},
        {"org.freedesktop.DBus.Error.TimedOut", ERROR_SERVICE_REQUEST_TIMEOUT},
        {"org.freedesktop.DBus.Error.ServiceUnknown", ERROR_DATABASE_DOES_NOT_EXIST},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", ERROR_DATABASE_DOES_NOT_EXIST},
        {"org.freedesktop.DBus.Error.Disconnected", ERROR_DATABASE_DOES_NOT_EXIST},
        {"org.freedesktop.DBus.Error.NoServer", ERROR_DATABASE_DOES_NOT_EXIST},
    };
    // Exact, case-sensitive match on the full error name; the names in the table are distinct, so
    // their order does not matter.
    for (const auto& entry : kCodes)
        if (dbusError == QLatin1String(entry.name)) return entry.code;
    // The bus could not start a service of that name.
    if (dbusError.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))) return ERROR_DATABASE_DOES_NOT_EXIST;
    // Any unlisted error name ends here, and so does the empty error name of a reply that is
    // neither a normal reply nor an error.
    return ERROR_SERVICE_SPECIFIC_ERROR;
}

uint32_t SystemdServiceManager::StateOf(const QString& activeState) {
    if (activeState == QLatin1String("active")) return SERVICE_RUNNING;
    // "failed" counts as stopped, so Start accepts a unit that failed and Stop refuses it with
    // ERROR_SERVICE_NOT_ACTIVE.
    if (activeState == QLatin1String("inactive") || activeState == QLatin1String("failed")) return SERVICE_STOPPED;
    if (activeState == QLatin1String("deactivating") || activeState == QLatin1String("maintenance"))
        return SERVICE_STOP_PENDING;
    // activating, reloading, refreshing, and any state a later systemd adds: on the way, never done.
    return SERVICE_START_PENDING;
}

uint32_t SystemdServiceManager::OpenManager() {
    // The manager's object answers a ping: the bus is there and systemd is on it.
    const QDBusMessage reply = Call(kManagerPath, kPeer, QStringLiteral("Ping"), {});
    // Fails on an error reply and on a timeout alike; the reply's error name then decides the
    // code.
    if (reply.type() != QDBusMessage::ReplyMessage) return Fail("reaching systemd", reply);
    return 0;
}

uint32_t SystemdServiceManager::Resolve(const std::string& name, Unit* unit) const {
    // Ends in a lookup that may read the machine setting on each call, so a changed setting takes
    // effect on the next call.
    unit->name = m_options.units(name);
    if (unit->name.empty()) {
        Trace("SystemdServiceManager: the service " + name + " stands for no unit");
        return ERROR_SERVICE_DOES_NOT_EXIST;
    }
    // LoadUnit finds units systemd has not loaded yet; a unit without a file comes back not found.
    const QDBusMessage reply =
        Call(kManagerPath, kManagerInterface, QStringLiteral("LoadUnit"), {QString::fromStdString(unit->name)});
    // An error reply such as NoSuchUnit maps to ERROR_SERVICE_DOES_NOT_EXIST; a reply with no
    // arguments is treated as a failure as well.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Fail("loading " + unit->name, reply);
    unit->path = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
    QVariant loadState;
    if (uint32_t error = Property(*unit, kUnitInterface, QStringLiteral("LoadState"), &loadState)) return error;
    // Only "not-found" is refused here; a unit in any other load state resolves.
    if (loadState.toString() == QLatin1String("not-found")) return ERROR_SERVICE_DOES_NOT_EXIST;
    return 0;
}

uint32_t SystemdServiceManager::Property(const Unit& unit, const QString& interface, const QString& property,
                                         QVariant* value) const {
    // Properties.Get returns the value wrapped in a QDBusVariant, which is unwrapped below into a
    // plain QVariant.
    const QDBusMessage reply = Call(unit.path, kProperties, QStringLiteral("Get"), {interface, property});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Fail("reading " + Utf8(property) + " of " + unit.name, reply);
    *value = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
    return 0;
}

uint32_t SystemdServiceManager::ActiveState(const Unit& unit, QString* state) const {
    QVariant value;
    if (uint32_t error = Property(unit, kUnitInterface, QStringLiteral("ActiveState"), &value)) return error;
    *state = value.toString();
    return 0;
}

bool SystemdServiceManager::IsProtected(const Unit& unit) const {
    std::vector<std::string> names{unit.name};
    // An alias names the same unit: systemd lists every name of it.
    QVariant listed;
    // If Names cannot be read, only the name that was looked up is compared with the protected
    // list.
    if (Property(unit, kUnitInterface, QStringLiteral("Names"), &listed) == 0)
        for (const QString& n : listed.toStringList()) names.push_back(Utf8(n));
    for (const std::string& n : names)
        for (const std::string& p : m_options.protectedUnits)
            if (n == p) return true;
    return false;
}

uint32_t SystemdServiceManager::WaitHintMs(const Unit& unit, uint32_t state) const {
    // Only the two pending states get a hint; running and stopped report 0, and Query relies on
    // that 0 to skip the job check.
    if (state != SERVICE_START_PENDING && state != SERVICE_STOP_PENDING) return 0;
    QVariant value;
    const QString property =
        state == SERVICE_START_PENDING ? QStringLiteral("TimeoutStartUSec") : QStringLiteral("TimeoutStopUSec");
    // Units other than services have no timeouts of their own: the longest hint then.
    if (Property(unit, kServiceInterface, property, &value) != 0) return MAX_WAIT_HINT_MS;
    const qulonglong usec = value.toULongLong();
    // 0 and infinity both mean that systemd never gives up.
    if (usec == 0 || usec / 1000 > MAX_WAIT_HINT_MS) return MAX_WAIT_HINT_MS;
    // Example: 90,000,000 µs is 90000 ms, which is above the limit, so the hint is 30000; 500,000
    // µs is 500 ms, raised to 1000; 10,000,000 µs gives 10000.
    return std::max<uint32_t>(static_cast<uint32_t>(usec / 1000), MIN_WAIT_HINT_MS);
}

uint32_t SystemdServiceManager::OpenService(const std::string& name, ServiceAccess access) {
    Unit unit;
    if (uint32_t error = Resolve(name, &unit)) return error;
    // Query access only needs the unit to exist; the CanStart and CanStop reads are for control
    // access.
    if (access == ServiceAccess::Query) return 0;
    QVariant canStart, canStop;
    if (uint32_t error = Property(unit, kUnitInterface, QStringLiteral("CanStart"), &canStart)) return error;
    if (uint32_t error = Property(unit, kUnitInterface, QStringLiteral("CanStop"), &canStop)) return error;
    // Refuses only when both are false; a unit that may be started but not stopped still opens for
    // control.
    if (!canStart.toBool() && !canStop.toBool()) {
        Trace("SystemdServiceManager: " + unit.name + " refuses to be started or stopped by hand");
        return ERROR_ACCESS_DENIED;
    }
    return 0;
}

uint32_t SystemdServiceManager::Start(const std::string& name) {
    Unit unit;
    if (uint32_t error = Resolve(name, &unit)) return error;
    QString state;
    if (uint32_t error = ActiveState(unit, &state)) return error;
    // Every state other than inactive or failed, including both pending states, is reported as
    // already running.
    if (StateOf(state) != SERVICE_STOPPED) return ERROR_SERVICE_ALREADY_RUNNING;
    const QDBusMessage reply = Call(kManagerPath, kManagerInterface, QStringLiteral("StartUnit"),
                                    {QString::fromStdString(unit.name), kReplace});
    if (reply.type() != QDBusMessage::ReplyMessage) return Fail("starting " + unit.name, reply);
    return 0;
}

uint32_t SystemdServiceManager::Stop(const std::string& name) {
    Unit unit;
    if (uint32_t error = Resolve(name, &unit)) return error;
    // Checked before the state, so a protected unit that is already stopped still gets
    // ERROR_DEPENDENT_SERVICES_RUNNING rather than ERROR_SERVICE_NOT_ACTIVE.
    if (IsProtected(unit)) {
        Trace("SystemdServiceManager: stopping " + unit.name + " (service " + name +
              ") refused: the program reaches the wireless adapters through it");
        return ERROR_DEPENDENT_SERVICES_RUNNING;
    }
    QString state;
    if (uint32_t error = ActiveState(unit, &state)) return error;
    switch (StateOf(state)) {
    case SERVICE_STOPPED: return ERROR_SERVICE_NOT_ACTIVE;
    case SERVICE_RUNNING: break;
    // Both pending states land here: a stop is refused while a unit is activating or deactivating.
    default: return ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
    }
    const QDBusMessage reply = Call(kManagerPath, kManagerInterface, QStringLiteral("StopUnit"),
                                    {QString::fromStdString(unit.name), kReplace});
    if (reply.type() != QDBusMessage::ReplyMessage) return Fail("stopping " + unit.name, reply);
    return 0;
}

uint32_t SystemdServiceManager::Query(const std::string& name, ServiceStatus* status) {
    if (!status) return ERROR_INVALID_PARAMETER;
    Unit unit;
    if (uint32_t error = Resolve(name, &unit)) return error;
    QString activeState;
    if (uint32_t error = ActiveState(unit, &activeState)) return error;
    ServiceStatus result;
    result.state = StateOf(activeState);
    result.waitHintMs = WaitHintMs(unit, result.state);
    bool jobRunning = false;
    // The wait hint is nonzero only in a pending state, so the Job property is read only then.
    if (result.waitHintMs != 0) {
        QVariant job;
        // Job is a struct of a job id and a job object path; an id of 0 means systemd has no job
        // queued for the unit.
        if (Property(unit, kUnitInterface, QStringLiteral("Job"), &job) == 0 && job.canConvert<QDBusArgument>()) {
            const QDBusArgument argument = job.value<QDBusArgument>();
            uint id = 0;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> id >> path;
            argument.endStructure();
            jobRunning = id != 0;
        }
    }
    const uint64_t now = m_clock->NowMs();
    // The lock is taken after every bus call, so a slow bus never holds it; it guards only the
    // pending map.
    std::lock_guard lock(m_mutex);
    Pending& pending = m_pending[unit.name];
    // A new state restarts the record with the current time and checkpoint 0. The default record
    // is stopped, so a first query of a stopped unit keeps sinceMs at 0.
    if (pending.state != result.state) pending = Pending{result.state, now, 0};
    // systemd reports no progress of its own: a job at work within the unit's time counts as progress.
    if (jobRunning && now - pending.sinceMs < result.waitHintMs) ++pending.checkPoint;
    result.checkPoint = pending.checkPoint;
    *status = result;
    return 0;
}
