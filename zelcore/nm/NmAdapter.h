#pragma once
// One Wi-Fi device of NetworkManager as a client API adapter, owning its configuration and driver
// objects. Reference counted; the environment holds one reference while the device is present.
// Every answer comes from the copy of the device's properties the library's thread keeps up to
// date, so no call waits on NetworkManager.
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

#include "zelcore/WcAdapter.h"
#include "zelcore/common/SinkRegistry.h"
#include "zelcore/nm/NmAdapterConfig.h"
#include "zelcore/nm/NmAdapterDriver.h"
#include "zelcore/nm/NmDeviceInfo.h"

class NmAutoProfiles;
class NmDeviceRequests;
class NmRadio;

class NmAdapter final : public WcAdapter {
public:
    NmAdapter(const NmDeviceInfo& info, const NmRadio& radio, NmDeviceRequests& requests, NmAutoProfiles& profiles);

    uint32_t AddRef() override;
    uint32_t Release() override;
    WcStatus GetName(std::string* name) override;
    WcStatus GetMacAddress(WuMacAddress* mac) override;
    WcStatus GetState(uint32_t* state) override;
    WcStatus GetIPAddress(WuIp6Address* address) override;
    WcStatus GetAdapterConfig(WcAdapterConfig** config, uint32_t reserved) override;
    WcStatus GetAdapterDriver(WcAdapterDriver** driver, uint32_t reserved) override;
    WcStatus GetAdapterId(uint32_t kind, std::string* id) override;
    WcStatus SetZeroConfigState(uint32_t enabled) override;
    WcStatus SetActiveSupplicant(uint32_t supplicant) override;
    WcStatus RegisterForEvents(WcAdapterEventSink* sink, uint32_t mask) override;
    WcStatus UnregisterForEvents(WcAdapterEventSink* sink) override;

    // Used by the library's thread.
    NmDeviceInfo Info() const;
    // Takes the device's new copy; the adapter state (GetState) before and after.
    std::pair<uint32_t, uint32_t> SetInfo(const NmDeviceInfo& info);
    void MarkRemoved();
    bool Removed() const;
    NmDeviceRequests& Requests() { return m_requests; }
    // Seconds since the device became activated; none when it was activated before the library
    // saw it (NetworkManager keeps no such time) or is not activated.
    std::optional<int64_t> SecondsActivated() const;
    SinkRegistry<WcAdapterEventSink>& Sinks() { return m_sinks; }

private:
    ~NmAdapter() override = default;
    uint32_t StateLocked() const;

    mutable std::mutex m_mutex;
    NmDeviceInfo m_info;
    // The adapter state of the last failure, kept while the device rests disconnected after it
    // (NetworkManager moves on from failed at once), until it tries again.
    std::optional<uint32_t> m_failure;
    bool m_removed = false;
    std::optional<std::chrono::steady_clock::time_point> m_activatedAt;
    NmDeviceRequests& m_requests;
    std::atomic<uint32_t> m_refs{1};
    SinkRegistry<WcAdapterEventSink> m_sinks;
    NmAdapterConfig m_config;
    NmAdapterDriver m_driver;
};
