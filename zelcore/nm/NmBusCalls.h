#pragma once
// Calls to NetworkManager that wait for its answer, from any thread (the library's own included,
// since GDBus answers them on a worker thread of its own): switching the Wi-Fi radio and
// activating a stored connection. Each waits at most the call timeout, so NetworkManager hung or
// gone is a failure with its reason, never a hang. The library's thread hands over its bus
// connection while NetworkManager's client is up.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

struct _GDBusConnection;
struct _GDBusMessage;
struct _GVariant;
struct _GVariantType;

class NmBusCalls {
public:
    // The longest wait for one answer of NetworkManager (and for a lookup as a whole).
    static constexpr int kCallTimeoutMs = 5000;

    // What a failed call answered: NetworkManager's error name (empty without one) and its text.
    struct Error {
        std::string name;
        std::string message;
        // polkit refused the caller the right for the operation
        bool Denied() const;
    };

    // The stored connections NetworkManager reported added, changed or removed since the last
    // look. A filter on the bus notes them as they arrive, in the bus's own order, so whatever
    // NetworkManager changed before it answered a call is noted by the time the answer is seen.
    // The generation changes with the bus (NetworkManager gone, back, or another bus): then
    // nothing noted before says anything.
    struct SettingsChanges {
        uint64_t generation = 0;
        std::set<std::string> paths;
    };

    ~NmBusCalls();
    SettingsChanges TakeSettingsChanges();

    // The connection to use (a reference is taken); null when there is none.
    void SetBus(_GDBusConnection* bus);

    bool SetWirelessEnabled(bool on, Error* error);
    // The object path of the stored Wi-Fi connection whose id is `id` (empty when there is none);
    // false when NetworkManager could not be asked.
    bool FindWifiConnection(const std::string& id, std::string* path, Error* error);
    bool Activate(const std::string& connectionPath, const std::string& devicePath, Error* error);
    // A method of NetworkManager's service (args floating or null): the reply, or null with *error
    // filled, after at most timeoutMs.
    _GVariant* Call(const std::string& path, const char* interface, const char* method, _GVariant* args,
                    const _GVariantType* replyType, Error* error, int timeoutMs = kCallTimeoutMs);

private:
    _GDBusConnection* Bus();

    static struct _GDBusMessage* Filter(_GDBusConnection* bus, struct _GDBusMessage* message, int incoming, void* self);

    std::mutex m_mutex;
    _GDBusConnection* m_bus = nullptr;
    unsigned m_filter = 0;
    SettingsChanges m_changes;  // under m_mutex
};
