#pragma once
// The service manager as the system uses it: open the manager and a service, start, send the stop
// control, read the status with its pending states, wait hint and checkpoint. Results are system
// error codes (0 success). One implementation plays the service manager on a file (SimServiceManager);
// another may drive the machine's own service manager.
#include <cstdint>
#include <string>

class ServiceClock;

enum ServiceState : uint32_t {
    SERVICE_STOPPED = 1,
    SERVICE_START_PENDING = 2,
    SERVICE_STOP_PENDING = 3,
    SERVICE_RUNNING = 4,
};

struct ServiceStatus {
    uint32_t state = SERVICE_STOPPED;
    uint32_t checkPoint = 0;  // grows while a pending state makes progress
    uint32_t waitHintMs = 0;  // how long the service expects the pending state to last
};

enum class ServiceAccess {
    Query,    // status only
    Control,  // start, stop and status
};

constexpr uint32_t ERROR_DEPENDENT_SERVICES_RUNNING = 1051;
constexpr uint32_t ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
constexpr uint32_t ERROR_SERVICE_ALREADY_RUNNING = 1056;
constexpr uint32_t ERROR_SERVICE_DISABLED = 1058;
constexpr uint32_t ERROR_SERVICE_DOES_NOT_EXIST = 1060;
constexpr uint32_t ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
constexpr uint32_t ERROR_SERVICE_NOT_ACTIVE = 1062;
constexpr uint32_t ERROR_DATABASE_DOES_NOT_EXIST = 1065;
constexpr uint32_t ERROR_SERVICE_SPECIFIC_ERROR = 1066;
constexpr uint32_t ERROR_SERVICE_EXISTS = 1073;

class ServiceControl {
public:
    virtual ~ServiceControl() = default;

    // 0 when the manager can be reached.
    virtual uint32_t OpenManager() = 0;
    // 0 when the service exists and may be used with that access by this user.
    virtual uint32_t OpenService(const std::string& name, ServiceAccess access) = 0;
    // Asks the service to start; it may stay in SERVICE_START_PENDING for a while.
    virtual uint32_t Start(const std::string& name) = 0;
    // Sends the stop control; the service may stay in SERVICE_STOP_PENDING for a while.
    virtual uint32_t Stop(const std::string& name) = 0;
    virtual uint32_t Query(const std::string& name, ServiceStatus* status) = 0;
    // The clock callers wait by, so a test's clock covers both sides.
    virtual ServiceClock& Clock() = 0;
};
