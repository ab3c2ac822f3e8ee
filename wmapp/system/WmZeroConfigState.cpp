#include "wmapp/system/WmZeroConfigState.h"

#include "wmapp/app/WmAppConfig.h"
#include "zelgui/services/WgZeroConfig.h"

bool WmZeroConfigState::IsZeroConfigEnabled() { return IsZeroConfigEnabled(WmAppConfig::Adapter()); }

bool WmZeroConfigState::IsZeroConfigEnabled(WcAdapter* adapter) {
    if (!adapter) return false;
    WgZeroConfig zeroConfig(WgWindowsService::ZERO_CONFIG_SERVICE);
    int enabled = 0;
    return zeroConfig.IsEnabled(adapter, &enabled) == WG_SUCCESS && enabled != 0;
}

bool WmZeroConfigState::CanControlZeroConfigService() {
    return WgWindowsService(WgWindowsService::ZERO_CONFIG_SERVICE).CanControl();
}
