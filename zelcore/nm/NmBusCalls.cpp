/*
 * Makes blocking D-Bus calls to NetworkManager from any thread, through a bus connection that
 * SetBus hands in and a mutex guards. Each public call first takes its own reference to the bus
 * under the lock through Bus(), then makes the call with the lock released, then drops that
 * reference. SetBus can therefore swap or clear the bus during a call without freeing it under
 * that call. SetBus also installs a message filter that notes the object paths of stored
 * connections that NetworkManager adds, updates or removes. TakeSettingsChanges hands out those
 * paths together with a generation, which SetBus bumps on every change of bus. CallSync turns
 * every failure, including having no bus at all, into an Error whose remote error name is kept
 * apart from its text.
 */
#include "zelcore/nm/NmBusCalls.h"

#include <NetworkManager.h>

#include <chrono>
#include <cstring>

namespace {

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kWifiType = "802-11-wireless";

// A call on NetworkManager's service; the reply, or null with *error filled.
GVariant* CallSync(GDBusConnection* bus, const char* path, const char* interface, const char* method, GVariant* args,
                   const GVariantType* replyType, NmBusCalls::Error* error,
                   int timeoutMs = NmBusCalls::kCallTimeoutMs) {
    // With no bus, a floating args would leak, so it is sunk and unreffed here. This is the same
    // ownership that g_dbus_connection_call_sync would have taken.
    if (!bus) {
        if (args) g_variant_unref(g_variant_ref_sink(args));
        error->name.clear();
        error->message = "NetworkManager is not running";
        return nullptr;
    }
    GError* failure = nullptr;
    // Blocks this thread for at most timeoutMs. A null replyType skips the check of the reply's
    // type, which the "Set" calls rely on.
    GVariant* reply = g_dbus_connection_call_sync(bus, NM_DBUS_SERVICE, path, interface, method, args, replyType,
                                                  G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &failure);
    if (reply) return reply;
    error->name.clear();
    error->message = failure ? failure->message : "no answer";
    // For errors sent by NetworkManager, GDBus puts the remote error name in front of the message.
    // The name goes into error->name, where Denied() compares it, and is stripped from the text
    // kept in error->message.
    if (failure && g_dbus_error_is_remote_error(failure)) {
        gchar* name = g_dbus_error_get_remote_error(failure);
        error->name = name ? name : "";
        g_free(name);
        g_dbus_error_strip_remote_error(failure);
        error->message = failure->message;
    }
    g_clear_error(&failure);
    return nullptr;
}

// For calls whose reply carries nothing needed: a reply means success and is freed at once.
bool Done(GVariant* reply) {
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}

}  // namespace

bool NmBusCalls::Error::Denied() const { return name == "org.freedesktop.NetworkManager.PermissionDenied"; }

NmBusCalls::~NmBusCalls() { SetBus(nullptr); }

// The swap, the generation bump and the clearing of noted paths all happen in one locked step.
// This keeps paths noted on the old bus from ever being handed out under the new generation.
void NmBusCalls::SetBus(GDBusConnection* bus) {
    GDBusConnection* old = nullptr;
    guint oldFilter = 0;
    {
        std::lock_guard lock(m_mutex);
        old = m_bus;
        oldFilter = m_filter;
        m_bus = bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr;
        m_filter = 0;
        ++m_changes.generation;
        m_changes.paths.clear();
    }
    // The filter's data is this object, which outlives every bus it watches.
    if (old && oldFilter) g_dbus_connection_remove_filter(old, oldFilter);
    if (bus) {
        // The filter is added with the lock released, because the filter callback takes the same
        // lock. If another SetBus replaced m_bus in the meantime, this filter belongs to a bus
        // that is no longer current and is removed at once.
        const guint filter = g_dbus_connection_add_filter(
            bus,
            [](GDBusConnection* b, GDBusMessage* m, gboolean incoming, gpointer self) {
                return Filter(b, m, incoming, self);
            },
            this, nullptr);
        std::lock_guard lock(m_mutex);
        if (m_bus == bus) m_filter = filter;
        else g_dbus_connection_remove_filter(bus, filter);
    }
    // The old bus's reference is dropped only after its filter has been removed.
    if (old) g_object_unref(old);
}

// Runs for every message on the bus and always passes it through unchanged, only noting paths. For
// "Updated", the changed connection is the signal's own object path. For "NewConnection" and
// "ConnectionRemoved", it is the single "(o)" argument. Any other signal, or one without a path,
// notes nothing.
GDBusMessage* NmBusCalls::Filter(GDBusConnection*, GDBusMessage* message, int incoming, void* data) {
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL) return message;
    const char* interface = g_dbus_message_get_interface(message);
    const char* member = g_dbus_message_get_member(message);
    if (!interface || !member) return message;
    std::string path;
    if (std::strcmp(interface, NM_DBUS_INTERFACE_SETTINGS_CONNECTION) == 0 && std::strcmp(member, "Updated") == 0) {
        path = g_dbus_message_get_path(message) ? g_dbus_message_get_path(message) : "";
    } else if (std::strcmp(interface, NM_DBUS_INTERFACE_SETTINGS) == 0 &&
               (std::strcmp(member, "NewConnection") == 0 || std::strcmp(member, "ConnectionRemoved") == 0)) {
        GVariant* body = g_dbus_message_get_body(message);
        const gchar* named = nullptr;
        // The body's type is checked before borrowing the path with "&o", so a signal of another
        // shape notes nothing instead of failing inside g_variant_get.
        if (body && g_variant_is_of_type(body, G_VARIANT_TYPE("(o)"))) g_variant_get(body, "(&o)", &named);
        path = named ? named : "";
    }
    if (path.empty()) return message;
    auto* self = static_cast<NmBusCalls*>(data);
    std::lock_guard lock(self->m_mutex);
    // A set, so that several signals about one connection between two takes leave a single entry.
    self->m_changes.paths.insert(std::move(path));
    return message;
}

