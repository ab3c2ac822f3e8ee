#pragma once
// What the library knows of one Wi-Fi device of NetworkManager: a copy taken on the library's
// thread, so callers on other threads read it without waiting on NetworkManager.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelcore/WuIp6Address.h"
#include "zelcore/WuMacAddress.h"
#include "zelcore/nm/NmAccessPoint.h"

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
    bool autoconnect = false;  // the device connects by itself (automatic profile selection)
    uint32_t wifiCaps = 0;     // NMDeviceWifiCapabilities

    // The networks in range, shared between copies: the list may hold hundreds of entries and
    // changes far less often than the device's other properties are read.
    std::shared_ptr<const std::vector<NmAccessPoint>> accessPoints;
    std::optional<NmAccessPoint> activeAp;  // the access point of the current link
    int64_t lastScan = -1;                  // ms on the boot clock of the last finished scan; -1 none
    uint32_t bitrate = 0;                   // kbit/s of the current link
    std::string pairwise;                   // the connection's pairwise cipher when it names one
    std::string keyMgmt;                    // the connection's key management ("none": static WEP)
    WuIp6Address ip4;                       // first IPv4 address of the device, empty when none
    WuIp6Address ip6;                       // first IPv6 address, global ones before link-local
    // Byte counters of NetworkManager's statistics, present while its refresh runs for us.
    std::optional<uint64_t> txBytes, rxBytes;
};
