/*
 * Builds a simulated NetworkManager world on a private bus with one Wi-Fi device, seven access
 * points and fake interface counters. Start must run first: it starts the bus and the mock, writes
 * the counters under a new temporary directory, exports that directory as ZELVO_SYSFS_ROOT and
 * registers the device and its networks. Connect then moves the device through its states to an
 * activated link on the first network. The destructor deletes the temporary directory.
 */
#include "NmMockWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// NetworkManager's device states on the way to a link.
constexpr uint32_t kDisconnected = 30, kPrepare = 40, kConfig = 50, kIpConfig = 70, kActivated = 100;
constexpr uint32_t kPrivacy = 0x1;
// NetworkManager's security flags: pairwise and group ciphers (CCMP, TKIP) and the key management.
constexpr uint32_t kRsnPsk = 0x8 | 0x80 | 0x100;
constexpr uint32_t kWpaEap = 0x4 | 0x40 | 0x200;
constexpr uint32_t kInfrastructure = 2, kAdHoc = 1;

}  // namespace

NmMockWorld::~NmMockWorld() {
    std::error_code ignored;
    // Only a directory that Start actually created is removed, and any removal error is ignored.
    if (!m_sysfs.empty()) std::filesystem::remove_all(m_sysfs, ignored);
}

bool NmMockWorld::Start(std::string* error) {
    if (!m_bus.StartBus() || !m_bus.StartMock()) {
        *error = m_bus.Error();
        return false;
    }
    char pattern[] = "/tmp/zelvo-sysfs-XXXXXX";
    // m_sysfs is assigned only when mkdtemp succeeds, so a failed write still leaves the new
    // directory for the destructor to remove.
    if (!mkdtemp(pattern) || !WriteCounters(m_sysfs = pattern, "wlzv0", 48213377, 391004522)) {
        *error = "cannot write the interface's counters";
        return false;
    }
    // The final argument of 1 overwrites any value ZELVO_SYSFS_ROOT already has.
    setenv("ZELVO_SYSFS_ROOT", m_sysfs.c_str(), 1);
    // The device starts out disconnected and stays that way until Connect is called.
    m_device = m_bus.AddWifi("wlzv0", "wlzv0", kDisconnected, "00:40:96:A1:B2:C3", "iwlwifi", "6.1.0-18-amd64");
    // The networks of the simulated world, at the frequencies of their channels.
    const std::vector<MockAccessPoint> aps = {
        {"1", "HomeNet", "00:14:6C:10:20:01", kPrivacy, 0, kRsnPsk, 2437, 130000, kInfrastructure, 82},
        {"2", "CorpWLAN", "00:0B:85:30:40:02", kPrivacy, kWpaEap, 0, 5180, 54000, kInfrastructure, 64},
        {"3", "OldLab", "00:09:5B:50:60:03", kPrivacy, 0, 0, 2462, 11000, kInfrastructure, 38},
        {"4", "CafeFree", "00:18:39:70:80:04", 0, 0, 0, 2412, 54000, kInfrastructure, 57},
        {"5", "PeerLink", "02:1A:2B:3C:4D:05", 0, 0, 0, 2422, 11000, kAdHoc, 30},
        {"6", "PublicSafety49", "00:0F:66:90:A0:06", kPrivacy, 0, kRsnPsk, 4940, 54000, kInfrastructure, 22},
        {"7", "FastLane5", "00:0F:66:B0:C0:07", kPrivacy, 0, kRsnPsk, 5260, 270000, kInfrastructure, 71},
    };
    // The first network, HomeNet, becomes the one Connect activates. The path is stored even when
    // registration fails below.
    m_active = aps.front().Path();
    // An empty device path means AddWifi failed, so no access points are added.
    if (m_device.empty() || !m_bus.AddAccessPoints(m_device, aps)) {
        *error = m_bus.Error();
        return false;
    }
    return true;
}

bool NmMockWorld::Connect(std::string* error) {
    // Each step runs only if the previous one succeeded, in device-state order. The 130000 value
    // matches the one in HomeNet's entry.
    const bool done = m_bus.SetDeviceState(m_device, kPrepare, 0) && m_bus.SetDeviceState(m_device, kConfig, 0) &&
                      m_bus.SetActiveAccessPoint(m_device, m_active, 130000) &&
                      m_bus.SetDeviceState(m_device, kIpConfig, 0) &&
                      m_bus.SetIpConfig(m_device, {"192.168.1.23/24"}, {"fe80::240:96ff:fea1:b2c3/64"}) &&
                      m_bus.SetDeviceState(m_device, kActivated, 0);
    // The error comes from the bus's error for the first step that failed.
    if (!done) *error = m_bus.Error();
    return done;
}

bool NmMockWorld::WriteCounters(const std::string& root, const std::string& iface, uint64_t txBytes, uint64_t rxBytes) {
    // For example, the root /tmp/zelvo-sysfs-abc123 and interface wlzv0 give
    // /tmp/zelvo-sysfs-abc123/class/net/wlzv0/statistics/.
    const std::string folder = root + "/class/net/" + iface + "/statistics/";
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) return false;
    const struct {
        const char* name;
        uint64_t value;
    } counters[] = {{"tx_bytes", txBytes},
                    {"rx_bytes", rxBytes},
                    {"tx_packets", txBytes / 1200},
                    {"rx_packets", rxBytes / 1400},
                    {"tx_errors", 0},
                    {"rx_errors", 3},
                    {"tx_dropped", 0},
                    {"rx_dropped", 12},
                    {"multicast", 211},
                    {"rx_crc_errors", 3}};
    for (const auto& c : counters) {
        std::ofstream out(folder + c.name);
        // Each counter gets its own file holding the number and a newline. The first failed write
        // stops the loop, and counters already written stay on disk.
        if (!(out << c.value << "\n")) return false;
    }
    return true;
}
