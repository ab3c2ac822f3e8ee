// The library's thread: it sleeps while nothing is scheduled, and its world file watch sees every
// way a file comes to be written, also when its folder is made, removed or made again after the
// library started.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "ZelcoreFixture.h"
#include "zelcore/sim/SimWorldWatch.h"

namespace {

// The next change the watch reports, waiting for notifications up to a deadline.
SimWorldWatch::Change NextChange(SimWorldWatch& watch, int timeoutMs = 2000) {
    // The deadline is fixed once, and the time left is worked out again on every turn, so the
    // total wait never exceeds the timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return SimWorldWatch::Change::None;
        pollfd fd{watch.Fd(), POLLIN, 0};
        // A wakeup can bring only events that TakeChanges folds to None, such as changes to
        // another file, so the loop polls again. A poll error or a timeout also just loops until
        // the deadline check ends it.
        if (poll(&fd, 1, static_cast<int>(left)) > 0) {
            const auto change = watch.TakeChanges();
            if (change != SimWorldWatch::Change::None) return change;
        }
    }
}

void WriteInPlace(const std::string& path, const std::string& text) {
    // Truncates and rewrites the existing file rather than replacing it. The stream closes when
    // the function returns, so the watch also sees the writer finish.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class WorldWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/zelcore-watch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_top); }
    std::string m_top;
};

}  // namespace

TEST_F(WorldWatchTest, FollowsTheFolderDownAsItIsMadeAndReportsOnlyTheWorldFile) {
    using Change = SimWorldWatch::Change;
    const std::string folder = m_top + "/a/b";
    SimWorldWatch watch;
    // The watched folder does not exist yet, so the watch starts on its nearest existing ancestor,
    // m_top.
    watch.Watch(folder + "/", "world.json");
    ASSERT_TRUE(watch.Watching());
    EXPECT_EQ(watch.WatchedFolder(), m_top);

    std::filesystem::create_directory(m_top + "/other");  // not on the way: nothing
    std::filesystem::create_directory(m_top + "/a");
    // Making the unrelated folder was reported as nothing. The first change seen is the step down
    // into a, reported as Settled.
    EXPECT_EQ(NextChange(watch), Change::Settled);
    EXPECT_EQ(watch.WatchedFolder(), m_top + "/a");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(NextChange(watch), Change::Settled);
    EXPECT_EQ(watch.WatchedFolder(), folder);

    WriteInPlace(folder + "/profiles.txt", "x");
    // The short timeout fits a check that expects nothing to arrive.
    EXPECT_EQ(NextChange(watch, 200), Change::None);
    WriteInPlace(folder + "/world.json", "{}");
    EXPECT_EQ(NextChange(watch), Change::Settled);

    // A writer that keeps the file open has not finished.
    const int fd = open((folder + "/world.json").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, " ", 1), 1);
    // The byte is written while the file is still open, so the watch reports Writing. Only the
    // close that follows turns it into Settled.
    EXPECT_EQ(NextChange(watch), Change::Writing);
    close(fd);
    EXPECT_EQ(NextChange(watch), Change::Settled);

    // Renaming the world file away also counts as a change to it.
    std::filesystem::rename(folder + "/world.json", folder + "/world.old");
    EXPECT_EQ(NextChange(watch), Change::Settled);

    // The folder goes: the watch moves up, and comes back down when it is made again.
    std::filesystem::remove_all(m_top + "/a");
    EXPECT_EQ(NextChange(watch), Change::Settled);
    EXPECT_EQ(watch.WatchedFolder(), m_top);
    std::filesystem::create_directories(folder);
    // create_directories makes both levels at once, so the watch may need one or two changes to
    // climb back down. The returned changes are ignored; only the folder it ends on is checked.
    for (int i = 0; i < 2 && watch.WatchedFolder() != folder; ++i) NextChange(watch);
    EXPECT_EQ(watch.WatchedFolder(), folder);
}

TEST_F(QuickWorldTest, WorldFileChangesAreSeenHoweverTheFileIsWritten) {
    // The first write of each round must raise the removal notification, and the second must raise
    // the insertion notification.
    ASSERT_EQ(manager->RegisterForEvents(&managerSink, WC_NOTIFY_ADAPTER_REMOVED | WC_NOTIFY_ADAPTER_INSERT),
              WC_STATUS_SUCCESS);
    const std::string folder = m_root + "/zelcore";
    const std::string path = folder + "/world.json";
    SimWorld gone = QuickWorld();
    // Differs from the normal world only in the first adapter being absent.
    gone.adapters[0].present = false;
    const std::string goneText = SimWorldParser::Write(gone);
    const std::string backText = SimWorldParser::Write(QuickWorld());

    struct Writer {
        const char* name;
        std::function<void(const std::string& text)> write;
    };
    const Writer writers[] = {
        {"rewritten in place", [&](const std::string& text) { WriteInPlace(path, text); }},
        {"removed, then created anew",
         [&](const std::string& text) {
             std::filesystem::remove(path);
             WriteInPlace(path, text);
         }},
        {"its folder removed and made again",
         [&](const std::string& text) {
             std::filesystem::remove_all(folder);
             std::filesystem::create_directories(folder);
             WriteInPlace(path, text);
         }},
        {"renamed over", [&](const std::string& text) { WriteWorldText(text); }},
    };
    for (const auto& w : writers) {
        // Clearing the flags each round stops a flag left over from the previous writer from
        // satisfying this round's waits.
        managerSink.flagsSeen.Clear();
        w.write(goneText);
        ASSERT_TRUE(managerSink.WaitForFlag(WC_NOTIFY_ADAPTER_REMOVED)) << w.name;
        w.write(backText);
        ASSERT_TRUE(managerSink.WaitForFlag(WC_NOTIFY_ADAPTER_INSERT)) << w.name;
    }
}

TEST_F(QuickWorldTest, ThreadSleepsOnAnIdleLinkWhileItsFiguresMoveOn) {
    ASSERT_EQ(adapter->RegisterForEvents(&sink, WC_EVENT_ALL), WC_STATUS_SUCCESS);
    WcProfile* p = MakeProfile("Home", [](WcProfileData& d) { Psk(d, "HomeNet", "correct horse battery"); });
    ASSERT_EQ(config->SetActiveProfile(p, WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(sink.WaitForEvent(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED));
    // Lets the events queued by connecting drain before idleness is measured.
    ASSERT_TRUE(SimControl::WaitForEvents(5000));

    WcDriverStatisticData before{}, after{};
    ASSERT_EQ(driver->GetStatistics(&before), WC_STATUS_SUCCESS);
    const uint64_t wakeups = SimControl::ThreadWakeups();
    // Idleness can only be seen over a while: a connected link has nothing scheduled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // No wakeups may happen over the whole 300 ms while connected.
    EXPECT_EQ(SimControl::ThreadWakeups(), wakeups);
    ASSERT_EQ(driver->GetStatistics(&after), WC_STATUS_SUCCESS);
    EXPECT_GT(after.txFramesOk, before.txFramesOk);  // worked out from the clock when read
    EXPECT_GT(after.rxBeacons, before.rxBeacons);
}
