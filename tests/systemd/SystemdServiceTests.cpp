// The service manager over systemd's D-Bus API against python3-dbusmock (our systemd template) on a
// private bus per test, directly and through the library's start and stop procedures. The clock the
// procedures wait by runs fifty times faster than the wall clock, so a 30 s limit costs 0.6 s while
// the mock's pending states still take their real time.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Registry.h"
#include "platform/RegistryText.h"
#include "platform/SystemdServiceManager.h"
#include "tests/systemd/SystemdMockBus.h"
#include "zelgui/services/WgWindowsService.h"

namespace {

// The unit the fixture maps WZCSVC to by default.
const QString kNetworkManager = QStringLiteral("NetworkManager.service");

// Time passes only by sleeping, fifty times faster than the mock's.
class FastClock : public ServiceClock {
public:
    // The mutex keeps reads and the advance in SleepMs consistent when several threads use the
    // clock.
    uint64_t NowMs() override {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    // Sleeps a fiftieth of the requested time on the wall clock, but advances the fake clock by
    // all of it: 30000 ms costs 600 ms of real time. Below 50 ms nothing is slept at all, yet the
    // clock still moves.
    void SleepMs(uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms / 50));
        std::lock_guard lock(m_mutex);
        m_now += ms;
    }

private:
    std::mutex m_mutex;
    uint64_t m_now = 5'000'000;
};

// Remembers every status the procedures read.
class RecordingControl : public ServiceControl {
public:
    // Passes every call through to the wrapped control, which must outlive this wrapper.
    explicit RecordingControl(ServiceControl& inner) : m_inner(inner) {}
    uint32_t OpenManager() override { return m_inner.OpenManager(); }
    uint32_t OpenService(const std::string& name, ServiceAccess access) override {
        return m_inner.OpenService(name, access);
    }
    uint32_t Start(const std::string& name) override { return m_inner.Start(name); }
    uint32_t Stop(const std::string& name) override { return m_inner.Stop(name); }
    uint32_t Query(const std::string& name, ServiceStatus* status) override {
        // Only successful reads are kept, in the order they were made, so tests can inspect the
        // states, wait hints and checkpoints the procedures saw.
        const uint32_t error = m_inner.Query(name, status);
        if (error == 0) seen.push_back(*status);
        return error;
    }
    ServiceClock& Clock() override { return m_inner.Clock(); }

    std::vector<ServiceStatus> seen;

private:
    ServiceControl& m_inner;
};

class SystemdService : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the tool probe (which can take seconds) runs once per process. Skipping in
        // SetUp also skips the test body.
        static const std::string missing = SystemdMockBus::MissingTools();
        if (!missing.empty()) GTEST_SKIP() << missing;
        ASSERT_EQ(m_bus.StartBus(), "");
        ASSERT_EQ(m_bus.StartMock(), "");
        // Calls to systemd made by the shared manager wait at most 5000 ms.
        m_manager = MakeManager(5000);
        m_recording = std::make_unique<RecordingControl>(*m_manager);
        // Routes WgWindowsService's procedures through the recorder, and through it to m_manager
        // and the mock.
        WgWindowsService::SetServiceControl(m_recording.get());
    }
    void TearDown() override {
        // Unhooked here, before the fixture's members are destroyed, so the procedures are not
        // left pointing at a freed recorder. The trace is printed to stderr only when the test
        // failed.
        WgWindowsService::SetServiceControl(nullptr);
        if (HasFailure())
            for (const std::string& line : m_trace) std::cerr << line << '\n';
    }

    std::unique_ptr<SystemdServiceManager> MakeManager(int callTimeoutMs) {
        SystemdServiceManager::Options options;
        // Service names map through m_units. A name not in the map yields an empty unit, which the
        // manager answers as ERROR_SERVICE_DOES_NOT_EXIST (the "" case below).
        options.units = [this](const std::string& service) {
            auto it = m_units.find(service);
            return it == m_units.end() ? std::string() : it->second;
        };
        options.busAddress = m_bus.Address();
        options.callTimeoutMs = callTimeoutMs;
        options.clock = &m_clock;
        options.trace = [this](const std::string& line) { m_trace.push_back(line); };
        // The lambdas capture this, so a manager made here must not outlive the fixture.
        return std::make_unique<SystemdServiceManager>(std::move(options));
    }

    // Adds a unit and maps the service name of the same text to it.
    QString AddUnit(const std::string& name, const char* activeState, const QVariantMap& behaviour = {}) {
        // The name is mapped to itself before the unit exists on the bus. With an empty behaviour,
        // the mock's defaults stand.
        m_units[name] = name;
        const QString path = m_bus.AddUnit(QString::fromStdString(name), QLatin1String(activeState));
        EXPECT_FALSE(path.isEmpty());
        if (!behaviour.isEmpty()) {
            EXPECT_TRUE(m_bus.SetBehaviour(QString::fromStdString(name), behaviour));
        }
        return path;
    }

    uint32_t StateOf(const std::string& name) {
        ServiceStatus status;
        // Returns 0 when Query fails.
        return m_manager->Query(name, &status) == 0 ? status.state : 0;
    }

    bool Traced(const std::string& part) const {
        // A match anywhere inside any traced line counts.
        for (const std::string& line : m_trace)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    SystemdMockBus m_bus;
    FastClock m_clock;
    // WZCSVC stands for NetworkManager.service unless a test changes the map.
    std::map<std::string, std::string> m_units{{"WZCSVC", "NetworkManager.service"}};
    std::vector<std::string> m_trace;
    std::unique_ptr<SystemdServiceManager> m_manager;
    std::unique_ptr<RecordingControl> m_recording;
};

