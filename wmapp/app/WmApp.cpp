#include "wmapp/app/WmApp.h"

#include "platform/InstanceGuard.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/ResourceChain.h"
#include "platform/SystemdServiceManager.h"
#include "platform/ZelvoPaths.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/profiles/WmLoginPrompt.h"
#include "wmapp/status/WmConnectionStatus.h"
#include "wmapp/status/WmConnectionStatusBadgeSourceConfig.h"
#include "wmapp/status/WmStatusSourceConfig.h"
#include "wmapp/system/WmSnapjoin.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcLogger.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgLoadAPI.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"
#include "zelgui/services/WgWindowsService.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Problems found in a hive file (damage, a refused write) go to the program's trace.
void TraceRegistryProblem(const char* line) { TracePrint("%s\n", line); }

constexpr unsigned IDS_NO_OEM_LIBRARY = 113;
constexpr unsigned IDS_PRODUCT_NAME = 8100;
constexpr unsigned IDS_MAIN_CAPTION = 8102;
constexpr int kGetInstallOptionLimitTray = 8;
constexpr uint32_t kClientApiVersion = 0x20000;
// The OEM library's name is fixed: no replaceable text may point the program at another file.
constexpr const char* kOemBaseName = "oemres";

// Any value named ShowTray, whatever its type or size, is the administrator's and stays.
void CreateShowTrayWhenAbsent() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, g_szSWRegPath, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    DWORD type = REG_NONE;
    DWORD size = 0;
    const char* name = WgSettings::Machine::ShowTray.name;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_FILE_NOT_FOUND) {
        const BYTE one[4] = {1, 0, 0, 0};
        RegSetValueEx(key, name, 0, REG_DWORD, one, sizeof(one));
    }
    RegCloseKey(key);
}

constexpr unsigned IDS_INSTANCE_FAILED = 2700;
constexpr unsigned IDS_RUN_FOLDER_CANNOT_CREATE = 2701;
constexpr unsigned IDS_RUN_FOLDER_NOT_FOLDER = 2702;
constexpr unsigned IDS_RUN_FOLDER_NOT_OWNED = 2703;
constexpr unsigned IDS_RUN_FOLDER_OPEN = 2704;
constexpr unsigned IDS_LOCK_FILE_FAILED = 2705;

void ReportInstanceFailure(const InstanceGuard& guard) {
    struct Reason {
        InstanceGuard::Failure failure;
        const char* trace;
        unsigned text;
    };
    static constexpr Reason kReasons[] = {
        {InstanceGuard::Failure::CannotCreate, "cannot be created", IDS_RUN_FOLDER_CANNOT_CREATE},
        {InstanceGuard::Failure::NotADirectory, "is not a folder", IDS_RUN_FOLDER_NOT_FOLDER},
        {InstanceGuard::Failure::NotOwned, "belongs to another user", IDS_RUN_FOLDER_NOT_OWNED},
        {InstanceGuard::Failure::OpenToOthers, "is open to other users", IDS_RUN_FOLDER_OPEN},
        {InstanceGuard::Failure::LockFile, "cannot be opened or locked", IDS_LOCK_FILE_FAILED},
    };
    const Reason* reason = &kReasons[0];
    for (const Reason& r : kReasons)
        if (r.failure == guard.LastFailure()) reason = &r;
    const std::string path = guard.FailedPath();
    TracePrint("WmApp::InitInstance() Cannot create the instance marker: %s %s\n", path.c_str(), reason->trace);
    ResourceChain& chain = ResourceChain::Instance();
    const QString product = chain.LoadString(IDS_PRODUCT_NAME);
    const QString because = chain.FormatString(reason->text, {path});
    MessageBox::Show(chain.LoadString(IDS_MAIN_CAPTION), chain.FormatString(IDS_INSTANCE_FAILED, {product, because}),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Error);
}

WmApp* g_app = nullptr;
Zelcore* g_osVersionRoot = nullptr;

DWORD RootOSVersion() { return g_osVersionRoot ? g_osVersionRoot->GetOSVersion() : 0; }

// On the NetworkManager library the services the program controls are the machine's own, under
// systemd; the simulated library keeps the simulated service manager.
std::unique_ptr<SystemdServiceManager> g_systemdServices;

