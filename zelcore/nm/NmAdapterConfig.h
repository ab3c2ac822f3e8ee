#pragma once
// The connection settings of a NetworkManager Wi-Fi device. A profile is the stored Wi-Fi
// connection of NetworkManager with the profile's name: activating it activates that connection
// on the device (NetworkManager ends the device's previous connection first), and the active
// profile is the device's active connection. NetworkManager has no reauthentication or login
// prompt of its own, so every activation mode activates the connection afresh. Automatic profile
// selection, its list and cached credentials come with the profiles kept as NetworkManager
// connections; until then they answer WC_STATUS_NOT_SUPPORTED rather than a made-up value.
#include "zelcore/WcAdapterConfig.h"

class NmAdapter;

class NmAdapterConfig final : public WcAdapterConfig {
public:
    explicit NmAdapterConfig(NmAdapter& adapter) : m_adapter(adapter) {}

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
};
