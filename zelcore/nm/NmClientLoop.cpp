/*
 * Runs libnm's client on a thread of its own with a private GMainContext, and turns what
 * NetworkManager reports into calls on an NmDeviceListener. The constructor starts the thread. Run
 * creates a Session there, starts creating the client asynchronously, and marks the loop started
 * at the first answer or failure, which is what WaitStarted waits for. It then iterates the
 * context until the destructor sets m_stop. Session holds the client, one Track per Wi-Fi device,
 * the bus it shares with NmBusCalls, and the secret agent. Other threads reach it only through
 * Post. Bursts of changes are coalesced into one report, and traffic counters are fetched only
 * while someone asks for them.
 */
#include "zelcore/nm/NmClientLoop.h"

#include <NetworkManager.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelcore/nm/NmBusCalls.h"
#include "zelcore/nm/NmDeviceListener.h"
#include "zelcore/nm/NmSecretAgent.h"

namespace {

constexpr guint kRetrySeconds = 5;              // looking again for a system bus
constexpr gint64 kReleaseDeadlineUs = 2000000;  // letting libnm finish its calls at the end
constexpr int kCallTimeoutMs = NmBusCalls::kCallTimeoutMs;  // a D-Bus call of our own to NetworkManager
constexpr uint32_t kStatisticsRateMs = 1000;    // NetworkManager's refresh while counters are asked
// Together with the 5 s check, a device nobody asks about has its refresh rate put back between 30
// and about 35 seconds after its last ask.
constexpr gint64 kStatisticsIdleUs = 30000000;  // no ask for this long: the refresh goes back
constexpr guint kStatisticsCheckSeconds = 5;
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// Weak-reference callback that sets the flag DropClient waits on while libnm finishes its work.
void MarkGone(gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }

bool Cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

// Copies an access point into plain values, so the listener keeps no libnm object.
NmAccessPoint Copy(NMAccessPoint* ap) {
    NmAccessPoint out;
    out.path = Text(nm_object_get_path(NM_OBJECT(ap)));
    if (GBytes* ssid = nm_access_point_get_ssid(ap)) {
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(ssid, &size));
        if (data) out.ssid.assign(data, size);  // byte for byte: NUL and non-UTF-8 bytes stay
    }
    if (const char* bssid = nm_access_point_get_bssid(ap)) WuMacAddress::Parse(bssid, &out.bssid);
    out.flags = nm_access_point_get_flags(ap);
    out.wpaFlags = nm_access_point_get_wpa_flags(ap);
    out.rsnFlags = nm_access_point_get_rsn_flags(ap);
    out.frequency = nm_access_point_get_frequency(ap);
    out.maxBitrate = nm_access_point_get_max_bitrate(ap);
    out.mode = nm_access_point_get_mode(ap);
    out.strength = nm_access_point_get_strength(ap);
    return out;
}

// The first address of an IP configuration; with preferGlobal, a link-local one only when no other.
WuIp6Address FirstAddress(NMIPConfig* config, bool preferGlobal) {
    WuIp6Address first;
    if (!config) return first;
    GPtrArray* addresses = nm_ip_config_get_addresses(config);
    for (guint i = 0; addresses && i < addresses->len; ++i) {
        WuIp6Address a;
        auto* address = static_cast<NMIPAddress*>(g_ptr_array_index(addresses, i));
        // Entries that do not parse, or parse as empty, are skipped.
        if (!WuIp6Address::Parse(Text(nm_ip_address_get_address(address)), &a) || a.IsEmpty()) continue;
        // Link-local means fe80::/10: first byte 0xFE and the top two bits of the second byte
        // equal to 10. An IPv4 address never counts as link-local here.
        const bool linkLocal = !a.IsV4() && a.Bytes()[0] == 0xFE && (a.Bytes()[1] & 0xC0) == 0x80;
        if (!preferGlobal || !linkLocal) return a;
        if (first.IsEmpty()) first = a;
    }
    return first;
}

}  // namespace

// libnm's client and the devices it reports, on the loop's thread only.
class NmClientLoop::Session {
public:
    Session(NmDeviceListener& listener, NmBusCalls& calls, NmCredentialCache& cache, NmPromptSlot& prompts,
            GMainContext* context)
        : m_listener(listener), m_calls(calls), m_cache(cache), m_prompts(prompts), m_context(context) {}

