/*
 * Answers the status questions by forwarding each one to the program's adapter context,
 * WmAppConfig, fetched anew on every call. Adapter values go through the context's per-adapter
 * calls with WmAppConfig::Adapter() as the target. Capabilities, profile lookups, auto-profile
 * counts and the admin configuration take the utility, profile manager, adapter configuration or
 * configuration manager from the context and call them directly. A missing instance or client
 * object turns each answer into false or 0, or into true for unavailability.
 */
#include "wmapp/status/WmStatusSourceConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmZeroConfigState.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcConfigManager.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/WcUtility.h"
#include "zelgui/monitor/WgAdapterMonitor.h"

// The adapter's values come through the context's wrappers, so every failed client call leaves
// its "Failed ..." line in the trace (written only when tracing is on). Questions without a
// wrapper ask the client objects directly.

WgAdapterMonitor* WmStatusSourceConfig::Monitor() { return WmAppConfig::Monitor(); }

bool WmStatusSourceConfig::HasAdapterConfig() { return WmAppConfig::AdapterConfig() != nullptr; }

bool WmStatusSourceConfig::HasAdapterDriver() { return WmAppConfig::AdapterDriver() != nullptr; }

bool WmStatusSourceConfig::IsAdapterUnavailable() {
    WmAppConfig* config = WmAppConfig::Instance();
    // With no context the adapter counts as unavailable.
    return !config || config->IsAdapterUnavailable();
}

// Read from WmZeroConfigState rather than from the adapter context.
bool WmStatusSourceConfig::IsZeroConfigEnabled() { return WmZeroConfigState::IsZeroConfigEnabled(); }

// A static call on the context, so no instance check is made here.
DWORD WmStatusSourceConfig::GetActiveSuppType() { return WmAppConfig::GetActiveSuppType(); }

DWORD WmStatusSourceConfig::GetVendor() {
    WmAppConfig* config = WmAppConfig::Instance();
    // 0 without a context.
    return config ? config->GetVendor() : 0;
}

DWORD WmStatusSourceConfig::GetInstallOption(int index) {
    WmAppConfig* config = WmAppConfig::Instance();
    // Every index yields 0 without a context.
    return config ? config->GetInstallOption(index) : 0;
}

bool WmStatusSourceConfig::GetAdapterName(std::string& name) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetName(WmAppConfig::Adapter(), name);
}

bool WmStatusSourceConfig::GetIPAddress(std::string& address) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetIPAddress(WmAppConfig::Adapter(), address);
}

bool WmStatusSourceConfig::GetSSID(std::string& ssid) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetSSID(WmAppConfig::Adapter(), ssid);
}

bool WmStatusSourceConfig::GetRadioState(int32_t& state) {
    WmAppConfig* config = WmAppConfig::Instance();
    uint32_t value = 0;
    // state is written only when the context answers; the unsigned value is converted to int32_t.
    if (!config || !config->GetRadioState(WmAppConfig::Adapter(), value)) return false;
    state = static_cast<int32_t>(value);
    return true;
}

bool WmStatusSourceConfig::GetAdapterState(uint32_t& state) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetState(WmAppConfig::Adapter(), state);
}

bool WmStatusSourceConfig::SignalStrength(long rssi, uint32_t& level) {
    WmAppConfig* config = WmAppConfig::Instance();
    // rssi is narrowed to int32_t before the context maps it to a level.
    return config && config->SignalStrength(WmAppConfig::Adapter(), static_cast<int32_t>(rssi), level);
}

bool WmStatusSourceConfig::GetSecurityCaps(uint32_t& caps) {
    WcUtility* utility = WmAppConfig::Utility();
    WcAdapter* adapter = WmAppConfig::Adapter();
    WcAdapterCapabilities record{};
    // Utility and adapter both come from the context; caps stays untouched when either is missing
    // or the query fails.
    if (!utility || !adapter || utility->GetAdapterCapabilities(adapter, &record) != WC_STATUS_SUCCESS) return false;
    caps = record.securityCaps;
    return true;
}

bool WmStatusSourceConfig::HasExtendedRange(uint32_t caps) {
    WcUtility* utility = WmAppConfig::Utility();
    return utility && utility->HasExtendedRange(caps);
}

bool WmStatusSourceConfig::HasVelaMode(uint32_t caps) {
    WcUtility* utility = WmAppConfig::Utility();
    return utility && utility->HasVelaMode(caps);
}

