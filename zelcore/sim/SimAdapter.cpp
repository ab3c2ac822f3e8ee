/*
 * Simulates one adapter of the client API over state kept under the shared SimEnvironment's mutex.
 * Each public method first asks SimControl::Enter whether to inject a status under its API name,
 * and returns any nonzero answer before checking its arguments. It then validates pointers and
 * reads or writes m_state under the lock. A supplicant change is only recorded with a due time and
 * the environment is woken to act on it. Sinks are kept in the adapter's own SinkRegistry, outside
 * the environment lock.
 */
#include "zelcore/sim/SimAdapter.h"

#include "zelcore/WcDriverTypes.h"
#include "zelcore/sim/SimClock.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimEnvironment.h"
#include "zelcore/sim/SimMachineSettings.h"
#include "zelcore/sim/SimSchedule.h"

// The config and driver objects get a reference to this adapter; a disabled spec starts in the
// disabled state, an enabled one disconnected, and the traffic clock starts at creation.
SimAdapter::SimAdapter(const SimAdapterSpec& desc, uint32_t index) : m_config(*this), m_driver(*this) {
    m_state.desc = desc;
    m_state.index = index;
    m_state.state = desc.enabled ? WC_ADAPTER_STATE_DISCONNECTED : WC_ADAPTER_STATE_DISABLED;
    m_state.lastTrafficMs = SimClock::NowMs();
}

// The client's counts share m_refs with Retain and Unretain; the value returned is whatever
// SimControl::Answer gives for the method name and the new count.
uint32_t SimAdapter::AddRef() { return SimControl::Answer("WcAdapter::AddRef", Retain()); }

uint32_t SimAdapter::Release() { return SimControl::Answer("WcAdapter::Release", Unretain()); }

uint32_t SimAdapter::Retain() { return ++m_refs; }

// The destructor is private, so reaching zero here is the only way an adapter is deleted; nothing
// may touch this after a returned 0.
uint32_t SimAdapter::Unretain() {
    const uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

WcStatus SimAdapter::GetName(std::string* name) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetName")) return injected;
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    *name = m_state.desc.name;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::GetMacAddress(WuMacAddress* mac) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetMacAddress")) return injected;
    if (!mac) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    *mac = m_state.desc.mac;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::GetState(uint32_t* state) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetState")) return injected;
    if (!state) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    *state = m_state.state;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::GetIPAddress(WuIp6Address* address) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetIPAddress")) return injected;
    if (!address) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    *address = m_state.phase == SimAdapterState::Phase::Connected ? WuIp6Address(m_state.ip) : WuIp6Address();
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::GetAdapterConfig(WcAdapterConfig** config, uint32_t) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetAdapterConfig")) return injected;
    if (!config) return WC_STATUS_INVALID_ARGUMENT;
    *config = &m_config;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::GetAdapterDriver(WcAdapterDriver** driver, uint32_t) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetAdapterDriver")) return injected;
    if (!driver) return WC_STATUS_INVALID_ARGUMENT;
    *driver = &m_driver;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::GetAdapterId(uint32_t kind, std::string* id) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::GetAdapterId")) return injected;
    if (!id) return WC_STATUS_INVALID_ARGUMENT;
    // Only the interface-id kind is answered; a removed adapter, or one without an interface id,
    // answers not available.
    if (kind != WC_ADAPTER_ID_INTERFACE) return WC_STATUS_NOT_SUPPORTED;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    if (m_state.removed || m_state.desc.interfaceId.empty()) return WC_STATUS_NOT_AVAILABLE;
    *id = m_state.desc.interfaceId;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::SetZeroConfigState(uint32_t enabled) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::SetZeroConfigState")) return injected;
    if (enabled > 1) return WC_STATUS_INVALID_ARGUMENT;
    std::string interfaceId;
    uint32_t osLevel = 0;
    {
        auto& env = SimEnvironment::Instance();
        std::lock_guard lock(env.Mutex());
        // The checks and the copies of the id and the OS level are made under the lock, so the
        // write below works on one snapshot.
        if (m_state.removed) return WC_STATUS_NOT_FOUND;
        if (m_state.desc.interfaceId.empty()) return WC_STATUS_NOT_AVAILABLE;
        interfaceId = m_state.desc.interfaceId;
        osLevel = env.World().osLevel;
    }
    // The service's per-interface settings are switched as the library's service control does;
    // the registry is written without the library's lock held.
    const WcStatus written = SimMachineSettings::WriteZeroConfigControl(osLevel, interfaceId, enabled != 0);
    // A failed write leaves zeroConfig unchanged.
    if (written != WC_STATUS_SUCCESS) return written;
    std::lock_guard lock(SimEnvironment::Instance().Mutex());
    m_state.zeroConfig = enabled;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::SetActiveSupplicant(uint32_t supplicant) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::SetActiveSupplicant")) return injected;
    if (supplicant > WC_SUPPLICANT_THIRD_PARTY) return WC_STATUS_INVALID_ARGUMENT;
    auto& env = SimEnvironment::Instance();
    {
        std::lock_guard lock(env.Mutex());
        if (m_state.removed) return WC_STATUS_NOT_FOUND;
        // The other client software takes the adapter over after the world's delay, or never.
        const int32_t delay = env.World().supplicantDelayMs;
        m_state.supplicantPending = true;
        m_state.supplicantNext = supplicant;
        // Example: a delay of 250 ms at clock 1000 makes the change due at 1250; a negative delay
        // never completes, though the request stays pending.
        m_state.supplicantDueMs = delay < 0 ? SimSchedule::kNever : SimClock::NowMs() + static_cast<uint64_t>(delay);
    }
    // Woken outside the lock scope, once the pending request is stored.
    env.Wake();
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::RegisterForEvents(WcAdapterEventSink* sink, uint32_t mask) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::RegisterForEvents")) return injected;
    if (!sink || mask == 0) return WC_STATUS_INVALID_ARGUMENT;
    {
        std::lock_guard lock(SimEnvironment::Instance().Mutex());
        if (m_state.removed) return WC_STATUS_NOT_FOUND;
    }
    // The registry is used outside the environment lock, as in UnregisterForEvents.
    m_sinks.Register(sink, mask);
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapter::UnregisterForEvents(WcAdapterEventSink* sink) {
    if (WcStatus injected = SimControl::Enter("WcAdapter::UnregisterForEvents")) return injected;
    if (!sink) return WC_STATUS_INVALID_ARGUMENT;
    // Not under the library's lock: this may wait for a delivery in progress.
    return m_sinks.Unregister(sink, 0xFFFFFFFFu) ? WC_STATUS_SUCCESS : WC_STATUS_NOT_FOUND;
}