void ChooseServiceControl() {
    const char* choice = std::getenv(ZelcoreLoader::kChoiceVariable);
    if (!choice || std::string(choice) != "nm") return;
    SystemdServiceManager::Options options;
    options.trace = [](const std::string& line) { TracePrint("%s\n", line.c_str()); };
    g_systemdServices = std::make_unique<SystemdServiceManager>(std::move(options));
    WgWindowsService::SetServiceControl(g_systemdServices.get());
    TracePrint("WmApp::InitInstance() Services are controlled through systemd\n");
}

}  // namespace

WmApp::WmApp(std::vector<std::string> parameters)
    : m_parameters(std::move(parameters)), m_ui(std::make_unique<QObject>()) {
    g_app = this;
}

WmApp::~WmApp() {
    UnregisterLoginPrompt();
    DestroyConnectionStatus();
    if (g_app == this) g_app = nullptr;
}

WmApp* WmApp::Instance() { return g_app; }

// A client library that asks for credentials at connection time (the NetworkManager one) offers
// WcRegisterCredentialPrompt; the simulated one asks nobody, so nothing is registered there.
void WmApp::RegisterLoginPrompt() {
    auto fn = reinterpret_cast<WcRegisterCredentialPromptFn>(
        ZelcoreLoader::Symbol(GetModuleDirectory(true), "WcRegisterCredentialPrompt"));
    if (!fn) return;
    m_loginPrompt = std::make_unique<WmLoginPrompt>();
    if (fn(m_loginPrompt.get()) != WC_STATUS_SUCCESS) {
        TracePrint("WmApp::InitInstance() The client library refused the login prompt\n");
        m_loginPrompt.reset();
        return;
    }
    m_registerLoginPrompt = fn;
    TracePrint("WmApp::InitInstance() Login prompt registered with the client library\n");
}

// The library lets go of the prompt (waiting for a call on it to end) before it goes.
void WmApp::UnregisterLoginPrompt() {
    if (m_registerLoginPrompt) m_registerLoginPrompt(nullptr);
    m_registerLoginPrompt = nullptr;
    m_loginPrompt.reset();
}

