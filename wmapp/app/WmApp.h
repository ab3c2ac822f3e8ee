#pragma once
// The application object: start-up (libraries, tracing, resource libraries, the adapter context,
// the single instance), the modal run of the main window, and the exit in reverse order.
#include "wmapp/app/WmCommandLine.h"
#include "zelcore/WcCredentialPrompt.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class Zelcore;
class WgLibraryRoot;
class ResourceLibrary;
class WmAppConfig;
class WmAppPropSheet;
class InstanceGuard;
class WmConnectionStatus;
class WmConnectionStatusBadgeSource;
class WmStatusSource;
class WmSnapjoin;
class WmLoginPrompt;

class WmApp {
public:
    static constexpr const char* INSTANCE_NAME = "KovWmAppRunning";
    // Request lines a later start sends to the running instance.
    static constexpr const char* LAUNCH_REQUEST = "WM_APP+110";
    // Sent by the push-button setup tool once it has left a network and key for us.
    static constexpr const char* SNAPJOIN_REQUEST = "SNSuccessMessage";

    // parameters: the command line without the program name.
    explicit WmApp(std::vector<std::string> parameters);
    ~WmApp();
    WmApp(const WmApp&) = delete;
    WmApp& operator=(const WmApp&) = delete;

    // The running application object, or null.
    static WmApp* Instance();

    // True only when the main window ran; false ends the process without a window.
    bool InitInstance();
    // Releases what start-up obtained, in reverse order; the process's exit code.
    int ExitInstance();

    bool LoadResourceLibraries();
    // The executable's directory; strip removes a trailing separator.
    static std::string GetModuleDirectory(bool strip);

    // Turns what the push-button setup tool left into the "Snapjoin" profile (see WmSnapjoin). True
    // only when it was stored and activated in this call; from other threads the work is queued.
    bool ActivateSNProfile();

    // Ends the modal run of the main window (as its close does); safe before the run starts.
    void RequestExit();

    // The Connection Status window: made on first demand (at most one), shown and brought to the
    // front. Its OK, Esc and close box end it; the next call makes a fresh one.
    void ShowConnectionStatus();
    // Asks the Connection Status window, if there is one, to choose its badge again. Any thread:
    // the request reaches the window on the user-interface thread, and only if it is still open.
    void RefreshConnectionStatus();
    // The open Connection Status window, or null. User-interface thread.
    WmConnectionStatus* ConnectionStatus() const;

    const WmCommandLine& CommandLine() const { return m_commandLine; }
    WmAppConfig* Config() const { return m_config.get(); }
    WmAppPropSheet* MainWindow() const { return m_mainWindow; }
    ResourceLibrary* OemLibrary() const { return m_oemLibrary; }
    ResourceLibrary* LocaleLibrary() const { return m_localeLibrary; }

private:
    void OnInstanceRequest(const QString& request);
    void RegisterLoginPrompt();
    void UnregisterLoginPrompt();
    void ForgetConnectionStatus(WmConnectionStatus* dialog);
    void DeleteClosedConnectionStatus();
    void DestroyConnectionStatus();

    std::vector<std::string> m_parameters;
    WmCommandLine m_commandLine;
    unsigned long m_debugMode = 0;
    Zelcore* m_root = nullptr;
    WgLibraryRoot* m_libraryRoot = nullptr;
    ResourceLibrary* m_oemLibrary = nullptr;
    ResourceLibrary* m_localeLibrary = nullptr;
    bool m_ownTableAdded = false;
    std::unique_ptr<WmAppConfig> m_config;
    std::unique_ptr<WmSnapjoin> m_snapjoin;
    // The login prompt lent to a client library that asks for credentials (the NetworkManager one).
    std::unique_ptr<WmLoginPrompt> m_loginPrompt;
    WcRegisterCredentialPromptFn m_registerLoginPrompt = nullptr;
    std::unique_ptr<InstanceGuard> m_instance;
    WmAppPropSheet* m_mainWindow = nullptr;
    bool m_exitRequested = false;
    bool m_startFailed = false;
    QPointer<WmConnectionStatus> m_connectionStatus;
    std::vector<QPointer<WmConnectionStatus>> m_closedConnectionStatus;  // ended, not yet deleted
    std::unique_ptr<WmStatusSource> m_connectionStatusSource;
    std::unique_ptr<WmConnectionStatusBadgeSource> m_connectionStatusBadges;
    // Receives work queued for the user-interface thread; going first at destruction, it takes
    // any work still queued with it.
    std::unique_ptr<QObject> m_ui;
};
