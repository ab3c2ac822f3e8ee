#include "wmapp/tray/WmTrayClickRule.h"

bool WmTrayClickRule::Accept(TrayIcon::Activation activation, int64_t nowMs, int intervalMs) {
    if (activation != TrayIcon::Activation::Trigger && activation != TrayIcon::Activation::DoubleClick) return false;
    // A clock that went backwards counts as a new gesture rather than swallowing clicks for good.
    if (m_lastRunMs && nowMs >= *m_lastRunMs && nowMs - *m_lastRunMs <= intervalMs) return false;
    m_lastRunMs = nowMs;
    return true;
}