// Each case gets two fresh units, one for Start and one for Stop, so neither operation sees the
// other's effect. For "failed": Query reports SERVICE_STOPPED, Start succeeds and leaves its unit
// active, and Stop answers ERROR_SERVICE_NOT_ACTIVE while its unit stays failed.
TEST_F(SystemdService, EachOperationAtEachState) {
    struct Case {
        const char* activeState;  // null: no such unit; "": the service stands for no unit
        uint32_t open;            // OpenService, either access
        uint32_t state;
        uint32_t start, stop;  // each on a fresh unit in that state
        const char* afterStart;
        const char* afterStop;
    };
    const std::vector<Case> cases = {
        {"active", 0, SERVICE_RUNNING, ERROR_SERVICE_ALREADY_RUNNING, 0, "active", "inactive"},
        {"inactive", 0, SERVICE_STOPPED, 0, ERROR_SERVICE_NOT_ACTIVE, "active", "inactive"},
        {"failed", 0, SERVICE_STOPPED, 0, ERROR_SERVICE_NOT_ACTIVE, "active", "failed"},
        {"activating", 0, SERVICE_START_PENDING, ERROR_SERVICE_ALREADY_RUNNING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL,
         "activating", "activating"},
        {"reloading", 0, SERVICE_START_PENDING, ERROR_SERVICE_ALREADY_RUNNING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL,
         "reloading", "reloading"},
        {"deactivating", 0, SERVICE_STOP_PENDING, ERROR_SERVICE_ALREADY_RUNNING, ERROR_SERVICE_CANNOT_ACCEPT_CTRL,
         "deactivating", "deactivating"},
        {nullptr, ERROR_SERVICE_DOES_NOT_EXIST, 0, ERROR_SERVICE_DOES_NOT_EXIST, ERROR_SERVICE_DOES_NOT_EXIST, "", ""},
        {"", ERROR_SERVICE_DOES_NOT_EXIST, 0, ERROR_SERVICE_DOES_NOT_EXIST, ERROR_SERVICE_DOES_NOT_EXIST, "", ""},
    };
    // The manager must reach systemd before any case runs.
    ASSERT_EQ(m_manager->OpenManager(), 0u);
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeState ? c.activeState : "no such unit");
        // Names run zv-1, zv-2 and so on, giving for example zv-1-start.service and
        // zv-1-stop.service.
        const std::string name = "zv-" + std::to_string(++serial);
        const std::string forStart = name + "-start.service", forStop = name + "-stop.service";
        QString startPath, stopPath;
        // Units are created only for a real state. The null case maps names to units systemd
        // lacks; the empty case maps nothing at all.
        if (c.activeState && *c.activeState) {
            startPath = AddUnit(forStart, c.activeState);
            stopPath = AddUnit(forStop, c.activeState);
        } else if (!c.activeState) {
            m_units[forStart] = forStart;  // names a unit systemd does not have
            m_units[forStop] = forStop;
        }
        EXPECT_EQ(m_manager->OpenService(forStart, ServiceAccess::Query), c.open);
        EXPECT_EQ(m_manager->OpenService(forStart, ServiceAccess::Control), c.open);
        ServiceStatus status;
        const uint32_t query = m_manager->Query(forStart, &status);
        EXPECT_EQ(query, c.open);
        // The state is compared only after a successful query.
        if (query == 0) {
            EXPECT_EQ(status.state, c.state);
        }
        EXPECT_EQ(m_manager->Start(forStart), c.start);
        EXPECT_EQ(m_manager->Stop(forStop), c.stop);
        // The paths stay empty when no unit was made, so the last two cases skip these checks.
        if (!startPath.isEmpty()) {
            EXPECT_EQ(m_bus.ActiveState(startPath), QLatin1String(c.afterStart));
        }
        if (!stopPath.isEmpty()) {
            EXPECT_EQ(m_bus.ActiveState(stopPath), QLatin1String(c.afterStop));
        }
    }
}

