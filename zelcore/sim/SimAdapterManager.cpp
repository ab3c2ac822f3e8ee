/*
 * Implements the process's simulated adapter manager, with its reference count kept in an atomic.
 * Adapter lookup and event registration are served from the SimEnvironment singleton. Adapter
 * reads hold the environment's mutex, while sink registration is delegated to ManagerSinks.
 */
#include "zelcore/sim/SimAdapterManager.h"

#include "zelcore/sim/SimAdapter.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimEnvironment.h"

uint32_t SimAdapterManager::AddRef() { return SimControl::Answer("WcAdapterManager::AddRef", Retain()); }

uint32_t SimAdapterManager::Retain() { return ++m_refs; }

// Decrements only while the count is above 1. compare_exchange_weak reloads refs when another
// thread changed it, and the loop retries. A count of 1 stays 1 and 1 is reported.
uint32_t SimAdapterManager::Release() {
    uint32_t refs = m_refs.load();
    while (refs > 1 && !m_refs.compare_exchange_weak(refs, refs - 1)) {
    }
    return SimControl::Answer("WcAdapterManager::Release", refs > 1 ? refs - 1 : 1);
}

WcStatus SimAdapterManager::GetAdapterCount(uint32_t* count) {
    if (WcStatus injected = SimControl::Enter("WcAdapterManager::GetAdapterCount")) return injected;
    if (!count) return WC_STATUS_INVALID_ARGUMENT;
    auto& env = SimEnvironment::Instance();
    std::lock_guard lock(env.Mutex());
    *count = static_cast<uint32_t>(env.Adapters().size());
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterManager::GetAdapter(uint32_t index, WcAdapter** adapter) {
    if (WcStatus injected = SimControl::Enter("WcAdapterManager::GetAdapter")) return injected;
    if (!adapter) return WC_STATUS_INVALID_ARGUMENT;
    auto& env = SimEnvironment::Instance();
    std::lock_guard lock(env.Mutex());
    if (index >= env.Adapters().size()) return WC_STATUS_NOT_FOUND;
    SimAdapter* a = env.Adapters()[index];
    // The adapter handed out carries one reference, taken through Retain while the mutex still
    // pins the adapter list.
    a->Retain();
    *adapter = a;
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterManager::RegisterForEvents(WcAdapterManagerSink* sink, uint32_t mask) {
    if (WcStatus injected = SimControl::Enter("WcAdapterManager::RegisterForEvents")) return injected;
    if (!sink || mask == 0) return WC_STATUS_INVALID_ARGUMENT;
    SimEnvironment::Instance().ManagerSinks().Register(sink, mask);
    return WC_STATUS_SUCCESS;
}

WcStatus SimAdapterManager::UnregisterForEvents(WcAdapterManagerSink* sink, uint32_t mask) {
    if (WcStatus injected = SimControl::Enter("WcAdapterManager::UnregisterForEvents")) return injected;
    if (!sink) return WC_STATUS_INVALID_ARGUMENT;
    // A false result from Unregister becomes WC_STATUS_NOT_FOUND.
    return SimEnvironment::Instance().ManagerSinks().Unregister(sink, mask) ? WC_STATUS_SUCCESS : WC_STATUS_NOT_FOUND;
}
