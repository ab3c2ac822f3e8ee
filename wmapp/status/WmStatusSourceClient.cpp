/*
 * Answers the status questions through client library objects taken once, in the constructor, from
 * the root: the adapter manager, the first adapter with its driver and configuration, the utility
 * and the profile manager, plus a monitor built on that adapter. Each acquisition that fails
 * leaves its pointer null. Each query that uses a client object checks the pointers it needs and
 * answers false, 0 or, for unavailability, true instead of calling through a null one. No member
 * changes those pointers afterwards, so an adapter inserted later is never picked up by this
 * object. Install options, vendor and client software type are read from machine and user settings
 * rather than from the adapter.
 */
#include "wmapp/status/WmStatusSourceClient.h"

#include <sys/stat.h>

#include "platform/ZelvoPaths.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcConfigManager.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"

WmStatusSourceClient::WmStatusSourceClient(Zelcore* root) : m_root(root) {
    // A null root leaves every member at its null default, so every adapter query below fails.
    if (!m_root) return;
    if (m_root->GetUtility(&m_utility, 0) != WC_STATUS_SUCCESS) m_utility = nullptr;
    if (m_root->GetProfileManager(&m_profiles, 0) != WC_STATUS_SUCCESS) m_profiles = nullptr;
    // Without the manager there is no adapter to take; the utility and profile manager fetched
    // above stay usable regardless.
    if (m_root->GetAdapterManager(&m_manager, 0) != WC_STATUS_SUCCESS) {
        m_manager = nullptr;
        return;
    }
    uint32_t count = 0;
    // With no adapters, the adapter, driver, config and monitor stay null and IsAdapterUnavailable
    // reports true.
    if (m_manager->GetAdapterCount(&count) != WC_STATUS_SUCCESS || count == 0) return;
    // Only index 0 is taken; any further adapters are ignored.
    if (m_manager->GetAdapter(0, &m_adapter) != WC_STATUS_SUCCESS) {
        m_adapter = nullptr;
        return;
    }
    // Driver and configuration are optional: a failure here still creates the monitor, so
    // HasAdapterDriver or HasAdapterConfig can be false while Monitor is not null.
    if (m_adapter->GetAdapterDriver(&m_driver, 0) != WC_STATUS_SUCCESS) m_driver = nullptr;
    if (m_adapter->GetAdapterConfig(&m_config, 0) != WC_STATUS_SUCCESS) m_config = nullptr;
    m_monitor = new WgAdapterMonitor(m_adapter);
}

WmStatusSourceClient::~WmStatusSourceClient() {
    // Releases the monitor first, then the adapter it was built on, then the manager the adapter
    // came from.
    if (m_monitor) m_monitor->Release();
    if (m_adapter) m_adapter->Release();
    if (m_manager) m_manager->Release();
    if (m_utility) m_utility->Release();
}

void WmStatusSourceClient::RunMonitorCycle() {
    // Does nothing when no adapter was found, since the monitor exists only with one.
    if (m_monitor) m_monitor->RunCycle();
}

bool WmStatusSourceClient::StartMonitor() { return m_monitor && m_monitor->StartMonitoring() == WG_SUCCESS; }

bool WmStatusSourceClient::IsAdapterUnavailable() {
    uint32_t count = 0;
    // Asks the manager for the count on every call rather than trusting the adapter taken at
    // construction; zero adapters means unavailable.
    if (!m_manager || m_manager->GetAdapterCount(&count) != WC_STATUS_SUCCESS || count == 0) return true;
    // Starts from an out-of-range value; only a successful monitor answer of WC_RADIO_ON makes the
    // adapter available, so a radio that is off, any other state or a failing monitor all report
    // unavailable.
    WcDriverRadioState radio = static_cast<WcDriverRadioState>(-1);
    if (!m_monitor || m_monitor->GetRadioEnableStatus(&radio) != WG_SUCCESS) return true;
    return radio != WC_RADIO_ON;
}

DWORD WmStatusSourceClient::GetActiveSuppType() {
    return WgSettings::MachineDword(WgSettings::Machine::ActiveSuppType, true);
}

