#pragma once
// What the NetworkManager thread reports, in plain values: the library's state follows these
// calls, which all come on that thread, in the order NetworkManager's changes arrived.
#include <string>

#include "zelcore/nm/NmDeviceInfo.h"

class NmDeviceListener {
public:
    // NetworkManager appeared on the bus or left it (then every device is gone).
    virtual void OnServiceRunning(bool running) = 0;
    // A Wi-Fi device appeared or one of its properties changed.
    virtual void OnDeviceSeen(const NmDeviceInfo& info) = 0;
    virtual void OnDeviceGone(const std::string& path) = 0;
    virtual void OnRadio(bool softwareOn, bool hardwareOn) = 0;
    // A stored connection was added, changed or removed, by any client.
    virtual void OnConnectionsChanged() {}
    // A line for the library's log.
    virtual void OnTrace(const std::string& text) = 0;

protected:
    virtual ~NmDeviceListener() = default;
};
