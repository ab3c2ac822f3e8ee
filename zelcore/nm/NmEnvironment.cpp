/*
 * Keeps the process-wide view of NetworkManager's Wi-Fi devices: Start creates the client loop
 * with this object as its listener, and the loop thread's reports then create, update and remove
 * reference-counted NmAdapter copies in m_adapters and turn changes into adapter events and
 * manager notifications. Requests from adapters are answered here too, scans and statistics handed
 * to the loop, the rest by a bus call on the caller's thread. m_mutex guards the adapter list and
 * the running flag, m_loopMutex the loop pointer, and m_startMutex keeps Start and Stop from
 * overlapping. Sinks are called with m_mutex released and a reference to the adapter held.
 */
#include "zelcore/nm/NmEnvironment.h"

#include <NetworkManager.h>

#include <algorithm>
#include <chrono>

#include "zelcore/WcAdapterState.h"
#include "zelcore/WcEvents.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/nm/NmAdapter.h"
#include "zelcore/nm/NmClientLoop.h"
#include "zelcore/nm/NmProfileManager.h"
#include "zelcore/nm/NmSettingsCalls.h"
#include "zelcore/nm/NmStateMap.h"

namespace {

// Start blocks at most this long; the loop keeps running and reporting after a timeout.
constexpr uint32_t kStartWaitMs = 3000;  // a first look at NetworkManager; later changes come as events
// SetDeviceAutoconnect waits at most this long for the device's copy to show the new value before
// setting it itself.
constexpr int kNoticeWaitMs = 1000;      // NetworkManager's notice of a change it took

}  // namespace

// m_profiles is built from m_calls and m_certificates, so those members must be declared before
// it.
NmEnvironment::NmEnvironment() : m_profiles(std::make_unique<NmProfileManager>(m_calls, m_certificates)) {}

NmEnvironment::~NmEnvironment() = default;

NmEnvironment& NmEnvironment::Instance() {
    // The pointer is never deleted, so the destructor does not run at process exit.
    static NmEnvironment* const environment = new NmEnvironment();  // lives as long as the process
    return *environment;
}

void NmEnvironment::Start() {
    std::lock_guard lock(m_startMutex);
    NmClientLoop* loop = nullptr;
    {
        // m_loopMutex is held only while creating the loop, and WaitStarted runs after it is
        // released, so the loop thread's first reports, and sinks calling RequestScan or
        // OnLoopThread from them, are not blocked by it. A second Start returns here at once.
        std::lock_guard loopLock(m_loopMutex);
        if (m_loop) return;
        m_loop = std::make_unique<NmClientLoop>(*this, m_calls, m_credentials, m_prompts);
        loop = m_loop.get();  // stays until Stop, which waits for m_startMutex
    }
    if (!loop->WaitStarted(kStartWaitMs))
        OnTrace("zelcore: NetworkManager did not answer in time; going on without it");
}

void NmEnvironment::Stop() {
    std::lock_guard lock(m_startMutex);
    std::unique_ptr<NmClientLoop> loop;
    {
        std::lock_guard loopLock(m_loopMutex);
        // The loop leaves m_loop under the lock, so later requests see none, but is destroyed
        // outside it: the thread being joined may still call OnLoopThread, which takes
        // m_loopMutex.
        loop.swap(m_loop);
    }
    loop.reset();  // ends the thread
    // Runs after the thread has ended, so no report can add an adapter back. Adapters are dropped
    // without REMOVED events.
    ForgetAll();
    m_managerSinks.Clear();
}

// False when there is no loop.
bool NmEnvironment::OnLoopThread() {
    std::lock_guard lock(m_loopMutex);
    return m_loop && m_loop->IsLoopThread();
}

bool NmEnvironment::RequestScan(const std::string& path) {
    // The lock is held across the call so Stop cannot destroy the loop while the request is
    // posted.
    std::lock_guard lock(m_loopMutex);
    if (!m_loop) return false;
    m_loop->RequestScan(path);
    return true;
}

void NmEnvironment::WantStatistics(const std::string& path) {
    std::lock_guard lock(m_loopMutex);
    if (m_loop) m_loop->WantStatistics(path);
}

