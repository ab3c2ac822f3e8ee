/*
 * Answers each dialog question by asking the client API again on every call, with nothing cached.
 * Driver questions go through Driver(), which looks up the first adapter and its driver each time.
 * Version questions go to the root. A missing object or a non-success status becomes false, 0 or
 * ProfileRead::None, as the interface asks.
 */
#include "wmapp/status/WmAdapterInformationSourceClient.h"

#include "wmapp/status/WmStatusSourceClient.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/Zelcore.h"

WcAdapterDriver* WmAdapterInformationSourceClient::Driver() const {
    WcAdapter* adapter = m_client.Adapter();
    WcAdapterDriver* driver = nullptr;
    // Driver index 0 is requested; a missing adapter or a failing lookup gives null, which every
    // caller below turns into failure.
    if (!adapter || adapter->GetAdapterDriver(&driver, 0) != WC_STATUS_SUCCESS) return nullptr;
    return driver;
}

bool WmAdapterInformationSourceClient::GetName(std::string& name) { return m_client.GetAdapterName(name); }

bool WmAdapterInformationSourceClient::GetMacAddress(std::string& mac) {
    WcAdapter* adapter = m_client.Adapter();
    WuMacAddress address;
    if (!adapter || adapter->GetMacAddress(&address) != WC_STATUS_SUCCESS) return false;
    // The library's own ToString writes the address as text; on failure mac is left untouched.
    mac = address.ToString();
    return true;
}

bool WmAdapterInformationSourceClient::GetDriverFilePath(std::string& path) {
    WcAdapterDriver* driver = Driver();
    return driver && driver->GetDriverFilePath(&path) == WC_STATUS_SUCCESS;
}

bool WmAdapterInformationSourceClient::GetDriverFileVersionStr(std::string& version) {
    WcAdapterDriver* driver = Driver();
    return driver && driver->GetDriverFileVersionStr(&version) == WC_STATUS_SUCCESS;
}

bool WmAdapterInformationSourceClient::GetDriverFileWritten(int64_t& seconds) {
    WcAdapterDriver* driver = Driver();
    // Only the middle of the three file times is asked for; the other two are passed as null.
    return driver && driver->GetDriverFileTimes(nullptr, &seconds, nullptr) == WC_STATUS_SUCCESS;
}

bool WmAdapterInformationSourceClient::GetSerialNumber(std::string& serial) {
    WcAdapterDriver* driver = Driver();
    return driver && driver->GetSerialNumber(&serial) == WC_STATUS_SUCCESS;
}

uint32_t WmAdapterInformationSourceClient::GetOemFeatures() {
    WcAdapterDriver* driver = Driver();
    uint32_t features = 0;
    if (!driver || driver->GetOemFeatures(&features) != WC_STATUS_SUCCESS) return 0;
    return features;
}

bool WmAdapterInformationSourceClient::IsZeroConfigEnabled() { return m_client.IsZeroConfigEnabled(); }

WmAdapterInformationSource::ProfileRead WmAdapterInformationSourceClient::GetActiveProfileData(WcProfileData& data) {
    WcAdapterConfig* config = m_client.AdapterConfig();
    WcProfileManager* profiles = m_client.ProfileManager();
    std::string name;
    WcProfile* profile = nullptr;
    // Every failure on the way to a profile object counts as no active profile, including a lookup
    // that succeeds but leaves the pointer null.
    if (!config || !profiles || config->GetActiveProfileName(&name) != WC_STATUS_SUCCESS ||
        profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile)
        return ProfileRead::None;
    // Only an existing profile whose record will not copy is Unreadable; the model then leaves the
    // client name empty instead of showing the unavailable text.
    return profile->GetData(&data) == WC_STATUS_SUCCESS ? ProfileRead::Read : ProfileRead::Unreadable;
}

// Without a root, which the constructor allows, there is no library to ask, so the answer is 0.
uint32_t WmAdapterInformationSourceClient::GetClientVersion() { return m_root ? m_root->GetVersion() : 0; }

bool WmAdapterInformationSourceClient::GetVersionInfo(WcVersionInfo& info) {
    return m_root && m_root->GetVersionInfo(&info) == WC_STATUS_SUCCESS;
}
