#pragma once
// A private D-Bus for one test, set as the system bus of the process, with python3-dbusmock
// playing NetworkManager on it from our template (tests/nm/zelvo_networkmanager.py). The mock
// can be stopped and started again on the same bus, as NetworkManager leaving and coming back.
#include <gio/gio.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One access point as the mock publishes it (NetworkManager's property values).
struct MockAccessPoint {
    std::string name;  // the last part of its object path
    std::string ssid;  // raw bytes
    std::string bssid;
    uint32_t flags = 0, wpaFlags = 0, rsnFlags = 0;
    uint32_t frequency = 2437, maxBitrate = 54000, mode = 2;
    uint8_t strength = 50;

    std::string Path() const { return "/org/freedesktop/NetworkManager/AccessPoint/" + name; }
};

class NmMockBus {
public:
    NmMockBus();
    ~NmMockBus();
    NmMockBus(const NmMockBus&) = delete;
    NmMockBus& operator=(const NmMockBus&) = delete;

    // False (with the reason in Error()) when the bus or the mock cannot be started.
    bool StartBus();
    bool StartMock();
    void StopMock();
    // The mock stops answering (as a hung NetworkManager) or answers again.
    void FreezeMock(bool frozen);
    const std::string& Error() const { return m_error; }

    // A method of the mock's control interface; the reply, or null on failure (see Error()).
    GVariant* Call(const char* method, GVariant* args);
    // The object path a device-adding method answered. Tests name interfaces as no machine does
    // (wlzv0), so the kernel's wireless interface never answers for a mock device.
    std::string AddWifi(const std::string& name, const std::string& iface, uint32_t state, const std::string& mac,
                        const std::string& driver = "iwlwifi", const std::string& version = "6.1.0");
    std::string AddEthernet(const std::string& name, const std::string& iface, uint32_t state);
    bool RemoveDevice(const std::string& path);
    bool SetDeviceState(const std::string& path, uint32_t state, uint32_t reason);
    bool SetRadio(bool softwareOn, bool hardwareOn);
    // Staged access points come into range with the device's next scan request.
    bool AddAccessPoints(const std::string& device, const std::vector<MockAccessPoint>& aps, bool staged = false);
    bool UpdateAccessPoint(const std::string& apPath, const std::string& ssid, uint8_t strength);
    bool SetActiveAccessPoint(const std::string& device, const std::string& apPath, uint32_t bitrateKbps);
    bool SetIpConfig(const std::string& device, const std::vector<std::string>& ip4,
                     const std::vector<std::string>& ip6);
    // False while nobody has switched the device's statistics refresh on.
    bool SetTraffic(const std::string& device, uint64_t txBytes, uint64_t rxBytes);
    bool RemoveDeviceOnScan(const std::string& device);
    // A stored Wi-Fi connection (keyMgmt empty: an open network; psk empty: none stored); its path.
    std::string AddWifiConnection(const std::string& id, const std::string& ssid, const std::string& keyMgmt = "",
                                  const std::string& psk = "");
    // The pre-shared key the network of that name accepts.
    bool SetNetworkSecret(const std::string& ssid, const std::string& psk);
    // Refuses an operation as polkit refuses a user without the right.
    bool SetDenied(const std::string& operation, bool denied);
    bool RemoveDeviceOnActivate(const std::string& device);
    // The stored connections' paths; a connection's settings as stored, secrets included (null on
    // failure); another client replacing them or deleting the connection.
    std::vector<std::string> Connections();
    GVariant* ConnectionSettings(const std::string& path);
    bool UpdateConnection(const std::string& path, GVariant* settings);
    bool RemoveConnection(const std::string& path);
    // Another client (the desktop's own settings) deactivates the device's active connection.
    bool DeactivateFromOutside(const std::string& device);
    // NetworkManager restarting: the connections saved to disk come back (at new paths, in the
    // same order); devices, in-memory connections and the rest of the state are gone.
    bool RestartMock();
    // The nth Update2 call from now (1: the next) is refused as polkit refuses it, once; 0: none.
    bool SetUpdateFailure(uint32_t nth);
    // The device's NMDeviceWifiCapabilities.
    bool SetWifiCapabilities(const std::string& device, uint32_t caps);
    // Another client switches the device's Autoconnect property.
    bool SetAutoconnectFromOutside(const std::string& device, bool on);
    // A property of a mock object as NetworkManager's clients read it; null on failure.
    GVariant* Property(const std::string& path, const char* interface, const char* name);

    // A stored Wi-Fi connection whose secret NetworkManager asks its agent for at each connection
    // (see AddZelvoAskedConnection in the template); its path.
    std::string AddAskedConnection(const std::string& id, const std::string& ssid, const std::string& setting,
                                   const std::string& method);
    // The registered secret agents' identifiers.
    std::vector<std::string> AgentIdentifiers();
    // Each call NetworkManager made to an agent.
    struct AgentCall {
        std::string method, setting;
        uint32_t flags = 0;
        std::string outcome;  // "answered", "pending", "sent" or the agent's error name
    };
    std::vector<AgentCall> AgentCalls();
    // The secrets an agent gave last for the connection: setting -> property -> text.
    std::map<std::string, std::map<std::string, std::string>> AgentSecrets(const std::string& connectionPath);

private:
    bool NameOwned();

    std::string m_dir;
    std::string m_address;
    std::string m_error;
    pid_t m_busPid = -1;
    pid_t m_mockPid = -1;
    GDBusConnection* m_connection = nullptr;
};

// Polls the condition until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10));