WcStatus NmEnvironment::SetWirelessEnabled(bool on) {
    NmBusCalls::Error error;
    const char* what = on ? "on" : "off";
    if (!m_calls.SetWirelessEnabled(on, &error)) {
        OnTrace(std::string("zelcore: NetworkManager ") + (error.Denied() ? "refused to" : "did not") +
                " switch the Wi-Fi radio " + what + ": " + error.message);
        return WC_STATUS_FAILURE;
    }
    // NetworkManager took it; its change notice follows.
    OnRadio(on, m_radio.HardwareOn());
    return WC_STATUS_SUCCESS;
}

WcStatus NmEnvironment::ActivateConnection(const std::string& devicePath, const std::string& connection) {
    NmBusCalls::Error error;
    std::string path;
    // A false return means the connections could not be read; a true one with an empty path means
    // no Wi-Fi connection has that name.
    if (!m_calls.FindWifiConnection(connection, &path, &error)) {
        OnTrace("zelcore: cannot read NetworkManager's connections: " + error.message);
        return WC_STATUS_FAILURE;
    }
    if (path.empty()) {
        OnTrace("zelcore: NetworkManager has no Wi-Fi connection named \"" + connection + "\"");
        return WC_STATUS_NOT_FOUND;
    }
    if (!m_calls.Activate(path, devicePath, &error)) {
        OnTrace("zelcore: NetworkManager " + std::string(error.Denied() ? "refused" : "did not take") +
                " the activation of \"" + connection + "\" on " + devicePath + ": " + error.message);
        // The device went away while NetworkManager was asked.
        return error.name == "org.freedesktop.NetworkManager.UnknownDevice" ? WC_STATUS_NOT_FOUND : WC_STATUS_FAILURE;
    }
    OnTrace("zelcore: activating \"" + connection + "\" on " + devicePath);
    return WC_STATUS_SUCCESS;
}

WcStatus NmEnvironment::SetDeviceAutoconnect(const std::string& devicePath, bool on) {
    NmBusCalls::Error error;
    const char* what = on ? "on" : "off";
    GVariant* reply = m_calls.Call(
        devicePath, "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", NM_DBUS_INTERFACE_DEVICE, "Autoconnect", g_variant_new_boolean(on)), nullptr, &error);
    if (!reply) {
        OnTrace("zelcore: NetworkManager " + std::string(error.Denied() ? "refused to" : "did not") +
                " switch automatic connection " + what + " on " + devicePath + ": " + error.message);
        // The device's object is gone (for example after NetworkManager restarted), so this is
        // WC_STATUS_NOT_FOUND.
        return error.name == "org.freedesktop.DBus.Error.UnknownObject" ? WC_STATUS_NOT_FOUND : WC_STATUS_FAILURE;
    }
    g_variant_unref(reply);
    OnTrace("zelcore: automatic connection " + std::string(what) + " on " + devicePath);
    // NetworkManager sent its change notice before its answer, so the library's thread takes it
    // at once and reports the change; the caller then reads what it set. On that thread itself
    // (a sink asking), or when the notice does not come, the copy is set here.
    const bool wait = !OnLoopThread();
    NmAdapter* adapter = nullptr;
    {
        std::unique_lock lock(m_mutex);
        // Settled when the adapter is gone or its copy already shows the new value; when the
        // notice arrived first, OnDeviceSeen has already sent CONFIG_CHANGE, so nothing is sent
        // here.
        const auto settled = [&] {
            adapter = Find(devicePath);
            return !adapter || adapter->Info().autoconnect == on;
        };
        if (wait) m_infoChanged.wait_for(lock, std::chrono::milliseconds(kNoticeWaitMs), settled);
        if (settled()) return adapter ? WC_STATUS_SUCCESS : WC_STATUS_NOT_FOUND;
        // Not settled in time: switching on while the copy still says off after 1000 ms sets the
        // copy to on here. The extra reference keeps the adapter alive after m_mutex is released
        // for the notification.
        NmDeviceInfo info = adapter->Info();
        info.autoconnect = on;
        adapter->SetInfo(info);
        adapter->AddRef();
    }
    NotifyManager(WC_NOTIFY_ADAPTER_CONFIG_CHANGE, adapter);
    adapter->Release();
    return WC_STATUS_SUCCESS;
}