// Moves the noted paths out, so each path is handed out once. A caller that sees a generation
// different from its previous take knows the bus changed in between.
NmBusCalls::SettingsChanges NmBusCalls::TakeSettingsChanges() {
    std::lock_guard lock(m_mutex);
    SettingsChanges taken{m_changes.generation, std::move(m_changes.paths)};
    // The moved-from set is cleared explicitly, so the next notes start from an empty set.
    m_changes.paths.clear();
    return taken;
}

// Returns a new reference that the caller must unref. Holding it keeps the connection alive even
// if SetBus drops the stored one meanwhile.
GDBusConnection* NmBusCalls::Bus() {
    std::lock_guard lock(m_mutex);
    return m_bus ? G_DBUS_CONNECTION(g_object_ref(m_bus)) : nullptr;
}

bool NmBusCalls::SetWirelessEnabled(bool on, Error* error) {
    GDBusConnection* bus = Bus();
    // Sets the manager object's "WirelessEnabled" property through the standard Properties
    // interface.
    const bool done = Done(CallSync(bus, NM_DBUS_PATH, kPropertiesInterface, "Set",
                                    g_variant_new("(ssv)", NM_DBUS_INTERFACE, "WirelessEnabled", g_variant_new_boolean(on)),
                                    nullptr, error));
    if (bus) g_object_unref(bus);
    return done;
}

// Asks NetworkManager for all stored connections, then asks each one in turn for its settings. The
// first whose connection id equals id and whose type is "802-11-wireless" wins, and the loop stops
// there.
bool NmBusCalls::FindWifiConnection(const std::string& id, std::string* path, Error* error) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kCallTimeoutMs);
    GDBusConnection* bus = Bus();
    std::string found;
    GVariant* list = CallSync(bus, NM_DBUS_PATH_SETTINGS, NM_DBUS_INTERFACE_SETTINGS, "ListConnections", nullptr,
                              G_VARIANT_TYPE("(ao)"), error);
    bool answered = list != nullptr;
    if (list) {
        GVariantIter* paths = nullptr;
        g_variant_get(list, "(ao)", &paths);
        const gchar* candidate = nullptr;
        while (found.empty() && g_variant_iter_next(paths, "&o", &candidate)) {
            // The whole lookup keeps to one call's deadline.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Each GetSettings gets only what is left of the shared deadline. Example: with 5000
            // ms in all, if earlier candidates took 4800 ms, the next one gets 200 ms. Once
            // nothing is left, the lookup counts as unanswered.
            if (left <= 0) {
                error->name.clear();
                error->message = "NetworkManager did not list its connections in time";
                answered = false;
                break;
            }
            Error ignored;  // a connection that went away meanwhile is simply not the one
            GVariant* settings = CallSync(bus, candidate, NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "GetSettings", nullptr,
                                          G_VARIANT_TYPE("(a{sa{sv}})"), &ignored, static_cast<int>(left));
            // A candidate whose settings could not be read is passed over, and the lookup goes on
            // with the next one.
            if (!settings) continue;
            GVariant* all = g_variant_get_child_value(settings, 0);
            GVariant* connection = g_variant_lookup_value(all, NM_SETTING_CONNECTION_SETTING_NAME, G_VARIANT_TYPE("a{sv}"));
            const gchar* connectionId = nullptr;
            const gchar* type = nullptr;
            if (connection && g_variant_lookup(connection, NM_SETTING_CONNECTION_ID, "&s", &connectionId) &&
                g_variant_lookup(connection, NM_SETTING_CONNECTION_TYPE, "&s", &type) && id == connectionId &&
                std::strcmp(type, kWifiType) == 0)
                found = candidate;
            if (connection) g_variant_unref(connection);
            g_variant_unref(all);
            g_variant_unref(settings);
        }
        g_variant_iter_free(paths);
        g_variant_unref(list);
    }
    // *path is always written. It is empty when the lookup was unanswered, and also when it was
    // answered with no match, which returns true.
    if (bus) g_object_unref(bus);
    *path = answered ? found : std::string();
    return answered;
}

bool NmBusCalls::Activate(const std::string& connectionPath, const std::string& devicePath, Error* error) {
    GDBusConnection* bus = Bus();
    // The third argument "/" names no specific object for the activation.
    const bool done = Done(CallSync(bus, NM_DBUS_PATH, NM_DBUS_INTERFACE, "ActivateConnection",
                                    g_variant_new("(ooo)", connectionPath.c_str(), devicePath.c_str(), "/"),
                                    G_VARIANT_TYPE("(o)"), error));
    if (bus) g_object_unref(bus);
    return done;
}

// Same ownership as CallSync: a floating args is consumed, and a non-null reply belongs to the
// caller.
GVariant* NmBusCalls::Call(const std::string& path, const char* interface, const char* method, GVariant* args,
                           const GVariantType* replyType, Error* error, int timeoutMs) {
    GDBusConnection* bus = Bus();
    GVariant* reply = CallSync(bus, path.c_str(), interface, method, args, replyType, error, timeoutMs);
    if (bus) g_object_unref(bus);
    return reply;
}
