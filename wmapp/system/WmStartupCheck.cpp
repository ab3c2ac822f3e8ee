/*
 * Runs the start-up profile check one tick at a time against a WmStartupCheckContext, which
 * supplies every system and store operation. Run counts only ticks that find an adapter and calls
 * Work on the first of them and every 80th after. Work reads and updates the per-user InitZelvo
 * value and lets Reconcile settle control on a first run. It then loads administrator profiles
 * when due and marks the check done once InitZelvo leaves the first-run state. Rearm clears the
 * done flag and the count.
 */
#include "wmapp/system/WmStartupCheck.h"

#include "wmapp/system/WmStartupCheckContext.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"

WmStartupCheck::WmStartupCheck(WmStartupCheckContext& context) : m_context(context) {}

void WmStartupCheck::Rearm() {
    m_done = false;
    m_ticks = 0;
}

void WmStartupCheck::Run() {
    if (m_done || m_running) return;
    // The flag is set before any work and cleared after it, so a re-entrant call from an event
    // loop inside the work returns at the guard.
    m_running = true;
    // Without an adapter the tick does not count: the work waits for one.
    if (m_context.MonitorAnswers()) {
        ++m_ticks;
        // With TICK_PERIOD 80, work happens on counted ticks 1, 81, 161 and so on.
        if (m_ticks % TICK_PERIOD == 1) Work();
    }
    m_running = false;
}

void WmStartupCheck::Work() {
    const DWORD activeSuppType = m_context.ActiveSuppType();
    const DWORD useZeroConfig = WgSettings::MachineDword(WgSettings::Machine::UseZeroConfig.name, 0);

    DWORD noZeroConfigMsg = 0;
    DWORD initZelvo = 0;
    {
        WgRegKey key;
        // A user without the key gets it created with InitZelvo set to first run, which makes
        // Reconcile run below.
        if (!key.KeyFound(HKEY_CURRENT_USER, g_szSWRegPath)) {
            DWORD disposition = 0;
            if (key.CreateKey(HKEY_CURRENT_USER, g_szSWRegPath, &disposition)) {
                key.SetValue(WgSettings::User::InitZelvo.name, INIT_FIRST_RUN);
                key.CloseKey();
            }
        }
        if (!key.OpenKey(HKEY_CURRENT_USER, g_szSWRegPath)) {
            // When the user's key cannot be opened, the check stays not done and tries again 80
            // ticks later, but the store is still kept from being empty.
            if (m_context.StoreIsEmpty()) m_context.CreateDefaultProfile();
            return;
        }
        key.GetValue(WgSettings::User::NoZeroConfigMsg.name, &noZeroConfigMsg);
        key.GetValue(WgSettings::User::InitZelvo.name, &initZelvo);
    }

    // Only a first run reconciles, and a failed reconciliation returns 1 again.
    if (initZelvo == INIT_FIRST_RUN) initZelvo = Reconcile(initZelvo, activeSuppType);

    // Either value 2 (reconciled) or a changed administrator file loads the profiles. Afterwards
    // InitZelvo becomes 0 and the file's timestamp is stored so the file is not loaded again.
    if (initZelvo > INIT_FIRST_RUN || m_context.IsAdminConfigChanged()) {
        if (m_context.DatFileReq()) m_context.CheckForProfiles();
        if (m_context.PACFilesExist()) m_context.ImportFromPACFiles();
        m_context.MigrateFastProfiles();
        initZelvo = INIT_DONE;
        m_context.StoreAdminConfigTimestamp();
    }

    WgSettings::SetUserDword(WgSettings::User::InitZelvo.name, initZelvo, true);
    // A value still at 1 means reconciliation failed, so the check is not marked done and the
    // round 80 ticks later retries it.
    if (initZelvo != INIT_FIRST_RUN) {
        OfferToDisableZeroConfig(activeSuppType, useZeroConfig, noZeroConfigMsg);
        m_done = true;
    }

    // Runs last so the profile work above has had its chance to fill the store first.
    if (m_context.StoreIsEmpty()) m_context.CreateDefaultProfile();
}

DWORD WmStartupCheck::Reconcile(DWORD initZelvo, DWORD activeSuppType) {
    // Without the service there is nothing to settle.
    if (!m_context.ServiceInstalled()) return INIT_RECONCILED;
    const uint32_t level = m_context.OSLevel();
    const bool systemChosen = activeSuppType == SUPPLICANT_SYSTEM;
    // On the newer system the service is switched off unless the system was chosen and the service
    // already controls the adapter. If the system was chosen, a successful switch-off is followed
    // by switching it on again.
    if (level >= NEWER_OS_LEVEL) {
        // Switching off and on again makes the service take the adapter afresh.
        if (!(systemChosen && m_context.ZeroConfigControls()) && m_context.SetZeroConfig(false) && systemChosen)
            m_context.SetZeroConfig(true);
    }
    // The older system counts as reconciled without checks. On the newer one, success means the
    // service ends up controlling the adapter only when it was chosen; for example, a service not
    // chosen and not running counts as done.
    if (level < NEWER_OS_LEVEL) {
        initZelvo = INIT_RECONCILED;
    } else {
        const bool running = m_context.ServiceRunning();
        const bool controls = m_context.ZeroConfigControls();
        if (systemChosen) {
            if ((running && controls) || m_context.SetZeroConfig(true)) initZelvo = INIT_RECONCILED;
        } else if (!running || !controls || m_context.SetZeroConfig(false)) {
            initZelvo = INIT_RECONCILED;
        }
    }
    // Both run whether or not reconciliation succeeded.
    m_context.SyncProfilePage();
    m_context.ReactivateActiveProfile();
    return initZelvo;
}

void WmStartupCheck::OfferToDisableZeroConfig(DWORD activeSuppType, DWORD useZeroConfig, DWORD noZeroConfigMsg) {
    // With that vendor the client software choice settles who controls the adapter.
    if (m_context.Vendor() == VENDOR_CLIENT_SOFTWARE_CHOICE) return;
    if (!m_context.ServiceInstalled()) return;
    if (m_context.OSLevel() < NEWER_OS_LEVEL) {
        // The older system is switched without asking, but never against the installation's or
        // the user's choice of the service.
        if (useZeroConfig == 0 && activeSuppType != SUPPLICANT_SYSTEM) m_context.SetZeroConfig(false);
        return;
    }
    // On the newer system the user is asked only when neither the installation nor the user chose
    // the service, the question was not turned off, and the service is running and controlling the
    // adapter.
    if (useZeroConfig == 0 && noZeroConfigMsg == 0 && m_context.ServiceRunning() && m_context.ZeroConfigControls())
        m_context.AskToDisableZeroConfig();
}
