/*
 * Owns at most one LinkMonitor. Activation replaces any running monitor with a fresh one, whose
 * callback only posts WM_LAN_STATUS_CHANGE to the window set earlier, and then applies the present
 * wired state once. The handlers read the radio through WmLanContext, switch it only when it
 * disagrees with the link, and call the radio-changed handler after a switch the driver took.
 */
#include "wmapp/system/WmLanMonitor.h"

#include "platform/LinkMonitor.h"
#include "platform/NetlinkLinkSource.h"
#include "platform/WindowMessage.h"
#include "wmapp/system/WmLanContext.h"
#include "wmapp/app/WmTrace.h"
#include "zelcore/WcDriverTypes.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

namespace {
constexpr unsigned IDS_ZERO_CONFIG_DISABLE_ON_LAN = 2527;
constexpr unsigned IDS_MAIN_CAPTION = 8102;
}  // namespace

// Default Parts: sysfs under /sys and the netlink source.
WmLanMonitor::WmLanMonitor(WmLanContext& context) : WmLanMonitor(context, Parts()) {}

WmLanMonitor::WmLanMonitor(WmLanContext& context, Parts parts) : m_context(context), m_parts(std::move(parts)) {}

WmLanMonitor::~WmLanMonitor() {
    // The watcher is stopped before the unique_ptr destroys it.
    if (m_monitor) m_monitor->Stop();
}

void WmLanMonitor::SetWindow(WindowMessageTarget* target, QWidget* owner) {
    m_target = target;
    m_owner = owner;
}

bool WmLanMonitor::IsActive() const { return m_monitor && m_monitor->IsRunning(); }

bool WmLanMonitor::IsWiredLanConnected() const { return WiredLinkProbe(m_parts.sysfsRoot).IsWiredLanConnected(); }

int WmLanMonitor::ActivateLANMonitoring() {
    TracePrint("WmAppPropSheet::ActivateLANMonitoring()\n");
    // A second activation starts afresh rather than leaving a second watcher running.
    if (m_monitor) m_monitor->Stop();
    m_monitor.reset();
    std::unique_ptr<LinkEventSource> source =
        m_parts.makeSource ? m_parts.makeSource() : std::make_unique<NetlinkLinkSource>();
    // The target is copied into the callback, so a later SetWindow does not reach a monitor that
    // is already running.
    WindowMessageTarget* target = m_target;
    auto monitor =
        std::make_unique<LinkMonitor>(std::move(source), WiredLinkProbe(m_parts.sysfsRoot), [target](bool wired) {
            // This runs on the monitor's thread, so it only posts; with a null target the notice
            // is dropped.
            if (target) target->PostWindowMessage(WM_LAN_STATUS_CHANGE, wired ? 1 : 0);
        });
    // On either failure the new monitor is discarded and m_monitor stays empty, so IsActive
    // reports false.
    switch (monitor->Start()) {
    case LinkEventSource::StartResult::SocketFailed:
        TracePrint("WmAppPropSheet::ActivateLANMonitoring():Failed\n");
        return 1;
    case LinkEventSource::StartResult::SubscribeFailed:
        TracePrint("WmAppPropSheet::ActivateLANMonitoring():ExecNotificationQueryAsync failed \n");
        return 1;
    case LinkEventSource::StartResult::Started: break;
    }
    m_monitor = std::move(monitor);
    // Applies the present link state at once instead of waiting for the first notice.
    OnLANStatusChange(m_monitor->IsWiredLanConnected() ? 1 : 0);
    TracePrint("WmAppPropSheet::ActivateLANMonitoring():Exit\n");
    return 0;
}

int WmLanMonitor::DeactivateLANMonitoring() {
    TracePrint("WmAppPropSheet::DeactivateLANMonitoring()\n");
    if (m_monitor) m_monitor->Stop();
    m_monitor.reset();
    return 0;
}

intptr_t WmLanMonitor::OnLANStatusChange(uintptr_t wParam) {
    TracePrint("WmAppPropSheet::OnLANStatusChange()\n");
    uint32_t state = 0;
    // An unreadable radio is left alone.
    if (m_context.GetRadioState(state)) {
        // Off by software or by its switch counts as off; every other state counts as on.
        const bool on = state != WC_RADIO_OFF_SOFTWARE && state != WC_RADIO_OFF_HARDWARE;
        bool switched = false;
        // Wired link up with the radio on switches it off by software; no wired link with the
        // radio off switches it on. Any other pair, or a wParam other than 0 or 1, leaves the
        // radio alone.
        if (wParam == 1 && on) switched = m_context.SetRadioState(WC_RADIO_OFF_SOFTWARE);
        else if (wParam == 0 && !on) switched = m_context.SetRadioState(WC_RADIO_ON);
        // The handler runs only when the driver accepted the switch.
        if (switched && m_radioChanged) m_radioChanged();
    }
    TracePrint("WmAppPropSheet::OnLANStatusChange(): Exit\n");
    return 0;
}

intptr_t WmLanMonitor::OnDisableOnLAN() {
    TracePrint("WmAppPropSheet::OnDisableOnLAN()\n");
    if (m_context.GetDisableOnLAN() == 1) {
        ActivateLANMonitoring();
        TracePrint("WmAppPropSheet::OnDisableOnLAN(): Activating Monitor\n");
    } else {
        DeactivateLANMonitoring();
        TracePrint("WmAppPropSheet::OnDisableOnLAN(): Deactivating Monitor\n");
        // A radio the monitoring switched off comes back on; the switch here is quiet already,
        // so the option is not flipped around it.
        OnLANStatusChange(0);
    }
    return 1;
}

void WmLanMonitor::OnTrayDisableOnLAN() {
    TracePrint("WmAppPropSheet::OnTrayDisableOnLAN()\n");
    // Any non-zero value counts as on and becomes 0; only 0 becomes 1.
    const bool wasOn = m_context.GetDisableOnLAN() != 0;
    m_context.SetDisableOnLAN(wasOn ? 0 : 1);
    // The note appears only when the option is being turned on while the system's wireless service
    // controls the adapter, and it shows before monitoring starts.
    if (!wasOn && m_context.IsZeroConfigEnabled())
        WgHelper::ShowMessageBox(m_owner, IDS_ZERO_CONFIG_DISABLE_ON_LAN, IDS_MAIN_CAPTION,
                                 WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONINFORMATION);
    OnDisableOnLAN();
    TracePrint("WmAppPropSheet::OnTrayDisableOnLAN():Exit\n");
}
