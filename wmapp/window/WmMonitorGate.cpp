/*
 * Work that reads the adapter monitor runs only when the library lock is free at once; otherwise
 * it waits by key in m_deferred until a tick holding the lock calls RunDeferred.
 */
#include "wmapp/window/WmMonitorGate.h"

#include "zelgui/monitor/WgLibraryLock.h"

std::unique_lock<std::recursive_mutex> WmMonitorGate::TryLock() {
    return std::unique_lock<std::recursive_mutex>(WgLibraryLock(), std::try_to_lock);
}

bool WmMonitorGate::RunOrDefer(const void* key, std::function<void()> work) {
    if (!work) return true;
    if (auto lock = TryLock(); lock.owns_lock()) {
        work();
        return true;
    }
    // A repeated key replaces the kept work in place, so it keeps the first request's turn.
    for (auto& kept : m_deferred) {
        if (kept.first == key) {
            kept.second = std::move(work);
            return false;
        }
    }
    m_deferred.emplace_back(key, std::move(work));
    return false;
}

void WmMonitorGate::RunDeferred() {
    // Taken out first: work that runs may ask the gate again.
    auto due = std::move(m_deferred);
    // The moved-from vector is only valid, not known empty, so it is cleared before new work lands
    // in it.
    m_deferred.clear();
    for (auto& kept : due) kept.second();
}

bool WmMonitorGate::IsDeferred(const void* key) const {
    for (const auto& kept : m_deferred)
        if (kept.first == key) return true;
    return false;
}