TEST_F(SystemdService, PendingStatesCarryWaitHintAndGrowingCheckpoint) {
    // The unit's own timeouts are 90 s: the hint is clipped to the longest one reported.
    AddUnit("slow.service", "inactive", {{QStringLiteral("start_ms"), 400}, {QStringLiteral("stop_ms"), 400}});
    WgWindowsService service("slow.service");
    // The start and the stop run through the procedures, so the recorder keeps every status they
    // read.
    EXPECT_EQ(service.StartService(), WG_SUCCESS);
    EXPECT_EQ(StateOf("slow.service"), uint32_t{SERVICE_RUNNING});
    EXPECT_EQ(service.StopService(30000), WG_SUCCESS);
    EXPECT_EQ(StateOf("slow.service"), uint32_t{SERVICE_STOPPED});

    // For each pending state the checks require at least two reads, each carrying
    // MAX_WAIT_HINT_MS, with checkpoints never falling and rising on all reads but at most one.
    // For example, checkpoints 1, 2, 2 give pending 3 and grew 2, which passes.
    for (uint32_t pendingState : {uint32_t{SERVICE_START_PENDING}, uint32_t{SERVICE_STOP_PENDING}}) {
        SCOPED_TRACE(pendingState);
        uint32_t last = 0;
        int pending = 0, grew = 0;
        for (const ServiceStatus& s : m_recording->seen) {
            if (s.state != pendingState) continue;
            ++pending;
            EXPECT_EQ(s.waitHintMs, SystemdServiceManager::MAX_WAIT_HINT_MS);
            EXPECT_GE(s.checkPoint, last);
            if (s.checkPoint > last) ++grew;
            last = s.checkPoint;
        }
        EXPECT_GE(pending, 2);
        // The job may end between reading the state and reading the job: that one read shows no progress.
        EXPECT_GE(grew, pending - 1);
    }
    // Settled states carry no wait hint.
    for (const ServiceStatus& s : m_recording->seen) {
        if (s.state == SERVICE_RUNNING || s.state == SERVICE_STOPPED) {
            EXPECT_EQ(s.waitHintMs, 0u) << s.state;
        }
    }
}

