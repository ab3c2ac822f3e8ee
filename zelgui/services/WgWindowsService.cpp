/*
 * Checks, starts and stops one named system service through a ServiceControl: a process-wide one
 * set by SetServiceControl, or else a simulated service manager. An object given no name works on
 * the zero-configuration service. Start and stop are polling loops driven by the control's clock
 * and by the wait hint and checkpoint the service reports; their error numbers are mapped to
 * WgStatus and failures are traced.
 */
#include "zelgui/services/WgWindowsService.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/SimServiceManager.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgTrace.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

namespace {

// Null until SetServiceControl is called; each call reads it anew, so a new control takes effect
// at the next call.
std::atomic<ServiceControl*> g_control{nullptr};

// Built once, on first use, and kept for the life of the process.
ServiceControl& DefaultControl() {
    // The simulated machine's manager: starting its zero-configuration service creates the
    // interface key of every adapter, as the real service does.
    static SimServiceManager* manager = [] {
        auto* m = new SimServiceManager();
        m->SetStartAction([](const std::string& name) {
            if (WgZeroConfigInterfaces::IsZeroConfigService(name))
                WgZeroConfigInterfaces::CreateKeys(WgClientRoot::Get());
        });
        return m;
    }();
    return *manager;
}

// A fraction of the service's wait hint, held between one and ten seconds; e.g. a 30000 ms hint
// with divisor 10 gives 3000, a 5000 ms hint gives 500 and is raised to 1000.
uint32_t PollDelay(uint32_t waitHintMs, uint32_t divisor) {
    return std::clamp<uint32_t>(waitHintMs / divisor, 1000, 10000);
}

// The wait cursor for the length of a stop, when there is a window system to show it.
class WaitCursor {
public:
    // Only a widget application can show a cursor; under a core application the cursor is left
    // alone.
    WaitCursor() : m_on(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_on) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (m_on) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_on;
};

}  // namespace

WgWindowsService::WgWindowsService(const char* serviceName)
    : m_serviceName(serviceName ? serviceName : ZERO_CONFIG_SERVICE) {}

void WgWindowsService::SetServiceControl(ServiceControl* control) { g_control.store(control); }

ServiceControl& WgWindowsService::Control() {
    ServiceControl* control = g_control.load();
    return control ? *control : DefaultControl();
}

// A manager or service that cannot be opened answers WG_ITEM_NOT_FOUND with *installed left 0.
WgStatus WgWindowsService::IsInstalled(int* installed) {
    if (!installed) return WG_INVALID_ARGUMENT;
    *installed = 0;
    ServiceControl& control = Control();
    if (control.OpenManager() != 0 || control.OpenService(m_serviceName, ServiceAccess::Query) != 0)
        return WG_ITEM_NOT_FOUND;
    *installed = 1;
    return WG_SUCCESS;
}

WgStatus WgWindowsService::IsRunning(int* running) {
    if (!running) return WG_INVALID_ARGUMENT;
    *running = 0;
    ServiceControl& control = Control();
    // A service that cannot be opened counts as not running and still answers WG_SUCCESS.
    if (control.OpenManager() != 0 || control.OpenService(m_serviceName, ServiceAccess::Query) != 0) return WG_SUCCESS;
    ServiceStatus status;
    if (control.Query(m_serviceName, &status) != 0) return WG_SERVICE_ERROR;
    *running = status.state == SERVICE_RUNNING ? 1 : 0;
    return WG_SUCCESS;
}

// Opening with control access tells whether this process may start or stop the service.
bool WgWindowsService::CanControl() {
    ServiceControl& control = Control();
    return control.OpenManager() == 0 && control.OpenService(m_serviceName, ServiceAccess::Control) == 0;
}

WgStatus WgWindowsService::StartService() {
    // Without control access nothing is started and WG_SUCCESS is answered.
    if (!CanControl()) return WG_SUCCESS;
    const uint32_t error = RunStart(Control(), m_serviceName);
    if (error != 0)
        WgTracePrint("WgWindowsService::StartService() - %s failed with %u\n", m_serviceName.c_str(), error);
    return error == 0 ? WG_SUCCESS : WG_SERVICE_ERROR;
}

