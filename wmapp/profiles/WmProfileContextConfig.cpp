/*
 * Implements the profile context by forwarding each call to the program's adapter context. The
 * client API objects and the active supplicant type come from WmAppConfig's static accessors, the
 * zero-config state comes from WmZeroConfigState, and the rest comes from the held configuration.
 */
#include "wmapp/profiles/WmProfileContextConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmZeroConfigState.h"

WcProfileManager* WmProfileContextConfig::ProfileManager() { return WmAppConfig::ProfileManager(); }
WcAdapterConfig* WmProfileContextConfig::AdapterConfig() { return WmAppConfig::AdapterConfig(); }
WcUtility* WmProfileContextConfig::Utility() { return WmAppConfig::Utility(); }
WcAdapter* WmProfileContextConfig::Adapter() { return WmAppConfig::Adapter(); }
WgAdapterMonitor* WmProfileContextConfig::Monitor() { return WmAppConfig::Monitor(); }

// The index is passed through unchanged; the InstallOption enum lists the indexes in use.
DWORD WmProfileContextConfig::GetInstallOption(int index) { return m_config.GetInstallOption(index); }
DWORD WmProfileContextConfig::GetVendor() { return m_config.GetVendor(); }
// Read through WmAppConfig statically rather than from the held instance, unlike the vendor
// setting above.
DWORD WmProfileContextConfig::GetActiveSuppType() { return WmAppConfig::GetActiveSuppType(); }
bool WmProfileContextConfig::IsAdapterUnavailable() { return m_config.IsAdapterUnavailable(); }
bool WmProfileContextConfig::SupportsThreeSSIDs() { return m_config.SupportsThreeSSIDs(); }
bool WmProfileContextConfig::IsZeroConfigEnabled() { return WmZeroConfigState::IsZeroConfigEnabled(); }

// Adapter() is fetched on every call, so these wrappers follow whichever adapter the program holds
// at that moment. A null adapter is handed on as it is.
int WmProfileContextConfig::GetActiveProfileIndex() { return m_config.GetActiveProfileIndex(Adapter()); }
bool WmProfileContextConfig::GetActiveProfileName(std::string& name) {
    return m_config.GetActiveProfileName(Adapter(), name);
}
bool WmProfileContextConfig::GetActiveProfile(WcProfile** profile) {
    return m_config.GetActiveProfile(Adapter(), profile);
}
bool WmProfileContextConfig::SetActiveProfile(WcProfile* profile, uint32_t mode) {
    return m_config.SetActiveProfile(Adapter(), profile, mode);
}
bool WmProfileContextConfig::ClearCachedCredentials(WcProfile* profile) {
    return m_config.ClearCachedCredentials(Adapter(), profile);
}
bool WmProfileContextConfig::GetCountry(std::string& country) { return m_config.GetCountry(Adapter(), country); }
DWORD WmProfileContextConfig::SetDisableOnLAN(DWORD value) { return m_config.SetDisableOnLAN(value); }
