#pragma once
// Whether a click on the tray icon runs its default action. Panels speaking the StatusNotifierItem
// protocol report every click only as Trigger, so a single click must run it; an XEmbed tray
// reports a double click as Trigger, DoubleClick (and on some panels one more Trigger for the
// second release). So the first click of a gesture runs the action at once, and whatever follows
// within the double-click interval belongs to the same gesture and runs nothing.
#include <cstdint>
#include <optional>

#include "platform/TrayIcon.h"

class WmTrayClickRule {
public:
    // nowMs: a monotonic clock in milliseconds; intervalMs: the desktop's double-click interval.
    // True when this activation runs the default action.
    bool Accept(TrayIcon::Activation activation, int64_t nowMs, int intervalMs);

private:
    std::optional<int64_t> m_lastRunMs;
};
