#pragma once
// The kernel's counters of a network interface, read from sysfs
// (<root>/class/net/<iface>/statistics/). The root is "/sys" unless ZELVO_SYSFS_ROOT names
// another folder holding "class/net", so tests use a fake tree.
#include <cstdint>
#include <optional>
#include <string>

struct NmInterfaceCounters {
    uint64_t txPackets = 0, rxPackets = 0;
    uint64_t txBytes = 0, rxBytes = 0;
    uint64_t txErrors = 0, rxErrors = 0;
    uint64_t txDropped = 0, rxDropped = 0;
    uint64_t rxMulticast = 0;
    uint64_t rxCrcErrors = 0;

    // The folder holding "class/net".
    static std::string Root();
    // The counters of iface; none when the interface has no statistics folder or a counter the
    // kernel always keeps (packets, bytes) cannot be read. A name with a path separator is refused.
    static std::optional<NmInterfaceCounters> Read(const std::string& root, const std::string& iface);
    // One counter of iface by its file name ("rx_crc_errors"); none when it cannot be read.
    static std::optional<uint64_t> ReadOne(const std::string& root, const std::string& iface, const char* name);
};