std::string WmApp::GetModuleDirectory(bool strip) {
    std::string dir = ZelvoPaths::AppDir();
    if (strip && dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    if (!strip && (dir.empty() || dir.back() != '/')) dir += '/';
    return dir;
}

bool WmApp::InitInstance() {
    m_startFailed = true;
    m_debugMode = 0;
    SetTraceMode(0);
    RegistryStore::SetTraceHook(&TraceRegistryProblem);
    m_debugMode = WgSettings::MachineDword(WgSettings::Machine::DebugMode);
    SetTraceMode(m_debugMode);

    TracePrint("WmApp::InitInstance()\n");
    // A damaged hive found while reading DebugMode was reported before the trace was on.
    if (const std::string problem = RegistryStore::LastProblem(); !problem.empty())
        TracePrint("Registry: malformed hive %s\n", problem.c_str());

    std::string error;
    m_root = ZelcoreLoader::Load(GetModuleDirectory(true), kClientApiVersion, &error);
    if (!m_root) {
        TracePrint("WmApp::InitInstance() Load Zelcore failed\n");
        // The reason, e.g. a library missing from the folder ZELVO_CLIENT chose.
        TracePrint("WmApp::InitInstance() %s\n", error.c_str());
        return false;
    }
    g_osVersionRoot = m_root;
    WgRegKey::SetOSVersionSource(&RootOSVersion);
    ChooseServiceControl();
    RegisterLoginPrompt();
    if (m_root->GetVersion() < 2) {
        TracePrint("WmApp::InitInstance() Invalid Zelcore version\n");
        return false;
    }

    m_libraryRoot = WgLoadAPI(0);
    if (!m_libraryRoot) {
        TracePrint("WmApp::InitInstance() Load Zelgui failed\n");
        return false;
    }
    m_libraryRoot->Initialize();

    WcLogger* logger = nullptr;
    if (m_root->GetLogger(&logger) == WC_STATUS_SUCCESS && logger) {
        logger->SetLevel(static_cast<uint32_t>(m_debugMode));
        logger->SetLogFile("\\Zelvo.txt");
    }

    m_commandLine.Parse(m_parameters);

    if (!LoadResourceLibraries()) {
        TracePrint("WmApp::InitInstance() Failed to Load resource DLL\n");
        return false;
    }
    if (const QString product = ResourceChain::Instance().LoadString(IDS_PRODUCT_NAME); !product.isEmpty())
        QCoreApplication::setApplicationName(product);

    m_config = std::make_unique<WmAppConfig>(m_root);
    m_snapjoin = std::make_unique<WmSnapjoin>(HKEY_LOCAL_MACHINE, m_root, [] { return WmAppConfig::AdapterConfig(); });
    m_config->SetHooks({[this] { RefreshConnectionStatus(); }, [this] { ActivateSNProfile(); }, {}});
    m_config->Init();

    const bool noGui = m_commandLine.Has("NOGUI");
    if (noGui) {
        TracePrint("WmApp::InitInstance() GUI disabled by parameter passed\n");
        // Started without its window: keep the tray icon unless the administrator chose otherwise.
        CreateShowTrayWhenAbsent();
    }
    const bool limitTray = m_config->GetInstallOption(kGetInstallOptionLimitTray) != 0;
    if (limitTray) TracePrint("WmApp::InitInstance() GUI disabled from GetInstallOption()\n");
    const bool showAtStart = !noGui && !limitTray;

    // Taking the instance and creating its marker are one step, so two quick starts cannot both run.
    m_instance = std::make_unique<InstanceGuard>(INSTANCE_NAME);
    const InstanceGuard::Result instance = m_instance->Acquire();
    if (instance == InstanceGuard::Result::AlreadyRunning) {
        TracePrint("WmApp::InitInstance() WmApp instance already running\n");
        if (showAtStart) {
            TracePrint("WmApp::InitInstance() Finding existing WmApp instance\n");
            if (m_instance->SendRequest(LAUNCH_REQUEST))
                TracePrint("WmApp::InitInstance() WmApp instance found. Launch App\n");
        }
        m_startFailed = false;
        return false;
    }
    if (instance == InstanceGuard::Result::Failed) {
        // Without the marker a second copy could run unchecked, or another user could hold the
        // instance: refuse to run rather than guess.
        ReportInstanceFailure(*m_instance);
        return false;
    }
    QObject::connect(m_instance.get(), &InstanceGuard::RequestReceived, m_instance.get(),
                     [this](const QString& request) { OnInstanceRequest(request); });

    ActivateSNProfile();

    m_startFailed = false;
    WmAppPropSheet sheet(ResourceChain::Instance().LoadString(IDS_MAIN_CAPTION), nullptr, 0);
    m_mainWindow = &sheet;
    sheet.SetShowAtStart(showAtStart);
    m_config->SetMainWindow(&sheet);
    sheet.OnInitDialog();
    if (m_exitRequested) sheet.reject();
    sheet.RunModal();
    // The window goes now: nothing may reach it any more.
    m_config->SetMainWindow(nullptr);
    sheet.CloseWindowMessages();
    m_mainWindow = nullptr;
    return true;
}

void WmApp::OnInstanceRequest(const QString& request) {
    if (request == QLatin1String(LAUNCH_REQUEST) && m_mainWindow)
        m_mainWindow->PostWindowMessage(WmAppPropSheet::WM_LAUNCH_APP);
    // The setup tool's broadcast reaches the main window.
    if (request == QLatin1String(SNAPJOIN_REQUEST) && m_mainWindow) {
        TracePrint("WmAppPropSheet::OnSNSucessBroadcast\n");
        ActivateSNProfile();
    }
}

bool WmApp::ActivateSNProfile() { return m_snapjoin ? m_snapjoin->ActivateSNProfile() : false; }

void WmApp::RequestExit() {
    m_exitRequested = true;
    if (m_mainWindow) m_mainWindow->reject();
}

void WmApp::ShowConnectionStatus() {
    if (!m_connectionStatus) {
        if (!m_connectionStatusSource) m_connectionStatusSource = std::make_unique<WmStatusSourceConfig>();
        if (!m_connectionStatusBadges)
            m_connectionStatusBadges = std::make_unique<WmConnectionStatusBadgeSourceConfig>();
        auto* dialog = new WmConnectionStatus(m_connectionStatusSource.get(), m_connectionStatusBadges.get());
        QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] { ForgetConnectionStatus(dialog); });
        m_connectionStatus = dialog;
    }
    WmConnectionStatus* dialog = m_connectionStatus.data();
    if (dialog->isMinimized()) dialog->showNormal();
    else dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

