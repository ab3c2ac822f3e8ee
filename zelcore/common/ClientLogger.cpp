/*
 * Keeps one process-wide log whose state (set level, on/off flag and up to 16 waiting lines) sits
 * behind one mutex. SetLevel and SetLogFile pass the test gate first, then change the state and
 * flush the waiting lines that now qualify. WriteWhenOn queues lines said too early, and
 * WriteLocked stamps each line and appends it to LogPath().
 */
#include "zelcore/common/ClientLogger.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>

#include "zelcore/common/DataPaths.h"
#include "zelcore/common/ProfileStorage.h"

namespace {
constinit std::atomic<ClientLogger::CallGate> g_gate{nullptr};
}  // namespace

void ClientLogger::SetCallGate(CallGate gate) { g_gate.store(gate); }

WcStatus ClientLogger::Gate(const char* operation) {
    const CallGate gate = g_gate.load();
    return gate ? gate(operation) : WC_STATUS_SUCCESS;
}

ClientLogger* ClientLogger::Instance() {
    // Never deleted, so calls made while other statics are being destroyed still find a logger.
    static ClientLogger* const logger = new ClientLogger();  // lives as long as the process
    return logger;
}

WcStatus ClientLogger::SetLevel(uint32_t level) {
    if (const WcStatus s = Gate("WcLogger::SetLevel")) return s;
    std::lock_guard lock(mutex_);
    level_ = level;
    FlushWaitingLocked();
    return WC_STATUS_SUCCESS;
}

WcStatus ClientLogger::SetLogFile(const std::string& file) {
    if (const WcStatus s = Gate("WcLogger::SetLogFile")) return s;
    std::lock_guard lock(mutex_);
    enabled_ = !file.empty();
    FlushWaitingLocked();
    return WC_STATUS_SUCCESS;
}

uint32_t ClientLogger::Level() const {
    std::lock_guard lock(mutex_);
    return enabled_ ? level_ : 0;
}

std::string ClientLogger::LogPath() {
    std::string dir = DataPaths::DataDir();
    const size_t slash = dir.rfind('/');
    // Keeps everything before the last slash: data folder /run/x/zelcore gives /run/x/zelcore.log;
    // a folder with no slash or only a leading one gives the root.
    dir = slash == std::string::npos || slash == 0 ? std::string("/") : dir.substr(0, slash);
    return dir + "/zelcore.log";
}

void ClientLogger::Write(uint32_t level, const std::string& text) {
    std::lock_guard lock(mutex_);
    WriteLocked(level, text);
}

void ClientLogger::WriteWhenOn(uint32_t level, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (enabled_ && level <= level_) {
        WriteLocked(level, text);
        return;
    }
    // Lines past the 16th are dropped, so a log that is never turned on cannot grow without bound.
    constexpr size_t kMaxWaiting = 16;
    if (waiting_.size() < kMaxWaiting) waiting_.emplace_back(level, text);
}

void ClientLogger::FlushWaitingLocked() {
    if (!enabled_) return;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // Lines above the current level stay waiting for a later SetLevel; a level-0 line passes
        // this test, but WriteLocked writes nothing for it, so it is erased unwritten.
        if (it->first > level_) {
            ++it;
            continue;
        }
        WriteLocked(it->first, it->second);
        it = waiting_.erase(it);
    }
}

void ClientLogger::WriteLocked(uint32_t level, const std::string& text) {
    if (!enabled_ || level == 0 || level > level_) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[96];
    // Milliseconds come from nanoseconds: tv_nsec 123456789 prints as 123.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03ld ", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, now.tv_nsec / 1000000);
    std::string line = stamp + text;
    if (line.empty() || line.back() != '\n') line += '\n';
    const std::string path = LogPath();
    ProfileStorage::MakeDirs(path.substr(0, path.rfind('/')));
    // The folder is made and the file opened, appended to and closed for each line, so a removed
    // file or folder comes back with the next line.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;  // a log line that cannot be written is dropped
    ::close(fd);
}
