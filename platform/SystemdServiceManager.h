#pragma once
// The machine's own service manager: systemd over its D-Bus API (org.freedesktop.systemd1 on the
// system bus). Service names of the system ("WZCSVC") stand for systemd units through a machine
// setting; starting is StartUnit, the stop control StopUnit, and the status comes from the unit's
// ActiveState, "activating" and "deactivating" being the pending states. Every bus call has a time
// limit, so systemd not answering is an error code, never a hang.
//
// Unit names: the value named after the service under
// HKEY_LOCAL_MACHINE\SOFTWARE\Kovanta\Zelvo\Settings\ServiceUnits (REG_SZ, ".service" added when the
// name has no suffix); without a value, "WZCSVC" is NetworkManager.service and every other name
// does not exist (ERROR_SERVICE_DOES_NOT_EXIST). An empty value takes the service away as well.
// So the program controls only the units an administrator (or the default) names.
//
// Protected units (NetworkManager.service, which the NetworkManager client library works through)
// may be started and queried but never stopped: Stop answers ERROR_DEPENDENT_SERVICES_RUNNING.
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ServiceClock.h"
#include "platform/ServiceControl.h"

class QDBusConnection;
class QDBusMessage;

class SystemdServiceManager : public ServiceControl {
public:
    // The unit a service name stands for; empty when the name stands for none.
    using UnitLookup = std::function<std::string(const std::string& serviceName)>;
    using TraceSink = std::function<void(const std::string& line)>;

    static constexpr const char* UNITS_KEY = "SOFTWARE\\Kovanta\\Zelvo\\Settings\\ServiceUnits";
    static constexpr const char* NETWORK_MANAGER_UNIT = "NetworkManager.service";
    // Longest and shortest wait hint reported while a unit is pending, taken from its own
    // TimeoutStartUSec or TimeoutStopUSec (often 90 s, or infinite).
    static constexpr uint32_t MIN_WAIT_HINT_MS = 1000;
    static constexpr uint32_t MAX_WAIT_HINT_MS = 30000;

    struct Options {
        UnitLookup units;                                               // null: UnitFromSettings
        std::vector<std::string> protectedUnits{NETWORK_MANAGER_UNIT};  // never stopped
        std::string busAddress;                                         // empty: the system bus
        int callTimeoutMs = 5000;                                       // for every bus call
        TraceSink trace;                                                // failures and refusals
        ServiceClock* clock = nullptr;                                  // null: the system clock
    };

    SystemdServiceManager();
    explicit SystemdServiceManager(Options options);
    ~SystemdServiceManager() override;
    SystemdServiceManager(const SystemdServiceManager&) = delete;
    SystemdServiceManager& operator=(const SystemdServiceManager&) = delete;

    // The unit the machine setting names for the service (see above).
    static std::string UnitFromSettings(const std::string& serviceName);

    // ERROR_DATABASE_DOES_NOT_EXIST when there is no bus or systemd is not on it.
    uint32_t OpenManager() override;
    // The unit must exist (LoadState other than "not-found"). Control access asks for a unit that
    // may be started or stopped by hand (CanStart or CanStop); whether this user may do so is
    // polkit's answer to the call itself (ERROR_ACCESS_DENIED then).
    uint32_t OpenService(const std::string& name, ServiceAccess access) override;
    // StartUnit(unit, "replace"); ERROR_SERVICE_ALREADY_RUNNING when the unit is not inactive.
    uint32_t Start(const std::string& name) override;
    // StopUnit(unit, "replace"); ERROR_SERVICE_NOT_ACTIVE when inactive, ERROR_SERVICE_CANNOT_ACCEPT_CTRL
    // while pending, ERROR_DEPENDENT_SERVICES_RUNNING for a protected unit.
    uint32_t Stop(const std::string& name) override;
    // active: running; inactive, failed: stopped; activating, reloading: start pending;
    // deactivating: stop pending. The checkpoint grows at each query while systemd still has a job
    // for the unit and the pending state has lasted less than its wait hint.
    uint32_t Query(const std::string& name, ServiceStatus* status) override;
    ServiceClock& Clock() override { return *m_clock; }

    // A D-Bus error name as the system error code callers get.
    static uint32_t ErrorCodeOf(const QString& dbusError);
    // systemd's ActiveState as the service state.
    static uint32_t StateOf(const QString& activeState);

private:
    struct Unit {
        std::string name;  // the unit's name as looked up
        QString path;      // its object on the bus
    };
    struct Pending {
        uint32_t state = SERVICE_STOPPED;
        uint64_t sinceMs = 0;
        uint32_t checkPoint = 0;
    };

    QDBusConnection Bus() const;
    // The reply, or an error reply (also for a call that timed out or found no bus).
    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& args) const;
    // 0 and the property, or the error code.
    uint32_t Property(const Unit& unit, const QString& interface, const QString& property, QVariant* value) const;
    uint32_t ActiveState(const Unit& unit, QString* state) const;
    // Looks the service's unit up and loads it: 0, or ERROR_SERVICE_DOES_NOT_EXIST and the like.
    uint32_t Resolve(const std::string& name, Unit* unit) const;
    // Whether the unit is one that is never stopped, under any of its names.
    bool IsProtected(const Unit& unit) const;
    uint32_t WaitHintMs(const Unit& unit, uint32_t state) const;
    uint32_t Fail(const std::string& what, const QDBusMessage& reply) const;
    void Trace(const std::string& line) const;

    Options m_options;
    QString m_connectionName;  // a connection of our own when busAddress is set
    std::unique_ptr<SystemServiceClock> m_ownClock;
    ServiceClock* m_clock;
    std::mutex m_mutex;
    std::map<std::string, Pending> m_pending;  // key: unit name; under m_mutex
};
