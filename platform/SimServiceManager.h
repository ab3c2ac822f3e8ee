#pragma once
// The service manager of the simulated machine: services, their states and scripted behaviour live
// in one JSON file (services.json under ZELVO_ROOT, else /var/lib/zelvo), so a test or the zelvo-svc
// tool can play the other side and nothing touches the machine's real services. There is no daemon:
// a pending state turns into its end state when its time has passed, computed from the clock on
// every read. Writes take a lock, write a temporary file and rename it over the old one. A file that
// cannot be parsed is never rewritten: the manager then cannot be opened.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ServiceClock.h"
#include "platform/ServiceControl.h"

struct SimServiceBehaviour {
    uint32_t startMs = 1000;                                  // time spent in SERVICE_START_PENDING
    uint32_t stopMs = 1000;                                   // time spent in SERVICE_STOP_PENDING
    uint32_t waitHintMs = 3000;                               // reported while pending
    enum class Hang { None, Start, Stop } hang = Hang::None;  // stays pending for ever, no progress
    bool refuseStart = false;                                 // the start request itself is refused
    bool startFails = false;                                  // the start ends stopped instead of running
    bool controllable = true;                                 // false: this user may query but not start or stop

    friend bool operator==(const SimServiceBehaviour&, const SimServiceBehaviour&) = default;
};

struct SimServiceRecord {
    std::string name;
    uint32_t state = SERVICE_STOPPED;
    uint64_t sinceMs = 0;  // when the current state began
    SimServiceBehaviour behaviour;
};

class SimServiceManager : public ServiceControl {
public:
    // Runs, before Start returns, when a start was accepted and will end running (what a real
    // service creates while starting). Gets the service's name as stored.
    using StartAction = std::function<void(const std::string& name)>;

    // file empty: DefaultFile() at each use, so a change of ZELVO_ROOT is followed. clock null: the
    // system clock.
    explicit SimServiceManager(std::string file = {}, ServiceClock* clock = nullptr);

    static std::string DefaultFile();
    std::string File() const { return m_file.empty() ? DefaultFile() : m_file; }
    void SetStartAction(StartAction action) { m_startAction = std::move(action); }

    uint32_t OpenManager() override;
    uint32_t OpenService(const std::string& name, ServiceAccess access) override;
    uint32_t Start(const std::string& name) override;
    uint32_t Stop(const std::string& name) override;
    uint32_t Query(const std::string& name, ServiceStatus* status) override;
    ServiceClock& Clock() override { return *m_clock; }

    // The other side: what an administrator's tool or a test does.
    uint32_t Install(const std::string& name, const SimServiceBehaviour& behaviour = {});
    uint32_t Remove(const std::string& name);
    // Sets one behaviour field by name ("startMs", "stopMs", "waitHintMs", "hang" none|start|stop,
    // "refuseStart", "startFails", "controllable" with true|false|1|0). ERROR_INVALID_PARAMETER for an
    // unknown field or value.
    uint32_t Behave(const std::string& name, const std::string& field, const std::string& value);
    // Reads one service as it is now; false when it is not installed or the file cannot be read.
    bool Record(const std::string& name, SimServiceRecord* record);

    static const char* StateName(uint32_t state);

private:
    using Services = std::map<std::string, SimServiceRecord>;  // key: the name in upper case
    // 0 and the services (empty when the file does not exist), or the error of an unreadable file.
    static uint32_t Load(const std::string& file, Services* services);
    static uint32_t Save(const std::string& file, const Services& services);
    // Turns pending states whose time has passed into their end states.
    void Advance(SimServiceRecord& record, uint64_t nowMs) const;
    ServiceStatus StatusOf(const SimServiceRecord& record, uint64_t nowMs) const;
    // Runs change on the current services under the file lock and saves them when it returns 0.
    uint32_t Modify(const std::function<uint32_t(Services&, uint64_t nowMs)>& change);

    std::string m_file;
    std::unique_ptr<SystemServiceClock> m_ownClock;
    ServiceClock* m_clock;
    StartAction m_startAction;
};
