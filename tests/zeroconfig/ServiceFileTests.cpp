// The simulated service manager's file: states that move on with the clock, scripted behaviour,
// what an unreadable file does, and the zelvo-svc tool on the same file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <vector>

#include "platform/RegistryTypes.h"
#include "tests/zeroconfig/ZeroConfigFixture.h"

namespace {

// Uses ServiceRootTest's manager and fake clock as they are.
class ServiceFile : public ServiceRootTest {};

// One scripted action and what Query must report right after it: error is what Start or Stop
// returned, 0 for Wait.
struct Step {
    enum Op { Start, Stop, Wait } op;
    uint32_t arg;  // Wait: milliseconds
    uint32_t error;
    uint32_t state;
    uint32_t checkPoint;  // 0: not checked
};

TEST_F(ServiceFile, StatesMoveOnWithTheClockAsScripted) {
    struct Case {
        const char* what;
        SimServiceBehaviour behaviour;
        std::vector<Step> steps;
    };
    // normal takes 2000 ms to start and 1500 ms to stop on the fake clock; each other behaviour
    // changes one thing on top of it.
    SimServiceBehaviour normal;
    normal.startMs = 2000;
    normal.stopMs = 1500;
    SimServiceBehaviour hangStop = normal;
    hangStop.hang = SimServiceBehaviour::Hang::Stop;
    SimServiceBehaviour hangStart = normal;
    hangStart.hang = SimServiceBehaviour::Hang::Start;
    SimServiceBehaviour fails = normal;
    fails.startFails = true;
    SimServiceBehaviour refuses = normal;
    refuses.refuseStart = true;
    SimServiceBehaviour locked = normal;
    locked.controllable = false;
    // In the first case the start is still pending 1200 ms in, when a second Start answers already
    // running and a Stop cannot be accepted; 800 ms more makes exactly 2000 and it runs. The stop
    // is still pending at 1499 ms and done at 1500. The hang cases keep the pending state and
    // checkpoint 1 even an hour later.
    const std::vector<Case> cases = {
        {"start and stop",
         normal,
         {{Step::Stop, 0, ERROR_SERVICE_NOT_ACTIVE, SERVICE_STOPPED, 0},
          {Step::Start, 0, 0, SERVICE_START_PENDING, 1},
          {Step::Wait, 1200, 0, SERVICE_START_PENDING, 3},
          {Step::Start, 0, ERROR_SERVICE_ALREADY_RUNNING, SERVICE_START_PENDING, 0},
          {Step::Stop, 0, ERROR_SERVICE_CANNOT_ACCEPT_CTRL, SERVICE_START_PENDING, 0},
          {Step::Wait, 800, 0, SERVICE_RUNNING, 0},
          {Step::Stop, 0, 0, SERVICE_STOP_PENDING, 1},
          {Step::Wait, 1499, 0, SERVICE_STOP_PENDING, 0},
          {Step::Wait, 1, 0, SERVICE_STOPPED, 0}}},
        {"hangs stopping",
         hangStop,
         {{Step::Start, 0, 0, SERVICE_START_PENDING, 0},
          {Step::Wait, 2000, 0, SERVICE_RUNNING, 0},
          {Step::Stop, 0, 0, SERVICE_STOP_PENDING, 1},
          {Step::Wait, 3'600'000, 0, SERVICE_STOP_PENDING, 1}}},
        {"hangs starting",
         hangStart,
         {{Step::Start, 0, 0, SERVICE_START_PENDING, 1}, {Step::Wait, 3'600'000, 0, SERVICE_START_PENDING, 1}}},
        {"start ends stopped",
         fails,
         {{Step::Start, 0, 0, SERVICE_START_PENDING, 0}, {Step::Wait, 2000, 0, SERVICE_STOPPED, 0}}},
        {"refuses to start", refuses, {{Step::Start, 0, ERROR_SERVICE_DISABLED, SERVICE_STOPPED, 0}}},
        {"not this user's to control",
         locked,
         {{Step::Start, 0, ERROR_ACCESS_DENIED, SERVICE_STOPPED, 0},
          {Step::Stop, 0, ERROR_ACCESS_DENIED, SERVICE_STOPPED, 0}}},
    };
    // Each case installs, plays and then removes its service, so the next case starts without one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m_manager->Install("Svc", c.behaviour), 0u);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            uint32_t error = 0;
            // Svc, svc and SVC all reach the one service, so name lookup does not depend on letter
            // case.
            if (s.op == Step::Start) error = m_manager->Start("svc");
            if (s.op == Step::Stop) error = m_manager->Stop("SVC");
            // Wait only moves the fake clock; no real time passes, and the new state shows on the
            // following Query.
            if (s.op == Step::Wait) m_clock.now += s.arg;
            ServiceStatus status;
            ASSERT_EQ(m_manager->Query("Svc", &status), 0u);
            EXPECT_EQ(error, s.error) << "step " << i;
            EXPECT_EQ(status.state, s.state) << "step " << i;
            if (s.checkPoint) {
                EXPECT_EQ(status.checkPoint, s.checkPoint) << "step " << i;
            }
            // waitHintMs is reported only while a change is pending and is 0 in stable states;
            // here it comes from the behaviour's default, as no case sets it.
            const bool pending = s.state == SERVICE_START_PENDING || s.state == SERVICE_STOP_PENDING;
            EXPECT_EQ(status.waitHintMs, pending ? c.behaviour.waitHintMs : 0u) << "step " << i;
        }
        ASSERT_EQ(m_manager->Remove("SVC"), 0u);
    }
}

