/*
 * Reads and switches whether the wireless configuration service controls one adapter by opening
 * the adapter's interface key under HKEY_LOCAL_MACHINE. At level 5 it reads or rewrites the state
 * byte of the key's binary records; otherwise it uses the control flags value. The constructor
 * fixes the level, key path and value name once, from the client root. IsEnabled restarts the
 * service once per service and interface when the key is missing, and a process-wide set guarded
 * by a mutex remembers those pairs until ForgetRestarts empties it. SetEnabled stops a running
 * service before writing and starts it afterwards, except when switching control off at level 5.
 */
#include "zelgui/services/WgZeroConfig.h"

#include <memory>
#include <mutex>
#include <set>

#include "zelcore/WcAdapter.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgTrace.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

namespace {

std::mutex g_restartMutex;
// A function-local static, so the set is built on first use; every access holds g_restartMutex.
std::set<std::string>& Restarted() {
    static std::set<std::string> restarted;
    return restarted;
}

// True the first time for this service and interface in the process.
bool FirstRestart(const std::string& service, const std::string& id) {
    std::lock_guard lock(g_restartMutex);
    // The entry joins service name and interface identifier with a newline; insert reports false
    // for a pair already present, so only the first call per pair returns true.
    return Restarted().insert(service + '\n' + id).second;
}

// Only binary values of at least 12 bytes have a state byte at index 11, so shorter ones are never
// read or written.
bool IsLongRecord(DWORD type, DWORD size) {
    return type == REG_BINARY && size >= WgZeroConfigInterfaces::RECORD_MIN_SIZE;
}

}  // namespace

WgZeroConfig::WgZeroConfig(const char* serviceName)
    : WgWindowsService(serviceName),
      m_osLevel(WgZeroConfigInterfaces::OSLevel(WgClientRoot::Get())),
      m_interfaceKeyPath(WgZeroConfigInterfaces::InterfacesPath(m_osLevel)),
      m_flagValueName(WgZeroConfigInterfaces::CONTROL_FLAGS) {}

void WgZeroConfig::ForgetRestarts() {
    std::lock_guard lock(g_restartMutex);
    Restarted().clear();
}

bool WgZeroConfig::KeyPathOf(WcAdapter* adapter, std::string* path, std::string* id) const {
    if (adapter->GetAdapterId(WC_ADAPTER_ID_INTERFACE, id) != 0 || id->empty()) return false;
    *path = m_interfaceKeyPath + *id;
    return true;
}

bool WgZeroConfig::Running() {
    int running = 0;
    return IsRunning(&running) == WG_SUCCESS && running;
}

// Either order returns the service to the state it was in, but always passes through one start,
// when the service makes keys for adapters it sees; the status results are ignored.
void WgZeroConfig::RestartForMissingKey() {
    if (Running()) {
        StopService(RESTART_TIME_LIMIT_MS);
        StartService();
    } else {
        StartService();
        StopService(RESTART_TIME_LIMIT_MS);
    }
}

WgStatus WgZeroConfig::IsEnabled(WcAdapter* adapter, int* enabled) {
    // The output is cleared first, so every later early return reports 0.
    if (!enabled) return WG_INVALID_ARGUMENT;
    *enabled = 0;
    if (!adapter) return WG_INVALID_ARGUMENT;
    std::string path, id;
    if (!KeyPathOf(adapter, &path, &id)) return WG_SYSTEM_ERROR;

    WgRegKey key;
    if (!key.KeyFound(HKEY_LOCAL_MACHINE, path.c_str()) && FirstRestart(ServiceName(), id)) {
        // The service makes the key when it first sees the adapter. Asked on every tick, the
        // restart would bounce the service every two seconds when it never makes one.
        WgTracePrint("WgZeroConfig::IsEnabled() - Key not found WZC restarted \n");
        RestartForMissingKey();
    }
    // The key is opened again after the possible restart; if it still is not there, the adapter
    // counts as not controlled and the call succeeds.
    if (!key.OpenKey64(HKEY_LOCAL_MACHINE, path.c_str())) return WG_SUCCESS;

    if (m_osLevel == 5) {
        if (Running()) {
            for (DWORD index = 0;; ++index) {
                std::string name;
                DWORD type = 0, size = 0;
                BYTE* data = nullptr;
                // EnumerateValue hands back a buffer the loop takes over, freed on each pass; one
                // long record with state 0xC0 is enough to report 1.
                if (!key.EnumerateValue(index, name, &type, &data, &size)) break;
                std::unique_ptr<BYTE[]> owned(data);
                if (IsLongRecord(type, size) &&
                    data[WgZeroConfigInterfaces::RECORD_STATE_INDEX] == WgZeroConfigInterfaces::RECORD_CONTROLLED) {
                    *enabled = 1;
                    break;
                }
            }
        }
    } else {
        DWORD flags = 0;
        if (!key.GetValue(m_flagValueName.c_str(), &flags)) flags = 0;
        *enabled = (flags & WgZeroConfigInterfaces::CONTROL_FLAG_ENABLED) && Running() ? 1 : 0;
    }
    key.CloseKey();
    return WG_SUCCESS;
}

WgStatus WgZeroConfig::SetEnabled(WcAdapter* adapter, int enable) {
    if (!adapter) return WG_INVALID_ARGUMENT;
    std::string path, id;
    if (!KeyPathOf(adapter, &path, &id)) return WG_SYSTEM_ERROR;
    WgRegKey key;
    if (!key.OpenKey64(HKEY_LOCAL_MACHINE, path.c_str())) {
        WgTracePrint("WgZeroConfig::SetEnabled() - cannot open %s\n", path.c_str());
        return WG_ITEM_NOT_FOUND;
    }
    WgStatus result = WG_SUCCESS;
    // A later failure replaces only a success, so the first failure is the one returned.
    if (Running()) result = StopService(RESTART_TIME_LIMIT_MS);

    bool written = true;
    if (m_osLevel == 5) {
        for (DWORD index = 0;; ++index) {
            std::string name;
            DWORD type = 0, size = 0;
            BYTE* data = nullptr;
            if (!key.EnumerateValue(index, name, &type, &data, &size)) break;
            std::unique_ptr<BYTE[]> owned(data);
            // A short or non-binary first value ends the loop with nothing written; later ones are
            // skipped.
            if (!IsLongRecord(type, size)) {
                if (index == 0) break;
                continue;
            }
            data[WgZeroConfigInterfaces::RECORD_STATE_INDEX] =
                enable ? WgZeroConfigInterfaces::RECORD_CONTROLLED : WgZeroConfigInterfaces::RECORD_NOT_CONTROLLED;
            if (!key.SetValue(name.c_str(), data, size)) {
                written = false;
                break;
            }
        }
    } else {
        DWORD flags = 0;
        if (!key.GetValue(m_flagValueName.c_str(), &flags)) flags = 0;
        if (enable) flags |= WgZeroConfigInterfaces::CONTROL_FLAG_ENABLED;
        else flags &= ~DWORD{WgZeroConfigInterfaces::CONTROL_FLAG_ENABLED};
        written = key.SetValue(m_flagValueName.c_str(), flags);
    }
    key.CloseKey();
    if (!written) {
        WgTracePrint("WgZeroConfig::SetEnabled() - cannot write %s\n", path.c_str());
        if (result == WG_SUCCESS) result = WG_FAILURE;
    }

    // The older system's service stays stopped once it no longer controls the adapter.
    if (m_osLevel != 5 || enable) {
        const WgStatus started = StartService();
        if (result == WG_SUCCESS) result = started;
    }
    return result;
}
