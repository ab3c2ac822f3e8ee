#include "zelcore/sim/SimEnvironment.h"

#include <openssl/crypto.h>

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>

#include "zelcore/WcEvents.h"
#include "zelcore/WcProfile.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/DataPaths.h"
#include "zelcore/sim/SimAdapter.h"
#include "zelcore/sim/SimMachineSettings.h"
#include "zelcore/sim/SimAdapterManager.h"
#include "zelcore/sim/SimAdapterSettings.h"
#include "zelcore/sim/SimClock.h"
#include "zelcore/sim/SimConnection.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimDriverData.h"
#include "zelcore/sim/SimProfileManager.h"
#include "zelcore/sim/SimSchedule.h"
#include "zelcore/sim/SimUtility.h"
#include "zelcore/sim/SimWorldFile.h"
#include "zelcore/sim/SimWorldWatch.h"

namespace {

// A world file being written in place is read once its writer has been quiet this long, and at
// the latest this long after the first sign of writing; without inotify it is looked at this often.
constexpr uint64_t kWriteQuietMs = 150;
constexpr uint64_t kWriteLimitMs = 500;
constexpr uint64_t kWorldPollMs = 500;
constexpr uint64_t kNoWakeupMs = 50;  // without a wake-up descriptor the thread must look by itself

// Initial-exec: one flag in the static TLS reserve kept for loaded libraries, so no thread needs a
// dynamically allocated TLS block for it (and none is left for the leak checker to walk at exit).
thread_local bool t_onLibraryThread __attribute__((tls_model("initial-exec"))) = false;

uint64_t RealMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Milliseconds from now until `due` (both on one clock), as a poll() timeout; -1 for never.
int TimeoutUntil(uint64_t due, uint64_t now) {
    if (due == SimSchedule::kNever) return -1;
    if (due <= now) return 0;
    return static_cast<int>(std::min<uint64_t>(due - now, INT_MAX));
}

int Sooner(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

constexpr uint64_t kManualGraceMs = 5000;  // a profile chosen by hand is tried before the automatic list

// Reads the profiles named, outside the library's lock; names not stored are left out.
std::vector<WcProfileData> FetchProfiles(const std::vector<std::string>& names) {
    std::vector<WcProfileData> records;
    SimProfileManager* store = SimProfileManager::Instance();
    if (!store) return records;
    for (const auto& name : names) {
        WcProfileData data;
        if (store->FindRecord(name, nullptr, &data)) records.push_back(std::move(data));
    }
    return records;
}

// A reference on the adapter for a queued delivery; dropped with the delivery, run or not.
std::shared_ptr<SimAdapter> Hold(SimAdapter* adapter) {
    adapter->Retain();
    return std::shared_ptr<SimAdapter>(adapter, [](SimAdapter* a) { a->Unretain(); });
}

}  // namespace

SimEnvironment& SimEnvironment::Instance() {
    static SimEnvironment environment;
    return environment;
}

SimEnvironment::SimEnvironment() : m_manager(new SimAdapterManager()), m_utility(new SimUtility()) {
    LoadInitial();
    if (SimProfileManager* store = SimProfileManager::Instance()) {
        store->SetChangeListener([this] {
            m_storeChanged = true;
            m_wakeup.Signal();
        });
    }
    // OpenSSL sets itself up once per process, on the thread that first uses it, and keeps a record
    // of that thread's for good: do it here, on the thread that loads the library, rather than on the
    // library's own thread the first time a WPA key is derived there.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    m_thread = std::thread([this] { ThreadMain(); });
}

SimEnvironment::~SimEnvironment() {
    m_stop = true;
    m_wakeup.Signal();
    if (m_thread.joinable()) m_thread.join();
    if (SimProfileManager* store = SimProfileManager::Instance()) store->SetChangeListener(nullptr);
    std::lock_guard lock(m_mutex);
    for (SimAdapter* a : m_adapters) a->Unretain();
    m_adapters.clear();
    // The manager and the utility stay: callers may hold them until the process ends.
}

std::string SimEnvironment::WorldPath() const { return m_dataDir + "/world.json"; }

SimEnvironment::FileStamp SimEnvironment::Stamp(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.mtimeNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

void SimEnvironment::Log(const std::string& text) {
    if (ClientLogger* logger = ClientLogger::Instance()) logger->Write(1, "zelcore world: " + text);
}

SimEnvironment::WorldRead SimEnvironment::ReadWorld(const std::string& path) {
    WorldRead read;
    read.stamp = Stamp(path);
    if (read.stamp.exists) read.result = SimWorldFile::Read(path, &read.world, &read.error);
    return read;
}

void SimEnvironment::LoadInitial() {
    const std::string dataDir = DataPaths::DataDir();
    // The file is read before the lock is taken: nothing waits on an outside file while holding it.
    WorldRead read = ReadWorld(dataDir + "/world.json");
    std::lock_guard lock(m_mutex);
    LoadInitialLocked(dataDir, std::move(read));
}

void SimEnvironment::LoadInitialLocked(const std::string& dataDir, WorldRead read) {
    m_dataDir = dataDir;
    m_stamp = read.stamp;
    SimWorld world = SimDefaultWorld::Build();
    if (read.result == SimWorldFile::Result::Ok) {
        world = std::move(read.world);
    } else if (read.result == SimWorldFile::Result::Bad) {
        // The library's log is not on yet at start: say it where it is seen now, and in the log
        // once the program turns it on.
        const std::string message = "malformed world file " + read.error + "; using the built-in world";
        std::fprintf(stderr, "zelcore: %s\n", message.c_str());
        if (ClientLogger* logger = ClientLogger::Instance()) logger->WriteWhenOn(1, "zelcore world: " + message);
    }
    ApplyWorldLocked(std::move(world), false);
}

bool SimEnvironment::LoadWorldFile(bool always) {
    std::string path;
    FileStamp known;
    {
        std::lock_guard lock(m_mutex);
        path = WorldPath();
        known = m_stamp;
    }
    if (!always && Stamp(path) == known) return false;
    WorldRead read = ReadWorld(path);
    std::lock_guard lock(m_mutex);
    if (WorldPath() != path) return false;  // the data folder moved meanwhile
    m_stamp = read.stamp;
    switch (read.result) {
    case SimWorldFile::Result::Missing:
        if (always) Log("no world file at " + path + "; the world stays as it is");
        else Log("the world file " + path + " was removed; the world stays as it is");
        return false;
    case SimWorldFile::Result::Bad:
        Log("malformed world file " + read.error + "; the previous world stays");
        return false;
    case SimWorldFile::Result::Ok: break;
    }
    ApplyWorldLocked(std::move(read.world), true);
    Log("loaded " + path);
    return true;
}

void SimEnvironment::ApplyWorldLocked(SimWorld world, bool notify) {
    SimControl::SetWorldFailures(world.failures);
    const uint64_t now = SimClock::NowMs();

    // Adapters gone from the file, or marked absent, are removed.
    for (SimAdapter* a : std::vector<SimAdapter*>(m_adapters)) {
        auto it = std::find_if(world.adapters.begin(), world.adapters.end(),
                               [&](const SimAdapterSpec& s) { return s.id == a->State().desc.id; });
        if (it == world.adapters.end() || !it->present) RemoveLocked(a, notify);
    }
    m_world.accessPoints = std::move(world.accessPoints);
    m_world.stepMs = world.stepMs;
    m_world.osLevel = world.osLevel;
    m_world.supplicantDelayMs = world.supplicantDelayMs;
    m_world.failures = std::move(world.failures);

    for (const SimAdapterSpec& desc : world.adapters) {
        if (!desc.present) continue;
        auto it = std::find_if(m_adapters.begin(), m_adapters.end(),
                               [&](SimAdapter* a) { return a->State().desc.id == desc.id; });
        if (it == m_adapters.end()) {
            InsertLocked(desc, notify);
            continue;
        }
        SimAdapter* a = *it;
        SimAdapterState& st = a->State();
        const uint32_t oldState = st.state;
        const bool wasEnabled = st.desc.enabled;
        SimDriverData::Accumulate(st, now);
        st.desc = desc;
        std::vector<SimEvent> events;
        if (wasEnabled && !desc.enabled) {
            SimConnection::Drop(st, events);
            if (!st.activeProfile.empty()) st.phase = SimAdapterState::Phase::Associating;
            st.state = WC_ADAPTER_STATE_DISABLED;
            events.push_back(SimEvent{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_DISABLED, {}});
        } else if (!wasEnabled && desc.enabled) {
            st.state = WC_ADAPTER_STATE_DISCONNECTED;
            events.push_back(SimEvent{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_ENABLED, {}});
        }
        if (!st.RadioOn()) {
            st.scan.clear();
            st.scanAtMs = 0;
        }
        SimConnection::Step(st, m_world, now, events);
        if (notify) Publish(a, events, oldState);
    }
    m_world.adapters.clear();
    for (SimAdapter* a : m_adapters) m_world.adapters.push_back(a->State().desc);
    Wake();
}

void SimEnvironment::InsertLocked(const SimAdapterSpec& desc, bool notify) {
    auto* a = new SimAdapter(desc, m_nextIndex++);
    SimAdapterState& st = a->State();
    SimAdapterSettings::Load(m_dataDir, st);
    st.resolvePending = !st.activeProfile.empty() && !st.aps;
    m_adapters.push_back(a);
    if (notify) NotifyManager(WC_NOTIFY_ADAPTER_INSERT, a);
}

void SimEnvironment::RemoveLocked(SimAdapter* a, bool notify) {
    SimAdapterState& st = a->State();
    std::vector<SimEvent> events;
    SimConnection::Drop(st, events);
    st.removed = true;
    st.state = WC_ADAPTER_STATE_REMOVED;
    st.scan.clear();
    events.push_back(SimEvent{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_REMOVED, {}});
    if (notify) {
        Publish(a, events, st.state);
        NotifyManager(WC_NOTIFY_ADAPTER_REMOVED, a);
    }
    m_adapters.erase(std::remove(m_adapters.begin(), m_adapters.end(), a), m_adapters.end());
    a->Unretain();  // queued deliveries hold references of their own
}

void SimEnvironment::Publish(SimAdapter* adapter, std::vector<SimEvent>& events, uint32_t oldState) {
    ClientLogger* logger = ClientLogger::Instance();
    const bool logging = logger && logger->Level() >= 2;
    for (auto& event : events) {
        if (logging)
            logger->Write(2, "zelcore adapter " + adapter->State().desc.id + ": event " + std::to_string(event.type) +
                                 " status " + std::to_string(event.status) + (event.extra ? ", " + *event.extra : ""));
        m_events.Post([ref = Hold(adapter), event = std::move(event)] {
            SimAdapter* a = ref.get();
            a->Sinks().Deliver(event.type, [&](WcAdapterEventSink* sink) {
                sink->OnStatusEvent(event.type, event.status, event.extra ? event.extra->c_str() : nullptr, a);
            });
        });
    }
    events.clear();
    if (adapter->State().state != oldState && !adapter->State().removed)
        NotifyManager(WC_NOTIFY_ADAPTER_STATE_CHANGE, adapter);
}

void SimEnvironment::NotifyManager(uint32_t flag, SimAdapter* adapter) {
    m_events.Post([this, flag, ref = Hold(adapter)] {
        m_managerSinks.Deliver(flag, [&](WcAdapterManagerSink* sink) { sink->OnAdapterEvent(flag, ref.get()); });
    });
}

void SimEnvironment::SaveSettings(const SimAdapter& adapter) {
    if (!SimAdapterSettings::Save(m_dataDir, adapter.State()))
        Log("cannot store the settings of adapter " + adapter.State().desc.id + " in " + m_dataDir);
}

void SimEnvironment::StepNow(SimAdapter* adapter) {
    SimAdapterState& st = adapter->State();
    const uint64_t now = SimClock::NowMs();
    SimDriverData::Accumulate(st, now);  // the time so far counts in the condition it was spent in
    const uint32_t oldState = st.state;
    std::vector<SimEvent> events;
    SimConnection::Step(st, m_world, now, events);
    Publish(adapter, events, oldState);
    Wake();
}

void SimEnvironment::Activate(SimAdapter* adapter, const WcProfileData& profile, uint32_t mode) {
    std::lock_guard lock(m_mutex);
    SimAdapterState& st = adapter->State();
    if (st.removed) return;
    const uint64_t now = SimClock::NowMs();
    SimDriverData::Accumulate(st, now);
    const uint32_t oldState = st.state;
    std::vector<SimEvent> events;
    st.apsWalking = false;
    st.apsCandidates.clear();
    st.apsRetryAtMs = now + kManualGraceMs;
    st.resolvePending = false;
    SimConnection::Activate(st, m_world, profile, mode, now, events);
    SaveSettings(*adapter);
    Publish(adapter, events, oldState);
    Wake();
}

void SimEnvironment::Tick() {
    struct Request {
        SimAdapter* adapter;
        bool walk;  // the automatic list; otherwise the remembered active profile
        std::vector<std::string> names;
    };
    std::vector<Request> requests;
    std::vector<uint32_t> handovers;
    const bool storeChanged = m_storeChanged.exchange(false);
    {
        std::lock_guard lock(m_mutex);
        const uint64_t now = SimClock::NowMs();
        for (SimAdapter* a : m_adapters) {
            SimAdapterState& st = a->State();
            SimDriverData::Accumulate(st, now);
            if (st.supplicantPending && now >= st.supplicantDueMs) {
                st.supplicantPending = false;
                st.supplicant = st.supplicantNext;
                handovers.push_back(st.supplicant);
            }
            if (st.resolvePending && st.Usable()) {
                a->Retain();
                requests.push_back({a, false, {st.activeProfile}});
            } else if (SimSchedule::WantsAutoWalk(st, now)) {
                a->Retain();
                requests.push_back({a, true, st.autoList});
            }
            if (storeChanged) {
                std::vector<SimEvent> events{{WC_EVENT_APS_STATUS, WC_APS_STATUS_PROFILE_STORE_CHANGED, {}}};
                Publish(a, events, st.state);
            }
        }
    }

    // The registry and the store are used without the library's lock held.
    for (uint32_t supplicant : handovers) SimMachineSettings::WriteActiveSuppType(supplicant);
    std::vector<std::vector<WcProfileData>> records;
    for (const auto& r : requests) records.push_back(FetchProfiles(r.names));

    std::lock_guard lock(m_mutex);
    const uint64_t now = SimClock::NowMs();
    for (size_t i = 0; i < requests.size(); ++i) {
        SimAdapter* a = requests[i].adapter;
        SimAdapterState& st = a->State();
        const uint32_t oldState = st.state;
        std::vector<SimEvent> events;
        if (!requests[i].walk && st.resolvePending) {
            st.resolvePending = false;
            if (!records[i].empty()) SimConnection::Activate(st, m_world, records[i].front(), 0, now, events);
        } else if (requests[i].walk && SimSchedule::WantsAutoWalk(st, now)) {
            SimConnection::StartAutoWalk(st, m_world, std::move(records[i]), now, events);
        }
        Publish(a, events, oldState);
    }
    for (SimAdapter* a : m_adapters) StepNow(a);
    for (const auto& r : requests) r.adapter->Unretain();
}

void SimEnvironment::CheckWorldFile() { LoadWorldFile(false); }

bool SimEnvironment::ReloadWorld() { return LoadWorldFile(true); }

void SimEnvironment::Reset() {
    {
        const std::string dataDir = DataPaths::DataDir();
        WorldRead read = ReadWorld(dataDir + "/world.json");
        std::lock_guard lock(m_mutex);
        m_events.Clear();
        m_managerSinks.Clear();
        for (SimAdapter* a : m_adapters) {
            a->Sinks().Clear();
            a->State().removed = true;
            a->State().state = WC_ADAPTER_STATE_REMOVED;
            a->Unretain();
        }
        m_adapters.clear();
        m_world = SimWorld();
        m_nextIndex = 0;
        m_storeChanged = false;
        LoadInitialLocked(dataDir, std::move(read));
    }
    Wake();  // the data folder to watch may be another one now
    m_events.WaitIdle(5000);
}

bool SimEnvironment::WaitForEvents(uint32_t timeoutMs) { return m_events.WaitIdle(timeoutMs); }

void SimEnvironment::Wake() {
    if (!t_onLibraryThread) m_wakeup.Signal();
}

uint64_t SimEnvironment::NextDueMs() {
    if (m_storeChanged) return 0;
    std::lock_guard lock(m_mutex);
    uint64_t due = SimSchedule::kNever;
    for (SimAdapter* a : m_adapters) due = std::min(due, SimSchedule::NextDueMs(a->State()));
    return due;
}

void SimEnvironment::ThreadMain() {
    t_onLibraryThread = true;
    SimWorldWatch watch;
    std::string watchedDir;
    uint64_t writingSinceMs = 0;  // real time of the first unsettled change; 0 for none
    uint64_t lookAtMs = 0;        // real time to read the world file; 0 for none
    uint64_t lastLookMs = RealMs();
    bool lastWaitWasZero = false;
    while (!m_stop) {
        std::string dataDir;
        {
            std::lock_guard lock(m_mutex);
            dataDir = m_dataDir;
        }
        if (dataDir != watchedDir) {
            watchedDir = dataDir;
            watch.Watch(dataDir, "world.json");
            CheckWorldFile();  // whatever changed before the watch was in place
        }

        Tick();

        // Sleep until the next step is due (simulated clock), the world file wants reading, or
        // a wake-up; without a watch, until the next look at the file.
        const uint64_t realNow = RealMs();
        int timeout = TimeoutUntil(NextDueMs(), SimClock::NowMs());
        if (lookAtMs) timeout = Sooner(timeout, TimeoutUntil(lookAtMs, realNow));
        if (!watch.Watching()) timeout = Sooner(timeout, TimeoutUntil(lastLookMs + kWorldPollMs, realNow));
        if (m_wakeup.Fd() < 0) timeout = Sooner(timeout, static_cast<int>(kNoWakeupMs));
        // Something due at once twice in a row has had its step; do not spin if it stays due.
        if (timeout == 0 && lastWaitWasZero) timeout = 1;
        lastWaitWasZero = timeout == 0;

        pollfd fds[2] = {{m_wakeup.Fd(), POLLIN, 0}, {watch.Fd(), POLLIN, 0}};
        if (poll(fds, 2, timeout) <= 0) fds[0].revents = fds[1].revents = 0;
        if (m_stop) break;
        ++m_threadWakeups;
        if (fds[0].revents & POLLIN) m_wakeup.Drain();

        const uint64_t now = RealMs();
        if (fds[1].revents & POLLIN) {
            switch (watch.TakeChanges()) {
            case SimWorldWatch::Change::None: break;
            case SimWorldWatch::Change::Settled: lookAtMs = now; break;
            case SimWorldWatch::Change::Writing:
                if (!writingSinceMs) writingSinceMs = now;
                lookAtMs = std::min(now + kWriteQuietMs, writingSinceMs + kWriteLimitMs);
                break;
            }
        }
        const bool pollDue = !watch.Watching() && now >= lastLookMs + kWorldPollMs;
        if ((lookAtMs && now >= lookAtMs) || pollDue) {
            lookAtMs = 0;
            writingSinceMs = 0;
            lastLookMs = now;
            CheckWorldFile();
        }
    }
}
