#pragma once
// "Disable WLAN if LAN is Connected": while the option is on, the radio is switched off whenever a
// wired link comes up and on again when no wired link is left. A link monitor reports on its own
// thread and only posts WM_APP+140 to the main window; every decision and every radio switch
// happens on the user-interface thread, in the handlers below. Switching the radio here never
// shows a message box: the user did not ask for it.
#include "platform/LinkEventSource.h"
#include "platform/WindowMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class LinkMonitor;
class QWidget;
class WmLanContext;

class WmLanMonitor {
public:
    static constexpr unsigned WM_LAN_STATUS_CHANGE = WM_APP + 140;

    // Where link state comes from; the defaults are the running system's.
    struct Parts {
        std::string sysfsRoot = "/sys";
        // Makes the notice source at each activation; empty: the kernel's netlink socket.
        std::function<std::unique_ptr<LinkEventSource>()> makeSource;
    };

    // context must outlive this object.
    explicit WmLanMonitor(WmLanContext& context);
    WmLanMonitor(WmLanContext& context, Parts parts);
    ~WmLanMonitor();
    WmLanMonitor(const WmLanMonitor&) = delete;
    WmLanMonitor& operator=(const WmLanMonitor&) = delete;

    // The window that receives WM_APP+140 and owns the message box; set before activating.
    void SetWindow(WindowMessageTarget* target, QWidget* owner);
    // Called after this object switched the radio (the window refreshes what shows it).
    void SetRadioChangedHandler(std::function<void()> handler) { m_radioChanged = std::move(handler); }

    // Starts watching and acts once on the present state. 0 on success, 1 on failure (monitoring
    // stays off, the option is left as it is).
    int ActivateLANMonitoring();
    // Stops watching; nothing of it is left running. Returns 0.
    int DeactivateLANMonitoring();
    bool IsActive() const;
    bool IsWiredLanConnected() const;

    // WM_APP+140: wParam 1 a wired link is up, 0 none. Returns 0.
    intptr_t OnLANStatusChange(uintptr_t wParam);
    // WM_APP+130: the option changed; monitoring follows it. Returns 1.
    intptr_t OnDisableOnLAN();
    // Tray command: inverts the option and follows it.
    void OnTrayDisableOnLAN();

private:
    WmLanContext& m_context;
    Parts m_parts;
    WindowMessageTarget* m_target = nullptr;
    QWidget* m_owner = nullptr;
    std::function<void()> m_radioChanged;
    std::unique_ptr<LinkMonitor> m_monitor;
};
