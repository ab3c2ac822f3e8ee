#pragma once
// The connection settings of a NetworkManager Wi-Fi device. Profiles become NetworkManager
// connections and activation goes through NetworkManager in a later step; until then every
// operation answers WC_STATUS_NOT_SUPPORTED rather than a made-up profile.
#include "zelcore/WcAdapterConfig.h"

class NmAdapterConfig final : public WcAdapterConfig {
public:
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
};