    // m_closing is set first so that no retry can be scheduled from here on. Cancelling makes
    // every pending callback that uses m_cancel see a cancelled error and return without touching
    // this object.
    ~Session() {
        m_closing = true;
        if (m_retry) {
            g_source_destroy(m_retry);
            g_source_unref(m_retry);
        }
        g_cancellable_cancel(m_cancel);
        DropClient();
        g_object_unref(m_cancel);
    }

    // Used both for the first attempt and for every retry; the answer comes to OnClientReady.
    void Begin() { nm_client_new_async(m_cancel, &Session::OnClientReady, this); }

    bool Started() const { return m_started; }

    // The track is looked up by path, because the request arrives later through Post. The Call
    // carries the path to OnScanRequested, which only reports a refusal.
    void RequestScan(const std::string& path) {
        Track* track = Find(path);
        if (!track) return;  // the device went away meanwhile
        nm_device_wifi_request_scan_async(NM_DEVICE_WIFI(track->device), m_cancel, &Session::OnScanRequested,
                                          new Call{this, path});
    }

    // Every call renews the time of the last ask. Only the first call for a device subscribes to
    // its statistics PropertiesChanged signal and reads the current properties. OnStatisticsRead
    // then decides whether the refresh rate has to be raised. Nothing happens without a bus.
    void WantStatistics(const std::string& path) {
        Track* track = Find(path);
        if (!track || !m_bus) return;
        track->statisticsAskedUs = g_get_monotonic_time();
        if (track->statisticsOn) return;
        track->statisticsOn = true;
        track->statisticsSignal = g_dbus_connection_signal_subscribe(
            // Any sender: the signal comes from NetworkManager's unique name, and the path is its device.
            m_bus, nullptr, kPropertiesInterface, "PropertiesChanged", path.c_str(),
            NM_DBUS_INTERFACE_DEVICE_STATISTICS, G_DBUS_SIGNAL_FLAGS_NONE, &Session::OnStatisticsChanged,
            new Call{this, path}, [](gpointer call) { delete static_cast<Call*>(call); });
        // The Call object is freed in OnStatisticsRead; the subscription's own Call is freed by
        // the destroy notify above.
        g_dbus_connection_call(m_bus, NM_DBUS_SERVICE, path.c_str(), kPropertiesInterface, "GetAll",
                               g_variant_new("(s)", NM_DBUS_INTERFACE_DEVICE_STATISTICS), G_VARIANT_TYPE("(a{sv})"),
                               G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, m_cancel, &Session::OnStatisticsRead,
                               new Call{this, path});
    }

private:
    // Stored connections added, changed or removed by any client (any sender, as above).
    void WatchConnections() {
        // The subscriptions are kept in m_connectionSignals so that DropClient can remove them.
        const std::pair<const char*, const char*> signals[] = {
            {NM_DBUS_INTERFACE_SETTINGS, "NewConnection"},
            {NM_DBUS_INTERFACE_SETTINGS, "ConnectionRemoved"},
            {NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "Updated"},
        };
        for (const auto& [interface, member] : signals)
            m_connectionSignals.push_back(g_dbus_connection_signal_subscribe(
                m_bus, nullptr, interface, member, nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
                    // Only a notice with no details; the listener reads the connections again
                    // itself.
                    static_cast<Session*>(data)->m_listener.OnConnectionsChanged();
                },
                this, nullptr));
        // Whatever changed while nobody watched is read again.
        m_listener.OnConnectionsChanged();
    }

    // What the library keeps of one Wi-Fi device.
    struct Track {
        // Signal handlers receive the Track itself as their data, and reach the Session through
        // owner.
        Session* owner = nullptr;  // handlers on the device and its access points carry the track only
        std::string path;
        NMDevice* device = nullptr;                // with a reference
        std::vector<NMAccessPoint*> accessPoints;  // each with a reference and our handler
        // Replaced as a whole, never changed in place, so snapshots already handed to the listener
        // stay as they were.
        std::shared_ptr<const std::vector<NmAccessPoint>> list = std::make_shared<std::vector<NmAccessPoint>>();
        // Both flags start true so that the first Report copies the access points.
        bool membersChanged = true;  // the set of access points changed
        bool valuesChanged = true;   // a value of one of them changed
        GSource* publish = nullptr;  // a pending report of the changes
        NMIPConfig* ip4 = nullptr;   // watched, with a reference
        NMIPConfig* ip6 = nullptr;
        bool statisticsOn = false;  // the counters are being asked for
        // Counters are reported only while this is true; until then they could be stale.
        bool refreshLive = false;   // NetworkManager refreshes the counters
        guint statisticsSignal = 0;
        gint64 statisticsAskedUs = 0;
        // Set only when this code raised the rate, so StopStatistics puts back only what it
        // changed.
        std::optional<uint32_t> previousRate;  // the refresh rate we changed, to put back
        std::optional<uint64_t> txBytes, rxBytes;
    };

    // An asynchronous call's way back: the device is looked up again by path when it answers.
    struct Call {
        Session* self;
        std::string path;
    };

    // A cancelled creation means the Session is being destroyed, so data must not be touched. Any
    // other outcome, success or failure, sets m_started so that Run stops waiting.
    static void OnClientReady(GObject*, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        NMClient* client = nm_client_new_finish(result, &error);
        if (!client && Cancelled(error)) {
            g_error_free(error);
            return;  // the session is going away
        }
        auto* self = static_cast<Session*>(data);
        self->m_started = true;
        if (!client) {
            self->m_listener.OnTrace(std::string("zelcore: cannot reach NetworkManager: ") +
                                     (error ? error->message : "no system bus") + "; trying again");
            g_clear_error(&error);
            self->m_listener.OnServiceRunning(false);
            self->ScheduleRetry();
            return;
        }
        self->Attach(client);
    }

    // At most one retry is pending. The callback clears m_retry before calling Begin, so the
    // destructor never destroys a source that has already fired, and a later failure can schedule
    // a fresh retry.
    void ScheduleRetry() {
        if (m_retry || m_closing) return;
        m_retry = g_timeout_source_new_seconds(kRetrySeconds);
        g_source_set_callback(
            m_retry,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<Session*>(data);
                g_source_unref(self->m_retry);
                self->m_retry = nullptr;
                self->Begin();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(m_retry, m_context);
    }

    // The bus is handed to NmBusCalls before WatchConnections and the agent start. The agent and
    // the connection signals exist only when the client has a bus.
    void Attach(NMClient* client) {
        m_client = client;
        // The system bus going away must not end the program (GLib's default for its shared
        // connection); the client reports NetworkManager gone instead.
        if (GDBusConnection* bus = nm_client_get_dbus_connection(client)) {
            g_dbus_connection_set_exit_on_close(bus, FALSE);
            m_bus = G_DBUS_CONNECTION(g_object_ref(bus));
            m_calls.SetBus(bus);
            WatchConnections();
            m_agent = std::make_unique<NmSecretAgent>(m_bus, m_context, m_cache, m_prompts,
                                                      [this](const std::string& line) { m_listener.OnTrace(line); });
        }
        g_signal_connect(client, "device-added", G_CALLBACK(&Session::OnDeviceAdded), this);
        g_signal_connect(client, "device-removed", G_CALLBACK(&Session::OnDeviceRemoved), this);
        g_signal_connect(client, "notify::" NM_CLIENT_NM_RUNNING, G_CALLBACK(&Session::OnRunningChanged), this);
        g_signal_connect(client, "notify::" NM_CLIENT_WIRELESS_ENABLED, G_CALLBACK(&Session::OnRadioChanged), this);
        g_signal_connect(client, "notify::" NM_CLIENT_WIRELESS_HARDWARE_ENABLED, G_CALLBACK(&Session::OnRadioChanged),
                         this);
        // The idle check repeats for as long as the client is attached, until DropClient removes
        // it.
        m_statisticsCheck = g_timeout_source_new_seconds(kStatisticsCheckSeconds);
        g_source_set_callback(
            m_statisticsCheck,
            [](gpointer data) -> gboolean {
                static_cast<Session*>(data)->EndIdleStatistics();
                return G_SOURCE_CONTINUE;
            },
            this, nullptr);
        g_source_attach(m_statisticsCheck, m_context);
        Refresh();
    }

    // Reports whatever libnm knows now: whether NetworkManager runs, the radio and every device.
    void Refresh() {
        // Runs when the client is attached and whenever the running state of NetworkManager
        // changes. When NetworkManager stops, all devices are reported gone.
        const bool running = nm_client_get_nm_running(m_client);
        m_listener.OnServiceRunning(running);
        if (m_agent) {
            // A NetworkManager that (re)appears knows no agent yet.
            if (running) m_agent->Register(Text(nm_client_get_dbus_name_owner(m_client)));
            else m_agent->Lost();
        }
        if (!running) {
            m_listener.OnTrace("zelcore: NetworkManager is not running; no adapters until it starts");
            ForgetDevices();
            return;
        }
        m_listener.OnTrace(std::string("zelcore: NetworkManager ") + Text(nm_client_get_version(m_client)) +
                           " is running");
        ReportRadio();
        const GPtrArray* devices = nm_client_get_devices(m_client);
        // Watch skips paths it already tracks, so running Refresh again does not duplicate
        // devices.
        for (guint i = 0; devices && i < devices->len; ++i) Watch(NM_DEVICE(g_ptr_array_index(devices, i)));
    }

    void ReportRadio() {
        m_listener.OnRadio(nm_client_wireless_get_enabled(m_client), nm_client_wireless_hardware_get_enabled(m_client));
    }

    Track* Find(const std::string& path) {
        auto it = m_devices.find(path);
        return it == m_devices.end() ? nullptr : it->second.get();
    }

    void Watch(NMDevice* device) {
        // Only Wi-Fi devices are tracked.
        if (!NM_IS_DEVICE_WIFI(device)) return;  // wired and other devices are no wireless adapters
        const std::string path = Text(nm_object_get_path(NM_OBJECT(device)));
        if (path.empty() || m_devices.count(path)) return;
        auto track = std::make_unique<Track>();
        track->owner = this;
        track->path = path;
        track->device = NM_DEVICE(g_object_ref(device));
        Track* t = track.get();
        m_devices[path] = std::move(track);
        // The Track pointer stays valid while it is in m_devices. Unwatch disconnects every
        // handler that carries it before erasing it.
        g_signal_connect(device, "notify", G_CALLBACK(&Session::OnDeviceChanged), t);
        g_signal_connect(device, "access-point-added", G_CALLBACK(&Session::OnMembersChanged), t);
        g_signal_connect(device, "access-point-removed", G_CALLBACK(&Session::OnMembersChanged), t);
        Report(*t);
    }

    // The access points' values, copied again only when something changed since the last time.
    void CopyAccessPoints(Track& t) {
        if (t.membersChanged) {
            for (NMAccessPoint* ap : t.accessPoints) {
                g_signal_handlers_disconnect_by_data(ap, &t);
                g_object_unref(ap);
            }
            t.accessPoints.clear();
            const GPtrArray* aps = nm_device_wifi_get_access_points(NM_DEVICE_WIFI(t.device));
            for (guint i = 0; aps && i < aps->len; ++i) {
                auto* ap = NM_ACCESS_POINT(g_object_ref(g_ptr_array_index(aps, i)));
                g_signal_connect(ap, "notify", G_CALLBACK(&Session::OnValuesChanged), &t);
                t.accessPoints.push_back(ap);
            }
            t.membersChanged = false;
            t.valuesChanged = true;
        }
        if (!t.valuesChanged) return;
        auto list = std::make_shared<std::vector<NmAccessPoint>>();
        list->reserve(t.accessPoints.size());
        for (NMAccessPoint* ap : t.accessPoints) list->push_back(Copy(ap));
        t.list = std::move(list);
        t.valuesChanged = false;
    }

    // Keeps the handler on the device's current IP configuration, whose addresses change in place.
    void WatchConfig(Track& t, NMIPConfig*& held, NMIPConfig* current) {
        if (held == current) return;
        if (held) {
            g_signal_handlers_disconnect_by_data(held, &t);
            g_object_unref(held);
        }
        held = current ? NM_IP_CONFIG(g_object_ref(current)) : nullptr;
        if (held) g_signal_connect(held, "notify", G_CALLBACK(&Session::OnValuesLater), &t);
    }

    // Builds a full snapshot of the device and hands it to the listener right away, on this
    // thread.
    void Report(Track& t) {
        NMDevice* device = t.device;
        CopyAccessPoints(t);
        NmDeviceInfo info;
        info.path = t.path;
        info.iface = Text(nm_device_get_iface(device));
        const char* permanent = nm_device_wifi_get_permanent_hw_address(NM_DEVICE_WIFI(device));
        const char* current = nm_device_get_hw_address(device);
        // The permanent address is preferred. The current one is used when the permanent one is
        // missing or does not parse.
        if (!permanent || !WuMacAddress::Parse(permanent, &info.mac)) {
            if (current) WuMacAddress::Parse(current, &info.mac);
        }
        info.driver = Text(nm_device_get_driver(device));
        info.driverVersion = Text(nm_device_get_driver_version(device));
        info.firmwareVersion = Text(nm_device_get_firmware_version(device));
        info.state = nm_device_get_state(device);
        info.reason = nm_device_get_state_reason(device);
        info.autoconnect = nm_device_get_autoconnect(device);
        info.wifiCaps = nm_device_wifi_get_capabilities(NM_DEVICE_WIFI(device));
        if (NMActiveConnection* active = nm_device_get_active_connection(device)) {
            info.connection = Text(nm_active_connection_get_id(active));
            NMRemoteConnection* remote = nm_active_connection_get_connection(active);
            NMSettingWirelessSecurity* security =
                remote ? nm_connection_get_setting_wireless_security(NM_CONNECTION(remote)) : nullptr;
            if (security) {
                info.keyMgmt = Text(nm_setting_wireless_security_get_key_mgmt(security));
                // Only a single pairwise cipher is the connection's choice; several leave it open.
                if (nm_setting_wireless_security_get_num_pairwise(security) == 1)
                    info.pairwise = Text(nm_setting_wireless_security_get_pairwise(security, 0));
            }
        }
        info.accessPoints = t.list;
        if (NMAccessPoint* ap = nm_device_wifi_get_active_access_point(NM_DEVICE_WIFI(device)))
            info.activeAp = Copy(ap);
        info.lastScan = nm_device_wifi_get_last_scan(NM_DEVICE_WIFI(device));
        info.bitrate = nm_device_wifi_get_bitrate(NM_DEVICE_WIFI(device));
        WatchConfig(t, t.ip4, nm_device_get_ip4_config(device));
        WatchConfig(t, t.ip6, nm_device_get_ip6_config(device));
        info.ip4 = FirstAddress(t.ip4, false);
        info.ip6 = FirstAddress(t.ip6, true);
        // Counters stay empty until NetworkManager is known to refresh them often enough.
        if (t.refreshLive) {
            info.txBytes = t.txBytes;
            info.rxBytes = t.rxBytes;
        }
        m_listener.OnDeviceSeen(info);
    }

    // Many changes come in a burst (a scan brings hundreds of access points): they are reported
    // once, after the burst.
    void ReportLater(Track& t) {
        if (t.publish) return;
        t.publish = g_idle_source_new();
        g_source_set_priority(t.publish, G_PRIORITY_LOW);
        g_source_set_callback(
            t.publish,
            [](gpointer data) -> gboolean {
                auto* track = static_cast<Track*>(data);
                // publish is cleared before Report, so a change made during Report can schedule a
                // new report.
                g_source_unref(track->publish);
                track->publish = nullptr;
                track->owner->Report(*track);
                return G_SOURCE_REMOVE;
            },
            &t, nullptr);
        g_source_attach(t.publish, m_context);
    }

    // With closing set, no report is made, because the device is being removed.
    void StopStatistics(Track& t, bool closing) {
        if (!t.statisticsOn) return;
        t.statisticsOn = false;
        if (t.statisticsSignal && m_bus) g_dbus_connection_signal_unsubscribe(m_bus, t.statisticsSignal);
        t.statisticsSignal = 0;
        // No cancellable is passed, so the restore is sent even while the session is being
        // cancelled.
        if (t.previousRate && m_bus) {
            // Put back what the refresh was before we asked; the answer is not waited for.
            g_dbus_connection_call(m_bus, NM_DBUS_SERVICE, t.path.c_str(), kPropertiesInterface, "Set",
                                   g_variant_new("(ssv)", NM_DBUS_INTERFACE_DEVICE_STATISTICS, "RefreshRateMs",
                                                 g_variant_new_uint32(*t.previousRate)),
                                   nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
        }
        t.previousRate.reset();
        t.refreshLive = false;
        t.txBytes.reset();
        t.rxBytes.reset();
        if (!closing) Report(t);
    }

    // Example: a device last asked about 31 s ago is stopped by the check; one asked about 29 s
    // ago waits for the next check.
    void EndIdleStatistics() {
        const gint64 now = g_get_monotonic_time();
        for (auto& [path, track] : m_devices)
            if (track->statisticsOn && now - track->statisticsAskedUs > kStatisticsIdleUs)
                StopStatistics(*track, false);
    }

    // A key missing from the dictionary leaves its counter unchanged. Both the GetAll reply and
    // the changed-properties dictionary pass through here.
    void ReadCounters(Track& t, GVariant* properties) {
        guint64 value = 0;
        if (g_variant_lookup(properties, "TxBytes", "t", &value)) t.txBytes = value;
        if (g_variant_lookup(properties, "RxBytes", "t", &value)) t.rxBytes = value;
    }

    // Example: a rate of 0 (refresh off) or 5000 ms is raised to 1000 ms, and the old value is
    // kept to be put back later. A rate of 500 ms already suffices, so the counters count as live
    // at once.
    static void OnStatisticsRead(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (!reply && Cancelled(error)) {
            g_error_free(error);
            return;  // the session is going away: call->self may be gone
        }
        Session* self = call->self;
        Track* t = self->Find(call->path);
        if (!reply) {
            if (t)
                self->m_listener.OnTrace("zelcore: no statistics from NetworkManager for " + call->path + ": " +
                                         (error ? error->message : "no answer") + "; the kernel's counters serve");
            g_clear_error(&error);
            return;
        }
        GVariant* properties = g_variant_get_child_value(reply, 0);
        g_variant_unref(reply);
        // Statistics may have been stopped, or the device may have gone, before this answer
        // arrived.
        if (t && t->statisticsOn) {
            guint32 rate = 0;
            g_variant_lookup(properties, "RefreshRateMs", "u", &rate);
            self->ReadCounters(*t, properties);
            if (rate == 0 || rate > kStatisticsRateMs) {
                g_dbus_connection_call(self->m_bus, NM_DBUS_SERVICE, call->path.c_str(), kPropertiesInterface, "Set",
                                       g_variant_new("(ssv)", NM_DBUS_INTERFACE_DEVICE_STATISTICS, "RefreshRateMs",
                                                     g_variant_new_uint32(kStatisticsRateMs)),
                                       nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, self->m_cancel,
                                       &Session::OnRefreshSet, new Call{self, call->path});
                // The old rate is recorded before the Set is answered, so StopStatistics restores
                // it even while the Set is still pending. OnRefreshSet clears it if the Set fails.
                t->previousRate = rate;
            } else {
                t->refreshLive = true;  // someone else keeps it going often enough
                self->Report(*t);
            }
        }
        g_variant_unref(properties);
    }

    // Freeing the Call and handling cancellation work as in OnStatisticsRead.
    static void OnRefreshSet(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (!reply && Cancelled(error)) {
            g_error_free(error);
            return;
        }
        Session* self = call->self;
        Track* t = self->Find(call->path);
        if (!reply) {
            // Without the right to switch the refresh on, NetworkManager's counters stand still.
            if (t) {
                t->previousRate.reset();
                self->m_listener.OnTrace("zelcore: NetworkManager refused the statistics refresh for " + call->path +
                                         ": " + (error ? error->message : "no answer") +
                                         "; the kernel's counters serve");
            }
            g_clear_error(&error);
            return;
        }
        g_variant_unref(reply);
        if (t && t->statisticsOn) {
            t->refreshLive = true;
            self->Report(*t);
        }
    }

    // parameters holds the interface name, the changed properties and the invalidated ones; child
    // 1 is the changed dictionary. Counters are stored even before the refresh is live, but
    // reported only once it is.
    static void OnStatisticsChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant* parameters, gpointer data) {
        auto* call = static_cast<Call*>(data);
        Track* t = call->self->Find(call->path);
        if (!t || !t->statisticsOn) return;
        GVariant* changed = g_variant_get_child_value(parameters, 1);
        call->self->ReadCounters(*t, changed);
        g_variant_unref(changed);
        if (t->refreshLive) call->self->Report(*t);
    }

    // A successful request reports nothing; the new access points arrive later through the
    // device's signals.
    static void OnScanRequested(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* error = nullptr;
        if (nm_device_wifi_request_scan_finish(NM_DEVICE_WIFI(source), result, &error)) return;
        if (!Cancelled(error))
            call->self->m_listener.OnTrace("zelcore: scan request on " + call->path +
                                           " refused: " + (error ? error->message : "no answer"));
        g_clear_error(&error);
    }

    // Statistics are stopped while the bus still exists. A pending report is destroyed so its
    // callback never sees an erased track. All handlers are disconnected before the references are
    // dropped and the Track is erased. notify is false when DropClient tears everything down.
    void Unwatch(const std::string& path, bool notify) {
        auto it = m_devices.find(path);
        if (it == m_devices.end()) return;
        Track& t = *it->second;
        StopStatistics(t, true);
        if (t.publish) {
            g_source_destroy(t.publish);
            g_source_unref(t.publish);
        }
        for (NMAccessPoint* ap : t.accessPoints) {
            g_signal_handlers_disconnect_by_data(ap, &t);
            g_object_unref(ap);
        }
        WatchConfig(t, t.ip4, nullptr);
        WatchConfig(t, t.ip6, nullptr);
        g_signal_handlers_disconnect_by_data(t.device, &t);
        g_object_unref(t.device);
        m_devices.erase(it);
        if (notify) m_listener.OnDeviceGone(path);
    }

    // Reports every device as gone, one by one, because Unwatch erases the entry it was given.
    void ForgetDevices() {
        while (!m_devices.empty()) Unwatch(m_devices.begin()->first, true);
    }

    // Tears down in order: devices, the statistics check, the agent, the bus (NmBusCalls is told
    // there is none), and finally the client.
    void DropClient() {
        while (!m_devices.empty()) Unwatch(m_devices.begin()->first, false);
        if (m_statisticsCheck) {
            g_source_destroy(m_statisticsCheck);
            g_source_unref(m_statisticsCheck);
            m_statisticsCheck = nullptr;
        }
        if (m_agent) {
            m_agent->Shutdown();
            m_agent.reset();
        }
        if (m_bus) {
            for (guint id : m_connectionSignals) g_dbus_connection_signal_unsubscribe(m_bus, id);
            m_connectionSignals.clear();
            m_calls.SetBus(nullptr);
            g_object_unref(m_bus);
            m_bus = nullptr;
        }
        if (!m_client) return;
        g_signal_handlers_disconnect_by_data(m_client, this);
        // libnm finishes its pending calls on this context after the client is released: the
        // context is run until its busy watcher is gone, within a deadline.
        GObject* busy = nm_client_get_context_busy_watcher(m_client);
        bool idle = false;
        g_object_weak_ref(busy, &MarkGone, &idle);
        g_object_unref(m_client);
        m_client = nullptr;
        const gint64 deadline = g_get_monotonic_time() + kReleaseDeadlineUs;
        while (!idle && g_get_monotonic_time() < deadline)
            if (!g_main_context_iteration(m_context, FALSE)) g_usleep(1000);
        if (!idle) g_object_weak_unref(busy, &MarkGone, &idle);
    }

    static void OnDeviceAdded(NMClient*, NMDevice* device, gpointer data) {
        static_cast<Session*>(data)->Watch(device);
    }
    static void OnDeviceRemoved(NMClient*, NMDevice* device, gpointer data) {
        static_cast<Session*>(data)->Unwatch(Text(nm_object_get_path(NM_OBJECT(device))), true);
    }
    // A change of the access-points property is a change of membership and is coalesced. Any other
    // property is reported at once.
    static void OnDeviceChanged(NMDevice*, GParamSpec* property, gpointer data) {
        auto* t = static_cast<Track*>(data);
        if (g_strcmp0(property->name, NM_DEVICE_WIFI_ACCESS_POINTS) == 0) {
            t->membersChanged = true;
            t->owner->ReportLater(*t);
            return;
        }
        t->owner->Report(*t);
    }
    static void OnMembersChanged(NMDevice*, NMAccessPoint*, gpointer data) {
        auto* t = static_cast<Track*>(data);
        t->membersChanged = true;
        t->owner->ReportLater(*t);
    }
    static void OnValuesChanged(NMAccessPoint*, GParamSpec*, gpointer data) {
        auto* t = static_cast<Track*>(data);
        t->valuesChanged = true;
        t->owner->ReportLater(*t);
    }
    // Notifications from an IP configuration set no flag, because Report reads the addresses
    // afresh each time.
    static void OnValuesLater(GObject*, GParamSpec*, gpointer data) {
        auto* t = static_cast<Track*>(data);
        t->owner->ReportLater(*t);
    }
    static void OnRunningChanged(NMClient*, GParamSpec*, gpointer data) { static_cast<Session*>(data)->Refresh(); }
    // The radio is reported only while NetworkManager runs, as in Refresh.
    static void OnRadioChanged(NMClient*, GParamSpec*, gpointer data) {
        auto* self = static_cast<Session*>(data);
        if (nm_client_get_nm_running(self->m_client)) self->ReportRadio();
    }

    NmDeviceListener& m_listener;
    NmBusCalls& m_calls;
    NmCredentialCache& m_cache;
    NmPromptSlot& m_prompts;
    GMainContext* m_context;
    std::unique_ptr<NmSecretAgent> m_agent;  // while there is a bus
    // Shared by every asynchronous call of the session and cancelled in the destructor.
    GCancellable* m_cancel = g_cancellable_new();
    NMClient* m_client = nullptr;
    GDBusConnection* m_bus = nullptr;
    GSource* m_retry = nullptr;
    GSource* m_statisticsCheck = nullptr;
    std::vector<guint> m_connectionSignals;
    std::map<std::string, std::unique_ptr<Track>> m_devices;
    bool m_started = false;
    bool m_closing = false;
};

