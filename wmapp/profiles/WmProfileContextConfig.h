/*
 * Adapts the program's WmAppConfig to the WmProfileContext interface by holding a reference to it.
 * Each override is defined in the matching source file and forwards there.
 */
#pragma once
// The profile context over the program's adapter context.
#include "wmapp/profiles/WmProfileContext.h"

class WmAppConfig;

// Holds no state besides the reference, so any copy works on the same configuration.
class WmProfileContextConfig : public WmProfileContext {
public:
    // config must outlive this object.
    explicit WmProfileContextConfig(WmAppConfig& config) : m_config(config) {}

    WcProfileManager* ProfileManager() override;
    WcAdapterConfig* AdapterConfig() override;
    WcUtility* Utility() override;
    WcAdapter* Adapter() override;
    WgAdapterMonitor* Monitor() override;

    DWORD GetInstallOption(int index) override;
    DWORD GetVendor() override;
    DWORD GetActiveSuppType() override;
    bool IsAdapterUnavailable() override;
    bool SupportsThreeSSIDs() override;
    bool IsZeroConfigEnabled() override;

    int GetActiveProfileIndex() override;
    bool GetActiveProfileName(std::string& name) override;
    bool GetActiveProfile(WcProfile** profile) override;
    bool SetActiveProfile(WcProfile* profile, uint32_t mode) override;
    bool ClearCachedCredentials(WcProfile* profile) override;
    bool GetCountry(std::string& country) override;
    DWORD SetDisableOnLAN(DWORD value) override;

private:
    // A reference that is not owned: this object must not be used after the configuration it was
    // built from is gone.
    WmAppConfig& m_config;
};
