#pragma once
// What the start-up profile check asks of the program: the adapter's monitor, the install options,
// the system's wireless service and its control of the adapter, the profile work, and the main
// window's part (its Profile Management page and the question to take the adapter from the
// service). The program implements it over its adapter context (WmStartupCheckConfig); tests hand
// in their own or the real one with their own window part.
#include "platform/RegistryTypes.h"

#include <cstdint>

class WmStartupCheckContext {
public:
    virtual ~WmStartupCheckContext();

    // True when the adapter's monitor answers its signal query (an adapter is there).
    virtual bool MonitorAnswers() = 0;
    virtual DWORD ActiveSuppType() = 0;
    // DatFileReq and PACFilesExist, as the adapter context keeps them.
    virtual DWORD DatFileReq() = 0;
    virtual DWORD PACFilesExist() = 0;
    virtual DWORD Vendor() = 0;
    // The client library's operating-system level.
    virtual uint32_t OSLevel() = 0;

    // The system's wireless service and its control of the adapter.
    virtual bool ServiceInstalled() = 0;
    virtual bool ServiceRunning() = 0;
    virtual bool ZeroConfigControls() = 0;
    // True when the switch went through.
    virtual bool SetZeroConfig(bool enable) = 0;

    // The administrator file changed since its profiles were last loaded; remembers it as loaded.
    virtual bool IsAdminConfigChanged() = 0;
    virtual void StoreAdminConfigTimestamp() = 0;

    // The profile work of the check.
    virtual void CheckForProfiles() = 0;
    virtual void ImportFromPACFiles() = 0;
    virtual void MigrateFastProfiles() = 0;
    // Connects the active profile again, if there is one.
    virtual void ReactivateActiveProfile() = 0;
    // True only when the store answers and holds no profile.
    virtual bool StoreIsEmpty() = 0;
    virtual void CreateDefaultProfile() = 0;

    // The main window's part.
    virtual void SyncProfilePage() = 0;
    // Asks the user whether to take the adapter from the service (the window may ask after the
    // current step has ended).
    virtual void AskToDisableZeroConfig() = 0;
};
