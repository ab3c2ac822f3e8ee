/*
 * Simulates a service manager whose state lives in a JSON file that several processes may share.
 * Every change goes through Modify. Modify takes an exclusive flock on a lock file beside the
 * services file, then loads the file and advances each service to the current time. It applies the
 * change and saves through a temporary file and rename. Reads load the file without the lock and
 * advance a copy only. Pending states resolve by time: a service starts or stops once its startMs
 * or stopMs has passed, unless it is set to hang.
 */
#include "platform/SimServiceManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/RegistryTypes.h"
#include "platform/ZelvoPaths.h"

namespace {

// Progress is reported in steps of this length while a pending state advances.
constexpr uint64_t kCheckPointStepMs = 500;
// The file is small; anything larger is not ours.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

// Services are keyed by their upper-cased name, so lookups ignore ASCII case; the spelling as
// given is kept in the record's name.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Gives the text that ParseHang reads back, so saved files load again.
const char* HangName(SimServiceBehaviour::Hang hang) {
    switch (hang) {
    case SimServiceBehaviour::Hang::Start: return "start";
    case SimServiceBehaviour::Hang::Stop: return "stop";
    case SimServiceBehaviour::Hang::None: break;
    }
    return "none";
}

bool ParseHang(const std::string& text, SimServiceBehaviour::Hang* hang) {
    if (text == "none") *hang = SimServiceBehaviour::Hang::None;
    else if (text == "start") *hang = SimServiceBehaviour::Hang::Start;
    else if (text == "stop") *hang = SimServiceBehaviour::Hang::Stop;
    else return false;
    return true;
}

// Accepts only "true", "false", "1" and "0".
bool ParseBool(const std::string& text, bool* value) {
    if (text == "true" || text == "1") *value = true;
    else if (text == "false" || text == "0") *value = false;
    else return false;
    return true;
}

// At most nine digits, so the value (below 1,000,000,000) always fits in uint32_t. Empty text and
// signs are refused.
bool ParseMs(const std::string& text, uint32_t* value) {
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    *value = static_cast<uint32_t>(std::stoul(text));
    return true;
}

// Matches the texts StateName writes, so a saved state reads back; "unknown" never matches.
bool ParseState(const std::string& text, uint32_t* state) {
    for (uint32_t s : {SERVICE_STOPPED, SERVICE_START_PENDING, SERVICE_STOP_PENDING, SERVICE_RUNNING}) {
        if (text == SimServiceManager::StateName(s)) {
            *state = s;
            return true;
        }
    }
    return false;
}

// Holds the lock file beside the services file for the life of the object.
class FileLock {
public:
    // The lock is taken on a separate ".lock" file because Save replaces the services file by
    // rename. A lock on the services file itself would stay on the old file while the next writer
    // locked the new one. LOCK_EX blocks until other holders release it. If open or flock fails,
    // Held reports false.
    explicit FileLock(const std::string& file) {
        m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace

// Without a clock, the manager owns a SystemServiceClock of its own.
SimServiceManager::SimServiceManager(std::string file, ServiceClock* clock) : m_file(std::move(file)) {
    if (!clock) {
        m_ownClock = std::make_unique<SystemServiceClock>();
        clock = m_ownClock.get();
    }
    m_clock = clock;
}

std::string SimServiceManager::DefaultFile() {
    const std::string root = ZelvoPaths::Root();
    return (root.empty() ? std::string("/var/lib/zelvo") : root) + "/services.json";
}

const char* SimServiceManager::StateName(uint32_t state) {
    switch (state) {
    case SERVICE_STOPPED: return "stopped";
    case SERVICE_START_PENDING: return "start pending";
    case SERVICE_STOP_PENDING: return "stop pending";
    case SERVICE_RUNNING: return "running";
    default: return "unknown";
    }
}

// A missing file counts as a manager with no services and gives 0. A file that exists but cannot
// be opened gives ERROR_ACCESS_DENIED. Every other problem gives ERROR_DATABASE_DOES_NOT_EXIST,
// with services possibly half-filled.
uint32_t SimServiceManager::Load(const std::string& file, Services* services) {
    services->clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return access(file.c_str(), F_OK) == 0 ? ERROR_ACCESS_DENIED : 0;
    std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
    // One byte past the limit is read, so a file larger than the limit can be told apart from one
    // of exactly the limit.
    in.read(text.data(), kMaxFileBytes + 1);
    if (in.gcount() > kMaxFileBytes) return ERROR_DATABASE_DOES_NOT_EXIST;
    text.resize(static_cast<size_t>(in.gcount()));
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return ERROR_DATABASE_DOES_NOT_EXIST;
    const auto list = root.find("services");
    // A file without a "services" member is an empty manager.
    if (list == root.end()) return 0;
    if (!list->is_object()) return ERROR_DATABASE_DOES_NOT_EXIST;
    for (const auto& [name, j] : list->items()) {
        if (!j.is_object() || name.empty()) return ERROR_DATABASE_DOES_NOT_EXIST;
        SimServiceRecord r;
        r.name = name;
        SimServiceBehaviour& b = r.behaviour;
        // Every field is optional; one of the wrong kind makes the whole file unreadable.
        try {
            if (j.contains("state") && !ParseState(j.at("state").get<std::string>(), &r.state))
                return ERROR_DATABASE_DOES_NOT_EXIST;
            // value throws a type error when the field exists with the wrong type; the catch below
            // turns that into a refusal. Missing fields keep the defaults already in the record.
            r.sinceMs = j.value("sinceMs", uint64_t{0});
            b.startMs = j.value("startMs", b.startMs);
            b.stopMs = j.value("stopMs", b.stopMs);
            b.waitHintMs = j.value("waitHintMs", b.waitHintMs);
            if (j.contains("hang") && !ParseHang(j.at("hang").get<std::string>(), &b.hang))
                return ERROR_DATABASE_DOES_NOT_EXIST;
            b.refuseStart = j.value("refuseStart", b.refuseStart);
            b.startFails = j.value("startFails", b.startFails);
            b.controllable = j.value("controllable", b.controllable);
        } catch (const nlohmann::json::exception&) {
            return ERROR_DATABASE_DOES_NOT_EXIST;
        }
        // JSON keys are already unique, so this only catches names that differ by case, such as
        // "Foo" and "FOO".
        if (!services->emplace(Upper(name), r).second) return ERROR_DATABASE_DOES_NOT_EXIST;
    }
    return 0;
}

// Writes to a temporary file, syncs it and renames it over the services file. A reader therefore
// sees either the old file or the new one, never a partly written one. On any failure the
// temporary file is removed and ERROR_WRITE_FAULT is returned.
uint32_t SimServiceManager::Save(const std::string& file, const Services& services) {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [key, r] : services) {
        const SimServiceBehaviour& b = r.behaviour;
        list[r.name] = {{"state", StateName(r.state)},  {"sinceMs", r.sinceMs},       {"startMs", b.startMs},
                        {"stopMs", b.stopMs},           {"waitHintMs", b.waitHintMs}, {"hang", HangName(b.hang)},
                        {"refuseStart", b.refuseStart}, {"startFails", b.startFails}, {"controllable", b.controllable}};
    }
    const std::string text = nlohmann::json{{"services", list}}.dump(2) + "\n";
    const std::string temp = file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ERROR_ACCESS_DENIED;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // The result of close counts too, since a failed close can mean the data was not written.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return ERROR_WRITE_FAULT;
    }
    return 0;
}

// Makes at most one transition per call. sinceMs moves to when the transition would have happened,
// not to now. For example, start pending since 1000 with startMs 300, checked at 1500, becomes
// running since 1300. A start with startFails set ends stopped. Elapsed time is taken as 0 if the
// clock has gone back.
void SimServiceManager::Advance(SimServiceRecord& r, uint64_t nowMs) const {
    const SimServiceBehaviour& b = r.behaviour;
    const uint64_t elapsed = nowMs > r.sinceMs ? nowMs - r.sinceMs : 0;
    if (r.state == SERVICE_START_PENDING && b.hang != SimServiceBehaviour::Hang::Start && elapsed >= b.startMs) {
        r.state = b.startFails ? SERVICE_STOPPED : SERVICE_RUNNING;
        r.sinceMs += b.startMs;
    } else if (r.state == SERVICE_STOP_PENDING && b.hang != SimServiceBehaviour::Hang::Stop && elapsed >= b.stopMs) {
        r.state = SERVICE_STOPPED;
        r.sinceMs += b.stopMs;
    }
}

// In a pending state, checkPoint is 1 plus one for every 500 ms elapsed (1200 ms gives 3), so a
// waiter sees progress. A hung service stays at 1. Settled states report checkPoint 0 and
// waitHintMs 0.
ServiceStatus SimServiceManager::StatusOf(const SimServiceRecord& r, uint64_t nowMs) const {
    ServiceStatus status;
    status.state = r.state;
    if (r.state == SERVICE_START_PENDING || r.state == SERVICE_STOP_PENDING) {
        const bool hung = (r.state == SERVICE_START_PENDING && r.behaviour.hang == SimServiceBehaviour::Hang::Start) ||
                          (r.state == SERVICE_STOP_PENDING && r.behaviour.hang == SimServiceBehaviour::Hang::Stop);
        const uint64_t elapsed = nowMs > r.sinceMs ? nowMs - r.sinceMs : 0;
        status.checkPoint = hung ? 1 : static_cast<uint32_t>(1 + elapsed / kCheckPointStepMs);
        status.waitHintMs = r.behaviour.waitHintMs;
    }
    return status;
}

// Missing parent directories are created first. An error from Load or from the change returns at
// once, and the file is not rewritten. Advancing every record before the change means the saved
// state includes transitions that were due.
uint32_t SimServiceManager::Modify(const std::function<uint32_t(Services&, uint64_t)>& change) {
    const std::string file = File();
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos && !ZelvoPaths::MakeDirs(file.substr(0, slash))) return ERROR_ACCESS_DENIED;
    FileLock lock(file);
    if (!lock.Held()) return ERROR_ACCESS_DENIED;
    Services services;
    if (uint32_t error = Load(file, &services)) return error;
    const uint64_t now = m_clock->NowMs();
    for (auto& [key, r] : services) Advance(r, now);
    if (uint32_t error = change(services, now)) return error;
    return Save(file, services);
}

