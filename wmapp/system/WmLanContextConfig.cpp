/*
 * Forwards each call to the WmAppConfig singleton and its chosen adapter, checking both on every
 * call. The zero-config question goes to WmZeroConfigState.
 */
#include "wmapp/system/WmLanContextConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmZeroConfigState.h"

namespace {
// Install option 13 holds disable-on-LAN; the radio toggle's context reads the same number.
constexpr int OPTION_DISABLE_ON_LAN = 13;
}

DWORD WmLanContextConfig::GetDisableOnLAN() {
    WmAppConfig* config = WmAppConfig::Instance();
    return config ? config->GetInstallOption(OPTION_DISABLE_ON_LAN) : 0;
}

void WmLanContextConfig::SetDisableOnLAN(DWORD value) {
    // Without a config the value is dropped and nothing is stored.
    if (WmAppConfig* config = WmAppConfig::Instance()) config->SetDisableOnLAN(value);
}

bool WmLanContextConfig::GetRadioState(uint32_t& state) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && WmAppConfig::Adapter() && config->GetRadioState(WmAppConfig::Adapter(), state);
}

bool WmLanContextConfig::SetRadioState(uint32_t state) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && WmAppConfig::Adapter() && config->SetRadioState(WmAppConfig::Adapter(), state);
}

bool WmLanContextConfig::IsZeroConfigEnabled() { return WmZeroConfigState::IsZeroConfigEnabled(); }
