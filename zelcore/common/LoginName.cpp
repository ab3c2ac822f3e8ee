#include "zelcore/common/LoginName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

std::string LoginName::Current() {
    // The reentrant form: the client libraries ask from several threads.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}
