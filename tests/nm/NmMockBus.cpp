/*
 * Runs a private dbus-daemon in a temporary folder and makes its address the process's system-bus
 * address. It connects to that daemon with GDBus and starts python3 dbusmock with a NetworkManager
 * template that claims the NetworkManager bus name. Tests then drive the mock with synchronous
 * calls. Each wrapper packs its arguments into a GVariant and sends it through Call, which records
 * any failure text in m_error. The reply is then unpacked by PathOf, Done or a small parser. The
 * constructor creates the folder, and StartBus must succeed before StartMock or any call, since
 * every call uses m_connection.
 */
#include "NmMockBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

// Passed to posix_spawn so that children inherit this process's environment, including the bus
// address that StartBus sets before the mock is spawned.
extern char** environ;

namespace {

// The name the mock must own; NameOwned polls for it and every call to the mock is addressed to
// it.
constexpr const char* kService = "org.freedesktop.NetworkManager";
// The object and interface dbusmock uses for its control methods; Call sends to these.
constexpr const char* kMockPath = "/org/freedesktop";
constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";
// Each synchronous call waits at most 5 s, so a call to a frozen mock fails after that time
// instead of hanging.
constexpr int kCallTimeoutMs = 5000;

// Starts argv[0] by absolute path, because posix_spawn does not search PATH. Stdout goes to
// stdoutFd when one is given, otherwise it is appended to logPath, as stderr always is. Returns
// the child's pid, or -1 when the spawn fails.
pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn reports failure through its return value, and pid is forced to -1 so that
    // callers' pid <= 0 checks treat the process as never started.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls 300 times at 10 ms, about 3 s, after SIGTERM. Either path reaps the child and sets pid to
// -1, so a second Stop on the same variable does nothing.
void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // A process that ignores the request is ended after a deadline.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace

// The condition is evaluated before the deadline is checked, so even a zero deadline gives it one
// try. With the 10 s default and 5 ms sleeps, it is polled roughly 2000 times before giving up.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

NmMockBus::NmMockBus() {
    // mkdtemp rewrites the Xs in place. On failure m_dir stays empty, StartBus then refuses to
    // start, and the destructor removes nothing.
    char pattern[] = "/tmp/zelvo-nm-XXXXXX";
    if (mkdtemp(pattern)) m_dir = pattern;
}

// The mock is stopped while the connection is still open, so StopMock can wait for the name to be
// released. The bus is killed only after its client is closed. The folder holding the logs goes
// last, and the error_code overload keeps remove_all from throwing out of the destructor.
NmMockBus::~NmMockBus() {
    StopMock();
    if (m_connection) {
        g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
        g_object_unref(m_connection);
    }
    Stop(m_busPid);
    if (!m_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

bool NmMockBus::StartBus() {
    int fds[2];
    if (m_dir.empty() || pipe(fds) != 0) {
        m_error = "no temporary folder or pipe";
        return false;
    }
    // --print-address writes the bus address to the pipe's write end. --nofork keeps the daemon in
    // the spawned process, so m_busPid is the pid Stop must end.
    m_busPid = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address"}, fds[1], m_dir + "/bus.log");
    // Closing the parent's copy of the write end lets read see end-of-file if the daemon exits
    // without printing. Otherwise the loop below would block for good.
    close(fds[1]);
    std::string line;
    char c;
    while (m_busPid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    if (m_busPid <= 0 || line.empty()) {
        m_error = "dbus-daemon did not start";
        return false;
    }
    m_address = line;
    // Overwrites any existing value, so code in this process and any process spawned afterwards
    // that opens the system bus reaches the private daemon.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.c_str(), 1);
    GError* error = nullptr;
    // MESSAGE_BUS_CONNECTION performs the Hello handshake, which gives the connection a unique
    // name; it can then query name owners and call the mock.
    m_connection =
        g_dbus_connection_new_for_address_sync(m_address.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &error);
    if (!m_connection) {
        m_error = error ? error->message : "cannot connect";
        g_clear_error(&error);
        return false;
    }
    return true;
}

// Asks the bus daemon whether any connection owns kService. A failed call counts as not owned, so
// pollers simply keep waiting.
bool NmMockBus::NameOwned() {
    GVariant* reply =
        g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kService),
                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool NmMockBus::StartMock() {
    // The template path comes from the ZELVO_NM_TEMPLATE macro.
    const std::string templ = std::string(ZELVO_NM_TEMPLATE);
    m_mockPid = Spawn({"/usr/bin/python3", "-m", "dbusmock", "--template", templ}, -1, m_dir + "/mock.log");
    // Spawn returns at once, so success means the mock has claimed the name within WaitUntil's
    // default 10 s. The log path is put in the error so the mock's own output can be found.
    if (m_mockPid <= 0 || !WaitUntil([this] { return NameOwned(); })) {
        m_error = "the NetworkManager mock did not start (see " + m_dir + "/mock.log)";
        return false;
    }
    return true;
}

void NmMockBus::StopMock() {
    Stop(m_mockPid);
    // Waiting until the name is released keeps a following StartMock from seeing the old owner and
    // returning early. The wait is skipped when there is no connection to ask through.
    if (m_connection) WaitUntil([this] { return !NameOwned(); });
}

void NmMockBus::FreezeMock(bool frozen) {
    // SIGSTOP cannot be caught, so calls to a frozen mock time out after kCallTimeoutMs until
    // SIGCONT resumes it. Does nothing when no mock is running.
    if (m_mockPid > 0) kill(m_mockPid, frozen ? SIGSTOP : SIGCONT);
}

// GDBus consumes a floating args value. The reply type is not checked here, and the caller owns a
// non-null reply and must unref it. On failure m_error reads "method: message".
GVariant* NmMockBus::Call(const char* method, GVariant* args) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(m_connection, kService, kMockPath, kMockInterface, method, args,
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        m_error = std::string(method) + ": " + (error ? error->message : "no reply");
        g_clear_error(&error);
    }
    return reply;
}

namespace {
// Takes ownership of the reply and expects one string. "&s" borrows memory from the reply, so the
// text is copied before the unref. A null reply gives an empty string.
std::string PathOf(GVariant* reply) {
    if (!reply) return {};
    const gchar* path = nullptr;
    g_variant_get(reply, "(&s)", &path);
    std::string out = path ? path : "";
    g_variant_unref(reply);
    return out;
}
// Success is a non-null reply. Its contents are discarded, and the reply is released.
bool Done(GVariant* reply) {
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}
}  // namespace

std::string NmMockBus::AddWifi(const std::string& name, const std::string& iface, uint32_t state,
                               const std::string& mac, const std::string& driver, const std::string& version) {
    return PathOf(Call("AddZelvoWifi", g_variant_new("(ssusss)", name.c_str(), iface.c_str(), state, mac.c_str(),
                                                     driver.c_str(), version.c_str())));
}

std::string NmMockBus::AddEthernet(const std::string& name, const std::string& iface, uint32_t state) {
    // The state is sent as a signed 32-bit value because the format says "i", and the cast keeps
    // the varargs type matching that format.
    return PathOf(Call("AddEthernetDevice", g_variant_new("(ssi)", name.c_str(), iface.c_str(), gint32(state))));
}

bool NmMockBus::RemoveDevice(const std::string& path) {
    return Done(Call("RemoveDevice", g_variant_new("(o)", path.c_str())));
}

bool NmMockBus::SetDeviceState(const std::string& path, uint32_t state, uint32_t reason) {
    return Done(Call("SetDeviceState", g_variant_new("(ouu)", path.c_str(), state, reason)));
}

bool NmMockBus::SetRadio(bool softwareOn, bool hardwareOn) {
    return Done(Call("SetRadio", g_variant_new("(bb)", softwareOn, hardwareOn)));
}

bool NmMockBus::AddAccessPoints(const std::string& device, const std::vector<MockAccessPoint>& aps, bool staged) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(saysuuuuuuy)"));
    for (const auto& ap : aps) {
        // The SSID is sent as a byte array rather than a string, so it may hold zero bytes or
        // non-UTF-8 data. Its length comes from size(), not from a terminator.
        GVariant* ssid = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, ap.ssid.data(), ap.ssid.size(), 1);
        g_variant_builder_add(&list, "(s@aysuuuuuuy)", ap.name.c_str(), ssid, ap.bssid.c_str(), ap.flags, ap.wpaFlags,
                              ap.rsnFlags, ap.frequency, ap.maxBitrate, ap.mode, ap.strength);
    }
    // Passing the builder for the array type ends it inside g_variant_new. An empty aps sends an
    // empty array.
    return Done(Call("AddZelvoAccessPoints", g_variant_new("(sa(saysuuuuuuy)b)", device.c_str(), &list, staged)));
}

bool NmMockBus::UpdateAccessPoint(const std::string& apPath, const std::string& ssid, uint8_t strength) {
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, ssid.data(), ssid.size(), 1);
    return Done(Call("UpdateZelvoAccessPoint", g_variant_new("(s@ayy)", apPath.c_str(), bytes, strength)));
}

