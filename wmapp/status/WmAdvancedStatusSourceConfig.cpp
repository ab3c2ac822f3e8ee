/*
 * Answers each question through WmAppConfig's single instance and the adapter it holds at the time
 * of the call, so an open dialog follows a change of adapter. Without an instance, every bool
 * answer is false.
 */
#include "wmapp/status/WmAdvancedStatusSourceConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "zelcore/WcProfile.h"

WgAdapterMonitor* WmAdvancedStatusSourceConfig::Monitor() { return WmAppConfig::Monitor(); }

bool WmAdvancedStatusSourceConfig::GetActiveProfileData(WcProfileData& data) {
    WmAppConfig* config = WmAppConfig::Instance();
    WcProfile* profile = nullptr;
    // Also false when the config reports success but hands back no profile.
    if (!config || !config->GetActiveProfile(WmAppConfig::Adapter(), &profile) || !profile) return false;
    return profile->GetData(&data) == WC_STATUS_SUCCESS;
}

bool WmAdvancedStatusSourceConfig::GetAuthAlgorithm(uint32_t& algorithm) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetAuthAlgorithm(WmAppConfig::Adapter(), algorithm);
}

bool WmAdvancedStatusSourceConfig::IsDriverUp() {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->IsDriverUp(WmAppConfig::Adapter());
}

bool WmAdvancedStatusSourceConfig::IsQoSSupported() {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->IsQoSSupported(WmAppConfig::Adapter());
}
