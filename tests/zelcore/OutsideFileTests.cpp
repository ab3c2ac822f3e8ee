// The library's outside files under stress: odd files in their place, concurrent zelcore-ctl
// writers and readers, modes of what holds secrets.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <sstream>

#include "ZelcoreCtl.h"
#include "ZelcoreFixture.h"
#include "zelcore/WcConfigManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/sim/SimWorldFile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs step on a thread of its own and waits for it with a deadline, so a hang fails the test.
template <class Step>
bool ReturnsPromptly(Step step) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(step));
    std::future<void> done = task->get_future();
    std::thread runner([task] { (*task)(); });
    if (done.wait_for(10s) != std::future_status::ready) {
        runner.detach();  // stuck for good; the failure is reported
        return false;
    }
    runner.join();
    return true;
}

int Ctl(const std::vector<std::string>& args, std::string* errText = nullptr) {
    std::ostringstream out, err;
    const int code = ZelcoreCtl(ZelcoreCtl::DefaultWorldPath()).Run(args, out, err);
    if (errText) *errText = err.str();
    return code;
}

class OutsideFiles : public QuickWorldTest {};

// A FIFO, a link to an endless device and a folder in place of each of the library's files: every
// reader returns at once with a status, and the library stays responsive.
TEST_F(OutsideFiles, OddFilesInPlaceOfTheLibrarysFilesNeitherHangNorExhaustMemory) {
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Kind> kinds = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
    };
    WcConfigManager* admin = nullptr;
    ASSERT_EQ(root->GetConfigManager(&admin, 0), WC_STATUS_SUCCESS);
    const std::string dir = m_root + "/zelcore";
    struct File {
        const char* name;
        std::string path;
        std::function<void()> read;  // reads the file the library's way and checks the outcome
    };
    const std::vector<File> files = {
        {"world file", dir + "/world.json",
         [&] {
             EXPECT_FALSE(SimControl::ReloadWorld());
             std::string err;
             EXPECT_EQ(Ctl({"list"}, &err), 1);
             EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
             EXPECT_EQ(Ctl({"ap", "HomeNet", "signal", "-50"}, &err), 1);
         }},
        {"adapter settings", dir + "/adapters.json",
         [&] {
             EXPECT_EQ(Ctl({"adapter", "insert", "usb1", "USB Stick", "02:00:00:00:00:01"}), 0);
             EXPECT_TRUE(SimControl::ReloadWorld());
             uint32_t count = 0;
             EXPECT_EQ(manager->GetAdapterCount(&count), WC_STATUS_SUCCESS);
             EXPECT_EQ(count, 2u);
         }},
        {"profile store", dir + "/profiles.dat",
         [&] { EXPECT_NE(profiles->RefreshFromStorage(0), WC_STATUS_SUCCESS); }},
        {"administrator file", m_root + "/KovantaAdminConfig.dat",
         [&] { EXPECT_EQ(admin->ImportAdminConfig(m_root + "/KovantaAdminConfig.dat"), WC_STATUS_BAD_FILE); }},
        {"profile file", m_root + "/export.prf",
         [&] {
             WcProfile* imported = nullptr;
             EXPECT_EQ(profiles->ImportProfile(&imported, m_root + "/export.prf"), WC_STATUS_BAD_FILE);
         }},
    };
    for (const File& file : files) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(file.name) + " as " + kind.name);
            WriteWorld(QuickWorld());
            ASSERT_TRUE(SimControl::ReloadWorld());
            fs::remove_all(file.path);
            kind.make(file.path);
            ASSERT_TRUE(ReturnsPromptly(file.read));
            // The library's lock is free: its own thread is not stuck on the file either.
            ASSERT_TRUE(ReturnsPromptly([&] { State(); }));
            fs::remove_all(file.path);
        }
    }
    admin->Release();
}

