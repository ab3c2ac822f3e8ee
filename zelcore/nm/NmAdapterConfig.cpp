#include "zelcore/nm/NmAdapterConfig.h"

#include "zelcore/WcProfile.h"
#include "zelcore/nm/NmAdapter.h"
#include "zelcore/nm/NmDeviceRequests.h"

WcStatus NmAdapterConfig::IsAPSActive(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::SetAPSActive(uint32_t) { return WC_STATUS_NOT_SUPPORTED; }

// The name of the device's active connection, as NetworkManager reports it (from the moment it
// takes an activation on).
WcStatus NmAdapterConfig::GetActiveProfileName(std::string* name) {
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    const std::string active = m_adapter.Info().connection;
    if (active.empty()) return WC_STATUS_NOT_FOUND;
    *name = active;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterConfig::SetActiveProfile(WcProfile* profile, uint32_t mode) {
    if (!profile || mode > WC_ACTIVATE_REAUTHENTICATE) return WC_STATUS_INVALID_ARGUMENT;
    std::string name;
    if (WcStatus status = profile->GetName(&name)) return status;
    return SetActiveProfile(name, mode);
}

WcStatus NmAdapterConfig::SetActiveProfile(const std::string& profileName, uint32_t mode) {
    if (profileName.empty() || mode > WC_ACTIVATE_REAUTHENTICATE) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    const WcStatus status = m_adapter.Requests().ActivateConnection(m_adapter.Info().path, profileName);
    // The device may have gone while NetworkManager was asked.
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    return status;
}

// The credentials entered at the login prompt for the profile are kept by the library's secret
// agent for the session; they go, and so do those NetworkManager holds for the connection when it
// saves none of its own.
WcStatus NmAdapterConfig::ClearCachedCredentials(WcProfile* profile) {
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    std::string name;
    if (WcStatus status = profile->GetName(&name)) return status;
    return m_adapter.Requests().ForgetCredentials(name);
}
WcStatus NmAdapterConfig::IsProfileDisabled(WcProfile*, uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::GetAutoProfileCount(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::GetAutoProfileName(uint32_t, std::string*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterConfig::SetAutoProfileList(WcProfile* const*, uint32_t) { return WC_STATUS_NOT_SUPPORTED; }
