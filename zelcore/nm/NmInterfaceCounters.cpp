#include "zelcore/nm/NmInterfaceCounters.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// One decimal counter. sysfs attributes claim a page as their size, so the file is read as far
// as a number goes rather than by its size; the open never waits (O_NONBLOCK).
std::optional<uint64_t> Counter(const std::string& folder, const char* name) {
    const int fd = ::open((folder + name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    char text[32] = {};
    ssize_t got;
    do got = ::read(fd, text, sizeof text - 1);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0 || text[0] < '0' || text[0] > '9') return {};
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno == ERANGE || (*end != '\0' && *end != '\n')) return {};
    return value;
}

}  // namespace

std::string NmInterfaceCounters::Root() {
    const char* root = std::getenv("ZELVO_SYSFS_ROOT");
    return root && *root ? root : "/sys";
}

namespace {

// The statistics folder of iface, none for a name that is no single path component.
std::optional<std::string> Folder(const std::string& root, const std::string& iface) {
    if (iface.empty() || iface == "." || iface == ".." || iface.find('/') != std::string::npos) return {};
    return root + "/class/net/" + iface + "/statistics/";
}

}  // namespace

std::optional<uint64_t> NmInterfaceCounters::ReadOne(const std::string& root, const std::string& iface,
                                                     const char* name) {
    const auto folder = Folder(root, iface);
    if (!folder) return {};
    return Counter(*folder, name);
}

std::optional<NmInterfaceCounters> NmInterfaceCounters::Read(const std::string& root, const std::string& iface) {
    const auto path = Folder(root, iface);
    if (!path) return {};
    const std::string& folder = *path;
    NmInterfaceCounters c;
    const auto txPackets = Counter(folder, "tx_packets"), rxPackets = Counter(folder, "rx_packets");
    const auto txBytes = Counter(folder, "tx_bytes"), rxBytes = Counter(folder, "rx_bytes");
    if (!txPackets || !rxPackets || !txBytes || !rxBytes) return {};
    c.txPackets = *txPackets;
    c.rxPackets = *rxPackets;
    c.txBytes = *txBytes;
    c.rxBytes = *rxBytes;
    // Counters a driver may leave out read as zero.
    c.txErrors = Counter(folder, "tx_errors").value_or(0);
    c.rxErrors = Counter(folder, "rx_errors").value_or(0);
    c.txDropped = Counter(folder, "tx_dropped").value_or(0);
    c.rxDropped = Counter(folder, "rx_dropped").value_or(0);
    c.rxMulticast = Counter(folder, "multicast").value_or(0);
    c.rxCrcErrors = Counter(folder, "rx_crc_errors").value_or(0);
    return c;
}
