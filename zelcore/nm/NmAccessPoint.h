#pragma once
// One access point as NetworkManager reports it, in plain values copied on the library's thread.
#include <cstdint>
#include <string>

#include "zelcore/WuMacAddress.h"

struct NmAccessPoint {
    std::string path;  // the access point's object path
    std::string ssid;  // the raw bytes: any byte, NUL included, may appear
    WuMacAddress bssid;
    uint32_t flags = 0;       // NM80211ApFlags (0x1: privacy)
    uint32_t wpaFlags = 0;    // NM80211ApSecurityFlags of the WPA element
    uint32_t rsnFlags = 0;    // NM80211ApSecurityFlags of the RSN (WPA2/WPA3) element
    uint32_t frequency = 0;   // MHz
    uint32_t maxBitrate = 0;  // kbit/s
    uint32_t mode = 0;        // NM80211Mode: 1 ad hoc, 2 infrastructure, 3 access point, 4 mesh
    uint8_t strength = 0;     // percent

    friend bool operator==(const NmAccessPoint&, const NmAccessPoint&) = default;
};
