#pragma once
// Counts the method calls on a D-Bus bus while it watches, as a monitor (the bus's BecomeMonitor),
// by interface and member: the round trips a piece of work costs.
#include <gio/gio.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

class BusCallCounter {
public:
    BusCallCounter() = default;
    ~BusCallCounter();
    BusCallCounter(const BusCallCounter&) = delete;
    BusCallCounter& operator=(const BusCallCounter&) = delete;

    // Starts watching the bus at the address; false with *error when the bus refuses.
    bool Start(const std::string& address, std::string* error);
    void Reset();
    long Calls() const { return m_calls.load(); }
    // "interface.member" -> count.
    std::map<std::string, long> ByMember() const;

private:
    static GDBusMessage* Filter(GDBusConnection* connection, GDBusMessage* message, gboolean incoming, gpointer self);

    GDBusConnection* m_connection = nullptr;
    std::string m_name;
    std::atomic<bool> m_watching{false};
    std::atomic<long> m_calls{0};
    mutable std::mutex m_mutex;
    std::map<std::string, long> m_byMember;
};
