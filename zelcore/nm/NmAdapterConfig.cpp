/*
 * Implements a NetworkManager Wi-Fi device's configuration on top of its adapter. Reads answer
 * from the adapter's kept device copy (Info). Changes go to NetworkManager through the adapter's
 * NmDeviceRequests, and the automatic list and profile connections go to the NmAutoProfiles store.
 * Most calls answer NOT_FOUND once the adapter is marked removed, and calls that wait on
 * NetworkManager check that again afterwards. Calls that take a WcProfile first resolve it to its
 * name with GetName.
 */
#include "zelcore/nm/NmAdapterConfig.h"

#include <vector>

#include "zelcore/WcProfile.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/LoginName.h"
#include "zelcore/nm/NmAdapter.h"
#include "zelcore/nm/NmAutoProfiles.h"
#include "zelcore/nm/NmDeviceRequests.h"
#include "zelcore/nm/NmProfileFit.h"

WcStatus NmAdapterConfig::IsAPSActive(uint32_t* active) {
    if (!active) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    *active = m_adapter.Info().autoconnect ? 1 : 0;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterConfig::SetAPSActive(uint32_t active) {
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    const WcStatus status = m_adapter.Requests().SetDeviceAutoconnect(m_adapter.Info().path, active != 0);
    // Checked again after the request, so a device that went away meanwhile answers NOT_FOUND
    // whatever NetworkManager replied.
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    return status;
}

// The name of the device's active connection, as NetworkManager reports it (from the moment it
// takes an activation on).
WcStatus NmAdapterConfig::GetActiveProfileName(std::string* name) {
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    const std::string active = m_adapter.Info().connection;
    // An empty connection name means the device has no active connection, reported as NOT_FOUND
    // rather than an empty name.
    if (active.empty()) return WC_STATUS_NOT_FOUND;
    *name = active;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterConfig::SetActiveProfile(WcProfile* profile, uint32_t mode) {
    // A null profile is refused before GetName is called; the mode is checked here too, so a bad
    // mode fails without asking the profile.
    if (!profile || mode > WC_ACTIVATE_REAUTHENTICATE) return WC_STATUS_INVALID_ARGUMENT;
    std::string name;
    // A nonzero status from GetName is passed back unchanged.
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

WcStatus NmAdapterConfig::IsProfileDisabled(WcProfile* profile, uint32_t* disabled) {
    if (!profile || !disabled) return WC_STATUS_INVALID_ARGUMENT;
    NmConnectionPtr connection;
    // The store is asked before the removal check, so its own failures take precedence over
    // NOT_FOUND.
    if (const WcStatus status = m_profiles.ProfileConnection(profile, &connection)) return status;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    const NmDeviceInfo device = m_adapter.Info();
    // WhyNot gives an empty reason when NetworkManager would use the connection for this login on
    // this device, and otherwise the reason, which is logged.
    const std::string why = NmProfileFit::WhyNot(connection.get(), device, LoginName::Current());
    if (!why.empty()) {
        std::string name;
        // The status of GetName is ignored because the name only serves the log line.
        profile->GetName(&name);
        ClientLogger::Instance()->Write(
            2, "zelcore adapter " + device.iface + ": profile \"" + name + "\" is disabled: " + why);
    }
    *disabled = why.empty() ? 0 : 1;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterConfig::GetAutoProfileCount(uint32_t* count) {
    if (!count) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    std::vector<std::string> names;
    // The list is rebuilt from the store on every call, so a count and a later index lookup can
    // see different lists if the store changes in between.
    if (const WcStatus status = m_profiles.AutoProfileNames(&names)) return status;
    *count = static_cast<uint32_t>(names.size());
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterConfig::GetAutoProfileName(uint32_t index, std::string* name) {
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    std::vector<std::string> names;
    if (const WcStatus status = m_profiles.AutoProfileNames(&names)) return status;
    // Indexes run from 0 to count minus 1; with three names, index 3 answers INVALID_ARGUMENT.
    if (index >= names.size()) return WC_STATUS_INVALID_ARGUMENT;
    *name = names[index];
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterConfig::SetAutoProfileList(WcProfile* const* profiles, uint32_t count) {
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    // The entries and count are checked by the store, which applies the list all or nothing.
    return m_profiles.SetAutoProfiles(profiles, count);
}
