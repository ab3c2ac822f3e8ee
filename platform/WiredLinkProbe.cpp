#include "WiredLinkProbe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr const char* kArphrdEther = "1";

// The first line of a small sysfs attribute; false when it cannot be read (a carrier of a device
// that is down answers EINVAL, which counts as no link).
bool ReadLine(const std::string& path, std::string& line) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (got < 0) return false;
    buffer[got] = '\0';
    line.assign(buffer, strcspn(buffer, "\n"));
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsWlanDevtype(const std::string& folder) {
    const int fd = ::open((folder + "/uevent").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (got <= 0) return false;
    buffer[got] = '\0';
    for (const char* line = buffer; line && *line;) {
        if (std::strncmp(line, "DEVTYPE=wlan", 12) == 0 && (line[12] == '\n' || line[12] == '\0')) return true;
        line = std::strchr(line, '\n');
        if (line) ++line;
    }
    return false;
}

}  // namespace

WiredLinkProbe::WiredLinkProbe(std::string sysfsRoot) : m_root(std::move(sysfsRoot)) {}

bool WiredLinkProbe::IsWiredLanConnected() const { return !Scan(true).empty(); }

std::vector<std::string> WiredLinkProbe::ConnectedWiredInterfaces() const { return Scan(false); }

bool WiredLinkProbe::IsWiredInterface(const std::string& name) const {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    return IsWiredFolder(m_root + "/class/net/" + name);
}

bool WiredLinkProbe::IsWiredFolder(const std::string& folder) const {
    std::string type;
    if (!ReadLine(folder + "/type", type) || type != kArphrdEther) return false;
    if (!Exists(folder + "/device")) return false;
    if (Exists(folder + "/wireless") || Exists(folder + "/phy80211")) return false;
    return !IsWlanDevtype(folder);
}

bool WiredLinkProbe::HasCarrier(const std::string& folder) const {
    std::string carrier;
    return ReadLine(folder + "/carrier", carrier) && carrier == "1";
}

std::vector<std::string> WiredLinkProbe::Scan(bool firstOnly) const {
    std::vector<std::string> found;
    const std::string base = m_root + "/class/net";
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string folder = base + "/" + name;
        // The carrier first: it is the one read that rules most devices out.
        if (!HasCarrier(folder) || !IsWiredFolder(folder)) continue;
        found.push_back(name);
        if (firstOnly) break;
    }
    ::closedir(dir);
    return found;
}
