#pragma once
// What the Advanced Status dialog asks of the adapter context besides the monitor's formatted
// values: the active profile's record, the driver's 802.11 authentication, whether the driver is
// up and whether the adapter offers QoS. The main window answers over its adapter context
// (WmAdvancedStatusSourceConfig); tools and tests over the client API (WmAdvancedStatusSourceClient).
#include <cstdint>

#include "zelcore/WcProfileData.h"

class WgAdapterMonitor;

class WmAdvancedStatusSource {
public:
    virtual ~WmAdvancedStatusSource();

    // The adapter's monitor, or null (no reference is handed over).
    virtual WgAdapterMonitor* Monitor() = 0;
    // A copy of the active profile's record; false when there is none or it cannot be read.
    virtual bool GetActiveProfileData(WcProfileData& data) = 0;
    // The 802.11 authentication the driver uses: 1 open system, 2 shared key.
    virtual bool GetAuthAlgorithm(uint32_t& algorithm) = 0;
    // Whether the adapter and its driver interface are held.
    virtual bool IsDriverUp() = 0;
    // Whether the adapter's driver answers for QoS at all.
    virtual bool IsQoSSupported() = 0;
};
