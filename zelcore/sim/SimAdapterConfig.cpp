/*
 * Implements the adapter-configuration calls of the simulated environment on top of m_adapter's
 * shared SimAdapterState. Every method first passes its name to SimControl::Enter and returns any
 * status it gives. It then checks its arguments and takes the environment's mutex before touching
 * the state, and it answers WC_STATUS_NOT_FOUND once the adapter is marked removed. Profile
 * records are read from SimProfileManager before that mutex is taken. The setters of kept settings
 * save them, notify the manager's sinks and wake the environment, while activation is handed to
 * SimEnvironment::Activate.
 */
#include "zelcore/sim/SimAdapterConfig.h"

#include <algorithm>
#include <vector>

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/common/LoginName.h"
#include "zelcore/sim/SimAdapter.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimEnvironment.h"
#include "zelcore/sim/SimProfileManager.h"
#include "zelcore/sim/SimProfileMatch.h"

WcStatus SimAdapterConfig::IsAPSActive(uint32_t* active) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::IsAPSActive")) return injected;
    if (!active) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    if (m_adapter.State().removed) return WC_STATUS_NOT_FOUND;
    *active = m_adapter.State().aps ? 1 : 0;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::SetAPSActive(uint32_t active) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::SetAPSActive")) return injected;
    auto& env = SimEnvironment::Instance();
    std::lock_guard lock(env.Mutex());
    SimAdapterState& st = m_adapter.State();
    if (st.removed) return WC_STATUS_NOT_FOUND;
    const bool on = active != 0;
    // Setting the flag to the value it already has returns at once, so no save, notification or
    // wake happens.
    if (st.aps == on) return WC_STATUS_SUCCESS;
    st.aps = on;
    // Resetting apsRetryAtMs to 0 drops any retry time kept from before the change.
    st.apsRetryAtMs = 0;
    // Turning APS off also stops any walk through the automatic list and drops the candidates
    // still queued for it.
    if (!on) {
        st.apsWalking = false;
        st.apsCandidates.clear();
    }
    env.SaveSettings(m_adapter);
    env.NotifyManager(WC_NOTIFY_ADAPTER_CONFIG_CHANGE, &m_adapter);
    env.Wake();  // the automatic list may be due now
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::GetActiveProfileName(std::string* name) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::GetActiveProfileName")) return injected;
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    const SimAdapterState& st = m_adapter.State();
    if (st.removed) return WC_STATUS_NOT_FOUND;
    // An adapter with no active profile answers NOT_FOUND rather than handing back an empty name.
    if (st.activeProfile.empty()) return WC_STATUS_NOT_FOUND;
    *name = st.activeProfile;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::SetActiveProfile(WcProfile* profile, uint32_t mode) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::SetActiveProfile")) return injected;
    // mode is accepted only up to WC_ACTIVATE_REAUTHENTICATE, and a record read without a name is
    // refused just below.
    if (!profile || mode > WC_ACTIVATE_REAUTHENTICATE) return WC_STATUS_INVALID_ARGUMENT;
    // The record is read before the library's lock is taken: the store has a lock of its own.
    WcProfileData data;
    if (WcStatus status = SimProfileManager::ReadRecord(profile, &data)) return status;
    if (data.profileName.empty()) return WC_STATUS_INVALID_ARGUMENT;
    {
        std::lock_guard lock(SimEnvironment::Instance().Mutex());
        // The mutex is held only for the removed check and is released at the end of this block,
        // before Activate is called.
        if (m_adapter.State().removed) return WC_STATUS_NOT_FOUND;
    }
    SimEnvironment::Instance().Activate(&m_adapter, data, mode);
    return WC_STATUS_SUCCESS;
}