bool NmMockBus::SetActiveAccessPoint(const std::string& device, const std::string& apPath, uint32_t bitrateKbps) {
    return Done(Call("SetZelvoActiveAccessPoint", g_variant_new("(sou)", device.c_str(), apPath.c_str(), bitrateKbps)));
}

bool NmMockBus::SetIpConfig(const std::string& device, const std::vector<std::string>& ip4,
                            const std::vector<std::string>& ip6) {
    GVariantBuilder v4, v6;
    g_variant_builder_init(&v4, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&v6, G_VARIANT_TYPE("as"));
    for (const auto& a : ip4) g_variant_builder_add(&v4, "s", a.c_str());
    for (const auto& a : ip6) g_variant_builder_add(&v6, "s", a.c_str());
    // Both builders are ended by g_variant_new; an empty vector sends an empty list.
    return Done(Call("SetZelvoIpConfig", g_variant_new("(sasas)", device.c_str(), &v4, &v6)));
}

bool NmMockBus::SetTraffic(const std::string& device, uint64_t txBytes, uint64_t rxBytes) {
    GVariant* reply =
        Call("SetZelvoTraffic", g_variant_new("(stt)", device.c_str(), guint64(txBytes), guint64(rxBytes)));
    // The mock answers with a boolean. A failed call and a false answer both give false.
    if (!reply) return false;
    gboolean applied = FALSE;
    g_variant_get(reply, "(b)", &applied);
    g_variant_unref(reply);
    return applied;
}

