#pragma once
// The Advanced Status dialog's questions answered over the program's adapter context, as it holds
// the adapter at the moment of each call. The context's wrappers trace their own failures.
#include "wmapp/status/WmAdvancedStatusSource.h"

class WmAdvancedStatusSourceConfig : public WmAdvancedStatusSource {
public:
    WgAdapterMonitor* Monitor() override;
    bool GetActiveProfileData(WcProfileData& data) override;
    bool GetAuthAlgorithm(uint32_t& algorithm) override;
    bool IsDriverUp() override;
    bool IsQoSSupported() override;
};
