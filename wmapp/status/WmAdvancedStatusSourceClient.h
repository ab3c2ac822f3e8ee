#pragma once
// The Advanced Status dialog's questions answered over the client API directly, for the adapter
// and monitor of a WmStatusSourceClient (tools and tests that run without the main window).
#include "wmapp/status/WmAdvancedStatusSource.h"

class WcAdapterDriver;
class WmStatusSourceClient;

class WmAdvancedStatusSourceClient : public WmAdvancedStatusSource {
public:
    // client must outlive this source.
    explicit WmAdvancedStatusSourceClient(WmStatusSourceClient& client) : m_client(client) {}

    WgAdapterMonitor* Monitor() override;
    bool GetActiveProfileData(WcProfileData& data) override;
    bool GetAuthAlgorithm(uint32_t& algorithm) override;
    bool IsDriverUp() override;
    bool IsQoSSupported() override;

private:
    WcAdapterDriver* Driver() const;

    WmStatusSourceClient& m_client;
};