bool NmMockBus::RemoveDeviceOnScan(const std::string& device) {
    return Done(Call("RemoveZelvoDeviceOnScan", g_variant_new("(s)", device.c_str())));
}

std::string NmMockBus::AddWifiConnection(const std::string& id, const std::string& ssid, const std::string& keyMgmt,
                                         const std::string& psk) {
    return PathOf(Call("AddZelvoWifiConnection",
                       g_variant_new("(ssss)", id.c_str(), ssid.c_str(), keyMgmt.c_str(), psk.c_str())));
}

bool NmMockBus::SetNetworkSecret(const std::string& ssid, const std::string& psk) {
    return Done(Call("SetZelvoNetworkSecret", g_variant_new("(ss)", ssid.c_str(), psk.c_str())));
}

bool NmMockBus::SetDenied(const std::string& operation, bool denied) {
    return Done(Call("SetZelvoDenied", g_variant_new("(sb)", operation.c_str(), denied)));
}

bool NmMockBus::RemoveDeviceOnActivate(const std::string& device) {
    // This method sends the device as an object path, where RemoveDeviceOnScan sends it as a plain
    // string.
    return Done(Call("RemoveZelvoDeviceOnActivate", g_variant_new("(o)", device.c_str())));
}

// Goes through NetworkManager's public DeactivateConnection rather than the control interface, as
// another client would. The connection path is copied out of the property value before that value
// is released.
bool NmMockBus::DeactivateFromOutside(const std::string& device) {
    GVariant* active = Property(device, "org.freedesktop.NetworkManager.Device", "ActiveConnection");
    if (!active) return false;
    const std::string path = g_variant_get_string(active, nullptr);
    g_variant_unref(active);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(m_connection, kService, "/org/freedesktop/NetworkManager",
                                                  "org.freedesktop.NetworkManager", "DeactivateConnection",
                                                  g_variant_new("(o)", path.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                  kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        m_error = std::string("DeactivateConnection: ") + (error ? error->message : "no reply");
        g_clear_error(&error);
    }
    return Done(reply);
}

// The "(v)" reply type makes a wrongly shaped answer fail like a failed call. The returned value
// is the unboxed variant content, and the caller must unref it.
GVariant* NmMockBus::Property(const std::string& path, const char* interface, const char* name) {
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(m_connection, kService, path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        m_error = std::string("Get ") + name + ": " + (error ? error->message : "no reply");
        g_clear_error(&error);
        return nullptr;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// Each "&o" borrows from the value, so paths are copied before the unref. A failed read gives an
// empty list.
std::vector<std::string> NmMockBus::Connections() {
    std::vector<std::string> paths;
    GVariant* value = Property("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings",
                               "Connections");
    if (!value) return paths;
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    const gchar* path = nullptr;
    while (g_variant_iter_next(&iter, "&o", &path)) paths.emplace_back(path);
    g_variant_unref(value);
    return paths;
}

// Returns a new reference to the first child of the reply, the settings dictionary; the caller
// must unref it.
GVariant* NmMockBus::ConnectionSettings(const std::string& path) {
    GVariant* reply = Call("GetZelvoConnection", g_variant_new("(s)", path.c_str()));
    if (!reply) return nullptr;
    GVariant* settings = g_variant_get_child_value(reply, 0);
    g_variant_unref(reply);
    return settings;
}

bool NmMockBus::UpdateConnection(const std::string& path, GVariant* settings) {
    // "@" inserts the settings value into the message; a caller passing a non-floating value, such
    // as one from ConnectionSettings, keeps its own reference.
    return Done(Call("UpdateZelvoConnection", g_variant_new("(s@a{sa{sv}})", path.c_str(), settings)));
}

bool NmMockBus::RemoveConnection(const std::string& path) {
    return Done(Call("RemoveZelvoConnection", g_variant_new("(s)", path.c_str())));
}

// A connection is kept only when its Unsaved property reads false. A failed read counts as
// unsaved, so that connection is dropped. Settings are gathered before the stop because the old
// paths vanish with the old mock.
bool NmMockBus::RestartMock() {
    std::vector<GVariant*> saved;
    for (const std::string& path : Connections()) {
        GVariant* unsaved = Property(path, "org.freedesktop.NetworkManager.Settings.Connection", "Unsaved");
        const bool onDisk = unsaved && !g_variant_get_boolean(unsaved);
        if (unsaved) g_variant_unref(unsaved);
        if (!onDisk) continue;
        if (GVariant* settings = ConnectionSettings(path)) saved.push_back(settings);
    }
    StopMock();
    bool done = StartMock();
    for (GVariant* settings : saved) {
        // The first failed re-add, or a failed StartMock, stops further adds. The loop still runs
        // to the end only to release each saved reference.
        if (done) done = !PathOf(Call("AddZelvoSavedConnection", g_variant_new("(@a{sa{sv}})", settings))).empty();
        g_variant_unref(settings);
    }
    return done;
}

bool NmMockBus::SetUpdateFailure(uint32_t nth) {
    // 0 clears the pending failure; 1 refuses the next Update2 call.
    return Done(Call("SetZelvoUpdateFailure", g_variant_new("(u)", nth)));
}

bool NmMockBus::SetWifiCapabilities(const std::string& device, uint32_t caps) {
    return Done(Call("SetZelvoWifiCapabilities", g_variant_new("(su)", device.c_str(), caps)));
}

bool NmMockBus::SetAutoconnectFromOutside(const std::string& device, bool on) {
    GError* error = nullptr;
    // Uses the standard Properties Set rather than the control interface, so the change arrives as
    // from another client. The outer "v" takes ownership of the floating boolean.
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, kService, device.c_str(), "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.freedesktop.NetworkManager.Device", "Autoconnect", g_variant_new_boolean(on)),
        nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        m_error = std::string("Set Autoconnect: ") + (error ? error->message : "no reply");
        g_clear_error(&error);
    }
    return Done(reply);
}

std::string NmMockBus::AddAskedConnection(const std::string& id, const std::string& ssid, const std::string& setting,
                                          const std::string& method) {
    return PathOf(Call("AddZelvoAskedConnection",
                       g_variant_new("(ssss)", id.c_str(), ssid.c_str(), setting.c_str(), method.c_str())));
}

std::vector<std::string> NmMockBus::AgentIdentifiers() {
    std::vector<std::string> out;
    // Null arguments send no parameters. The method name says what is asked, and the reply's shape
    // is given by the format below.
    GVariant* reply = Call("GetZelvoAgents", nullptr);
    if (!reply) return out;
    GVariantIter* iter = nullptr;
    // Getting an array into a GVariantIter pointer allocates a new iterator, which must be freed
    // with g_variant_iter_free. Only the second field, the identifier, is kept.
    g_variant_get(reply, "(a(ssu))", &iter);
    const gchar* name = nullptr;
    const gchar* identifier = nullptr;
    guint32 capabilities = 0;
    while (g_variant_iter_next(iter, "(&s&su)", &name, &identifier, &capabilities)) out.emplace_back(identifier);
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return out;
}

std::vector<NmMockBus::AgentCall> NmMockBus::AgentCalls() {
    std::vector<AgentCall> out;
    GVariant* reply = Call("GetZelvoAgentCalls", nullptr);
    if (!reply) return out;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(ssus))", &iter);
    const gchar *method = nullptr, *setting = nullptr, *outcome = nullptr;
    guint32 flags = 0;
    // Strings are borrowed from the reply and copied into each AgentCall before the reply is
    // released. The calls keep the order the mock returned them in.
    while (g_variant_iter_next(iter, "(&s&su&s)", &method, &setting, &flags, &outcome))
        out.push_back({method, setting, flags, outcome});
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return out;
}

