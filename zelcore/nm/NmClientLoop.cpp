#include "zelcore/nm/NmClientLoop.h"

#include <NetworkManager.h>

#include <chrono>
#include <map>
#include <string>

#include "zelcore/nm/NmDeviceListener.h"

namespace {

constexpr guint kRetrySeconds = 5;              // looking again for a system bus
constexpr gint64 kReleaseDeadlineUs = 2000000;  // letting libnm finish its calls at the end

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

void MarkGone(gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }

}  // namespace

// libnm's client and the devices it reports, on the loop's thread only.
class NmClientLoop::Session {
public:
    Session(NmDeviceListener& listener, GMainContext* context) : m_listener(listener), m_context(context) {}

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

    void Begin() { nm_client_new_async(m_cancel, &Session::OnClientReady, this); }

    bool Started() const { return m_started; }

private:
    static void OnClientReady(GObject*, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        NMClient* client = nm_client_new_finish(result, &error);
        if (!client && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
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

    void Attach(NMClient* client) {
        m_client = client;
        // The system bus going away must not end the program (GLib's default for its shared
        // connection); the client reports NetworkManager gone instead.
        if (GDBusConnection* bus = nm_client_get_dbus_connection(client))
            g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_signal_connect(client, "device-added", G_CALLBACK(&Session::OnDeviceAdded), this);
        g_signal_connect(client, "device-removed", G_CALLBACK(&Session::OnDeviceRemoved), this);
        g_signal_connect(client, "notify::" NM_CLIENT_NM_RUNNING, G_CALLBACK(&Session::OnRunningChanged), this);
        g_signal_connect(client, "notify::" NM_CLIENT_WIRELESS_ENABLED, G_CALLBACK(&Session::OnRadioChanged), this);
        g_signal_connect(client, "notify::" NM_CLIENT_WIRELESS_HARDWARE_ENABLED, G_CALLBACK(&Session::OnRadioChanged),
                         this);
        Refresh();
    }

    // Reports whatever libnm knows now: whether NetworkManager runs, the radio and every device.
    void Refresh() {
        const bool running = nm_client_get_nm_running(m_client);
        m_listener.OnServiceRunning(running);
        if (!running) {
            m_listener.OnTrace("zelcore: NetworkManager is not running; no adapters until it starts");
            ForgetDevices();
            return;
        }
        m_listener.OnTrace(std::string("zelcore: NetworkManager ") + Text(nm_client_get_version(m_client)) +
                           " is running");
        ReportRadio();
        const GPtrArray* devices = nm_client_get_devices(m_client);
        for (guint i = 0; devices && i < devices->len; ++i) Track(NM_DEVICE(g_ptr_array_index(devices, i)));
    }

    void ReportRadio() {
        m_listener.OnRadio(nm_client_wireless_get_enabled(m_client), nm_client_wireless_hardware_get_enabled(m_client));
    }

    void Track(NMDevice* device) {
        if (!NM_IS_DEVICE_WIFI(device)) return;  // wired and other devices are no wireless adapters
        const std::string path = Text(nm_object_get_path(NM_OBJECT(device)));
        if (path.empty() || m_devices.count(path)) return;
        m_devices[path] = NM_DEVICE(g_object_ref(device));
        g_signal_connect(device, "notify", G_CALLBACK(&Session::OnDeviceChanged), this);
        Report(device);
    }

    void Report(NMDevice* device) {
        NmDeviceInfo info;
        info.path = Text(nm_object_get_path(NM_OBJECT(device)));
        info.iface = Text(nm_device_get_iface(device));
        const char* permanent = nm_device_wifi_get_permanent_hw_address(NM_DEVICE_WIFI(device));
        const char* current = nm_device_get_hw_address(device);
        if (!permanent || !WuMacAddress::Parse(permanent, &info.mac)) {
            if (current) WuMacAddress::Parse(current, &info.mac);
        }
        info.driver = Text(nm_device_get_driver(device));
        info.driverVersion = Text(nm_device_get_driver_version(device));
        info.firmwareVersion = Text(nm_device_get_firmware_version(device));
        info.state = nm_device_get_state(device);
        info.reason = nm_device_get_state_reason(device);
        if (NMActiveConnection* active = nm_device_get_active_connection(device))
            info.connection = Text(nm_active_connection_get_id(active));
        m_listener.OnDeviceSeen(info);
    }

    void Untrack(const std::string& path) {
        auto it = m_devices.find(path);
        if (it == m_devices.end()) return;
        g_signal_handlers_disconnect_by_data(it->second, this);
        g_object_unref(it->second);
        m_devices.erase(it);
        m_listener.OnDeviceGone(path);
    }

    void ForgetDevices() {
        while (!m_devices.empty()) Untrack(m_devices.begin()->first);
    }

    void DropClient() {
        for (auto& [path, device] : m_devices) {
            g_signal_handlers_disconnect_by_data(device, this);
            g_object_unref(device);
        }
        m_devices.clear();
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
        static_cast<Session*>(data)->Track(device);
    }
    static void OnDeviceRemoved(NMClient*, NMDevice* device, gpointer data) {
        static_cast<Session*>(data)->Untrack(Text(nm_object_get_path(NM_OBJECT(device))));
    }
    static void OnDeviceChanged(NMDevice* device, GParamSpec*, gpointer data) {
        static_cast<Session*>(data)->Report(device);
    }
    static void OnRunningChanged(NMClient*, GParamSpec*, gpointer data) { static_cast<Session*>(data)->Refresh(); }
    static void OnRadioChanged(NMClient*, GParamSpec*, gpointer data) {
        auto* self = static_cast<Session*>(data);
        if (nm_client_get_nm_running(self->m_client)) self->ReportRadio();
    }

    NmDeviceListener& m_listener;
    GMainContext* m_context;
    GCancellable* m_cancel = g_cancellable_new();
    NMClient* m_client = nullptr;
    GSource* m_retry = nullptr;
    std::map<std::string, NMDevice*> m_devices;
    bool m_started = false;
    bool m_closing = false;
};

NmClientLoop::NmClientLoop(NmDeviceListener& listener) : m_listener(listener) {
    m_context = g_main_context_new();
    m_thread = std::thread([this] { Run(); });
}

NmClientLoop::~NmClientLoop() {
    m_stop = true;
    g_main_context_wakeup(m_context);
    if (m_thread.joinable()) m_thread.join();
    g_main_context_unref(m_context);
}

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

void NmClientLoop::Run() {
    g_main_context_push_thread_default(m_context);
    {
        Session session(m_listener, m_context);
        session.Begin();
        // The first answer (or failure) ends the wait of whoever started the library.
        while (!m_stop && !session.Started()) g_main_context_iteration(m_context, TRUE);
        MarkStarted();
        while (!m_stop) g_main_context_iteration(m_context, TRUE);
    }
    g_main_context_pop_thread_default(m_context);
}
