/*
 * Answers the band badge's questions from the program-wide WmAppConfig, fetching the adapter and
 * utility again at each call rather than keeping them. HasAdapter, the capability query and the
 * bit tests use the static accessors, and device info goes through the config instance. Each
 * answer is false when an object it needs is missing.
 */
#include "wmapp/status/WmConnectionStatusBadgeSourceConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "zelcore/WcUtility.h"

bool WmConnectionStatusBadgeSourceConfig::HasAdapter() { return WmAppConfig::Adapter() != nullptr; }

bool WmConnectionStatusBadgeSourceConfig::GetCapabilities(WcAdapterCapabilities& caps) {
    WcUtility* utility = WmAppConfig::Utility();
    WcAdapter* adapter = WmAppConfig::Adapter();
    // A null adapter would ask about the first adapter present, which need not be the session's.
    return utility && adapter && utility->GetAdapterCapabilities(adapter, &caps) == WC_STATUS_SUCCESS;
}

bool WmConnectionStatusBadgeSourceConfig::GetDeviceInfo(WcDriverDeviceInfo& info) {
    WmAppConfig* config = WmAppConfig::Instance();
    // A missing config instance answers false. The adapter is handed on as the accessor gives it,
    // null included.
    return config && config->GetDeviceInfo(WmAppConfig::Adapter(), &info);
}

bool WmConnectionStatusBadgeSourceConfig::HasExtendedRange(uint32_t securityCaps) {
    WcUtility* utility = WmAppConfig::Utility();
    // Needs only the utility, not the adapter: the bits come from capabilities the caller has
    // already read.
    return utility && utility->HasExtendedRange(securityCaps);
}

bool WmConnectionStatusBadgeSourceConfig::HasVelaMode(uint32_t securityCaps) {
    WcUtility* utility = WmAppConfig::Utility();
    return utility && utility->HasVelaMode(securityCaps);
}

bool WmConnectionStatusBadgeSourceConfig::Is80211aSupported(uint32_t modes) {
    WcUtility* utility = WmAppConfig::Utility();
    return utility && utility->Is80211aSupported(modes);
}

bool WmConnectionStatusBadgeSourceConfig::Is80211bSupported(uint32_t modes) {
    WcUtility* utility = WmAppConfig::Utility();
    return utility && utility->Is80211bSupported(modes);
}

bool WmConnectionStatusBadgeSourceConfig::Is80211gSupported(uint32_t modes) {
    WcUtility* utility = WmAppConfig::Utility();
    return utility && utility->Is80211gSupported(modes);
}