// Walks the setting -> property dictionary. Only values that hold a string are kept, and other
// types are skipped. For example, {"802-11-wireless-security": {"psk": "abc", "flags": 1}} yields
// only psk = "abc".
std::map<std::string, std::map<std::string, std::string>> NmMockBus::AgentSecrets(const std::string& connectionPath) {
    std::map<std::string, std::map<std::string, std::string>> out;
    GVariant* reply = Call("GetZelvoAgentSecrets", g_variant_new("(s)", connectionPath.c_str()));
    if (!reply) return out;
    GVariant* all = g_variant_get_child_value(reply, 0);
    GVariantIter settings;
    g_variant_iter_init(&settings, all);
    const gchar* setting = nullptr;
    GVariant* values = nullptr;
    while (g_variant_iter_next(&settings, "{&s@a{sv}}", &setting, &values)) {
        GVariantIter props;
        g_variant_iter_init(&props, values);
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // Each "@a{sv}" and "v" extraction returns a new reference, which is why values and value
        // are released inside the loops.
        while (g_variant_iter_next(&props, "{&sv}", &key, &value)) {
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
                out[setting][key] = g_variant_get_string(value, nullptr);
            g_variant_unref(value);
        }
        g_variant_unref(values);
    }
    g_variant_unref(all);
    g_variant_unref(reply);
    return out;
}
