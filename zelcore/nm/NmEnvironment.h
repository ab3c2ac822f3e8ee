#pragma once
// The NetworkManager client library's state, one per process: the Wi-Fi devices as adapters, the
// adapter manager's sinks and the radio switches. It follows what the NetworkManager thread
// reports and calls the sinks on that thread, never while holding its own lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zelcore/WcAdapterManager.h"
#include "zelcore/common/SinkRegistry.h"
#include "zelcore/nm/NmBusCalls.h"
#include "zelcore/nm/NmCredentialCache.h"
#include "zelcore/nm/NmDeviceListener.h"
#include "zelcore/nm/NmDeviceRequests.h"
#include "zelcore/nm/NmPromptSlot.h"
#include "zelcore/nm/NmRadio.h"
#include "zelcore/nm/NmStatusEvent.h"
#include "zelcore/nm/NmStoreCertificates.h"

class NmAdapter;
class NmClientLoop;
class NmProfileManager;

class NmEnvironment final : public NmDeviceListener, public NmDeviceRequests {
public:
    static NmEnvironment& Instance();

    // Starts the NetworkManager thread once and waits (with a deadline) for its first look, so
    // the first caller already sees the adapters present.
    void Start();
    // Stops the thread and forgets every adapter and sink without notifying anyone; Start runs
    // again on the current system bus. For tests, each on a bus of its own.
    void Stop();

    uint32_t AdapterCount();
    // The adapter at index with one reference for the caller, or null.
    NmAdapter* AdapterAt(uint32_t index);
    SinkRegistry<WcAdapterManagerSink>& ManagerSinks() { return m_managerSinks; }
    const NmRadio& Radio() const { return m_radio; }
    bool ServiceRunning();

    void OnServiceRunning(bool running) override;
    void OnDeviceSeen(const NmDeviceInfo& info) override;
    void OnDeviceGone(const std::string& path) override;
    void OnRadio(bool softwareOn, bool hardwareOn) override;
    void OnTrace(const std::string& text) override;
    // Tells the profile store, then every adapter's sinks that the stored profiles changed.
    void OnConnectionsChanged() override;
    // The profile store over NetworkManager's connections, one for the process.
    NmProfileManager& Profiles() { return *m_profiles; }
    // The program's login prompt, for the secret agent.
    NmPromptSlot& Prompts() { return m_prompts; }

    bool RequestScan(const std::string& path) override;
    void WantStatistics(const std::string& path) override;
    WcStatus SetWirelessEnabled(bool on) override;
    WcStatus ActivateConnection(const std::string& devicePath, const std::string& connection) override;
    WcStatus SetDeviceAutoconnect(const std::string& devicePath, bool on) override;
    WcStatus ForgetCredentials(const std::string& connection) override;

private:
    NmEnvironment();
    ~NmEnvironment() override;

    NmAdapter* Find(const std::string& path);
    bool OnLoopThread();
    void Deliver(NmAdapter* adapter, const std::vector<NmStatusEvent>& events);
    void NotifyManager(uint32_t flag, NmAdapter* adapter);
    void ForgetAll();

    std::mutex m_mutex;                     // m_adapters, m_running
    std::condition_variable m_infoChanged;  // a device's information changed (under m_mutex)
    std::vector<NmAdapter*> m_adapters;     // each holds the environment's reference
    bool m_running = false;
    NmRadio m_radio;
    SinkRegistry<WcAdapterManagerSink> m_managerSinks;
    NmBusCalls m_calls;
    NmStoreCertificates m_certificates;
    const std::unique_ptr<NmProfileManager> m_profiles;  // over m_calls and m_certificates
    NmCredentialCache m_credentials;                     // for the whole process, across NetworkManager's restarts
    NmPromptSlot m_prompts;
    std::mutex m_startMutex;  // Start and Stop
    // m_loop. Held only to hand a request over, never while the thread is started or stopped,
    // so the thread itself may ask while Stop waits for it to end.
    std::mutex m_loopMutex;
    std::unique_ptr<NmClientLoop> m_loop;
};