// Succeeds exactly when the file loads, or is absent.
uint32_t SimServiceManager::OpenManager() {
    Services services;
    return Load(File(), &services);
}

uint32_t SimServiceManager::OpenService(const std::string& name, ServiceAccess access) {
    Services services;
    if (uint32_t error = Load(File(), &services)) return error;
    const auto it = services.find(Upper(name));
    if (it == services.end()) return ERROR_SERVICE_DOES_NOT_EXIST;
    // Query access only needs the service to exist; Control also needs it to be controllable.
    if (access == ServiceAccess::Control && !it->second.behaviour.controllable) return ERROR_ACCESS_DENIED;
    return 0;
}

// The checks run in this order: unknown name, not controllable, refuseStart, not stopped. The
// immediate Advance lets a startMs of 0 settle at once. The start action runs after Modify
// returns, when the file has been saved and the lock released. It runs only when startFails is
// off, and it receives the service's name as stored.
uint32_t SimServiceManager::Start(const std::string& name) {
    std::string started;
    const uint32_t error = Modify([&](Services& services, uint64_t now) -> uint32_t {
        const auto it = services.find(Upper(name));
        if (it == services.end()) return ERROR_SERVICE_DOES_NOT_EXIST;
        SimServiceRecord& r = it->second;
        if (!r.behaviour.controllable) return ERROR_ACCESS_DENIED;
        if (r.behaviour.refuseStart) return ERROR_SERVICE_DISABLED;
        if (r.state != SERVICE_STOPPED) return ERROR_SERVICE_ALREADY_RUNNING;
        r.state = SERVICE_START_PENDING;
        r.sinceMs = now;
        Advance(r, now);
        if (!r.behaviour.startFails) started = r.name;
        return 0;
    });
    if (error == 0 && !started.empty() && m_startAction) m_startAction(started);
    return error;
}