DWORD WmStatusSourceClient::GetVendor() { return WgSettings::MachineDword(WgSettings::Machine::Vendor, true); }

DWORD WmStatusSourceClient::GetInstallOption(int index) {
    using M = WgSettings::Machine;
    // Options 0 to 4 are masked with this value by bitwise AND: with manage 1 and UserEditProfile
    // 1, index 1 yields 1; with manage 0 every one of them yields 0 whatever its own setting.
    const DWORD manage = WgSettings::MachineDword(M::EnableProfileManagement, true);
    switch (index) {
    case 0: return WgSettings::MachineDword(M::UserCreateProfile, true) & manage;
    case 1: return WgSettings::MachineDword(M::UserEditProfile, true) & manage;
    case 2: return WgSettings::MachineDword(M::UserDeleteProfile, true) & manage;
    case 3: return WgSettings::MachineDword(M::UserExportProfile, true) & manage;
    case 4: return WgSettings::MachineDword(M::UserImportProfile, true) & manage;
    case 5: return manage;
    case 6: return WgSettings::MachineDword(M::UpdateExistingProfile, true);
    case 7: return WgSettings::MachineDword(M::ForceAutoProfile, true);
    case 8: return WgSettings::MachineDword(M::LimitTrayFunctionalities, true);
    case 9: return WgSettings::MachineDword(M::DatFileReq, true);
    case 10: return WgSettings::MachineDword(M::AllowModifyAutoPACSetting, true);
    case 11: return WgSettings::MachineDword(M::UsePrivateProfiles, true);
    // Indices 12 and 13 come from the per-user settings, all others from machine settings; an
    // index outside 0 to 13, negative ones included, yields 0.
    case 12: return WgSettings::UserDword(WgSettings::User::PACFilesExist);
    case 13: return WgSettings::UserDword(WgSettings::User::DisableOnLAN);
    default: return 0;
    }
}

