/*
 * Checks that only one holder at a time takes an instance name: the first Acquire takes the lock
 * in the run folder and listens on a socket there, and later starts get AlreadyRunning and may
 * send request lines that the holder emits through RequestReceived. The run folder must be private
 * to the user, and any folder that is not makes Acquire fail with a named failure and no lock
 * file. ZelvoPaths supplies the run folder below XDG_RUNTIME_DIR or a per-user /tmp fallback.
 */
#include "platform/InstanceGuard.h"

#include "platform/ZelvoPaths.h"

#include "StartupTestSupport.h"

#include <QStringList>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(InstanceGuard, OnlyOneHolderAtATimeAndTheInstanceIsFreeAgainAfterIt) {
    FreshRoot root;
    auto first = std::make_unique<InstanceGuard>("KovWmAppRunning");
    ASSERT_EQ(first->Acquire(), InstanceGuard::Result::Acquired);
    // The socket path is the run folder below the fresh root followed by the instance name.
    EXPECT_EQ(first->SocketPath(), root / "run/KovWmAppRunning");
    EXPECT_TRUE(std::filesystem::exists(first->SocketPath()));

    InstanceGuard second("KovWmAppRunning");
    EXPECT_EQ(second.Acquire(), InstanceGuard::Result::AlreadyRunning);
    EXPECT_FALSE(second.Held());
    // The refused start left the running one's socket alone.
    EXPECT_TRUE(std::filesystem::exists(first->SocketPath()));

    // Destroying the holder removes its socket, so the same refused object can then Acquire.
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(root / "run/KovWmAppRunning"));
    EXPECT_EQ(second.Acquire(), InstanceGuard::Result::Acquired);
}

TEST(InstanceGuard, ReplacesASocketLeftByARunThatDied) {
    FreshRoot root;
    ASSERT_TRUE(ZelvoPaths::MakeDirs(ZelvoPaths::RunDir()));
    // A regular file where the socket belongs is left over from an earlier run.
    WriteFile(root / "run/KovWmAppRunning", "stale");
    InstanceGuard guard("KovWmAppRunning");
    EXPECT_EQ(guard.Acquire(), InstanceGuard::Result::Acquired);
    InstanceGuard later("KovWmAppRunning");
    // The later start reaching the holder within 1000 ms shows the stale file was replaced by a
    // listening socket.
    EXPECT_TRUE(later.SendRequest("WM_APP+110", 1000));
}