uint32_t SimServiceManager::Stop(const std::string& name) {
    return Modify([&](Services& services, uint64_t now) -> uint32_t {
        const auto it = services.find(Upper(name));
        if (it == services.end()) return ERROR_SERVICE_DOES_NOT_EXIST;
        SimServiceRecord& r = it->second;
        if (!r.behaviour.controllable) return ERROR_ACCESS_DENIED;
        // A stopped service gives ERROR_SERVICE_NOT_ACTIVE, and a pending one gives
        // ERROR_SERVICE_CANNOT_ACCEPT_CTRL.
        if (r.state == SERVICE_STOPPED) return ERROR_SERVICE_NOT_ACTIVE;
        if (r.state != SERVICE_RUNNING) return ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
        r.state = SERVICE_STOP_PENDING;
        r.sinceMs = now;
        Advance(r, now);
        return 0;
    });
}

// Advances a copy to now without saving, so due transitions show in the status but the file stays
// unchanged.
uint32_t SimServiceManager::Query(const std::string& name, ServiceStatus* status) {
    if (!status) return ERROR_INVALID_PARAMETER;
    SimServiceRecord r;
    Services services;
    if (uint32_t error = Load(File(), &services)) return error;
    const auto it = services.find(Upper(name));
    if (it == services.end()) return ERROR_SERVICE_DOES_NOT_EXIST;
    r = it->second;
    const uint64_t now = m_clock->NowMs();
    Advance(r, now);
    *status = StatusOf(r, now);
    return 0;
}

