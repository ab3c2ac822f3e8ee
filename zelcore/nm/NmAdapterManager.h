#pragma once
// The adapter manager of the NetworkManager client library: the Wi-Fi devices present, and
// notifications when one comes, goes or changes state. One per process.
#include <atomic>

#include "zelcore/WcAdapterManager.h"

class NmEnvironment;

class NmAdapterManager final : public WcAdapterManager {
public:
    explicit NmAdapterManager(NmEnvironment& environment) : m_environment(environment) {}

    // The manager lives as long as the process; the counts are kept for callers that check them.
    uint32_t AddRef() override;
    uint32_t Release() override;
    WcStatus GetAdapterCount(uint32_t* count) override;
    WcStatus GetAdapter(uint32_t index, WcAdapter** adapter) override;
    WcStatus RegisterForEvents(WcAdapterManagerSink* sink, uint32_t mask) override;
    WcStatus UnregisterForEvents(WcAdapterManagerSink* sink, uint32_t mask) override;

private:
    ~NmAdapterManager() override = default;

    NmEnvironment& m_environment;
    std::atomic<uint32_t> m_refs{1};
};
