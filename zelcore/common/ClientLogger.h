#pragma once
// The client library's own log. It lives under the run-time root as "zelcore.log", apart from
// the program's trace files; level 0 (the start) writes nothing.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "zelcore/WcLogger.h"

class ClientLogger final : public WcLogger {
public:
    static ClientLogger* Instance();

    // A library that counts calls or injects failures for its tests sees each SetLevel and
    // SetLogFile here first (operation named "WcLogger::SetLevel"); a non-zero answer is returned
    // instead of doing the call. Null (the start) lets every call through.
    using CallGate = WcStatus (*)(const char* operation);
    static void SetCallGate(CallGate gate);

    WcStatus SetLevel(uint32_t level) override;
    // Any non-empty name turns the log on; the name itself only says that a log is wanted, the
    // file is always LogPath(). An empty name turns it off.
    WcStatus SetLogFile(const std::string& file) override;

    // Appends one line (a time stamp is put in front) when `level` is at most the set level.
    void Write(uint32_t level, const std::string& text);
    // As Write, but a line said before the log is on (a fault found while the library starts) is
    // kept and written once the log is turned on at its level.
    void WriteWhenOn(uint32_t level, const std::string& text);
    uint32_t Level() const;
    // The log file: the parent of the library's data folder (ZELVO_ROOT when that is set).
    static std::string LogPath();

    ClientLogger() = default;
    ~ClientLogger() override = default;

private:
    static WcStatus Gate(const char* operation);
    void WriteLocked(uint32_t level, const std::string& text);
    void FlushWaitingLocked();

    mutable std::mutex mutex_;
    std::vector<std::pair<uint32_t, std::string>> waiting_;
    uint32_t level_ = 0;
    bool enabled_ = false;
};
