#include "platform/RegistryStore.h"

#include "platform/RegistryText.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::atomic<RegistryStore::TraceHook> g_traceHook{nullptr};
std::atomic<bool> g_readOnly[2]{false, false};
std::mutex g_problemLock;
std::string g_lastProblem;
std::string g_lastTraced[2];  // so an unchanged problem is traced once, not at every read

// The last parsed form of each hive with the stamp of the file it was read from: a hive is parsed
// again only when its file is another one or changed (identity, size, change times).
struct ParsedHive {
    std::string file;
    RegistryStore::FileStamp stamp;
    std::shared_ptr<const RegistrySnapshot> hive;
};
std::mutex g_cacheLock;
// Hive files from this size on are large enough that their parse leaves many free pages behind.
constexpr int64_t kTrimAfterBytes = 1 << 20;
ParsedHive g_cache[2];

int Index(RegistryStore::Hive hive) { return hive == RegistryStore::Hive::LocalMachine ? 0 : 1; }

void Trace(const std::string& message) {
    if (RegistryStore::TraceHook hook = g_traceHook.load()) hook(message.c_str());
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadOnlyBySwitch(RegistryStore::Hive hive) {
    if (g_readOnly[Index(hive)].load()) return true;
    const char* list = std::getenv("ZELVO_READONLY_HIVES");
    if (!list) return false;
    const std::string wanted = RegistryStore::RootName(hive);
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (RegistryFileParser::CanonicalRoot(item) == wanted) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

LONG StatusFromErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    default: return ERROR_WRITE_FAULT;
    }
}

void NoteProblem(RegistryStore::Hive hive, const std::string& file, const std::string& problem) {
    std::lock_guard<std::mutex> guard(g_problemLock);
    if (problem.empty()) {
        g_lastTraced[Index(hive)].clear();
        return;
    }
    g_lastProblem = BaseName(file) + ": " + problem;
    if (g_lastTraced[Index(hive)] == g_lastProblem) return;
    g_lastTraced[Index(hive)] = g_lastProblem;
    Trace("Registry: malformed hive " + g_lastProblem);
}

bool EnsureFolder(const std::string& dir, RegistryStore::Hive hive) {
    struct stat info {};
    if (stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    if (!ZelvoPaths::MakeDirs(Parent(dir))) return false;
    // The machine hive is for every user to read.
    const mode_t mode = hive == RegistryStore::Hive::LocalMachine ? 0755 : 0700;
    return mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

// Temporary copies are named after the hive with this between the name and mkostemp's six
// characters, so one left by a writer that was killed is told from an administrator's own files.
constexpr std::string_view kTempInfix = ".tmp-";

bool IsTempSuffix(std::string_view suffix, bool legacy) {
    if (suffix.size() != 6) return false;
    bool random = !legacy;
    for (char c : suffix) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        if (!std::islower(static_cast<unsigned char>(c))) random = true;
    }
    // Earlier writers put the six characters right after the hive's name; a suffix of lower-case
    // letters only may be an administrator's ("backup"), so it is left alone.
    return random;
}

// Removes temporary copies that writers killed before their rename left beside the hive. Only
// called under the hive's lock, when no writer's copy can be in use.
void RemoveStaleCopies(const std::string& file) {
    const std::string dir = Parent(file);
    const std::string base = BaseName(file) + ".";
    DIR* folder = opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= base.size() || name.substr(0, base.size()) != base) continue;
        std::string_view rest = name.substr(base.size());
        const bool ours = rest.substr(0, kTempInfix.size() - 1) == kTempInfix.substr(1) &&
                          IsTempSuffix(rest.substr(kTempInfix.size() - 1), false);
        if (!ours && !IsTempSuffix(rest, true)) continue;
        struct stat info {};
        const std::string path = dir + "/" + std::string(name);
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
    closedir(folder);
}

// The file a hive path stands for: a symbolic link (an administrator's tool may link the hive to
// its own file) is followed, so a write replaces the link's target and keeps the link. A missing
// target is the file to create. Empty when the links loop.
std::string ResolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) return std::string();
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : Parent(path) + "/" + target;
    }
    return std::string();
}

