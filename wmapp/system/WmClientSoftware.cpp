/*
 * Runs the client software selection and switch through a context that supplies the settings, the
 * dialogs and the supplicant request. A process-wide atomic flag, claimed by a scope object, lets
 * only one selection or tray switch go ahead at a time. A caller that finds the flag held gives up
 * at once instead of waiting. SelectClientSoftware holds the claim across its dialog and any
 * switch it starts, while SwitchClientSoftware takes no claim itself.
 */
#include "wmapp/system/WmClientSoftware.h"

#include <atomic>

#include "wmapp/app/WmTrace.h"
#include "wmapp/system/WmClientSoftwareChoice.h"
#include "wmapp/system/WmClientSoftwareContext.h"
#include "wmapp/system/WmClientSoftwareProgress.h"

namespace {

// 0 while free and 1 while a scope holds it; shared by every WmClientSoftware object.
std::atomic<int> g_open{0};

// Holds the process-wide count while a selection or switch runs; empty when another one holds it.
class OpenScope {
public:
    OpenScope() {
        int expected = 0;
        // Succeeds only when the flag is 0 and sets it to 1 in the same atomic step, so two
        // threads cannot both claim it.
        m_held = g_open.compare_exchange_strong(expected, 1);
    }
    ~OpenScope() {
        // Only the scope that claimed the flag frees it, so a scope that failed to claim cannot
        // release another's claim.
        if (m_held) g_open.store(0);
    }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;
    bool Held() const { return m_held; }

private:
    bool m_held = false;
};

}  // namespace

WmClientSoftware::WmClientSoftware(WmClientSoftwareContext& context) : m_context(context) {}

bool WmClientSoftware::Busy() { return g_open.load() != 0; }

bool WmClientSoftware::ShowClientSoftwarePrompt(bool open) {
    // Other vendors get false and no dialog.
    if (m_context.GetVendor() != VENDOR_OFFERS_CHOICE) return false;
    if (open && m_context.GetShowFastSwitchDialog() != 0) SelectClientSoftware(true);
    return true;
}

bool WmClientSoftware::SelectClientSoftware(bool automatic) {
    OpenScope scope;
    if (!scope.Held()) return false;
    const DWORD current = m_context.GetActiveSuppType();
    WmClientSoftwareChoice choice(current, m_context.GetVendor(), automatic);
    // A dialog that fails to run or is cancelled still returns true: the claim was held and
    // nothing needed doing.
    if (!m_context.RunSelectDialog(choice) || !choice.Accepted()) return true;
    if (!m_context.SetShowFastSwitchDialog(choice.ShowFastSwitchDialog()))
        TracePrint("WmClientSoftware::SelectClientSoftware() ShowFastSwitchDialog not stored\n");
    // Choosing the software already in control stores the setting but does not switch.
    if (choice.Value() != current) SwitchClientSoftware(choice.Value());
    return true;
}

void WmClientSoftware::SwitchClientSoftware(DWORD value) {
    bool requested = false;
    // requested stays false for values at or above NO_SWITCH, and the progress window still runs,
    // told that no request was made.
    if (value < WmClientSoftwareProgress::NO_SWITCH) {
        requested = m_context.SetActiveSupplicant(value);
        if (!requested) TracePrint("WmClientSoftware::SwitchClientSoftware(%u) SetActiveSupplicant failed\n", value);
    }
    m_context.RunProgressDialog(value, requested);
}

bool WmClientSoftware::OnTrayClientSoftware(DWORD value) {
    // Checked before claiming, so a tray choice equal to the current value returns false even when
    // nothing else is running.
    if (value == m_context.GetActiveSuppType()) return false;
    OpenScope scope;
    if (!scope.Held()) return false;
    SwitchClientSoftware(value);
    return true;
}
