#pragma once
// A small NetworkManager world on a private bus, for pictures and measurements of the client
// library over NetworkManager without the machine's own: python3-dbusmock with our template
// plays NetworkManager, with one Wi-Fi device that connects to a WPA2 network, and the seven
// networks of the simulated library's built-in world in range. The device's interface has a name
// no machine gives (wlzv0), so nothing of the machine's own answers for it, and its kernel
// counters live in a folder that stands in for /sys (ZELVO_SYSFS_ROOT).
#include <cstdint>
#include <string>

#include "tests/nm/NmMockBus.h"

class NmMockWorld {
public:
    NmMockWorld() = default;
    ~NmMockWorld();
    NmMockWorld(const NmMockWorld&) = delete;
    NmMockWorld& operator=(const NmMockWorld&) = delete;

    // Starts the bus (made the process's system bus) and the mock and fills it, the device still
    // disconnected; false with *error when a piece is missing.
    bool Start(std::string* error);
    // The device connects to HomeNet step by step, as NetworkManager reports it, and gets its
    // addresses.
    bool Connect(std::string* error);

    // Writes the kernel's counters of an interface below `root`, as /sys/class/net has them.
    static bool WriteCounters(const std::string& root, const std::string& iface, uint64_t txBytes, uint64_t rxBytes);

    NmMockBus& Bus() { return m_bus; }
    const std::string& Device() const { return m_device; }
    // The access point the device is connected to.
    const std::string& Active() const { return m_active; }

private:
    NmMockBus m_bus;
    std::string m_sysfs;
    std::string m_device;
    std::string m_active;
};
