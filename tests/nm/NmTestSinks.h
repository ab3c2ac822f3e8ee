/*
 * Collects the client library's callbacks so a test can check them afterwards. Each sink appends
 * under its own mutex, and Events() returns a copy of the list. A test can therefore keep reading
 * while more events arrive.
 */
#pragma once
// Sinks that record what the client library reports: the adapter manager's notifications and an
// adapter's status events, each read from the test's thread while the library's thread adds.
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterManager.h"

// One adapter status event. The defaulted == lets a test compare whole lists with EXPECT_EQ.
struct Recorded {
    uint32_t type, status;
    std::string extra;
    bool operator==(const Recorded&) const = default;
};

// Printed by gtest when two event lists differ, so a failure shows the type, status and text of
// each entry.
inline std::ostream& operator<<(std::ostream& os, const Recorded& r) {
    return os << "{" << r.type << ", " << r.status << ", \"" << r.extra << "\"}";
}

class ManagerSink final : public WcAdapterManagerSink {
public:
    uint32_t GetVersion() override { return 1; }
    uint32_t OnAdapterEvent(uint32_t flags, WcAdapter* adapter) override {
        std::string name;
        // The name is fetched before the lock is taken, so the adapter call never runs while the
        // mutex is held.
        adapter->GetName(&name);
        std::lock_guard lock(m_mutex);
        m_events.push_back({flags, name});
        return 0;
    }
    // Returns a copy, so the caller can read it without holding the lock while events keep
    // arriving.
    std::vector<std::pair<uint32_t, std::string>> Events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<uint32_t, std::string>> m_events;
};

class AdapterSink final : public WcAdapterEventSink {
public:
    void OnStatusEvent(uint32_t type, uint32_t status, const char* extra, WcAdapter*) override {
        std::lock_guard lock(m_mutex);
        // A null extra is kept as an empty string.
        m_events.push_back({type, status, extra ? extra : ""});
    }
    std::vector<Recorded> Events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Empties the recorded list, so a test can check only the events that follow.
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Recorded> m_events;
};

