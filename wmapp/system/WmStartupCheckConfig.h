#pragma once
// The start-up check's context over the program's adapter context, the system's wireless service
// ("WZCSVC") and the client library's profile store, looked up at each call. The main window's
// part comes in as two handlers.
#include "wmapp/system/WmStartupCheckContext.h"
#include "wmapp/system/WmStartupPacStore.h"

#include <functional>
#include <memory>

class WmAppConfig;

class WmStartupCheckConfig : public WmStartupCheckContext {
public:
    static constexpr unsigned IDS_DEFAULT_PROFILE = 2195;
    static constexpr int OPTION_UPDATE_EXISTING_PROFILE = 6;
    static constexpr int OPTION_DAT_FILE_REQ = 9;
    static constexpr int OPTION_PAC_FILES_EXIST = 12;

    struct Window {
        std::function<void()> syncProfilePage;
        std::function<void()> askToDisableZeroConfig;
    };

    // pacStore: null takes the client library's store as it is today (none).
    WmStartupCheckConfig(WmAppConfig& config, Window window, std::unique_ptr<WmStartupPacStore> pacStore = nullptr);
    ~WmStartupCheckConfig() override;

    bool MonitorAnswers() override;
    DWORD ActiveSuppType() override;
    DWORD DatFileReq() override;
    DWORD PACFilesExist() override;
    DWORD Vendor() override;
    uint32_t OSLevel() override;
    bool ServiceInstalled() override;
    bool ServiceRunning() override;
    bool ZeroConfigControls() override;
    bool SetZeroConfig(bool enable) override;
    bool IsAdminConfigChanged() override;
    void StoreAdminConfigTimestamp() override;
    void CheckForProfiles() override;
    void ImportFromPACFiles() override;
    void MigrateFastProfiles() override;
    void ReactivateActiveProfile() override;
    bool StoreIsEmpty() override;
    void CreateDefaultProfile() override;
    void SyncProfilePage() override;
    void AskToDisableZeroConfig() override;

private:
    WmAppConfig& m_config;
    Window m_window;
    std::unique_ptr<WmStartupPacStore> m_pacStore;
};
