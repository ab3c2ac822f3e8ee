/*
 * Answers each question by fetching the program's adapter context and its current adapter on every
 * call, so a dialog sees whichever adapter is selected at that moment. A missing context gives
 * false or 0. Version questions go to the context's root instead of an adapter.
 */
#include "wmapp/status/WmAdapterInformationSourceConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmZeroConfigState.h"
#include "zelcore/WcProfile.h"
#include "zelcore/Zelcore.h"

bool WmAdapterInformationSourceConfig::GetName(std::string& name) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetName(WmAppConfig::Adapter(), name);
}

bool WmAdapterInformationSourceConfig::GetMacAddress(std::string& mac) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetMacAddress(WmAppConfig::Adapter(), mac);
}

bool WmAdapterInformationSourceConfig::GetDriverFilePath(std::string& path) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetDriverFilePath(WmAppConfig::Adapter(), path);
}

bool WmAdapterInformationSourceConfig::GetDriverFileVersionStr(std::string& version) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetDriverFileVersionStr(WmAppConfig::Adapter(), version);
}

bool WmAdapterInformationSourceConfig::GetDriverFileWritten(int64_t& seconds) {
    WmAppConfig* config = WmAppConfig::Instance();
    // Of the three file times, only the middle one is filled in: when the driver file was written.
    return config && config->GetDriverFileTimes(WmAppConfig::Adapter(), nullptr, &seconds, nullptr);
}

bool WmAdapterInformationSourceConfig::GetSerialNumber(std::string& serial) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && config->GetSerialNumber(WmAppConfig::Adapter(), serial);
}

uint32_t WmAdapterInformationSourceConfig::GetOemFeatures() {
    WmAppConfig* config = WmAppConfig::Instance();
    return config ? config->GetOemFeatures(WmAppConfig::Adapter()) : 0;
}

// Asked through the shared state object rather than the context, so this answer needs no adapter.
bool WmAdapterInformationSourceConfig::IsZeroConfigEnabled() { return WmZeroConfigState::IsZeroConfigEnabled(); }

WmAdapterInformationSource::ProfileRead WmAdapterInformationSourceConfig::GetActiveProfileData(WcProfileData& data) {
    WmAppConfig* config = WmAppConfig::Instance();
    WcProfile* profile = nullptr;
    // No context, a failed lookup and a lookup that yields no profile all count as no active
    // profile.
    if (!config || !config->GetActiveProfile(WmAppConfig::Adapter(), &profile) || !profile) return ProfileRead::None;
    // A profile that exists but whose data will not copy is Unreadable. It is kept apart from None
    // so the model can leave the client name blank.
    return profile->GetData(&data) == WC_STATUS_SUCCESS ? ProfileRead::Read : ProfileRead::Unreadable;
}

uint32_t WmAdapterInformationSourceConfig::GetClientVersion() {
    Zelcore* root = WmAppConfig::Root();
    // No root means no library, which is answered as version 0.
    return root ? root->GetVersion() : 0;
}

bool WmAdapterInformationSourceConfig::GetVersionInfo(WcVersionInfo& info) {
    Zelcore* root = WmAppConfig::Root();
    return root && root->GetVersionInfo(&info) == WC_STATUS_SUCCESS;
}