WgStatus WgWindowsService::StopService(uint32_t timeLimitMs) {
    if (!CanControl()) return WG_SUCCESS;
    const uint32_t error = RunStop(Control(), m_serviceName, timeLimitMs);
    if (error == 0) return WG_SUCCESS;
    WgTracePrint("WgWindowsService::StopService() - %s failed with %u\n", m_serviceName.c_str(), error);
    // Only the timeout error maps to WG_TIMEOUT; every other error number gives WG_SERVICE_ERROR.
    return error == ERROR_SERVICE_REQUEST_TIMEOUT ? WG_TIMEOUT : WG_SERVICE_ERROR;
}

// Waits while the service reports start pending: each rising checkpoint restarts the wait, and
// longer than the wait hint without a new checkpoint ends it. E.g. a 2000 ms hint polls every 1000
// ms and gives up once more than 2000 ms pass with no progress.
uint32_t WgWindowsService::RunStart(ServiceControl& control, const std::string& name) {
    if (uint32_t error = control.Start(name)) return error;
    ServiceClock& clock = control.Clock();
    ServiceStatus status;
    uint32_t lastError = control.Query(name, &status);
    if (lastError != 0) return lastError;
    uint64_t progressMs = clock.NowMs();
    uint32_t checkPoint = status.checkPoint;
    while (status.state == SERVICE_START_PENDING) {
        clock.SleepMs(PollDelay(status.waitHintMs, 10));
        lastError = control.Query(name, &status);
        if (lastError != 0) break;
        if (status.checkPoint > checkPoint) {
            checkPoint = status.checkPoint;
            progressMs = clock.NowMs();
        } else if (clock.NowMs() - progressMs > status.waitHintMs) {
            break;
        }
    }
    if (lastError == 0 && status.state == SERVICE_RUNNING) return 0;
    // A start that did not end running has failed, whatever the last call said.
    if (lastError != 0) return lastError;
    // Still pending means the wait ran out; any other state, such as stopped, means the start did
    // not take.
    return status.state == SERVICE_START_PENDING ? ERROR_SERVICE_REQUEST_TIMEOUT : ERROR_SERVICE_NOT_ACTIVE;
}

// The time limit counts from the call while a stop already pending is waited out, then restarts
// once and covers both waiting out a pending start and the stop that follows.
uint32_t WgWindowsService::RunStop(ServiceControl& control, const std::string& name, uint32_t timeLimitMs) {
    // Lives for the whole call, so the cursor is restored on every return.
    WaitCursor cursor;
    ServiceClock& clock = control.Clock();
    uint64_t startMs = clock.NowMs();
    ServiceStatus status;
    if (uint32_t error = control.Query(name, &status)) return error;
    if (status.state == SERVICE_STOPPED) return 0;
    while (status.state == SERVICE_STOP_PENDING) {
        clock.SleepMs(PollDelay(status.waitHintMs, 20));
        if (uint32_t error = control.Query(name, &status)) return error;
        if (status.state == SERVICE_STOPPED) return 0;
        if (clock.NowMs() - startMs > timeLimitMs) return ERROR_SERVICE_REQUEST_TIMEOUT;
    }
    // A service still starting cannot take the stop control: let it finish first.
    startMs = clock.NowMs();
    if (uint32_t error = control.Query(name, &status)) return error;
    while (status.state == SERVICE_START_PENDING) {
        clock.SleepMs(PollDelay(status.waitHintMs, 20));
        if (uint32_t error = control.Query(name, &status)) return error;
        if (status.state == SERVICE_RUNNING) break;
        if (clock.NowMs() - startMs > timeLimitMs) return ERROR_SERVICE_REQUEST_TIMEOUT;
    }
    // A start that ended stopped needs no stop control.
    if (status.state == SERVICE_STOPPED) return 0;
    if (uint32_t error = control.Stop(name)) return error;
    // The state here is the one read before Stop, and stopped has already returned, so the loop
    // always polls at least once.
    while (status.state != SERVICE_STOPPED) {
        clock.SleepMs(PollDelay(status.waitHintMs, 20));
        if (uint32_t error = control.Query(name, &status)) return error;
        if (status.state == SERVICE_STOPPED) return 0;
        if (clock.NowMs() - startMs > timeLimitMs) return ERROR_SERVICE_REQUEST_TIMEOUT;
    }
    return 0;
}