TEST_F(ServiceFile, AnotherManagerOnTheSameFileSeesTheSameService) {
    Install("WZCSVC", {}, false);
    // A second manager on the same file and clock: its Start is seen by the fixture manager's
    // Query, and the fixture manager sees the service it installed.
    SimServiceManager other(std::string(), &m_clock);
    EXPECT_EQ(other.OpenService("wzcsvc", ServiceAccess::Control), 0u);
    EXPECT_EQ(other.Start("WZCSVC"), 0u);
    m_clock.now += 1000;
    EXPECT_EQ(State("WZCSVC"), uint32_t{SERVICE_RUNNING});
    // Installing under another casing counts as a duplicate.
    EXPECT_EQ(m_manager->Install("wzcsvc"), ERROR_SERVICE_EXISTS);
    EXPECT_EQ(m_manager->OpenService("other", ServiceAccess::Query), ERROR_SERVICE_DOES_NOT_EXIST);
}

TEST_F(ServiceFile, AnUnreadableFileClosesTheManagerAndIsNeverRewritten) {
    // Each text breaks the file a different way, ending with 2 << 20 = 2,097,152 spaces (2 MiB).
    const std::vector<std::string> hostile = {
        "{ not json",
        "[]",
        R"({"services": []})",
        R"({"services": {"WZCSVC": 5}})",
        R"({"services": {"WZCSVC": {"state": "dancing"}}})",
        R"({"services": {"WZCSVC": {"startMs": "soon"}}})",
        R"({"services": {"WZCSVC": {"hang": "sometimes"}}})",
        R"({"services": {"WZCSVC": {}, "wzcsvc": {}}})",
        std::string(2 << 20, ' '),
    };
    const std::string file = SimServiceManager::DefaultFile();
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.substr(0, 60));
        WriteText(file, text);
        // A file that cannot be read closes the manager, and every later call fails instead of
        // acting on part of the data.
        EXPECT_EQ(m_manager->OpenManager(), ERROR_DATABASE_DOES_NOT_EXIST);
        EXPECT_NE(m_manager->OpenService("WZCSVC", ServiceAccess::Query), 0u);
        EXPECT_NE(m_manager->Start("WZCSVC"), 0u);
        EXPECT_NE(m_manager->Install("Other"), 0u);
        // The text is left byte for byte, so even the Install attempt does not overwrite a file
        // that could not be read.
        EXPECT_EQ(ReadText(file), text);
    }
    // No file at all is a manager without services.
    std::remove(file.c_str());
    EXPECT_EQ(m_manager->OpenManager(), 0u);
    EXPECT_EQ(m_manager->OpenService("WZCSVC", ServiceAccess::Query), ERROR_SERVICE_DOES_NOT_EXIST);
}

// Runs zelvo-svc with the test's ZELVO_ROOT; the exit status and what it printed.
std::pair<int, std::string> RunTool(const std::string& args) {
    // stderr is merged into the pipe, so usage and error messages end up in the returned text.
    const std::string command = std::string(ZELVO_SVC_BIN) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, {}};
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose gives the wait status; a tool ended by a signal yields -1, as does a failed popen.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(ServiceFile, ToolPlaysTheOtherSide) {
    struct Case {
        const char* args;
        int rc;
        const char* printed;  // expected in the output
    };
    // The cases run in order on one file, each relying on what the earlier ones left. startMs=0
    // makes the start immediate, so the next query shows running; stopMs=600000 keeps the stop
    // pending, so the next query still shows waitHintMs=4000. Exit 1 is a refused operation or bad
    // setting, 2 a usage error.
    const std::vector<Case> cases = {
        {"query WZCSVC", 1, "no such service"},
        {"install WZCSVC startMs=0 stopMs=600000 waitHintMs=4000", 0, ""},
        {"install wzcsvc", 1, "already installed"},
        {"query wzcsvc", 0, "state=stopped"},
        {"start WZCSVC", 0, ""},
        {"query WZCSVC", 0, "state=running"},
        {"start WZCSVC", 1, "already running"},
        {"stop WZCSVC", 0, ""},
        {"query WZCSVC", 0, "waitHintMs=4000"},
        {"behave WZCSVC hang=stop controllable=false", 0, ""},
        {"query WZCSVC", 0, "controllable=false"},
        {"behave WZCSVC hang=later", 1, "invalid setting"},
        {"behave WZCSVC colour=red", 1, "invalid setting"},
        {"behave WZCSVC", 2, "usage"},
        {"install Other startMs=x", 1, "invalid setting"},
        {"query Other", 1, "no such service"},
        {"remove WZCSVC", 0, ""},
        {"remove WZCSVC", 1, "no such service"},
        {"reboot WZCSVC", 2, "usage"},
        {"", 2, "usage"},
    };
    for (const Case& c : cases) {
        const auto [rc, out] = RunTool(c.args);
        EXPECT_EQ(rc, c.rc) << c.args << "\n" << out;
        // An empty expected string is found in any output, so those cases check only the exit
        // code.
        EXPECT_NE(out.find(c.printed), std::string::npos) << c.args << "\n" << out;
    }
}

}  // namespace