bool WmStatusSourceConfig::GetOemFeatures(uint32_t& features) {
    // The context counts a zero answer as none.
    WmAppConfig* config = WmAppConfig::Instance();
    // features is written in every case, 0 without a context; for example, an answer of 0x4
    // returns true and an answer of 0 returns false.
    features = config ? config->GetOemFeatures(WmAppConfig::Adapter()) : 0;
    return features != 0;
}

bool WmStatusSourceConfig::GetActiveProfileName(std::string& name) {
    // Cleared first so a failure leaves an empty name rather than a stale one.
    name.clear();
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetActiveProfileName(WmAppConfig::Adapter(), name);
}

bool WmStatusSourceConfig::GetActiveProfileData(WcProfileData& data) {
    WmAppConfig* config = WmAppConfig::Instance();
    WcProfile* profile = nullptr;
    // Takes the active profile object from the context directly, without a name lookup; a null
    // profile fails even when the call succeeds.
    if (!config || !config->GetActiveProfile(WmAppConfig::Adapter(), &profile) || !profile) return false;
    return profile->GetData(&data) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceConfig::GetProfileDataByName(const std::string& name, WcProfileData& data) {
    WcProfileManager* profiles = WmAppConfig::ProfileManager();
    WcProfile* profile = nullptr;
    // A success status that still yields a null profile counts as failure.
    if (!profiles || profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile) return false;
    return profile->GetData(&data) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceConfig::IsProfileDisabled(const std::string& name, bool& disabled) {
    WcAdapterConfig* config = WmAppConfig::AdapterConfig();
    WcProfileManager* profiles = WmAppConfig::ProfileManager();
    WcProfile* profile = nullptr;
    // Both the adapter configuration and the profile manager must be present; disabled is written
    // only on success, with any nonzero value meaning disabled.
    if (!config || !profiles || profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile)
        return false;
    uint32_t value = 0;
    if (config->IsProfileDisabled(profile, &value) != WC_STATUS_SUCCESS) return false;
    disabled = value != 0;
    return true;
}

bool WmStatusSourceConfig::IsAPSActive(uint32_t& active) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->IsAPSActive(WmAppConfig::Adapter(), active);
}

bool WmStatusSourceConfig::GetAutoProfileCount(uint32_t& count) {
    WcAdapterConfig* config = WmAppConfig::AdapterConfig();
    // Asked of the adapter configuration directly; count is untouched on failure.
    return config && config->GetAutoProfileCount(&count) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceConfig::ListProfiles(std::vector<WmProfileEntry>& list) {
    list.clear();
    WcProfileManager* profiles = WmAppConfig::ProfileManager();
    WcAdapterConfig* config = WmAppConfig::AdapterConfig();
    // Fails only without a profile manager; a missing adapter configuration just leaves each
    // entry's disabledKnown false.
    if (!profiles) return false;
    WcProfile* profile = nullptr;
    for (WcStatus status = profiles->GetFirstProfile(&profile); status == WC_STATUS_SUCCESS && profile;
         status = profiles->GetNextProfile(&profile)) {
        WmProfileEntry entry;
        // Profiles whose name cannot be read are left out of the list.
        if (profile->GetName(&entry.name) == WC_STATUS_SUCCESS) {
            uint32_t disabled = 0;
            entry.disabledKnown = config && config->IsProfileDisabled(profile, &disabled) == WC_STATUS_SUCCESS;
            entry.disabled = entry.disabledKnown && disabled != 0;
            list.push_back(std::move(entry));
        }
        // Reset so that a GetNextProfile call that succeeds without writing a profile ends the
        // loop instead of revisiting this one.
        profile = nullptr;
    }
    return true;
}

bool WmStatusSourceConfig::ImportChangedAdminConfig() {
    WmAppConfig* config = WmAppConfig::Instance();
    WcConfigManager* manager = WmAppConfig::ConfigManager();
    // The context decides whether the file changed; nothing is imported when it did not.
    if (!config || !manager || !config->IsAdminConfigChanged()) return false;
    if (manager->ImportAdminConfig(config->AdminConfigPath()) != WC_STATUS_SUCCESS) return false;
    manager->ApplyAdminConfig(0);
    // The timestamp is stored only after a successful import, so a failed import is tried again on
    // the next call; the apply result is not checked.
    config->StoreAdminConfigTimestamp();
    return true;
}