TEST(InstanceGuard, DeliversRequestLinesOfLaterStarts) {
    FreshRoot root;
    InstanceGuard running("KovWmAppRunning");
    ASSERT_EQ(running.Acquire(), InstanceGuard::Result::Acquired);
    QStringList received;
    QObject::connect(&running, &InstanceGuard::RequestReceived, [&](const QString& r) { received << r; });

    InstanceGuard later("KovWmAppRunning");
    // Requests use the default timeout and arrive in the order they were sent.
    EXPECT_TRUE(later.SendRequest("WM_APP+110"));
    EXPECT_TRUE(later.SendRequest("SNSuccessMessage"));
    EXPECT_TRUE(SpinUntil([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received, (QStringList{QStringLiteral("WM_APP+110"), QStringLiteral("SNSuccessMessage")}));
}

TEST(InstanceGuard, NoRunningInstanceMeansTheRequestFails) {
    FreshRoot root;
    InstanceGuard later("KovWmAppRunning");
    // With no holder at all, the request fails within 300 ms.
    EXPECT_FALSE(later.SendRequest("WM_APP+110", 300));
}

}  // namespace

namespace {

TEST(InstanceGuard, ARunFolderTooLongForASocketStillKeepsOneInstance) {
    FreshRoot root;
    // Two folders of 60 characters push the socket path past the length a Unix socket address can
    // hold.
    const std::string deep = root.Path() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    setenv("ZELVO_ROOT", deep.c_str(), 1);
    InstanceGuard first("KovWmAppRunning");
    ASSERT_EQ(first.Acquire(), InstanceGuard::Result::Acquired);
    EXPECT_TRUE(first.Held());
    // The lock is still held, but there is no socket to listen on.
    EXPECT_FALSE(first.Listening());
    InstanceGuard second("KovWmAppRunning");
    EXPECT_EQ(second.Acquire(), InstanceGuard::Result::AlreadyRunning);
    // The second start is still refused, but its request has no socket to reach.
    EXPECT_FALSE(second.SendRequest("WM_APP+110", 200));
}

}  // namespace

namespace {

// Another local user may create the run folder first (the shared fallback below /tmp is open to
// everybody), or the user's own may have been opened up: the instance is refused, not taken.
TEST(InstanceGuard, RefusesARunFolderThatIsNotPrivateToTheUser) {
    struct Case {
        const char* name;
        // Each case sets up the run folder, or what sits at its place, before the guard looks at
        // it.
        std::function<void(const std::string&)> prepare;  // given the run folder
        InstanceGuard::Failure failure;
    };
    const Case cases[] = {
        {"another user's folder",
         [](const std::string& dir) {
             std::filesystem::create_directory(dir);
             ::chmod(dir.c_str(), 0700);
             // Giving the folder to uid 4242 needs the right to change ownership, so without it
             // this case stops at the assertion.
             ASSERT_EQ(::chown(dir.c_str(), 4242, 4242), 0);
         },
         InstanceGuard::Failure::NotOwned},
        {"open to everybody",
         [](const std::string& dir) {
             std::filesystem::create_directory(dir);
             ::chmod(dir.c_str(), 01777);
         },
         InstanceGuard::Failure::OpenToOthers},
        {"readable by the group",
         [](const std::string& dir) {
             std::filesystem::create_directory(dir);
             ::chmod(dir.c_str(), 0750);
         },
         InstanceGuard::Failure::OpenToOthers},
        {"a link to a private folder",
         [](const std::string& dir) {
             std::filesystem::create_directory(dir + "-elsewhere");
             ::chmod((dir + "-elsewhere").c_str(), 0700);
             // A link in the run folder's place is refused even though its target is a private
             // 0700 folder.
             std::filesystem::create_directory_symlink(dir + "-elsewhere", dir);
         },
         InstanceGuard::Failure::NotADirectory},
        {"a file", [](const std::string& dir) { WriteFile(dir, "x"); }, InstanceGuard::Failure::NotADirectory},
        {"below a file",
         [](const std::string& dir) {
             WriteFile(dir + "-file", "x");
             // The root is pointed at a regular file, so no run folder can be made below it.
             setenv("ZELVO_ROOT", (dir + "-file").c_str(), 1);
         },
         InstanceGuard::Failure::CannotCreate},
    };
    for (const Case& c : cases) {
        FreshRoot root;
        c.prepare(root / "run");
        InstanceGuard guard("KovWmAppRunning");
        EXPECT_EQ(guard.Acquire(), InstanceGuard::Result::Failed) << c.name;
        EXPECT_EQ(guard.LastFailure(), c.failure) << c.name;
        EXPECT_FALSE(guard.Held()) << c.name;
        EXPECT_FALSE(guard.FailedPath().empty()) << c.name;
        // No failure leaves a lock file behind.
        EXPECT_FALSE(std::filesystem::exists(guard.LockPath())) << c.name;
    }
}

TEST(InstanceGuard, MakesItsRunFolderPrivateAndKeepsAPrivateOne) {
    FreshRoot root;
    InstanceGuard guard("KovWmAppRunning");
    ASSERT_EQ(guard.Acquire(), InstanceGuard::Result::Acquired);
    struct stat info {};
    ASSERT_EQ(::lstat((root / "run").c_str(), &info), 0);
    // Only the permission bits are compared, and they must be exactly 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(guard.LastFailure(), InstanceGuard::Failure::None);
}

TEST(InstanceGuard, ALockFileThatCannotBeOpenedIsAFailureNotASecondCopy) {
    FreshRoot root;
    // The folder is made properly first, so the link is the only fault left.
    ASSERT_EQ(ZelvoPaths::MakePrivateDir(root / "run", ::getuid()), ZelvoPaths::PrivateDir::Ok);
    // A link where the lock file belongs is not followed.
    std::filesystem::create_symlink(root / "elsewhere.lock", root / "run/KovWmAppRunning.lock");
    InstanceGuard guard("KovWmAppRunning");
    EXPECT_EQ(guard.Acquire(), InstanceGuard::Result::Failed);
    EXPECT_EQ(guard.LastFailure(), InstanceGuard::Failure::LockFile);
    EXPECT_EQ(guard.FailedPath(), root / "run/KovWmAppRunning.lock");
    // The link's target was never created, so the guard did not open through the link.
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere.lock"));
}

TEST(ZelvoPaths, PrivateFolderBelongsToTheExpectedUser) {
    FreshRoot root;
    const std::string dir = root / "private";
    EXPECT_EQ(ZelvoPaths::MakePrivateDir(dir, ::getuid()), ZelvoPaths::PrivateDir::Ok);
    // A second call finds the folder already there and private, and keeps it.
    EXPECT_EQ(ZelvoPaths::MakePrivateDir(dir, ::getuid()), ZelvoPaths::PrivateDir::Ok);  // an existing one is kept
    // The same folder seen by another user is one that user must not use.
    EXPECT_EQ(ZelvoPaths::MakePrivateDir(dir, ::getuid() + 4242), ZelvoPaths::PrivateDir::NotOwned);
}

TEST(ZelvoPaths, WithoutARuntimeFolderTheRunFolderIsBelowAPerUserFallback) {
    // Both variables are saved so they can be put back; ZELVO_ROOT is restored only when it was
    // set before.
    const char* savedRoot = std::getenv("ZELVO_ROOT");
    const std::string root = savedRoot ? savedRoot : "";
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = savedRuntime ? savedRuntime : "";
    unsetenv("ZELVO_ROOT");
    unsetenv("XDG_RUNTIME_DIR");
    // With neither variable set, the fallback is /tmp/zelvo-<uid>/zelvo for the current uid.
    EXPECT_EQ(ZelvoPaths::RunDir(), "/tmp/zelvo-" + std::to_string(::getuid()) + "/zelvo");
    setenv("XDG_RUNTIME_DIR", "/run/user/1000/", 1);
    // A trailing slash on XDG_RUNTIME_DIR is not doubled in the joined path.
    EXPECT_EQ(ZelvoPaths::RunDir(), "/run/user/1000/zelvo");
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    if (savedRoot) setenv("ZELVO_ROOT", root.c_str(), 1);
}

}  // namespace