bool WmStatusSourceClient::GetAdapterName(std::string& name) {
    return m_adapter && m_adapter->GetName(&name) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::GetIPAddress(std::string& address) {
    WuIp6Address ip;
    if (!m_adapter || m_adapter->GetIPAddress(&ip) != WC_STATUS_SUCCESS) return false;
    // The address is turned into text by WuIp6Address::ToString; address is left untouched on
    // failure.
    address = ip.ToString();
    return true;
}

bool WmStatusSourceClient::GetSSID(std::string& ssid) {
    return m_driver && m_driver->GetSSID(&ssid) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::GetRadioState(int32_t& state) {
    uint32_t value = 0;
    if (!m_driver || m_driver->GetRadioState(&value) != WC_STATUS_SUCCESS) return false;
    // state is written only when the driver answers; the unsigned value is converted to int32_t.
    state = static_cast<int32_t>(value);
    return true;
}

bool WmStatusSourceClient::GetAdapterState(uint32_t& state) {
    return m_adapter && m_adapter->GetState(&state) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::SignalStrength(long rssi, uint32_t& level) {
    // rssi is narrowed to int32_t before the driver maps it to a level.
    return m_driver && m_driver->SignalStrength(static_cast<int32_t>(rssi), &level) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::GetSecurityCaps(uint32_t& caps) {
    // Zero-initialised so the record starts defined; only securityCaps is passed back, and caps is
    // left untouched on any failure.
    WcAdapterCapabilities record{};
    if (!m_utility || !m_adapter || m_utility->GetAdapterCapabilities(m_adapter, &record) != WC_STATUS_SUCCESS)
        return false;
    caps = record.securityCaps;
    return true;
}

// Both feature checks decode the given caps word through the utility and report false without one.
bool WmStatusSourceClient::HasExtendedRange(uint32_t caps) { return m_utility && m_utility->HasExtendedRange(caps); }

bool WmStatusSourceClient::HasVelaMode(uint32_t caps) { return m_utility && m_utility->HasVelaMode(caps); }

bool WmStatusSourceClient::GetOemFeatures(uint32_t& features) {
    return m_driver && m_driver->GetOemFeatures(&features) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::GetActiveProfileName(std::string& name) {
    // Cleared first so a failed lookup leaves an empty name rather than a stale one.
    name.clear();
    return m_config && m_config->GetActiveProfileName(&name) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::GetActiveProfileData(WcProfileData& data) {
    std::string name;
    // Goes through the name: a failed name lookup stops before any profile search, leaving data
    // untouched.
    return GetActiveProfileName(name) && GetProfileDataByName(name, data);
}

bool WmStatusSourceClient::GetProfileDataByName(const std::string& name, WcProfileData& data) {
    WcProfile* profile = nullptr;
    // A success status that still yields a null profile counts as failure.
    if (!m_profiles || m_profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile) return false;
    return profile->GetData(&data) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::IsProfileDisabled(const std::string& name, bool& disabled) {
    WcProfile* profile = nullptr;
    // Needs both the adapter configuration, which is asked for the flag, and the profile manager,
    // which turns the name into a profile.
    if (!m_config || !m_profiles || m_profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile)
        return false;
    uint32_t value = 0;
    if (m_config->IsProfileDisabled(profile, &value) != WC_STATUS_SUCCESS) return false;
    // Any nonzero value counts as disabled; disabled is written only on success.
    disabled = value != 0;
    return true;
}

bool WmStatusSourceClient::IsAPSActive(uint32_t& active) {
    return m_config && m_config->IsAPSActive(&active) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::GetAutoProfileCount(uint32_t& count) {
    return m_config && m_config->GetAutoProfileCount(&count) == WC_STATUS_SUCCESS;
}

bool WmStatusSourceClient::ListProfiles(std::vector<WmProfileEntry>& profiles) {
    // Returns false only when there is no profile manager; an empty profile store gives true with
    // an empty list.
    profiles.clear();
    if (!m_profiles) return false;
    WcProfile* profile = nullptr;
    // Iteration ends at the first failing status or null profile.
    for (WcStatus status = m_profiles->GetFirstProfile(&profile); status == WC_STATUS_SUCCESS && profile;
         status = m_profiles->GetNextProfile(&profile)) {
        WmProfileEntry entry;
        // A profile whose name cannot be read is skipped, not reported.
        if (profile->GetName(&entry.name) != WC_STATUS_SUCCESS) continue;
        uint32_t disabled = 0;
        // disabledKnown is false when there is no adapter configuration or the query fails, and
        // disabled is then forced false.
        entry.disabledKnown = m_config && m_config->IsProfileDisabled(profile, &disabled) == WC_STATUS_SUCCESS;
        entry.disabled = entry.disabledKnown && disabled != 0;
        profiles.push_back(std::move(entry));
        // Reset so that a GetNextProfile call that succeeds without writing a profile ends the
        // loop instead of revisiting this one.
        profile = nullptr;
    }
    return true;
}

bool WmStatusSourceClient::ImportChangedAdminConfig() {
    // Runs only when install option 9, DatFileReq, is nonzero.
    if (!m_root || GetInstallOption(9) == 0) return false;
    WgRegKey probe;
    // When the user's registry key for the program is absent, InitZelvo is set to 1 in the user
    // settings before the timestamp is read.
    if (!probe.KeyFound(HKEY_CURRENT_USER, g_szSWRegPath))
        WgSettings::SetUserDword(WgSettings::User::InitZelvo.name, 1, true);  // first run for this user
    const DWORD stamp = WgSettings::UserDword(WgSettings::User::DatFileTimeStamp);
    const std::string path = ZelvoPaths::AppDir() + "/KovantaAdminConfig.dat";
    struct stat info {};
    // A missing file fails stat and returns false; otherwise the file must be strictly newer than
    // the stored stamp: with stamp 1000, a modification time of 1000 is skipped and 1001 is
    // imported.
    if (stat(path.c_str(), &info) != 0 || info.st_mtime <= static_cast<time_t>(stamp)) return false;
    WcConfigManager* config = nullptr;
    if (m_root->GetConfigManager(&config, 0) != WC_STATUS_SUCCESS || !config) return false;
    if (config->ImportAdminConfig(path) != WC_STATUS_SUCCESS) return false;
    // The apply result is not checked; once the import succeeded the method reports true.
    config->ApplyAdminConfig(0);
    return true;
}
