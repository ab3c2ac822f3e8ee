#pragma once
// What the library knows of one Wi-Fi device of NetworkManager: a copy taken on the library's
// thread, so callers on other threads read it without waiting on NetworkManager.
#include <cstdint>
#include <string>

#include "zelcore/WuMacAddress.h"

struct NmDeviceInfo {
    std::string path;   // the device's object path; a new one after NetworkManager restarts
    std::string iface;  // interface name, e.g. "wlp2s0"
    WuMacAddress mac;   // the permanent address, else the current one
    std::string driver;
    std::string driverVersion;
    std::string firmwareVersion;
    uint32_t state = 0;      // NMDeviceState
    uint32_t reason = 0;     // NMDeviceStateReason of the last change
    std::string connection;  // name of the active connection; empty without one
};
