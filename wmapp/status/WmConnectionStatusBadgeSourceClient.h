#pragma once
// The badge's facts over the client API directly, for tools and tests that show the Connection
// Status dialog without the program's adapter context: one adapter and a utility of its own.
#include "wmapp/status/WmConnectionStatusBadgeSource.h"

class WcAdapter;
class WcUtility;
class Zelcore;

class WmConnectionStatusBadgeSourceClient : public WmConnectionStatusBadgeSource {
public:
    // Takes a reference on adapter and a utility of root; either may be null (nothing known).
    WmConnectionStatusBadgeSourceClient(Zelcore* root, WcAdapter* adapter);
    ~WmConnectionStatusBadgeSourceClient() override;
    WmConnectionStatusBadgeSourceClient(const WmConnectionStatusBadgeSourceClient&) = delete;
    WmConnectionStatusBadgeSourceClient& operator=(const WmConnectionStatusBadgeSourceClient&) = delete;

    bool HasAdapter() override { return m_adapter != nullptr; }
    bool GetCapabilities(WcAdapterCapabilities& caps) override;
    bool GetDeviceInfo(WcDriverDeviceInfo& info) override;
    bool HasExtendedRange(uint32_t securityCaps) override;
    bool HasVelaMode(uint32_t securityCaps) override;
    bool Is80211aSupported(uint32_t modes) override;
    bool Is80211bSupported(uint32_t modes) override;
    bool Is80211gSupported(uint32_t modes) override;

private:
    WcAdapter* m_adapter = nullptr;
    WcUtility* m_utility = nullptr;
};