namespace {

// Whether the connection holds a secret that NetworkManager saves: clearing its secrets would
// lose it, not only what was entered for this session.
bool HoldsSavedSecret(NMConnection* connection) {
    // Each pair is a setting name and one of its secret properties.
    static constexpr std::pair<const char*, const char*> kSecrets[] = {
        {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_WIRELESS_SECURITY_PSK},
        {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_WIRELESS_SECURITY_WEP_KEY0},
        {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_WIRELESS_SECURITY_WEP_KEY1},
        {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_WIRELESS_SECURITY_WEP_KEY2},
        {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_WIRELESS_SECURITY_WEP_KEY3},
        {NM_SETTING_WIRELESS_SECURITY_SETTING_NAME, NM_SETTING_WIRELESS_SECURITY_LEAP_PASSWORD},
        {NM_SETTING_802_1X_SETTING_NAME, NM_SETTING_802_1X_PASSWORD},
        {NM_SETTING_802_1X_SETTING_NAME, NM_SETTING_802_1X_PIN},
        {NM_SETTING_802_1X_SETTING_NAME, NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD},
        {NM_SETTING_802_1X_SETTING_NAME, NM_SETTING_802_1X_PHASE2_PRIVATE_KEY_PASSWORD},
    };
    for (const auto& [settingName, property] : kSecrets) {
        NMSetting* setting = nm_connection_get_setting_by_name(connection, settingName);
        if (!setting) continue;
        NMSettingSecretFlags flags = NM_SETTING_SECRET_FLAG_NONE;
        // A secret whose flags cannot be read is not counted.
        if (!nm_setting_get_secret_flags(setting, property, &flags, nullptr)) continue;
        // Secrets not saved, owned by an agent or not required are not held by NetworkManager's
        // storage, so clearing them loses nothing saved.
        if (flags & (NM_SETTING_SECRET_FLAG_NOT_SAVED | NM_SETTING_SECRET_FLAG_AGENT_OWNED |
                     NM_SETTING_SECRET_FLAG_NOT_REQUIRED))
            continue;
        gchar* value = nullptr;
        // g_object_get returns a copy that must be freed; a null or empty value counts as no
        // secret.
        g_object_get(setting, property, &value, nullptr);
        const bool held = value && *value;
        g_free(value);
        if (held) return true;
    }
    return false;
}

}  // namespace

WcStatus NmEnvironment::ForgetCredentials(const std::string& connection) {
    // The cache is cleared before NetworkManager is asked, so a later failure still counts as
    // success when something was kept: for example, kept 2 and unreadable connections give
    // WC_STATUS_SUCCESS, while kept 0 and no such connection give WC_STATUS_NOT_FOUND.
    const size_t kept = m_credentials.ForgetName(connection);
    NmBusCalls::Error error;
    std::string path;
    if (!m_calls.FindWifiConnection(connection, &path, &error)) {
        OnTrace("zelcore: cannot read NetworkManager's connections: " + error.message);
        return kept ? WC_STATUS_SUCCESS : WC_STATUS_FAILURE;
    }
    if (path.empty()) return kept ? WC_STATUS_SUCCESS : WC_STATUS_NOT_FOUND;
    OnTrace("zelcore: credentials entered for \"" + connection + "\" forgotten");
    // NetworkManager keeps the secrets an agent gave for the stored connection until it ends;
    // ClearSecrets drops them, but also the saved ones, so only a connection with none saved.
    NmSettingsCalls settings(m_calls);
    NmConnectionPtr stored = settings.Read(path, true, &error);
    // The session's cache is already cleared, so a failed read is only traced.
    if (!stored) {
        OnTrace("zelcore: cannot read \"" + connection + "\" to clear its secrets: " + error.message);
        return WC_STATUS_SUCCESS;
    }
    // With a saved secret ClearSecrets is skipped, leaving NetworkManager's own copy of what the
    // agent gave in place.
    if (HoldsSavedSecret(stored.get())) return WC_STATUS_SUCCESS;
    if (GVariant* reply =
            m_calls.Call(path, NM_DBUS_INTERFACE_SETTINGS_CONNECTION, "ClearSecrets", nullptr, nullptr, &error))
        g_variant_unref(reply);
    else OnTrace("zelcore: NetworkManager did not clear the secrets of \"" + connection + "\": " + error.message);
    return WC_STATUS_SUCCESS;
}

