// Hive files under stress: what stands in place of a hive, links, killed writers, damaged
// encodings and the reuse of a parsed hive.
#include "platform/Registry.h"
#include "platform/RegistryText.h"
#include "platform/ZelvoPaths.h"
#include "tests/registry/RegistryTestSupport.h"
#include "tests/support/Deadline.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

using Hive = RegistryStore::Hive;
namespace fs = std::filesystem;

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

// Runs body in a child and waits for it with a deadline: a hang is a failure, not a stuck test.
int RunBounded(const std::function<int()>& body) {
    const pid_t pid = StartChild(body);
    int status = 0;
    const bool ended =
        Deadline::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(10));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

LONG SetNumber(HKEY root, const char* path, const char* name, DWORD value) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return status;
}

LONG GetNumber(HKEY root, const char* path, const char* name, DWORD& value) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyEx(root, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status;
    DWORD size = sizeof value;
    status = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status;
}

class RegistryFiles : public RegistryTest {};

// A FIFO, a link to an endless device or a folder in place of a hive: every read returns at once
// with an empty hive and a reported problem, every write is refused, and the odd file stays.
TEST_F(RegistryFiles, OddFilesInPlaceOfAHiveNeitherHangNorExhaustMemory) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        mode_t type;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, S_IFIFO},
        {"link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, S_IFCHR},
        {"folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }, S_IFDIR},
    };
    for (const Hive hive : {Hive::LocalMachine, Hive::CurrentUser}) {
        const HKEY root = hive == Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        for (const Case& c : cases) {
            const std::string file = HivePath(hive);
            fs::remove_all(file);
            ASSERT_TRUE(ZelvoPaths::MakeDirs(file.substr(0, file.rfind('/'))));
            c.make(file);
            const int result = RunBounded([&] {
                HKEY key = nullptr;
                if (RegOpenKeyEx(root, nullptr, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
                RegCloseKey(key);
                DWORD value = 0;
                if (GetNumber(root, "K", "v", value) != ERROR_FILE_NOT_FOUND) return 2;
                if (SetNumber(root, "K", "v", 1) != ERROR_REGISTRY_CORRUPT) return 3;
                if (RegistryStore::LastProblem().find("not a regular file") == std::string::npos) return 4;
                return 0;
            });
            EXPECT_EQ(result, 0) << c.name;
            struct stat info {};
            ASSERT_EQ(stat(file.c_str(), &info), 0) << c.name;
            EXPECT_EQ(info.st_mode & S_IFMT, c.type) << c.name;
            EXPECT_FALSE(fs::exists("/dev/zero.lock"));
        }
    }
}

// A hive linked to an administrator's own file stays a link: the write goes to the target, in
// the target's folder, and nothing is left beside either.
TEST_F(RegistryFiles, ALinkedHiveIsWrittenThroughToItsTarget) {
    const std::string adminDir = Root() + "/admin";
    const std::string target = adminDir + "/machine.reg";
    ASSERT_TRUE(ZelvoPaths::MakeDirs(adminDir));
    WriteText(target, kHeader + "[HKEY_LOCAL_MACHINE\\K]\n\"Old\"=dword:00000001\n");
    const std::string hive = HivePath(Hive::LocalMachine);
    ASSERT_TRUE(ZelvoPaths::MakeDirs(hive.substr(0, hive.rfind('/'))));
    ASSERT_EQ(symlink("../admin/machine.reg", hive.c_str()), 0);

    ASSERT_EQ(SetNumber(HKEY_LOCAL_MACHINE, "K", "New", 7), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_symlink(hive));
    const std::string text = ReadText(target);
    EXPECT_NE(text.find("\"Old\"=dword:00000001"), std::string::npos) << text;
    EXPECT_NE(text.find("\"New\"=dword:00000007"), std::string::npos) << text;
    DWORD value = 0;
    ASSERT_EQ(GetNumber(HKEY_LOCAL_MACHINE, "K", "New", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    for (const auto& entry : fs::directory_iterator(hive.substr(0, hive.rfind('/'))))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Copies left by writers that were killed before their rename go at the next write; an
// administrator's file beside the hive stays.
TEST_F(RegistryFiles, StaleTemporaryCopiesGoAtTheNextWrite) {
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, "K", "v", 1), ERROR_SUCCESS);
    const std::string hive = HivePath(Hive::CurrentUser);
    const std::vector<std::string> stale = {hive + ".tmp-Ab3dEf", hive + ".x7QzK9"};
    const std::vector<std::string> kept = {hive + ".backup", hive + ".lock", hive + ".tmp-notes.txt"};
    for (const std::string& path : stale) WriteText(path, kHeader + "[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000");
    for (const std::string& path : kept)
        if (!fs::exists(path)) WriteText(path, "kept\n");
    ASSERT_EQ(SetNumber(HKEY_CURRENT_USER, "K", "v", 2), ERROR_SUCCESS);
    for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// A UTF-16 hive with an unpaired surrogate is damaged: reported, read, never rewritten.
TEST_F(RegistryFiles, AnUnpairedSurrogateInAUtf16HiveIsDamage) {
    std::string text = "\xFF\xFE";
    const auto add = [&](const std::string& ascii) {
        for (char c : ascii) text += {c, '\0'};
    };
    add(kHeader + "[HKEY_CURRENT_USER\\K]\n\"Keep\"=dword:00000003\n\"t\"=\"a");
    text += {'\x00', '\xD8'};  // a high surrogate with no low one after it
    add("b\"\n");
    WriteHive(Hive::CurrentUser, text);

    DWORD value = 0;
    ASSERT_EQ(GetNumber(HKEY_CURRENT_USER, "K", "Keep", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
    EXPECT_NE(RegistryStore::LastProblem().find("unpaired UTF-16 surrogate"), std::string::npos)
        << RegistryStore::LastProblem();
    EXPECT_EQ(SetNumber(HKEY_CURRENT_USER, "K", "New", 1), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(ReadText(HivePath(Hive::CurrentUser)), text);
}

// An unchanged hive is not parsed again; any change of the file is seen at the next read, even a
// replacement of the same size carrying the old modification time.
TEST_F(RegistryFiles, AParsedHiveIsReusedOnlyWhileItsFileIsUnchanged) {
    const std::string before = kHeader + "[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000001\n";
    const std::string after = kHeader + "[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000002\n";
    WriteHive(Hive::CurrentUser, before);
    std::shared_ptr<const RegistrySnapshot> first, second;
    ASSERT_EQ(RegistryStore::ReadShared(Hive::CurrentUser, first), ERROR_SUCCESS);
    ASSERT_EQ(RegistryStore::ReadShared(Hive::CurrentUser, second), ERROR_SUCCESS);
    EXPECT_EQ(first, second);

    const std::string file = HivePath(Hive::CurrentUser);
    struct stat old {};
    ASSERT_EQ(stat(file.c_str(), &old), 0);
    WriteText(file + ".new", after);
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, (file + ".new").c_str(), times, 0), 0);
    ASSERT_EQ(rename((file + ".new").c_str(), file.c_str()), 0);
    DWORD value = 0;
    ASSERT_EQ(GetNumber(HKEY_CURRENT_USER, "K", "v", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);

    // Touched in place to another time: read again as well.
    WriteText(file, before);
    const timespec later[2] = {{0, UTIME_OMIT}, {old.st_mtim.tv_sec + 100, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    ASSERT_EQ(GetNumber(HKEY_CURRENT_USER, "K", "v", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
}

}  // namespace
