#pragma once
// What the Profile Management page and the Available Networks dialog work with: the client API's
// profile store, the adapter's configuration, the utility object and the adapter's monitor, and the
// adapter context's values and wrappers. The program hands its adapter context
// (WmProfileContextConfig); a test derives from that to change what the administrator's settings
// or the system would answer.
#include <cstdint>
#include <string>

#include "platform/RegistryTypes.h"

class WcAdapter;
class WcAdapterConfig;
class WcProfile;
class WcProfileManager;
class WcUtility;
class WgAdapterMonitor;

class WmProfileContext {
public:
    // Indexes of GetInstallOption.
    enum InstallOption : int {
        OPTION_CREATE_PROFILE = 0,
        OPTION_EDIT_PROFILE = 1,
        OPTION_DELETE_PROFILE = 2,
        OPTION_EXPORT_PROFILE = 3,
        OPTION_IMPORT_PROFILE = 4,
        OPTION_FORCE_AUTO_PROFILE = 7,
        OPTION_ALLOW_MODIFY_AUTO_PAC = 10,
        OPTION_USE_PRIVATE_PROFILES = 11,
        OPTION_DISABLE_ON_LAN = 13,
    };

    virtual ~WmProfileContext();

    // Client API objects; null when not held. No reference is handed over.
    virtual WcProfileManager* ProfileManager() = 0;
    virtual WcAdapterConfig* AdapterConfig() = 0;
    virtual WcUtility* Utility() = 0;
    virtual WcAdapter* Adapter() = 0;
    virtual WgAdapterMonitor* Monitor() = 0;

    // Administrator install options by index (see InstallOption), the vendor setting and the
    // client software in control (0 this program, 1 the system's wireless service, 2 another tool).
    virtual DWORD GetInstallOption(int index) = 0;
    virtual DWORD GetVendor() = 0;
    virtual DWORD GetActiveSuppType() = 0;
    // True unless an adapter is present and its radio is on.
    virtual bool IsAdapterUnavailable() = 0;
    // The adapter can use three network names per profile (and has the extended scan columns).
    virtual bool SupportsThreeSSIDs() = 0;
    // Whether the system's own wireless service controls the adapter.
    virtual bool IsZeroConfigEnabled() = 0;

    // Position of the active profile in store order, -1 when there is none.
    virtual int GetActiveProfileIndex() = 0;
    // Wrappers of the adapter context: false (and the context's trace line) on failure.
    virtual bool GetActiveProfileName(std::string& name) = 0;
    virtual bool GetActiveProfile(WcProfile** profile) = 0;
    virtual bool SetActiveProfile(WcProfile* profile, uint32_t mode) = 0;
    virtual bool ClearCachedCredentials(WcProfile* profile) = 0;
    virtual bool GetCountry(std::string& country) = 0;
    // Stores the user's "disable WLAN if LAN is connected" choice; returns the stored value.
    virtual DWORD SetDisableOnLAN(DWORD value) = 0;
};