// The thread starts at once and creates its Session on the new context.
NmClientLoop::NmClientLoop(NmDeviceListener& listener, NmBusCalls& calls, NmCredentialCache& cache,
                           NmPromptSlot& prompts)
    : m_listener(listener), m_calls(calls), m_cache(cache), m_prompts(prompts) {
    m_context = g_main_context_new();
    m_thread = std::thread([this] { Run(); });
}

// m_stop is set before the wakeup so that the blocking iteration returns and the loop sees it. The
// join ends the Session, DropClient included, before the context is unreffed.
NmClientLoop::~NmClientLoop() {
    m_stop = true;
    g_main_context_wakeup(m_context);
    if (m_thread.joinable()) m_thread.join();
    g_main_context_unref(m_context);
}

// True once the first client answer or failure has come; false if timeoutMs passes first.
bool NmClientLoop::WaitStarted(uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    return m_startedCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_started; });
}

void NmClientLoop::MarkStarted() {
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
    }
    m_startedCv.notify_all();
}

// Pushing the context as the thread default makes libnm's asynchronous work attach to it.
// m_session points to the Session only while the loops run, and Post checks it.
void NmClientLoop::Run() {
    g_main_context_push_thread_default(m_context);
    {
        Session session(m_listener, m_calls, m_cache, m_prompts, m_context);
        m_session = &session;
        session.Begin();
        // The first answer (or failure) ends the wait of whoever started the library.
        while (!m_stop && !session.Started()) g_main_context_iteration(m_context, TRUE);
        MarkStarted();
        while (!m_stop) g_main_context_iteration(m_context, TRUE);
        m_session = nullptr;
    }
    g_main_context_pop_thread_default(m_context);
}

// The task runs on the loop's thread, and is dropped when there is no Session. The destroy notify
// frees the pair whether or not the task ran. After g_source_attach the context holds its own
// reference, so the source can be unreffed here.
void NmClientLoop::Post(std::function<void(Session&)> task) {
    GSource* source = g_idle_source_new();
    auto* owned = new std::pair<NmClientLoop*, std::function<void(Session&)>>(this, std::move(task));
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            auto* item = static_cast<std::pair<NmClientLoop*, std::function<void(Session&)>>*>(data);
            if (Session* session = item->first->m_session) item->second(*session);
            return G_SOURCE_REMOVE;
        },
        owned,
        [](gpointer data) { delete static_cast<std::pair<NmClientLoop*, std::function<void(Session&)>>*>(data); });
    g_source_attach(source, m_context);  // wakes the thread
    g_source_unref(source);
}

void NmClientLoop::RequestScan(const std::string& path) {
    Post([path](Session& session) { session.RequestScan(path); });
}

void NmClientLoop::WantStatistics(const std::string& path) {
    Post([path](Session& session) { session.WantStatistics(path); });
}
