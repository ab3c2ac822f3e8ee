#include "zelcore/nm/NmAdapterConfig.h"

WcStatus NmAdapterConfig::IsAPSActive(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::SetAPSActive(uint32_t) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::GetActiveProfileName(std::string*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::SetActiveProfile(WcProfile*, uint32_t) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::SetActiveProfile(const std::string&, uint32_t) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::ClearCachedCredentials(WcProfile*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::IsProfileDisabled(WcProfile*, uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::GetAutoProfileCount(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::GetAutoProfileName(uint32_t, std::string*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::SetAutoProfileList(WcProfile* const*, uint32_t) { return WC_STATUS_NOT_SUPPORTED; }
