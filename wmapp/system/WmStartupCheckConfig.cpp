/*
 * Implements the start-up check's context by forwarding to the program's adapter context, the
 * static lookups of WmAppConfig, the zero-config service wrappers and the profile store. Each of
 * these is looked up again at every call, so a changed adapter or store is seen. The main window's
 * two handlers are optional and skipped when empty. PAC import goes through a store object that
 * defaults to the absent store when none is passed.
 */
#include "wmapp/system/WmStartupCheckConfig.h"

#include "platform/ZelvoPaths.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/system/WmStartupFastMigration.h"
#include "wmapp/system/WmStartupPacImport.h"
#include "wmapp/system/WmStartupPacStoreAbsent.h"
#include "wmapp/system/WmStartupProfiles.h"
#include "wmapp/system/WmZeroConfigState.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/Zelcore.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgZeroConfig.h"

WmStartupCheckConfig::WmStartupCheckConfig(WmAppConfig& config, Window window,
                                           std::unique_ptr<WmStartupPacStore> pacStore)
    : m_config(config),
      m_window(std::move(window)),
      m_pacStore(pacStore ? std::move(pacStore) : std::make_unique<WmStartupPacStoreAbsent>()) {}

WmStartupCheckConfig::~WmStartupCheckConfig() = default;

bool WmStartupCheckConfig::MonitorAnswers() {
    // The monitor's answer shares the library's lock with its collection: a busy cycle counts as
    // no answer this tick rather than a wait.
    std::unique_lock<std::recursive_mutex> library = WmMonitorGate::TryLock();
    WgAdapterMonitor* monitor = WmAppConfig::Monitor();
    long rssi = 0;
    // owns_lock is tested first, so GetRSSI is called only while the lock is held. A failed
    // try-lock, a missing monitor or a failed query all answer false.
    return library.owns_lock() && monitor && monitor->GetRSSI(&rssi) == WG_SUCCESS;
}

DWORD WmStartupCheckConfig::ActiveSuppType() { return WmAppConfig::GetActiveSuppType(); }
DWORD WmStartupCheckConfig::DatFileReq() { return m_config.GetInstallOption(OPTION_DAT_FILE_REQ); }
DWORD WmStartupCheckConfig::PACFilesExist() { return m_config.GetInstallOption(OPTION_PAC_FILES_EXIST); }
DWORD WmStartupCheckConfig::Vendor() { return m_config.GetVendor(); }

uint32_t WmStartupCheckConfig::OSLevel() {
    Zelcore* root = WmAppConfig::Root();
    // Without a root the level falls back to 6, which WmStartupCheck treats as the newer system
    // (NEWER_OS_LEVEL).
    return root ? root->GetOSVersion() : 6;
}

bool WmStartupCheckConfig::ServiceInstalled() {
    int installed = 0;
    // A failed query counts as not installed, the same as a reported 0.
    return WgWindowsService(WgWindowsService::ZERO_CONFIG_SERVICE).IsInstalled(&installed) == WG_SUCCESS &&
           installed != 0;
}

bool WmStartupCheckConfig::ServiceRunning() {
    int running = 0;
    // A failed query counts as not running, the same as a reported 0.
    return WgWindowsService(WgWindowsService::ZERO_CONFIG_SERVICE).IsRunning(&running) == WG_SUCCESS && running != 0;
}

bool WmStartupCheckConfig::ZeroConfigControls() { return WmZeroConfigState::IsZeroConfigEnabled(); }

bool WmStartupCheckConfig::SetZeroConfig(bool enable) {
    WcAdapter* adapter = WmAppConfig::Adapter();
    // Without an adapter there is nothing to switch, so the call reports failure.
    if (!adapter) return false;
    WgZeroConfig zeroConfig(WgWindowsService::ZERO_CONFIG_SERVICE);
    return zeroConfig.SetEnabled(adapter, enable ? 1 : 0) == WG_SUCCESS;
}

bool WmStartupCheckConfig::IsAdminConfigChanged() { return m_config.IsAdminConfigChanged(); }
void WmStartupCheckConfig::StoreAdminConfigTimestamp() { m_config.StoreAdminConfigTimestamp(); }

void WmStartupCheckConfig::CheckForProfiles() {
    WmStartupProfiles::Parts parts;
    parts.profiles = WmAppConfig::ProfileManager();
    parts.adapterConfig = WmAppConfig::AdapterConfig();
    parts.admin = WmAppConfig::ConfigManager();
    parts.adminConfigPath = m_config.AdminConfigPath();
    // Install option 6 decides whether the administrator's profiles replace profiles that already
    // exist.
    parts.replaceExisting = m_config.GetInstallOption(OPTION_UPDATE_EXISTING_PROFILE) != 0;
    parts.defaultName = WmResources::LoadString(IDS_DEFAULT_PROFILE);
    // A table without the name would leave the placeholder's name behind.
    if (parts.defaultName.trimmed().isEmpty()) parts.defaultName = QStringLiteral("Default");
    // These handlers look the adapter up when they are called, so they use the adapter current at
    // that moment rather than the one present during setup.
    parts.activeProfileIndex = [this] { return m_config.GetActiveProfileIndex(WmAppConfig::Adapter()); };
    parts.activate = [this](WcProfile* profile) {
        return m_config.SetActiveProfile(WmAppConfig::Adapter(), profile, WC_ACTIVATE_NORMAL);
    };
    parts.defaults = [](WcProfileData* record) {
        // The library root is looked up again on each call.
        return WgHelper([] { return WmAppConfig::Root(); }).GetProfileDefaults(record) == WG_SUCCESS;
    };
    parts.singleSignOn = [] {
        bool supported = false;
        return WgHelper([] { return WmAppConfig::Root(); }).IfSingleSignOnSupported(&supported) == WG_SUCCESS &&
               supported;
    };
    // The worker is built, run and discarded within this call, and the parts are moved into it.
    WmStartupProfiles(std::move(parts)).CheckForProfiles();
}

void WmStartupCheckConfig::ImportFromPACFiles() {
    WmStartupPacImport::ImportFromPACFiles(ZelvoPaths::AppDir(), *m_pacStore);
}

void WmStartupCheckConfig::MigrateFastProfiles() {
    WmStartupFastMigration::MigrateFastProfiles(WmAppConfig::ProfileManager());
}

void WmStartupCheckConfig::ReactivateActiveProfile() {
    // An unreadable or empty active profile name reconnects nothing.
    std::string name;
    if (m_config.GetActiveProfileName(WmAppConfig::Adapter(), name) && !name.empty())
        m_config.SetActiveProfile(WmAppConfig::Adapter(), name, WC_ACTIVATE_NORMAL);
}

bool WmStartupCheckConfig::StoreIsEmpty() {
    WcProfileManager* profiles = WmAppConfig::ProfileManager();
    uint32_t count = 0;
    // An unavailable store or a failed count answers false, so CreateDefaultProfile is never
    // called on a store whose contents are unknown.
    return profiles && profiles->GetProfileCount(&count) == WC_STATUS_SUCCESS && count == 0;
}

void WmStartupCheckConfig::CreateDefaultProfile() { m_config.CreateDefaultProfile(); }

void WmStartupCheckConfig::SyncProfilePage() {
    // A handler missing from the Window leaves these calls doing nothing.
    if (m_window.syncProfilePage) m_window.syncProfilePage();
}

void WmStartupCheckConfig::AskToDisableZeroConfig() {
    if (m_window.askToDisableZeroConfig) m_window.askToDisableZeroConfig();
}