WmConnectionStatus* WmApp::ConnectionStatus() const { return m_connectionStatus.data(); }

void WmApp::RefreshConnectionStatus() {
    // Requested from the client library's threads too: the window is looked up only when the
    // request runs on the user-interface thread, so one closed meanwhile is simply not there.
    QMetaObject::invokeMethod(
        m_ui.get(),
        [this] {
            if (m_connectionStatus) m_connectionStatus->RefreshPicture();
        },
        Qt::QueuedConnection);
}

void WmApp::ForgetConnectionStatus(WmConnectionStatus* dialog) {
    if (m_connectionStatus == dialog) m_connectionStatus = nullptr;
    // Its own signal is still running: it is deleted once control is back in the event loop.
    m_closedConnectionStatus.emplace_back(dialog);
    QMetaObject::invokeMethod(
        m_ui.get(), [this] { DeleteClosedConnectionStatus(); }, Qt::QueuedConnection);
}

void WmApp::DeleteClosedConnectionStatus() {
    const auto closed = std::move(m_closedConnectionStatus);
    m_closedConnectionStatus.clear();
    for (const QPointer<WmConnectionStatus>& dialog : closed) delete dialog.data();
}

void WmApp::DestroyConnectionStatus() {
    delete m_connectionStatus.data();
    m_connectionStatus = nullptr;
    // A window closed just before exit may still wait for its deletion; it reads the sources.
    DeleteClosedConnectionStatus();
    m_connectionStatusSource.reset();
    m_connectionStatusBadges.reset();
}

bool WmApp::LoadResourceLibraries() {
    ResourceChain& chain = ResourceChain::Instance();
    const unsigned short language = WgHelper::DetectLanguage();
    const std::string dir = GetModuleDirectory(true);
    std::setlocale(LC_ALL, "");

    // The program's own table is always in the chain, so texts a partial locale library lacks
    // still come from the program.
    m_ownTableAdded = WmResources::Register() != nullptr;
    // Translations are named after the program as installed, so a renamed copy finds its own.
    const std::string programBase = ZelvoPaths::ExecutableBaseName();
    m_localeLibrary = WgHelper::LoadLocaleDependentDll(language, programBase.c_str(), dir.c_str());

    m_oemLibrary = WgHelper::LoadLocaleDependentDll(language, kOemBaseName, dir.c_str());
    if (!m_oemLibrary) m_oemLibrary = chain.Load(dir + "/" + kOemBaseName + ".so");
    if (!m_oemLibrary) {
        MessageBox::Show(QCoreApplication::applicationName(), chain.LoadString(IDS_NO_OEM_LIBRARY));
        return false;
    }
    chain.SetCurrent(m_oemLibrary);
    return true;
}

int WmApp::ExitInstance() {
    DestroyConnectionStatus();
    ResourceChain& chain = ResourceChain::Instance();
    if (m_oemLibrary) {
        if (chain.Current() == m_oemLibrary) chain.SetCurrent(nullptr);
        chain.Unload(m_oemLibrary);
        m_oemLibrary = nullptr;
    }
    // The context first, since its hook reaches the Snapjoin check; both go before the roots they use.
    m_config.reset();
    m_snapjoin.reset();
    if (m_libraryRoot) {
        m_libraryRoot->Release();
        m_libraryRoot = nullptr;
    }
    UnregisterLoginPrompt();
    if (m_root) {
        WgRegKey::SetOSVersionSource(nullptr);
        g_osVersionRoot = nullptr;
        m_root->Release();
        m_root = nullptr;
    }
    if (m_ownTableAdded) {
        WmResources::Unregister();
        m_ownTableAdded = false;
    }
    m_instance.reset();
    if (g_systemdServices) {
        WgWindowsService::SetServiceControl(nullptr);
        g_systemdServices.reset();
    }
    return m_startFailed ? 1 : 0;
}
