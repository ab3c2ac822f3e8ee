#pragma once
// The user-interface thread's way to the adapter monitor. The monitor's getters share the GUI
// library's lock with its collection cycle, and a cycle stuck in a driver call keeps it; so the
// window never waits for it: work that reads the monitor runs only when the lock is free at once,
// and otherwise is kept (one of each kind) until the next tick that gets the lock runs it.
// User-interface thread only.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class WmMonitorGate {
public:
    // The library lock, taken only when it is free at once (owns_lock() tells).
    static std::unique_lock<std::recursive_mutex> TryLock();

    // Runs work now, holding the library lock, when the lock is free at once; otherwise keeps it
    // for RunDeferred. key names the kind of work: a later request of the same kind replaces the
    // kept one. True when it ran now.
    bool RunOrDefer(const void* key, std::function<void()> work);
    // Runs the kept work, oldest request first. The caller holds the library lock.
    void RunDeferred();
    bool HasDeferred() const { return !m_deferred.empty(); }
    bool IsDeferred(const void* key) const;

private:
    std::vector<std::pair<const void*, std::function<void()>>> m_deferred;
};
