#pragma once
// One service of the system's service manager, by name: installed, running, start and stop with
// the waits for its pending states. Every service object talks to one process-wide service manager
// (Control); the simulated machine's manager is the default, tests put their own in place.
#include <cstdint>
#include <string>

#include "platform/ServiceControl.h"
#include "zelgui/monitor/WgStatus.h"

class WgWindowsService {
public:
    static constexpr const char* ZERO_CONFIG_SERVICE = "WZCSVC";

    explicit WgWindowsService(const char* serviceName = ZERO_CONFIG_SERVICE);
    virtual ~WgWindowsService() = default;

    const std::string& ServiceName() const { return m_serviceName; }

    WgStatus IsInstalled(int* installed);
    WgStatus IsRunning(int* running);
    // A service that cannot be opened for control is left alone: WG_SUCCESS.
    WgStatus StartService();
    WgStatus StopService(uint32_t timeLimitMs);
    // Whether the manager and the service can be opened for starting and stopping.
    bool CanControl();

    // The manager every service object uses; null puts the default back. The caller keeps
    // ownership and keeps the object alive while it is in place.
    static void SetServiceControl(ServiceControl* control);
    static ServiceControl& Control();

    // The start and stop procedures on an opened service: 0 or a system error code; the stop
    // procedure gives ERROR_SERVICE_REQUEST_TIMEOUT when the time limit passed.
    static uint32_t RunStart(ServiceControl& control, const std::string& name);
    static uint32_t RunStop(ServiceControl& control, const std::string& name, uint32_t timeLimitMs);

private:
    std::string m_serviceName;
};
