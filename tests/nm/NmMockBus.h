#pragma once
// A private D-Bus for one test, set as the system bus of the process, with python3-dbusmock
// playing NetworkManager on it from our template (tests/nm/zelvo_networkmanager.py). The mock
// can be stopped and started again on the same bus, as NetworkManager leaving and coming back.
#include <gio/gio.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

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
    const std::string& Error() const { return m_error; }

    // A method of the mock's control interface; the reply, or null on failure (see Error()).
    GVariant* Call(const char* method, GVariant* args);
    // The object path a device-adding method answered.
    std::string AddWifi(const std::string& name, const std::string& iface, uint32_t state, const std::string& mac,
                        const std::string& driver = "iwlwifi", const std::string& version = "6.1.0");
    std::string AddEthernet(const std::string& name, const std::string& iface, uint32_t state);
    bool RemoveDevice(const std::string& path);
    bool SetDeviceState(const std::string& path, uint32_t state, uint32_t reason);
    bool SetRadio(bool softwareOn, bool hardwareOn);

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
