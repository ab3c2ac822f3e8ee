/*
 * Implements the process-wide adapter manager by forwarding to NmEnvironment. It answers adapter
 * counts and lookups by index, and it keeps event sinks in the environment's manager registry.
 * Release never lets the count fall below 1 and deletes nothing.
 */
#include "zelcore/nm/NmAdapterManager.h"

#include "zelcore/nm/NmAdapter.h"
#include "zelcore/nm/NmEnvironment.h"

uint32_t NmAdapterManager::AddRef() { return ++m_refs; }

uint32_t NmAdapterManager::Release() {
    uint32_t refs = m_refs.load();
    // Decrements only while the count is above 1, and a failed compare_exchange_weak reloads refs
    // before retrying. With refs 3 the count becomes 2 and 2 is returned, while with refs 1
    // nothing changes and 1 is returned.
    while (refs > 1 && !m_refs.compare_exchange_weak(refs, refs - 1)) {
    }
    return refs > 1 ? refs - 1 : 1;
}

WcStatus NmAdapterManager::GetAdapterCount(uint32_t* count) {
    if (!count) return WC_STATUS_INVALID_ARGUMENT;
    *count = m_environment.AdapterCount();
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterManager::GetAdapter(uint32_t index, WcAdapter** adapter) {
    if (!adapter) return WC_STATUS_INVALID_ARGUMENT;
    NmAdapter* found = m_environment.AdapterAt(index);
    if (!found) return WC_STATUS_NOT_FOUND;
    *adapter = found;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterManager::RegisterForEvents(WcAdapterManagerSink* sink, uint32_t mask) {
    // A zero mask is refused because it would register a sink that receives nothing.
    if (!sink || mask == 0) return WC_STATUS_INVALID_ARGUMENT;
    m_environment.ManagerSinks().Register(sink, mask);
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterManager::UnregisterForEvents(WcAdapterManagerSink* sink, uint32_t mask) {
    if (!sink) return WC_STATUS_INVALID_ARGUMENT;
    // NOT_FOUND when the registry reports it removed nothing for this sink and mask.
    return m_environment.ManagerSinks().Unregister(sink, mask) ? WC_STATUS_SUCCESS : WC_STATUS_NOT_FOUND;
}
