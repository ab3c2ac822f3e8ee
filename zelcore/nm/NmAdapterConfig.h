#pragma once
// The connection settings of a NetworkManager Wi-Fi device. A profile is the stored Wi-Fi
// connection of NetworkManager with the profile's name: activating it activates that connection
// on the device (NetworkManager ends the device's previous connection first), and the active
// profile is the device's active connection. NetworkManager has no reauthentication or login
// prompt of its own, so every activation mode activates the connection afresh.
//
// Automatic profile selection is the device's own autoconnect switch: off, the device waits to
// be told. The automatic list is the stored connections' autoconnect and priority, kept by the
// profile store (NmAutoProfiles). A profile is disabled when NetworkManager would not use its
// connection for this user or on this device (NmProfileFit). Credentials entered at the login
// prompt are kept by the library's secret agent for the session; ClearCachedCredentials forgets
// them.
#include "zelcore/WcAdapterConfig.h"

class NmAdapter;
class NmAutoProfiles;

class NmAdapterConfig final : public WcAdapterConfig {
public:
    NmAdapterConfig(NmAdapter& adapter, NmAutoProfiles& profiles) : m_adapter(adapter), m_profiles(profiles) {}

    WcStatus IsAPSActive(uint32_t* active) override;
    WcStatus SetAPSActive(uint32_t active) override;
    WcStatus GetActiveProfileName(std::string* name) override;
    WcStatus SetActiveProfile(WcProfile* profile, uint32_t mode) override;
    WcStatus SetActiveProfile(const std::string& profileName, uint32_t mode) override;
    WcStatus ClearCachedCredentials(WcProfile* profile) override;
    WcStatus IsProfileDisabled(WcProfile* profile, uint32_t* disabled) override;
    WcStatus GetAutoProfileCount(uint32_t* count) override;
    WcStatus GetAutoProfileName(uint32_t index, std::string* name) override;
    WcStatus SetAutoProfileList(WcProfile* const* profiles, uint32_t count) override;

private:
    NmAdapter& m_adapter;
    NmAutoProfiles& m_profiles;
};
