#pragma once
// The badge's facts from the program's adapter context, as it holds the adapter at each call: an
// adapter removed or inserted is followed without anything kept here.
#include "wmapp/status/WmConnectionStatusBadgeSource.h"

class WmConnectionStatusBadgeSourceConfig : public WmConnectionStatusBadgeSource {
public:
    bool HasAdapter() override;
    bool GetCapabilities(WcAdapterCapabilities& caps) override;
    // Through the context's wrapper, which traces a failure.
    bool GetDeviceInfo(WcDriverDeviceInfo& info) override;
    bool HasExtendedRange(uint32_t securityCaps) override;
    bool HasVelaMode(uint32_t securityCaps) override;
    bool Is80211aSupported(uint32_t modes) override;
    bool Is80211bSupported(uint32_t modes) override;
    bool Is80211gSupported(uint32_t modes) override;
};