// Works like the overload above, but the record is looked up by name, and a name the store does
// not find answers WC_STATUS_NOT_FOUND.
WcStatus SimAdapterConfig::SetActiveProfile(const std::string& profileName, uint32_t mode) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::SetActiveProfile")) return injected;
    if (profileName.empty() || mode > WC_ACTIVATE_REAUTHENTICATE) return WC_STATUS_INVALID_ARGUMENT;
    WcProfileData data;
    if (!SimProfileManager::Instance()->FindRecord(profileName, nullptr, &data)) return WC_STATUS_NOT_FOUND;
    {
        std::lock_guard lock(SimEnvironment::Instance().Mutex());
        if (m_adapter.State().removed) return WC_STATUS_NOT_FOUND;
    }
    SimEnvironment::Instance().Activate(&m_adapter, data, mode);
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::ClearCachedCredentials(WcProfile* profile) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::ClearCachedCredentials")) return injected;
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    // Credentials typed at a login prompt are never kept by the simulated supplicant.
    return m_adapter.State().removed ? WC_STATUS_NOT_FOUND : WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::IsProfileDisabled(WcProfile* profile, uint32_t* disabled) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::IsProfileDisabled")) return injected;
    if (!profile || !disabled) return WC_STATUS_INVALID_ARGUMENT;
    WcProfileData data;
    if (WcStatus status = SimProfileManager::ReadRecord(profile, &data)) return status;
    // The login name is read before the mutex is taken and is compared below with the owner of
    // private profiles.
    const std::string user = LoginName::Current();
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    const SimAdapterState& st = m_adapter.State();
    if (st.removed) return WC_STATUS_NOT_FOUND;
    // Each of the three checks below can only set off, never clear it, so failing any one marks
    // the profile disabled. Example: a PSK profile with nonzero wpaMode, on an adapter whose
    // securityCaps holds only WC_SECCAP_WPA, shares no bit with need, so disabled is 1.
    bool off = false;
    // Another user's private profile.
    if (data.ownerScope == WC_OWNER_SCOPE_PRIVATE && data.ownerUserName != user) off = true;
    // A WPA method on an adapter without WPA.
    if (data.wpaMode != 0) {
        const bool psk = data.securityType == WC_SECURITY_PSK;
        const uint32_t need = psk ? (WC_SECCAP_WPA_PSK | WC_SECCAP_WPA2_PSK) : (WC_SECCAP_WPA | WC_SECCAP_WPA2);
        if (!(st.desc.securityCaps & need)) off = true;
    }
    // Wireless modes the adapter has none of.
    const uint32_t modes = data.networkType == WC_NETWORK_TYPE_ADHOC ? st.desc.adHocModes : st.desc.infraModes;
    const uint32_t wanted = data.networkType == WC_NETWORK_TYPE_ADHOC ? data.adHocMode : data.wirelessModes;
    // A wanted mask of 0 places no demand, and otherwise one shared bit is enough. For example,
    // wanted 0b0110 against modes 0b0100 passes.
    if (wanted != 0 && !(wanted & modes)) off = true;
    *disabled = off ? 1 : 0;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::GetAutoProfileCount(uint32_t* count) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::GetAutoProfileCount")) return injected;
    if (!count) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    if (m_adapter.State().removed) return WC_STATUS_NOT_FOUND;
    *count = static_cast<uint32_t>(m_adapter.State().autoList.size());
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::GetAutoProfileName(uint32_t index, std::string* name) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::GetAutoProfileName")) return injected;
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    const SimAdapterState& st = m_adapter.State();
    if (st.removed) return WC_STATUS_NOT_FOUND;
    // An index past the end answers INVALID_ARGUMENT, not NOT_FOUND, and GetAutoProfileCount gives
    // the bound.
    if (index >= st.autoList.size()) return WC_STATUS_INVALID_ARGUMENT;
    *name = st.autoList[index];
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterConfig::SetAutoProfileList(WcProfile* const* profiles, uint32_t count) {
    if (WcStatus injected = SimControl::Enter("WcAdapterConfig::SetAutoProfileList")) return injected;
    // A count of 0 with a null array is allowed and empties the automatic list.
    if (count > 0 && !profiles) return WC_STATUS_INVALID_ARGUMENT;
    std::vector<std::string> names;
    // All names are gathered before the mutex is taken, so a null entry or an unnamed profile
    // fails the call with the stored list untouched.
    for (uint32_t i = 0; i < count; ++i) {
        if (!profiles[i]) return WC_STATUS_INVALID_ARGUMENT;
        std::string name;
        if (WcStatus status = SimProfileManager::ReadName(profiles[i], &name)) return status;
        if (name.empty()) return WC_STATUS_INVALID_ARGUMENT;  // a profile not yet stored
        // A duplicate keeps only its first place: profiles named A, B, A give the list A, B.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    auto& env = SimEnvironment::Instance();
    std::lock_guard lock(env.Mutex());
    SimAdapterState& st = m_adapter.State();
    if (st.removed) return WC_STATUS_NOT_FOUND;
    st.autoList = std::move(names);
    st.apsRetryAtMs = 0;
    env.SaveSettings(m_adapter);
    env.NotifyManager(WC_NOTIFY_ADAPTER_CONFIG_CHANGE, &m_adapter);
    env.Wake();  // the automatic list may be due now
    return WC_STATUS_SUCCESS;
}