void NmEnvironment::ForgetAll() {
    std::vector<NmAdapter*> gone;
    {
        std::lock_guard lock(m_mutex);
        // The list is taken out under the lock and each adapter is handled outside it. Sinks are
        // cleared and the list's reference released, but no REMOVED event is delivered, unlike
        // OnDeviceGone.
        gone.swap(m_adapters);
        m_running = false;
    }
    for (NmAdapter* a : gone) {
        a->MarkRemoved();
        a->Sinks().Clear();
        a->Release();
    }
}

uint32_t NmEnvironment::AdapterCount() {
    std::lock_guard lock(m_mutex);
    return static_cast<uint32_t>(m_adapters.size());
}

// Count and index are read under separate locks, so the list may shrink in between; the index is
// then out of range and null is returned. The caller must Release what it gets.
NmAdapter* NmEnvironment::AdapterAt(uint32_t index) {
    std::lock_guard lock(m_mutex);
    if (index >= m_adapters.size()) return nullptr;
    m_adapters[index]->AddRef();
    return m_adapters[index];
}

bool NmEnvironment::ServiceRunning() {
    std::lock_guard lock(m_mutex);
    return m_running;
}

// The caller must hold m_mutex; no reference is added, and the search is linear over the list.
NmAdapter* NmEnvironment::Find(const std::string& path) {
    for (NmAdapter* a : m_adapters)
        if (a->Info().path == path) return a;
    return nullptr;
}

void NmEnvironment::OnServiceRunning(bool running) {
    bool changed;
    {
        std::lock_guard lock(m_mutex);
        changed = m_running != running;
        m_running = running;
    }
    // Traced only on the change to not running; repeated reports stay quiet.
    if (changed && !running) OnTrace("zelcore: NetworkManager left the system bus");
    if (!running) {
        // The devices go with it; each is reported removed.
        std::vector<std::string> paths;
        {
            std::lock_guard lock(m_mutex);
            // The paths are collected first because OnDeviceGone takes m_mutex itself.
            for (NmAdapter* a : m_adapters) paths.push_back(a->Info().path);
        }
        for (const auto& path : paths) OnDeviceGone(path);
    }
}

void NmEnvironment::OnDeviceSeen(const NmDeviceInfo& info) {
    NmAdapter* adapter = nullptr;
    NmDeviceInfo old;
    bool inserted = false;
    std::pair<uint32_t, uint32_t> states;
    {
        std::lock_guard lock(m_mutex);
        adapter = Find(info.path);
        if (!adapter) {
            // A new adapter goes into the list without events for its state; only INSERT is sent.
            // old and states keep their default values and are not used below.
            adapter = new NmAdapter(info, m_radio, *this, *m_profiles);
            m_adapters.push_back(adapter);
            inserted = true;
        } else {
            old = adapter->Info();
            states = adapter->SetInfo(info);
        }
        // The extra reference keeps the adapter alive if a sink's call leads to OnDeviceGone
        // during delivery.
        adapter->AddRef();  // held while delivering
    }
    if (inserted) {
        OnTrace("zelcore: adapter " + info.iface + " (" + info.mac.ToString() + ") inserted");
        NotifyManager(WC_NOTIFY_ADAPTER_INSERT, adapter);
    } else if (old.lastScan != info.lastScan && info.lastScan >= 0) {
        OnTrace("zelcore: adapter " + info.iface + ": scan finished, " +
                std::to_string(info.accessPoints ? info.accessPoints->size() : 0) + " networks in range");
    }
    if (!inserted && old.state != info.state) {
        // A connection that ends is named by what the device had before.
        const NmDeviceInfo& named = info.connection.empty() ? old : info;
        NmStateMap::Link link = NmStateMap::LinkOf(named);
        link.address = NmStateMap::LinkOf(info).address;
        Deliver(adapter, NmStateMap::Events(old.state, info.state, info.reason, link));
    }
    // STATE_CHANGE goes to the manager only when the two values SetInfo returns differ, which can
    // happen without a change of NMDeviceState.
    if (!inserted && states.first != states.second) NotifyManager(WC_NOTIFY_ADAPTER_STATE_CHANGE, adapter);
    if (!inserted && old.autoconnect != info.autoconnect) NotifyManager(WC_NOTIFY_ADAPTER_CONFIG_CHANGE, adapter);
    adapter->Release();
}

