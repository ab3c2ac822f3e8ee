#pragma once
// Whether the system's wireless configuration service controls an adapter, and switching that
// control through the service's per-interface settings (restarting the service so it picks the
// change up). The layout depends on the operating-system level: a "ControlFlags" number with bit
// 0x8000, or at level 5 binary records whose byte 11 is 0xC0 (controlled) or 0x40.
#include <cstdint>
#include <string>

#include "zelgui/services/WgWindowsService.h"

class WcAdapter;

class WgZeroConfig : public WgWindowsService {
public:
    static constexpr uint32_t RESTART_TIME_LIMIT_MS = 30000;

    explicit WgZeroConfig(const char* serviceName = ZERO_CONFIG_SERVICE);

    uint32_t OSLevel() const { return m_osLevel; }
    const std::string& InterfaceKeyPath() const { return m_interfaceKeyPath; }

    WgStatus IsEnabled(WcAdapter* adapter, int* enabled);
    // Failures on the way are reported: the key not opening (WG_ITEM_NOT_FOUND), a failed write
    // (WG_FAILURE), the service not stopping or starting again (its status).
    WgStatus SetEnabled(WcAdapter* adapter, int enable);

    // A missing interface key makes IsEnabled restart the service once per adapter in a process;
    // tests start over with this.
    static void ForgetRestarts();

private:
    // The adapter's interface key, or false when its identifier is unavailable.
    bool KeyPathOf(WcAdapter* adapter, std::string* path, std::string* id) const;
    void RestartForMissingKey();
    bool Running();

    uint32_t m_osLevel;
    std::string m_interfaceKeyPath;
    std::string m_flagValueName;
};
