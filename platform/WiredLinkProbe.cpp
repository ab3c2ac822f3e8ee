#include "platform/WiredLinkProbe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Paths are looked up relative to the open class/net folder: the scan runs for every link notice,
// and walking the full path again for each attribute costs more than reading it.
constexpr size_t kPathMax = 300;

bool MakePath(char (&path)[kPathMax], const char* name, const char* attribute) {
    const int used = std::snprintf(path, kPathMax, "%s/%s", name, attribute);
    return used > 0 && static_cast<size_t>(used) < kPathMax;
}

bool Exists(int folder, const char* name, const char* attribute) {
    char path[kPathMax];
    struct stat info {};
    return MakePath(path, name, attribute) && ::fstatat(folder, path, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// A small sysfs attribute into buffer, NUL-terminated; -1 when it cannot be read (the carrier of
// a device that is down answers EINVAL, which counts as no link).
ssize_t Read(int folder, const char* name, const char* attribute, char* buffer, size_t size) {
    char path[kPathMax];
    if (!MakePath(path, name, attribute)) return -1;
    const int fd = ::openat(folder, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t got = ::read(fd, buffer, size - 1);
    ::close(fd);
    if (got < 0) return -1;
    buffer[got] = '\0';
    return got;
}

// The attribute's first line is exactly text.
bool ReadsAs(int folder, const char* name, const char* attribute, const char* text) {
    char buffer[64];
    if (Read(folder, name, attribute, buffer, sizeof buffer) < 0) return false;
    buffer[std::strcspn(buffer, "\n")] = '\0';
    return std::strcmp(buffer, text) == 0;
}

bool IsWlanDevtype(int folder, const char* name) {
    char buffer[1024];
    if (Read(folder, name, "uevent", buffer, sizeof buffer) <= 0) return false;
    for (const char* line = buffer; line && *line;) {
        if (std::strncmp(line, "DEVTYPE=wlan", 12) == 0 && (line[12] == '\n' || line[12] == '\0')) return true;
        line = std::strchr(line, '\n');
        if (line) ++line;
    }
    return false;
}

bool IsPhysicalWired(int folder, const char* name) {
    if (!Exists(folder, name, "device")) return false;
    return !Exists(folder, name, "wireless") && !Exists(folder, name, "phy80211");
}

// Cheapest tests first: look-ups rule out virtual and wireless devices before any file is read,
// and the carrier rules out the unplugged ones before their type and device class are read.
bool IsWiredWithCarrier(int folder, const char* name, bool needCarrier) {
    if (!IsPhysicalWired(folder, name)) return false;
    if (needCarrier && !ReadsAs(folder, name, "carrier", "1")) return false;
    if (!ReadsAs(folder, name, "type", "1")) return false;  // ARPHRD_ETHER
    return !IsWlanDevtype(folder, name);
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

WiredLinkProbe::WiredLinkProbe(std::string sysfsRoot) : m_root(std::move(sysfsRoot)) {}

bool WiredLinkProbe::IsWiredLanConnected() const { return !Scan(true).empty(); }

std::vector<std::string> WiredLinkProbe::ConnectedWiredInterfaces() const { return Scan(false); }

bool WiredLinkProbe::IsWiredInterface(const std::string& name) const {
    if (!IsPlainName(name)) return false;
    const int folder = ::open((m_root + "/class/net").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    const bool wired = IsWiredWithCarrier(folder, name.c_str(), false);
    ::close(folder);
    return wired;
}

std::vector<std::string> WiredLinkProbe::Scan(bool firstOnly) const {
    std::vector<std::string> found;
    DIR* dir = ::opendir((m_root + "/class/net").c_str());
    if (!dir) return found;
    const int folder = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (!IsWiredWithCarrier(folder, name, true)) continue;
        found.emplace_back(name);
        if (firstOnly) break;
    }
    ::closedir(dir);
    return found;
}