void NmEnvironment::OnDeviceGone(const std::string& path) {
    NmAdapter* adapter = nullptr;
    {
        std::lock_guard lock(m_mutex);
        adapter = Find(path);
        // An unknown path, including a second report for the same device, is ignored.
        if (!adapter) return;
        m_adapters.erase(std::remove(m_adapters.begin(), m_adapters.end(), adapter), m_adapters.end());
        adapter->MarkRemoved();
    }
    // Wakes a SetDeviceAutoconnect waiting on this device; its check finds no adapter and returns
    // WC_STATUS_NOT_FOUND.
    m_infoChanged.notify_all();
    OnTrace("zelcore: adapter " + adapter->Info().iface + " removed");
    Deliver(adapter, {{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_REMOVED, {}}});
    NotifyManager(WC_NOTIFY_ADAPTER_REMOVED, adapter);
    // The pointer stays valid up to here because the list's reference is released only after the
    // events are delivered.
    adapter->Release();  // the environment's reference; callers may hold more
}

void NmEnvironment::OnRadio(bool softwareOn, bool hardwareOn) {
    const uint32_t before = m_radio.State();
    m_radio.Set(softwareOn, hardwareOn);
    // Traced only when the combined radio state changed.
    if (m_radio.State() != before)
        OnTrace(std::string("zelcore: radio ") + (softwareOn ? "on" : "off") + " by software, " +
                (hardwareOn ? "on" : "off") + " by the hardware switch");
}

void NmEnvironment::OnTrace(const std::string& text) { ClientLogger::Instance()->Write(1, text); }

void NmEnvironment::OnConnectionsChanged() {
    // Profiles are brought up to date before any adapter's sinks hear of the change.
    m_profiles->OnConnectionsChanged();
    std::vector<NmAdapter*> adapters;
    {
        std::lock_guard lock(m_mutex);
        // References are taken under the lock so the events can be delivered outside it.
        for (NmAdapter* a : m_adapters) {
            a->AddRef();
            adapters.push_back(a);
        }
    }
    for (NmAdapter* a : adapters) {
        Deliver(a, {{WC_EVENT_APS_STATUS, WC_APS_STATUS_PROFILE_STORE_CHANGED, {}}});
        a->Release();
    }
}

void NmEnvironment::Deliver(NmAdapter* adapter, const std::vector<NmStatusEvent>& events) {
    ClientLogger* logger = ClientLogger::Instance();
    for (const auto& event : events) {
        // The level is checked first so the line is not built when it would not be written.
        if (logger->Level() >= 2)
            logger->Write(2, "zelcore adapter " + adapter->Info().iface + ": event " + std::to_string(event.type) +
                                 " status " + std::to_string(event.status) + (event.extra ? ", " + *event.extra : ""));
        adapter->Sinks().Deliver(event.type, [&](WcAdapterEventSink* sink) {
            // extra is passed as a C string only for the duration of the call, or as null when the
            // event has none.
            sink->OnStatusEvent(event.type, event.status, event.extra ? event.extra->c_str() : nullptr, adapter);
        });
    }
}

void NmEnvironment::NotifyManager(uint32_t flag, NmAdapter* adapter) {
    // The same flag selects the sinks and goes to each of them.
    m_managerSinks.Deliver(flag, [&](WcAdapterManagerSink* sink) { sink->OnAdapterEvent(flag, adapter); });
}
