#pragma once
// What a test hands the main window in place of the desktop's: a tray icon (a fake one unless the
// test brings its own), power events that are always listening and that the test plays, and a
// tray that is always there.
#include <memory>

#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "wmapp/window/WmAppPropSheet.h"

class PlayedPowerEvents : public PowerEvents {
public:
    bool IsListening() const override { return true; }
};

inline WmAppPropSheet::Parts TestWindowParts(std::unique_ptr<TrayIcon> tray = std::make_unique<FakeTrayIcon>()) {
    WmAppPropSheet::Parts parts;
    parts.trayIcon = std::move(tray);
    parts.powerEvents = std::make_unique<PlayedPowerEvents>();
    parts.trayAvailable = [] { return true; };
    return parts;
}