LONG WriteAtomically(const std::string& file, const std::string& dir, const std::string& text,
                     RegistryStore::Hive hive) {
    std::string name = file + std::string(kTempInfix) + "XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return StatusFromErrno(errno);
    mode_t mode = hive == RegistryStore::Hive::LocalMachine ? 0644 : 0600;
    struct stat old {};
    if (stat(file.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        if (geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Keeping the owner is a courtesy; the content matters more.
        }
    }
    int error = 0;
    if (fchmod(fd, mode) != 0) error = errno;
    size_t done = 0;
    while (!error && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(name.c_str(), file.c_str()) != 0) error = errno;
    if (error) {
        unlink(name.c_str());
        return StatusFromErrno(error);
    }
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return ERROR_SUCCESS;
}

RegistryStore::FileStamp StampOf(const struct stat& info) {
    RegistryStore::FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim.tv_sec * 1000000000ll + info.st_mtim.tv_nsec;
    stamp.changed = info.st_ctim.tv_sec * 1000000000ll + info.st_ctim.tv_nsec;
    return stamp;
}

class FileLock {
public:
    explicit FileLock(const std::string& path) {
        m_fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            break;
        }
    }
    ~FileLock() {
        if (m_fd >= 0) close(m_fd);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace

const char* RegistryStore::RootName(Hive hive) {
    return hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

RegistryStore::FileStamp RegistryStore::Stamp(Hive hive) {
    struct stat info {};
    if (stat(ZelvoPaths::HiveFile(hive).c_str(), &info) != 0) return FileStamp{};
    return StampOf(info);
}

LONG RegistryStore::Read(Hive hive, RegistryHive& out, FileStamp* stamp) {
    const std::string file = ZelvoPaths::HiveFile(hive);
    out = RegistryHive(RootName(hive));
    if (stamp) *stamp = FileStamp{};
    // Never waits on what stands in place of the file (a FIFO, a device); only a regular file is read.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ERROR_SUCCESS;
        return ERROR_ACCESS_DENIED;
    }
    struct stat info {};
    const bool statted = fstat(fd, &info) == 0;
    if (statted && stamp) *stamp = StampOf(info);
    if (!statted || !S_ISREG(info.st_mode)) {
        close(fd);
        out.AddProblem("not a regular file");
        NoteProblem(hive, file, out.Problem());
        return ERROR_SUCCESS;
    }
    std::string text;
    text.resize(info.st_size > 0 ? std::min<size_t>(static_cast<size_t>(info.st_size), REG_MAX_HIVE_FILE) : 0);
    size_t done = 0;
    bool tooLarge = false;
    while (true) {
        if (done == text.size()) {
            if (text.size() >= REG_MAX_HIVE_FILE) {
                char probe;
                tooLarge = read(fd, &probe, 1) > 0;
                break;
            }
            text.resize(std::min(text.size() + 4096, REG_MAX_HIVE_FILE));
        }
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ERROR_ACCESS_DENIED;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(done);
    if (tooLarge) text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    out.Load(text);
    if (tooLarge) out.AddProblem("file larger than " + std::to_string(REG_MAX_HIVE_FILE) + " bytes");
    NoteProblem(hive, file, out.Problem());
    return ERROR_SUCCESS;
}

LONG RegistryStore::ReadShared(Hive hive, std::shared_ptr<const RegistrySnapshot>& out, FileStamp* stamp) {
    const std::string file = ZelvoPaths::HiveFile(hive);
    const FileStamp now = Stamp(hive);
    {
        std::lock_guard<std::mutex> guard(g_cacheLock);
        const ParsedHive& cached = g_cache[Index(hive)];
        if (cached.hive && now.exists && cached.file == file && cached.stamp == now) {
            out = cached.hive;
            if (stamp) *stamp = now;
            return ERROR_SUCCESS;
        }
    }
    std::shared_ptr<const RegistrySnapshot> fresh;
    FileStamp read;
    {
        RegistryHive parsed(RootName(hive));
        const LONG status = Read(hive, parsed, &read);
        if (status != ERROR_SUCCESS) return status;
        fresh = std::make_shared<const RegistrySnapshot>(parsed);
    }
    // The parse's many small blocks are free again; give their pages back, so a large hive costs the
    // program only its compact form.
    if (read.size >= kTrimAfterBytes) malloc_trim(0);
    if (read.exists) {
        std::lock_guard<std::mutex> guard(g_cacheLock);
        g_cache[Index(hive)] = ParsedHive{file, read, fresh};
    }
    out = std::move(fresh);
    if (stamp) *stamp = read;
    return ERROR_SUCCESS;
}

LONG RegistryStore::Update(Hive hive, const Mutation& apply) {
    const std::string link = ZelvoPaths::HiveFile(hive);
    if (!IsWritable(hive)) return ERROR_ACCESS_DENIED;
    if (!EnsureFolder(Parent(link), hive)) return ERROR_ACCESS_DENIED;
    const std::string file = ResolveLinks(link);
    if (file.empty()) return ERROR_ACCESS_DENIED;
    const std::string dir = Parent(file);
    // Nothing is created beside what is not a hive file (a link to a device, a folder): the read
    // below would refuse it anyway.
    struct stat target {};
    if (lstat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        RegistryHive odd(RootName(hive));
        Read(hive, odd);
        Trace("Registry: write to " + BaseName(link) + " refused: it is not a regular file");
        return ERROR_REGISTRY_CORRUPT;
    }
    FileLock lock(file + ".lock");
    if (lock.Error()) return StatusFromErrno(lock.Error());
    RemoveStaleCopies(file);

    // Read again under the lock: a writer that went before may have changed the file.
    RegistryHive current(RootName(hive));
    const LONG readStatus = Read(hive, current);
    if (readStatus != ERROR_SUCCESS) return readStatus;
    if (!current.Clean()) {
        Trace("Registry: write to " + BaseName(file) + " refused: the hive has problems (" + current.Problem() + ")");
        return ERROR_REGISTRY_CORRUPT;
    }
    bool changed = false;
    const LONG status = apply(current, changed);
    if (status != ERROR_SUCCESS || !changed) return status;
    const LONG written = WriteAtomically(file, dir, current.Serialise(), hive);
    if (written != ERROR_SUCCESS) Trace("Registry: writing " + BaseName(file) + " failed");
    return written;
}

bool RegistryStore::IsWritable(Hive hive) {
    if (ReadOnlyBySwitch(hive)) return false;
    const std::string file = ResolveLinks(ZelvoPaths::HiveFile(hive));
    if (file.empty()) return false;
    std::string dir = Parent(file);
    if (access(file.c_str(), F_OK) == 0) return access(file.c_str(), W_OK) == 0 && access(dir.c_str(), W_OK) == 0;
    // The file will be created: the nearest existing folder above it decides.
    while (access(dir.c_str(), F_OK) != 0 && dir != "/" && dir != ".") dir = Parent(dir);
    return access(dir.c_str(), W_OK) == 0;
}

void RegistryStore::SetReadOnly(Hive hive, bool readOnly) { g_readOnly[Index(hive)].store(readOnly); }

void RegistryStore::SetTraceHook(TraceHook hook) { g_traceHook.store(hook); }

std::string RegistryStore::LastProblem() {
    std::lock_guard<std::mutex> guard(g_problemLock);
    return g_lastProblem;
}
