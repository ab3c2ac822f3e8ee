/*
 * Presents one NetworkManager device as a client-API adapter. SetInfo takes each new device
 * snapshot under the mutex that every getter locks, notes when the device became activated and
 * keeps a failure state through the disconnect that follows; StateLocked turns these into the
 * reported state. The object counts its own references and deletes itself at zero, and the config
 * and driver objects it hands out are members of it. Event sinks are kept in a SinkRegistry.
 */
#include "zelcore/nm/NmAdapter.h"

#include "zelcore/WcAdapterState.h"
#include "zelcore/nm/NmStateMap.h"

namespace {
constexpr uint32_t kDisconnected = 30, kActivated = 100, kFailed = 120;  // NMDeviceState
}

NmAdapter::NmAdapter(const NmDeviceInfo& info, const NmRadio& radio, NmDeviceRequests& requests,
                     NmAutoProfiles& profiles)
    : m_info(info), m_requests(requests), m_config(*this, profiles), m_driver(*this, radio) {}

uint32_t NmAdapter::AddRef() { return ++m_refs; }

uint32_t NmAdapter::Release() {
    const uint32_t refs = --m_refs;
    // Once a Release has returned 0 the object is gone and must not be touched.
    if (refs == 0) delete this;
    return refs;
}

NmDeviceInfo NmAdapter::Info() const {
    std::lock_guard lock(m_mutex);
    return m_info;
}

std::pair<uint32_t, uint32_t> NmAdapter::SetInfo(const NmDeviceInfo& info) {
    std::lock_guard lock(m_mutex);
    const uint32_t before = StateLocked();
    // The time is set only on the step into activated, so repeated activated snapshots keep the
    // first time; any other state clears it.
    if (info.state != kActivated) m_activatedAt.reset();
    else if (m_info.state != kActivated) m_activatedAt = std::chrono::steady_clock::now();
    // A failed snapshot records its mapped state, and a later disconnected snapshot keeps it, so a
    // failed connection still reads as failed after the device settles at disconnected. Any other
    // state forgets it.
    if (info.state == kFailed) m_failure = NmStateMap::AdapterState(info.state, info.reason);
    else if (info.state != kDisconnected) m_failure.reset();
    m_info = info;
    // The states before and after the update let the caller tell whether it changed.
    return {before, StateLocked()};
}

uint32_t NmAdapter::StateLocked() const {
    if (m_removed) return WC_ADAPTER_STATE_REMOVED;
    // A kept failure shows only while the device is disconnected; otherwise the state is mapped
    // from the current snapshot, with a nonempty keyMgmt passed as a flag.
    if (m_failure && m_info.state == kDisconnected) return *m_failure;
    return NmStateMap::AdapterState(m_info.state, m_info.reason, !m_info.keyMgmt.empty());
}

std::optional<int64_t> NmAdapter::SecondsActivated() const {
    std::lock_guard lock(m_mutex);
    if (!m_activatedAt) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - *m_activatedAt).count();
}

void NmAdapter::MarkRemoved() {
    std::lock_guard lock(m_mutex);
    m_removed = true;
}

bool NmAdapter::Removed() const {
    std::lock_guard lock(m_mutex);
    return m_removed;
}

WcStatus NmAdapter::GetName(std::string* name) {
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    *name = m_info.iface;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapter::GetMacAddress(WuMacAddress* mac) {
    if (!mac) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    *mac = m_info.mac;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapter::GetState(uint32_t* state) {
    if (!state) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    *state = StateLocked();
    return WC_STATUS_SUCCESS;
}

// The device's IPv4 address, else its IPv6 one (a global one before a link-local one); the empty
// address while it has none.
WcStatus NmAdapter::GetIPAddress(WuIp6Address* address) {
    if (!address) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (m_removed) return WC_STATUS_NOT_FOUND;
    *address = m_info.ip4.IsEmpty() ? m_info.ip6 : m_info.ip4;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapter::GetAdapterConfig(WcAdapterConfig** config, uint32_t) {
    if (!config) return WC_STATUS_INVALID_ARGUMENT;
    *config = &m_config;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapter::GetAdapterDriver(WcAdapterDriver** driver, uint32_t) {
    if (!driver) return WC_STATUS_INVALID_ARGUMENT;
    *driver = &m_driver;
    return WC_STATUS_SUCCESS;
}

// The interface name: it names the device to the system and stays the same across restarts of
// NetworkManager, unlike the device's object path.
WcStatus NmAdapter::GetAdapterId(uint32_t kind, std::string* id) {
    if (!id) return WC_STATUS_INVALID_ARGUMENT;
    if (kind != WC_ADAPTER_ID_INTERFACE) return WC_STATUS_NOT_SUPPORTED;
    std::lock_guard lock(m_mutex);
    if (m_info.iface.empty()) return WC_STATUS_NOT_AVAILABLE;
    *id = m_info.iface;
    return WC_STATUS_SUCCESS;
}

// NetworkManager always drives its devices; handing a device to other client software is not
// offered (a later step may map it onto the device's "managed" switch).
WcStatus NmAdapter::SetZeroConfigState(uint32_t) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapter::SetActiveSupplicant(uint32_t supplicant) {
    // Supplicant values 0 to 2 are valid arguments but none is supported; 3 or more is an invalid
    // argument.
    if (supplicant >= 3) return WC_STATUS_INVALID_ARGUMENT;
    return WC_STATUS_NOT_SUPPORTED;
}

WcStatus NmAdapter::RegisterForEvents(WcAdapterEventSink* sink, uint32_t mask) {
    if (!sink || mask == 0) return WC_STATUS_INVALID_ARGUMENT;
    // A removed adapter takes no new sinks, but unregistering still works after removal.
    if (Removed()) return WC_STATUS_NOT_FOUND;
    m_sinks.Register(sink, mask);
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapter::UnregisterForEvents(WcAdapterEventSink* sink) {
    if (!sink) return WC_STATUS_INVALID_ARGUMENT;
    // Clearing every mask bit drops the sink entirely, and the registry waits for a call to it
    // running on another thread to return.
    return m_sinks.Unregister(sink, 0xFFFFFFFFu) ? WC_STATUS_SUCCESS : WC_STATUS_NOT_FOUND;
}
