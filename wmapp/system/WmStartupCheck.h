#pragma once
// The start-up profile check, one step per timer tick of the main window. On the first tick with
// an adapter, and every 80 ticks after until it completes, it settles on a user's first run who
// controls the adapter (this program or the system's wireless service), loads the administrator's
// profiles and PAC files when the administrator file is new or changed, repairs EAP-FAST profiles
// of the older layout, offers to take the adapter from the service, and makes sure the store is
// never left empty. Inserting an adapter re-arms it.
//
// Per-user state InitZelvo: 1 first run, not reconciled; 2 reconciled, profiles still to load;
// 0 done. A reconciliation that fails keeps 1 and is tried again 80 ticks later.
#include "platform/RegistryTypes.h"

class WmStartupCheckContext;

class WmStartupCheck {
public:
    static constexpr int TICK_PERIOD = 80;
    static constexpr DWORD INIT_FIRST_RUN = 1;
    static constexpr DWORD INIT_RECONCILED = 2;
    static constexpr DWORD INIT_DONE = 0;
    static constexpr DWORD SUPPLICANT_SYSTEM = 1;
    static constexpr DWORD VENDOR_CLIENT_SOFTWARE_CHOICE = 2;
    static constexpr unsigned NEWER_OS_LEVEL = 6;

    explicit WmStartupCheck(WmStartupCheckContext& context);

    // One step; nothing while done or while a step is still running (a message box pumping
    // events must not start a second one).
    void Run();
    // Starts over: the next tick with an adapter does the work again.
    void Rearm();

    bool Done() const { return m_done; }
    bool Running() const { return m_running; }
    int Ticks() const { return m_ticks; }

private:
    void Work();
    // First-run settling of who controls the adapter; the new InitZelvo.
    DWORD Reconcile(DWORD initZelvo, DWORD activeSuppType);
    void OfferToDisableZeroConfig(DWORD activeSuppType, DWORD useZeroConfig, DWORD noZeroConfigMsg);

    WmStartupCheckContext& m_context;
    bool m_done = false;
    bool m_running = false;
    int m_ticks = 0;
};
