// Starting, stopping and asking about a service through the library, against the simulated
// service manager on the test's clock: no test waits for real.
#include <gtest/gtest.h>

#include <vector>

#include "tests/zeroconfig/ZeroConfigFixture.h"
#include "zelgui/services/WgWindowsService.h"

namespace {

class WindowsService : public ServiceRootTest {};

// Other fields keep SimServiceBehaviour's defaults, under which the service is controllable and,
// as the cases show, starts or stops after the given times.
SimServiceBehaviour Behaviour(uint32_t startMs, uint32_t stopMs) {
    SimServiceBehaviour b;
    b.startMs = startMs;
    b.stopMs = stopMs;
    return b;
}

TEST_F(WindowsService, StartOutcomes) {
    struct Case {
        const char* what;
        bool installed;
        SimServiceBehaviour behaviour;
        WgStatus result;
        uint32_t state;
        int starts;  // start requests that reached the manager
    };
    // A 25 s start that stays inside its 30 s wait hint, and the case expects StartService to see
    // it through to running.
    SimServiceBehaviour slow = Behaviour(25000, 0);
    slow.waitHintMs = 30000;
    SimServiceBehaviour fails = Behaviour(1500, 0);
    fails.startFails = true;
    SimServiceBehaviour hangs = Behaviour(1500, 0);
    hangs.hang = SimServiceBehaviour::Hang::Start;
    SimServiceBehaviour refuses = Behaviour(0, 0);
    refuses.refuseStart = true;
    SimServiceBehaviour locked = Behaviour(0, 0);
    locked.controllable = false;
    // For a service this user cannot control, StartService reports success without sending a start
    // and it stays stopped; for a missing service it also reports success, and State gives 0
    // because Query fails.
    const std::vector<Case> cases = {
        {"at once", true, Behaviour(0, 0), WG_SUCCESS, SERVICE_RUNNING, 1},
        {"after a while", true, Behaviour(2500, 0), WG_SUCCESS, SERVICE_RUNNING, 1},
        {"slow but making progress", true, slow, WG_SUCCESS, SERVICE_RUNNING, 1},
        // The start ends stopped with nothing to blame: still a failure.
        {"ends stopped", true, fails, WG_SERVICE_ERROR, SERVICE_STOPPED, 1},
        {"hangs starting", true, hangs, WG_SERVICE_ERROR, SERVICE_START_PENDING, 1},
        {"refuses", true, refuses, WG_SERVICE_ERROR, SERVICE_STOPPED, 1},
        {"not this user's", true, locked, WG_SUCCESS, SERVICE_STOPPED, 0},
        {"not installed", false, {}, WG_SUCCESS, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.installed) Install("Svc", c.behaviour, false);
        // Reset per case so the counts do not carry over from earlier cases.
        m_control->starts = 0;
        WgWindowsService service("Svc");
        EXPECT_EQ(service.StartService(), c.result);
        EXPECT_EQ(State("Svc"), c.state);
        EXPECT_EQ(m_control->starts, c.starts);
        if (c.installed) {
            ASSERT_EQ(m_manager->Remove("Svc"), 0u);
        }
    }
}

TEST_F(WindowsService, StopOutcomes) {
    struct Case {
        const char* what;
        SimServiceBehaviour behaviour;
        bool running;
        uint32_t limitMs;
        WgStatus result;
        uint32_t state;
        int stops;  // stop controls sent
    };
    SimServiceBehaviour hangs = Behaviour(0, 1000);
    hangs.hang = SimServiceBehaviour::Hang::Stop;
    SimServiceBehaviour locked = Behaviour(0, 0);
    locked.controllable = false;
    // limitMs is StopService's wait limit: a 2500 ms stop fits in 30000 ms, while a hanging stop
    // and a 60000 ms stop do not fit in 5000 ms and end in WG_TIMEOUT with the stop still pending.
    const std::vector<Case> cases = {
        {"running", Behaviour(0, 2500), true, 30000, WG_SUCCESS, SERVICE_STOPPED, 1},
        {"already stopped", Behaviour(0, 0), false, 30000, WG_SUCCESS, SERVICE_STOPPED, 0},
        {"hangs stopping", hangs, true, 5000, WG_TIMEOUT, SERVICE_STOP_PENDING, 1},
        {"slower than the limit", Behaviour(0, 60000), true, 5000, WG_TIMEOUT, SERVICE_STOP_PENDING, 1},
        {"not this user's", locked, true, 5000, WG_SUCCESS, SERVICE_RUNNING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install("Svc", c.behaviour, c.running);
        m_control->stops = 0;
        // before is read from the fake clock, so the elapsed time below counts only the time
        // StopService slept.
        const uint64_t before = m_clock.now;
        WgWindowsService service("Svc");
        EXPECT_EQ(service.StopService(c.limitMs), c.result);
        EXPECT_EQ(State("Svc"), c.state);
        EXPECT_EQ(m_control->stops, c.stops);
        if (c.result == WG_TIMEOUT) {
            // Gives up a little after the limit: within one poll of it.
            EXPECT_GT(m_clock.now - before, c.limitMs);
            // With limitMs 5000 the elapsed time must lie between 5001 and 6000 ms.
            EXPECT_LE(m_clock.now - before, c.limitMs + 1000);
        }
        ASSERT_EQ(m_manager->Remove("Svc"), 0u);
    }
}

TEST_F(WindowsService, StopWhileStartingWaitsForTheStartThenStops) {
    Install("Svc", Behaviour(3000, 1000), false);
    // The start goes through m_manager, so it is not counted; with startMs 3000 the service is
    // still starting when StopService begins.
    ASSERT_EQ(m_manager->Start("Svc"), 0u);
    WgWindowsService service("Svc");
    // StopService waits out the start, then sends one stop and waits out its 1000 ms, all inside
    // the 30000 ms limit.
    EXPECT_EQ(service.StopService(30000), WG_SUCCESS);
    EXPECT_EQ(State("Svc"), uint32_t{SERVICE_STOPPED});
    EXPECT_EQ(m_control->stops, 1);
    // A stop already under way is waited for without a second control.
    Install("Other", Behaviour(0, 4000), true);
    // This stop also bypasses the counter, so stops 0 below means StopService sent none of its
    // own.
    ASSERT_EQ(m_manager->Stop("Other"), 0u);
    m_control->stops = 0;
    EXPECT_EQ(WgWindowsService("Other").StopService(30000), WG_SUCCESS);
    EXPECT_EQ(m_control->stops, 0);
}

TEST_F(WindowsService, InstalledRunningAndControllable) {
    SimServiceBehaviour locked = Behaviour(0, 0);
    locked.controllable = false;
    // Install adds the service controllable and only then locks it.
    Install("Locked", locked, false);
    Install("Up", Behaviour(0, 0), true);
    struct Case {
        const char* name;
        WgStatus installedResult;
        int installed;
        int running;
        bool control;
    };
    // up finds Up whatever the case; Missing gives item-not-found with 0 for both outputs.
    const std::vector<Case> cases = {
        {"Up", WG_SUCCESS, 1, 1, true},
        {"up", WG_SUCCESS, 1, 1, true},
        {"Locked", WG_SUCCESS, 1, 0, false},
        {"Missing", WG_ITEM_NOT_FOUND, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WgWindowsService service(c.name);
        // The outputs start at 7 so the checks prove each call writes 0 or 1, even when it fails.
        int installed = 7, running = 7;
        EXPECT_EQ(service.IsInstalled(&installed), c.installedResult);
        EXPECT_EQ(installed, c.installed);
        EXPECT_EQ(service.IsRunning(&running), WG_SUCCESS);
        EXPECT_EQ(running, c.running);
        EXPECT_EQ(service.CanControl(), c.control);
    }
    // A manager that cannot be opened: nothing is installed, nothing runs, nothing is started.
    WriteText(SimServiceManager::DefaultFile(), "{ broken");
    WgWindowsService service("Up");
    int installed = 7, running = 7;
    EXPECT_EQ(service.IsInstalled(&installed), WG_ITEM_NOT_FOUND);
    EXPECT_EQ(installed, 0);
    // IsRunning still reports success with 0, and StartService reports success just as for a
    // service that is not installed.
    EXPECT_EQ(service.IsRunning(&running), WG_SUCCESS);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(service.StartService(), WG_SUCCESS);
    // A null output pointer is rejected with invalid argument.
    EXPECT_EQ(service.IsInstalled(nullptr), WG_INVALID_ARGUMENT);
}

TEST_F(WindowsService, DefaultManagerFollowsTheStateRoot) {
    // With the injected control cleared, WgWindowsService uses its own default manager, and
    // Install still goes through the fixture's manager.
    WgWindowsService::SetServiceControl(nullptr);
    Install("Svc", Behaviour(0, 0), false);
    int installed = 0;
    EXPECT_EQ(WgWindowsService("Svc").IsInstalled(&installed), WG_SUCCESS);
    EXPECT_EQ(installed, 1);
    const std::string other = Root() + "/other";
    // Pointing ZELVO_ROOT at a directory with no file hides the service from a WgWindowsService
    // built afterwards.
    setenv("ZELVO_ROOT", other.c_str(), 1);
    EXPECT_EQ(WgWindowsService("Svc").IsInstalled(&installed), WG_ITEM_NOT_FOUND);
    EXPECT_EQ(installed, 0);
}

}  // namespace