// Four writers and a reader at once: no command fails, no read sees a torn file, and every access
// point ends on the value its writer wrote last.
TEST_F(OutsideFiles, ConcurrentZelcoreCtlCommandsLoseNothing) {
    ASSERT_EQ(Ctl({"init"}), 0);
    const std::vector<std::string> aps = {"HomeNet", "CafeFree", "CorpWLAN", "OldLab"};
    SimWorld world;
    std::string error;
    ASSERT_EQ(SimWorldFile::Read(ZelcoreCtl::DefaultWorldPath(), &world, &error), SimWorldFile::Result::Ok) << error;
    for (const std::string& ssid : aps) {
        bool known = false;
        for (const auto& ap : world.accessPoints) known = known || ap.ssid == ssid;
        ASSERT_TRUE(known) << ssid;
    }
    constexpr int kCommands = 50;
    // Separate processes of the real tool, as users and scripts run it (a fork of this threaded test
    // process could stop on a lock another thread held at the moment of the fork).
    const std::string tool = std::string(ZELCORE_TEST_LIBDIR) + "/zelcore-ctl";
    std::vector<std::string> scripts;
    for (const std::string& ssid : aps)
        scripts.push_back("i=0; while [ $i -lt " + std::to_string(kCommands) + " ]; do \"$0\" ap " + ssid +
                          " signal $((-90 + i % 60)) >/dev/null || exit 1; i=$((i + 1)); done");
    scripts.push_back("i=0; while [ $i -lt " + std::to_string(kCommands) +
                      " ]; do \"$0\" list >/dev/null || exit 1; i=$((i + 1)); done");
    std::vector<pid_t> children;
    for (const std::string& script : scripts) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", script.c_str(), tool.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        const bool ended = Deadline::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 180s);
        if (!ended) kill(pid, SIGKILL);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << pid << " status " << status;
    }
    ASSERT_EQ(SimWorldFile::Read(ZelcoreCtl::DefaultWorldPath(), &world, &error), SimWorldFile::Result::Ok) << error;
    for (const std::string& ssid : aps)
        for (const auto& ap : world.accessPoints)
            if (ap.ssid == ssid) {
                EXPECT_EQ(ap.rssi, -90 + ((kCommands - 1) % 60)) << ssid;
            }
}

// What holds secrets is for its owner only, whichever command creates it first.
TEST_F(OutsideFiles, TheDataFolderAndTheWorldFileAreOwnerOnly) {
    for (const std::vector<std::string>& first :
         {std::vector<std::string>{"init"}, std::vector<std::string>{"ap", "HomeNet", "signal", "-60"}}) {
        SCOPED_TRACE(first[0]);
        fs::remove_all(m_root + "/zelcore");
        ASSERT_EQ(Ctl(first), 0);
        struct stat info {};
        ASSERT_EQ(stat((m_root + "/zelcore").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(ZelcoreCtl::DefaultWorldPath().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

// A world file malformed at start is said at once on standard error, and in the library's log
// once the program turns the log on.
TEST(OutsideFilesAtStart, AMalformedWorldAtStartIsSaidOnStandardErrorAndLaterInTheLog) {
    char pattern[] = "/tmp/zelcore-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string rootDir = pattern;
    setenv("ZELVO_ROOT", rootDir.c_str(), 1);
    fs::create_directories(rootDir + "/zelcore");
    std::ofstream(rootDir + "/zelcore/world.json") << "{ \"version\": 1, \"adapters\": [ ";
    testing::internal::CaptureStderr();
    SimControl::Reset();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("malformed world file"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(rootDir + "/zelcore.log"));

    ClientLogger* logger = ClientLogger::Instance();
    ASSERT_EQ(logger->SetLevel(1), WC_STATUS_SUCCESS);
    ASSERT_EQ(logger->SetLogFile("/Zelvo.txt"), WC_STATUS_SUCCESS);
    std::ifstream in(rootDir + "/zelcore.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("malformed world file " + rootDir + "/zelcore/world.json"), std::string::npos)
        << text.str();
    logger->SetLevel(0);
    logger->SetLogFile("");
    SimControl::Reset();
    fs::remove_all(rootDir);
}

}  // namespace