TEST_F(SystemdService, HangInStopPendingEndsWithTimeout) {
    // hang_stop leaves the unit deactivating, so the stop procedure can only end by reaching its
    // limit on the fake clock.
    for (uint32_t limitMs : {5000u, 30000u}) {
        SCOPED_TRACE(limitMs);
        const std::string name = "hang-" + std::to_string(limitMs) + ".service";
        const QString path = AddUnit(name, "active", {{QStringLiteral("hang_stop"), true}});
        const uint64_t before = m_clock.NowMs();
        EXPECT_EQ(WgWindowsService(name.c_str()).StopService(limitMs), WG_TIMEOUT);
        const uint64_t waited = m_clock.NowMs() - before;
        // For example, with the 5000 ms limit the fake-clock wait must land above 5000 and at most
        // at 7000.
        EXPECT_GT(waited, limitMs);
        EXPECT_LE(waited, limitMs + 2000);  // one poll (the hint over 20) past the limit at most
        EXPECT_EQ(m_bus.ActiveState(path), QStringLiteral("deactivating"));
        // Asked again while it still hangs: no second stop, the same time-out.
        EXPECT_EQ(WgWindowsService(name.c_str()).StopService(limitMs), WG_TIMEOUT);
    }
    // Two units, one StopUnit each: the second stop of each unit sent none.
    EXPECT_EQ(m_bus.Calls(QStringLiteral("StopUnit")), 2);
}