uint32_t SimServiceManager::Install(const std::string& name, const SimServiceBehaviour& behaviour) {
    // The name must be 1 to 256 characters. A name already present in any case gives
    // ERROR_SERVICE_EXISTS.
    if (name.empty() || name.size() > 256) return ERROR_INVALID_PARAMETER;
    return Modify([&](Services& services, uint64_t now) -> uint32_t {
        SimServiceRecord r;
        r.name = name;
        r.sinceMs = now;
        r.behaviour = behaviour;
        return services.emplace(Upper(name), r).second ? 0 : ERROR_SERVICE_EXISTS;
    });
}

uint32_t SimServiceManager::Remove(const std::string& name) {
    return Modify([&](Services& services, uint64_t) -> uint32_t {
        return services.erase(Upper(name)) ? 0 : ERROR_SERVICE_DOES_NOT_EXIST;
    });
}

// The field names are the JSON keys. An unknown field or a value that does not parse gives
// ERROR_INVALID_PARAMETER, and because Modify does not save after an error, nothing changes on
// disk.
uint32_t SimServiceManager::Behave(const std::string& name, const std::string& field, const std::string& value) {
    return Modify([&](Services& services, uint64_t) -> uint32_t {
        const auto it = services.find(Upper(name));
        if (it == services.end()) return ERROR_SERVICE_DOES_NOT_EXIST;
        SimServiceBehaviour& b = it->second.behaviour;
        bool ok = false;
        if (field == "startMs") ok = ParseMs(value, &b.startMs);
        else if (field == "stopMs") ok = ParseMs(value, &b.stopMs);
        else if (field == "waitHintMs") ok = ParseMs(value, &b.waitHintMs);
        else if (field == "hang") ok = ParseHang(value, &b.hang);
        else if (field == "refuseStart") ok = ParseBool(value, &b.refuseStart);
        else if (field == "startFails") ok = ParseBool(value, &b.startFails);
        else if (field == "controllable") ok = ParseBool(value, &b.controllable);
        return ok ? 0 : static_cast<uint32_t>(ERROR_INVALID_PARAMETER);
    });
}

// False when the file cannot be loaded or the service is absent. Otherwise record holds a copy
// advanced to now, and the file is not rewritten.
bool SimServiceManager::Record(const std::string& name, SimServiceRecord* record) {
    Services services;
    if (Load(File(), &services) != 0) return false;
    const auto it = services.find(Upper(name));
    if (it == services.end()) return false;
    *record = it->second;
    Advance(*record, m_clock->NowMs());
    return true;
}
