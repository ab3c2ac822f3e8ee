/*
 * Gives each test a fresh temporary directory that the registry store uses as its root through the
 * environment, with both hives writable and traces gathered into one static list; TearDown undoes
 * those settings and deletes the tree. The file helpers write hive files in place under that root.
 * StartChild forks a child that runs a body, dropping to another user id first when asked and
 * running as root; WaitChild turns the child's end into one exit code.
 */
#include "tests/registry/RegistryTestSupport.h"

#include "platform/ZelvoPaths.h"

#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// With FTW_DEPTH a directory's entries come before the directory itself, so remove() on a
// directory meets it already empty; a nonzero return stops the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

void RegistryTest::SetUp() {
    // mkdtemp rewrites the six X's in place, so the pattern must be a writable array rather than a
    // literal.
    char pattern[] = "/tmp/zelvo-reg-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    setenv("ZELVO_ROOT", m_root.c_str(), 1);
    // Read-only flags are process-wide static state, so a previous test's setting is cleared in
    // both the environment and the store.
    unsetenv("ZELVO_READONLY_HIVES");
    RegistryStore::SetReadOnly(RegistryStore::Hive::LocalMachine, false);
    RegistryStore::SetReadOnly(RegistryStore::Hive::CurrentUser, false);
    RegistryStore::SetTraceHook(TraceToList);
    // The list is a function-local static that outlives each test, so it is emptied here.
    TracedLines().clear();
}

void RegistryTest::TearDown() {
    RegistryStore::SetTraceHook(nullptr);
    unsetenv("ZELVO_READONLY_HIVES");
    // Tests may narrow the root's mode; giving the owner full access again lets the walk enter and
    // delete it.
    chmod(m_root.c_str(), 0700);
    nftw(m_root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    unsetenv("ZELVO_ROOT");
}

std::string RegistryTest::HivePath(RegistryStore::Hive hive) { return ZelvoPaths::HiveFile(hive); }

void RegistryTest::WriteHive(RegistryStore::Hive hive, const std::string& text) {
    const std::string path = HivePath(hive);
    // A fresh root holds no directories yet, so the hive's parent directories are made before
    // writing.
    ZelvoPaths::MakeDirs(path.substr(0, path.rfind('/')));
    WriteText(path, text);
}

std::string RegistryTest::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RegistryTest::WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

pid_t StartChild(const std::function<int()>& body, bool unprivileged) {
    // Flushing before fork keeps buffered output from being written once by the parent and again
    // by the child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0) {
            // The group is changed first, because after setuid the process can no longer change
            // its group; exit status 90 marks a failed drop.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        }
        const int result = body();
        std::fflush(nullptr);
        // _exit skips atexit handlers and static destructors in the copied process, so stdio is
        // flushed by hand just above.
        _exit(result);
    }
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A failed fork or wait gives -1; death by signal gives 128 plus the signal, so SIGKILL (9)
    // yields 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunInChild(const std::function<int()>& body, bool unprivileged) {
    return WaitChild(StartChild(body, unprivileged));
}

std::vector<std::string>& TracedLines() {
    static std::vector<std::string> lines;
    return lines;
}

void TraceToList(const char* line) { TracedLines().push_back(line); }