// The first three cases refuse the StartUnit call itself, so the manager's Start returns an error
// and traces it. The last two accept the job but never reach active. In every case the start
// procedure returns WG_SERVICE_ERROR within twice MAX_WAIT_HINT_MS plus 10 s of fake time.
TEST_F(SystemdService, StartsThatDoNotEndRunning) {
    struct Case {
        const char* what;
        QVariantMap behaviour;
        uint32_t startError;  // of the manager's Start itself
        const char* after;
    };
    const std::vector<Case> cases = {
        {"refused by polkit",
         {{QStringLiteral("refuse_start"), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")}},
         ERROR_ACCESS_DENIED,
         "inactive"},
        {"needs interactive authentication",
         {{QStringLiteral("refuse_start"),
           QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")}},
         ERROR_ACCESS_DENIED,
         "inactive"},
        {"masked",
         {{QStringLiteral("refuse_start"), QStringLiteral("org.freedesktop.systemd1.UnitMasked")}},
         ERROR_SERVICE_DISABLED,
         "inactive"},
        {"ends failed", {{QStringLiteral("start_ms"), 300}, {QStringLiteral("start_fails"), true}}, 0, "failed"},
        // Activating for ever: the start procedure gives up once systemd's job makes no more
        // progress within the unit's wait hint.
        {"hangs activating", {{QStringLiteral("start_ms"), 3'600'000}}, 0, "activating"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "bad-" + std::to_string(++serial) + ".service";
        const QString path = AddUnit(name, "inactive", c.behaviour);
        // The direct Start is tried only where it is refused at once, and its error number must
        // appear in the trace line.
        if (c.startError != 0) {
            EXPECT_EQ(m_manager->Start(name), c.startError);
            EXPECT_TRUE(Traced("starting " + name + " failed with " + std::to_string(c.startError)));
        }
        const uint64_t before = m_clock.NowMs();
        EXPECT_EQ(WgWindowsService(name.c_str()).StartService(), WG_SERVICE_ERROR);
        EXPECT_LE(m_clock.NowMs() - before, 2u * SystemdServiceManager::MAX_WAIT_HINT_MS + 10000u);
        // Refused units stay inactive; the others end failed or stay activating.
        EXPECT_EQ(m_bus.ActiveState(path), QLatin1String(c.after));
    }
}

TEST_F(SystemdService, StopRefusedByPolkit) {
    // refuse_stop makes the mock answer StopUnit with the interactive-authorization error.
    const QString path = AddUnit("guarded.service", "active",
                                 {{QStringLiteral("refuse_stop"),
                                   QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")}});
    // The manager answers that error with ERROR_ACCESS_DENIED, the procedure turns it into
    // WG_SERVICE_ERROR, and the unit stays active.
    EXPECT_EQ(m_manager->Stop("guarded.service"), uint32_t{ERROR_ACCESS_DENIED});
    EXPECT_EQ(WgWindowsService("guarded.service").StopService(30000), WG_SERVICE_ERROR);
    EXPECT_EQ(m_bus.ActiveState(path), QStringLiteral("active"));
    EXPECT_TRUE(Traced("stopping guarded.service failed with 5"));
}

TEST_F(SystemdService, StoppingNetworkManagerIsRefused) {
    // By the default name of the system's wireless service, and by an alias naming the same unit.
    const QString nmPath = m_bus.AddUnit(kNetworkManager, QStringLiteral("active"));
    ASSERT_FALSE(nmPath.isEmpty());
    const QString aliasPath =
        m_bus.AddUnit(QStringLiteral("dbus-org.freedesktop.nm.service"), QStringLiteral("active"));
    // The alias unit lists NetworkManager.service among its Names, so the refusal is expected to
    // follow the unit's names and not only the name asked for.
    ASSERT_TRUE(m_bus.SetUnitProperties(
        aliasPath,
        {{QStringLiteral("Names"), QStringList{QStringLiteral("dbus-org.freedesktop.nm.service"), kNetworkManager}}}));
    m_units["NMALIAS"] = "dbus-org.freedesktop.nm.service";

    for (const char* service : {"WZCSVC", "NMALIAS"}) {
        SCOPED_TRACE(service);
        // Cleared each round, so Traced sees only this service's lines.
        m_trace.clear();
        WgWindowsService wireless(service);
        EXPECT_TRUE(wireless.CanControl());
        // The manager refuses with ERROR_DEPENDENT_SERVICES_RUNNING, while CanControl still
        // reports the service as controllable and IsRunning shows it still running.
        EXPECT_EQ(m_manager->Stop(service), ERROR_DEPENDENT_SERVICES_RUNNING);
        EXPECT_EQ(wireless.StopService(30000), WG_SERVICE_ERROR);
        EXPECT_TRUE(Traced("stopping")) << (m_trace.empty() ? "" : m_trace.front());
        EXPECT_TRUE(Traced("refused"));
        int running = 0;
        EXPECT_EQ(wireless.IsRunning(&running), WG_SUCCESS);
        EXPECT_EQ(running, 1);
    }
    EXPECT_EQ(m_bus.ActiveState(nmPath), QStringLiteral("active"));
    // No StopUnit reached systemd for either name.
    EXPECT_EQ(m_bus.Calls(QStringLiteral("StopUnit")), 0);

    // Starting it stays allowed.
    ASSERT_TRUE(m_bus.SetUnitProperties(nmPath, {{QStringLiteral("ActiveState"), QStringLiteral("inactive")}}));
    EXPECT_EQ(WgWindowsService("WZCSVC").StartService(), WG_SUCCESS);
    EXPECT_EQ(m_bus.ActiveState(nmPath), QStringLiteral("active"));
}

TEST_F(SystemdService, UnitThatRefusesManualControl) {
    const QString path = AddUnit("locked.service", "inactive");
    // With CanStart and CanStop false, query access is granted and control access is denied.
    ASSERT_TRUE(
        m_bus.SetUnitProperties(path, {{QStringLiteral("CanStart"), false}, {QStringLiteral("CanStop"), false}}));
    EXPECT_EQ(m_manager->OpenService("locked.service", ServiceAccess::Query), 0u);
    EXPECT_EQ(m_manager->OpenService("locked.service", ServiceAccess::Control), uint32_t{ERROR_ACCESS_DENIED});
    int installed = 0;
    EXPECT_EQ(WgWindowsService("locked.service").IsInstalled(&installed), WG_SUCCESS);
    EXPECT_EQ(installed, 1);
    // Left alone, as a service this user may not control.
    EXPECT_EQ(WgWindowsService("locked.service").StartService(), WG_SUCCESS);
    // The procedure succeeds without sending StartUnit, and the unit stays inactive.
    EXPECT_EQ(m_bus.Calls(QStringLiteral("StartUnit")), 0);
    EXPECT_EQ(m_bus.ActiveState(path), QStringLiteral("inactive"));
}

TEST_F(SystemdService, SystemdAbsentOrHung) {
    AddUnit("any.service", "active");
    // A second manager whose calls give up after 300 ms, so the frozen mock costs little real
    // time.
    auto quick = MakeManager(300);
    ASSERT_EQ(quick->OpenManager(), 0u);

    // With the mock stopped, each call waits its 300 ms and returns ERROR_SERVICE_REQUEST_TIMEOUT;
    // the three calls together must finish within 5 s.
    m_bus.Freeze(true);
    const auto before = std::chrono::steady_clock::now();
    ServiceStatus status;
    EXPECT_EQ(quick->OpenManager(), uint32_t{ERROR_SERVICE_REQUEST_TIMEOUT});
    EXPECT_EQ(quick->Query("any.service", &status), uint32_t{ERROR_SERVICE_REQUEST_TIMEOUT});
    EXPECT_EQ(quick->Stop("any.service"), uint32_t{ERROR_SERVICE_REQUEST_TIMEOUT});
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // Once the mock is resumed, the same manager answers again, so a time-out leaves it usable.
    m_bus.Freeze(false);
    EXPECT_EQ(quick->Query("any.service", &status), 0u);
    EXPECT_EQ(status.state, uint32_t{SERVICE_RUNNING});

    // A bus without systemd on it, and no bus at all.
    SystemdMockBus empty;
    // A second private bus with no systemd mock on it; its own connection name keeps it apart from
    // m_bus.
    ASSERT_EQ(empty.StartBus(), "");
    SystemdServiceManager::Options options;
    options.trace = [this](const std::string& line) { m_trace.push_back(line); };
    options.busAddress = empty.Address();
    // A bus lacking systemd's name and an address with no socket behind it both give
    // ERROR_DATABASE_DOES_NOT_EXIST, from Query as well as from OpenManager.
    EXPECT_EQ(SystemdServiceManager(options).OpenManager(), uint32_t{ERROR_DATABASE_DOES_NOT_EXIST});
    options.busAddress = "unix:path=/nonexistent/zelvo-test-bus";
    SystemdServiceManager nowhere(options);
    EXPECT_EQ(nowhere.OpenManager(), uint32_t{ERROR_DATABASE_DOES_NOT_EXIST});
    EXPECT_EQ(nowhere.Query("WZCSVC", &status), uint32_t{ERROR_DATABASE_DOES_NOT_EXIST});
}

// Which unit a service name stands for, from the machine settings.
TEST(SystemdUnitSetting, ServiceNamesMapToUnits) {
    char pattern[] = "/tmp/zelvo-systemd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    // A fresh, empty root, so only the built-in mapping applies at first: WZCSVC in upper or lower
    // case gives NetworkManager.service, and other names give nothing.
    setenv("ZELVO_ROOT", root.c_str(), 1);

    EXPECT_EQ(SystemdServiceManager::UnitFromSettings("WZCSVC"), "NetworkManager.service");
    EXPECT_EQ(SystemdServiceManager::UnitFromSettings("wzcsvc"), "NetworkManager.service");
    EXPECT_EQ(SystemdServiceManager::UnitFromSettings("sshd"), "");

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, SystemdServiceManager::UNITS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Writes the text as UTF-16LE with a two-byte terminator, as REG_SZ unless another type is
    // given.
    auto setText = [&](const char* name, const std::string& text, DWORD type = REG_SZ) {
        std::vector<BYTE> data;
        ASSERT_TRUE(RegistryText::AppendUtf16Le(text, data));
        data.push_back(0);
        data.push_back(0);
        ASSERT_EQ(RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    };
    struct Case {
        const char* value;
        DWORD type;
        const char* unit;
    };
    // Values are trimmed, and a bare name gets .service appended. An empty value maps the service
    // to no unit. Text that is not a plain unit name, or a value that is not REG_SZ, gives an
    // empty result.
    const std::vector<Case> cases = {
        {"iwd", REG_SZ, "iwd.service"},
        {" wpa_supplicant@wlan0.service ", REG_SZ, "wpa_supplicant@wlan0.service"},
        {"", REG_SZ, ""},  // the administrator takes the service away
        {"x; rm -rf /", REG_SZ, ""},
        {"iwd", REG_MULTI_SZ, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setText("WZCSVC", c.value, c.type);
        EXPECT_EQ(SystemdServiceManager::UnitFromSettings("WZCSVC"), c.unit);
    }
    // A setting stored as "Other" is found by the lookup for "OTHER", which gives other.service.
    setText("Other", "other");
    EXPECT_EQ(SystemdServiceManager::UnitFromSettings("OTHER"), "other.service");
    RegCloseKey(key);

    // Restores the environment and deletes the root, so later tests do not see these settings.
    unsetenv("ZELVO_ROOT");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
