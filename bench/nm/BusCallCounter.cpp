/*
 * Opens a private connection to the bus at an address, turns it into a monitor with BecomeMonitor
 * and counts every incoming method call in a message filter, keyed as "interface.member", with
 * Properties.Get keys also carrying the property name. Start must succeed before anything is
 * counted. The filter runs on GDBus's worker thread, so Reset and ByMember share a mutex with it,
 * while Calls reads the atomic total without the lock. The destructor closes and drops the
 * connection whenever one was opened.
 */
#include "BusCallCounter.h"

BusCallCounter::~BusCallCounter() {
    if (!m_connection) return;
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
}

// If BecomeMonitor fails, m_connection stays set, so the destructor still closes it.
bool BusCallCounter::Start(const std::string& address, std::string* error) {
    GError* e = nullptr;
    m_connection =
        g_dbus_connection_new_for_address_sync(address.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &e);
    if (!m_connection) {
        *error = e ? e->message : "cannot connect";
        g_clear_error(&e);
        return false;
    }
    m_name = g_dbus_connection_get_unique_name(m_connection);
    g_dbus_connection_add_filter(m_connection, &BusCallCounter::Filter, this, nullptr);
    // Only method calls are matched; the trailing nullptr ends the string array for the ^as
    // format, and the 0u is the flags argument.
    const char* rules[] = {"type='method_call'", nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
        "BecomeMonitor", g_variant_new("(^asu)", rules, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &e);
    if (!reply) {
        *error = e ? e->message : "BecomeMonitor failed";
        g_clear_error(&e);
        return false;
    }
    g_variant_unref(reply);
    m_watching = true;
    return true;
}

void BusCallCounter::Reset() {
    std::lock_guard lock(m_mutex);
    m_calls = 0;
    m_byMember.clear();
}

std::map<std::string, long> BusCallCounter::ByMember() const {
    std::lock_guard lock(m_mutex);
    return m_byMember;
}

GDBusMessage* BusCallCounter::Filter(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    auto* self = static_cast<BusCallCounter*>(data);
    if (!incoming) return message;
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    // The answer to becoming a monitor is ours; once one, the connection only listens: what it
    // sees of others' traffic never reaches GDBus, which would answer calls or match replies by
    // serial.
    const char* destination = g_dbus_message_get_destination(message);
    // Until m_watching is set, replies and errors addressed to this connection go on to GDBus so
    // the BecomeMonitor call can finish; everything else is consumed below.
    if (!self->m_watching && type != G_DBUS_MESSAGE_TYPE_METHOD_CALL && type != G_DBUS_MESSAGE_TYPE_SIGNAL &&
        destination && self->m_name == destination)
        return message;
    if (type == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        const char* interface = g_dbus_message_get_interface(message);
        const char* member = g_dbus_message_get_member(message);
        std::string key = std::string(interface ? interface : "") + "." + (member ? member : "");
        // Property reads name what they read.
        if (key == "org.freedesktop.DBus.Properties.Get") {
            if (GVariant* body = g_dbus_message_get_body(message); body && g_variant_n_children(body) == 2) {
                const char* name = nullptr;
                g_variant_get_child(body, 1, "&s", &name);
                key += std::string(" ") + (name ? name : "");
            }
        }
        std::lock_guard lock(self->m_mutex);
        ++self->m_calls;
        ++self->m_byMember[key];
    }
    // The filter owns the message: it drops the reference and returns null so GDBus handles
    // nothing further.
    g_object_unref(message);
    return nullptr;
}
