/*
 * Wraps NetworkManager's settings D-Bus service in blocking calls through the shared NmBusCalls:
 * listing connection paths, reading one as a libnm connection with or without secrets, and adding,
 * updating and deleting one. Each call returns false or null on failure, with *error filled by the
 * bus call or, when libnm rejects a reply, by Fail. Read takes two rounds: GetSettings gives the
 * settings without secrets, then GetSecrets is asked once for each security setting the connection
 * holds. Add and Update send the whole connection, secrets included, and ask for it to be kept on
 * disk.
 */
#include "zelcore/nm/NmSettingsCalls.h"

#include <NetworkManager.h>

namespace {

// AddConnection2 and Update2: kept on disk.
constexpr uint32_t kToDisk = 0x1;

// The settings whose secrets a Wi-Fi connection may hold.
constexpr const char* kSecretSettings[] = {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_802_1X_SETTING_NAME};

// Errors raised here rather than by the bus get an empty name, so Gone() is false for them and
// only the message is left to report.
void Fail(NmSettingsCalls::Error* error, const std::string& message) {
    error->name.clear();
    error->message = message;
}

}  // namespace

// Matches the D-Bus error names that mean the path or the connection behind it no longer exists,
// such as a connection deleted between List and Read; every other name, including the empty one
// Fail sets, gives false.
bool NmSettingsCalls::Gone(const Error& error) {
    return error.name == "org.freedesktop.DBus.Error.UnknownObject" ||
           error.name == "org.freedesktop.DBus.Error.UnknownMethod" ||
           error.name == "org.freedesktop.DBus.Error.UnknownInterface" ||
           error.name == "org.freedesktop.NetworkManager.Settings.InvalidConnection";
}

bool NmSettingsCalls::List(std::vector<std::string>* paths, Error* error) {
    GVariant* reply = m_bus.Call(NM_DBUS_PATH_SETTINGS, NM_DBUS_INTERFACE_SETTINGS, "ListConnections", nullptr,
                                 G_VARIANT_TYPE("(ao)"), error);
    if (!reply) return false;
    // Cleared only after the call succeeds, so on failure the caller's vector keeps its old
    // contents.
    paths->clear();
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(ao)", &iter);
    // "&o" borrows each path from the reply; emplace_back copies it before the reply is released
    // below.
    const gchar* path = nullptr;
    while (g_variant_iter_next(iter, "&o", &path)) paths->emplace_back(path);
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return true;
}

NmConnectionPtr NmSettingsCalls::Read(const std::string& path, bool withSecrets, Error* error) {
    GVariant* reply = m_bus.Call(path, NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "GetSettings", nullptr,
                                 G_VARIANT_TYPE("(a{sa{sv}})"), error);
    if (!reply) return nullptr;
    GVariant* settings = g_variant_get_child_value(reply, 0);
    GError* failure = nullptr;
    NmConnectionPtr connection(nm_simple_connection_new_from_dbus(settings, &failure));
    g_variant_unref(settings);
    g_variant_unref(reply);
    if (!connection) {
        Fail(error, std::string("the connection's settings are not valid: ") + (failure ? failure->message : "?"));
        g_clear_error(&failure);
        return nullptr;
    }
    // Without secrets, the GetSettings result is the whole answer, because NetworkManager leaves
    // secrets out of it.
    if (!withSecrets) return connection;
    // One GetSecrets call for each security setting present: a WPA-PSK connection has only the
    // wireless-security setting, so it makes one call and skips 802.1X.
    for (const char* name : kSecretSettings) {
        if (!nm_connection_get_setting_by_name(connection.get(), name)) continue;
        GVariant* secrets = m_bus.Call(path, NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "GetSecrets",
                                       g_variant_new("(s)", name), G_VARIANT_TYPE("(a{sa{sv}})"), error);
        // A failed secrets call throws away the connection built so far; *error comes from the
        // bus, so Gone still applies.
        if (!secrets) return nullptr;
        GVariant* all = g_variant_get_child_value(secrets, 0);
        const bool taken = nm_connection_update_secrets(connection.get(), name, all, &failure);
        g_variant_unref(all);
        g_variant_unref(secrets);
        if (!taken) {
            // The reason names the setting, never a secret's value.
            Fail(error, std::string("the secrets of ") + name + " are not valid: " + (failure ? failure->message : "?"));
            g_clear_error(&failure);
            return nullptr;
        }
    }
    return connection;
}

bool NmSettingsCalls::Add(NMConnection* connection, std::string* path, Error* error) {
    GVariant* settings = nm_connection_to_dbus(connection, NM_CONNECTION_SERIALIZE_ALL);
    GVariant* reply = m_bus.Call(NM_DBUS_PATH_SETTINGS, NM_DBUS_INTERFACE_SETTINGS, "AddConnection2",
                                 g_variant_new("(@a{sa{sv}}u@a{sv})", settings, kToDisk,
                                               g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
                                 G_VARIANT_TYPE("(oa{sv})"), error);
    if (!reply) return false;
    const gchar* added = nullptr;
    // Only the new object path is taken and the result dictionary is skipped; the borrowed path is
    // copied into *path before the reply is freed.
    g_variant_get(reply, "(&oa{sv})", &added, nullptr);
    *path = added;
    g_variant_unref(reply);
    return true;
}

bool NmSettingsCalls::Update(const std::string& path, NMConnection* connection, Error* error) {
    GVariant* settings = nm_connection_to_dbus(connection, NM_CONNECTION_SERIALIZE_ALL);
    // Same arguments as AddConnection2: the on-disk flag and an empty options dictionary; the
    // reply's dictionary goes unused.
    GVariant* reply = m_bus.Call(path, NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "Update2",
                                 g_variant_new("(@a{sa{sv}}u@a{sv})", settings, kToDisk,
                                               g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
                                 G_VARIANT_TYPE("(a{sv})"), error);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}

bool NmSettingsCalls::Delete(const std::string& path, Error* error) {
    // No reply type is given, so any successful reply counts.
    GVariant* reply = m_bus.Call(path, NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "Delete", nullptr, nullptr, error);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}
