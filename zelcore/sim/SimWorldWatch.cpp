/*
 * Reports, through one inotify descriptor, whether a file in a given folder was written, replaced
 * or removed. Watch trims the folder's trailing slashes, and AddWatch places a single watch on
 * that folder or, while it is missing, on its nearest existing ancestor. TakeChanges drains the
 * pending events and grades them; it runs AddWatch again when the watched folder goes away or the
 * awaited child folder appears.
 */
#include "zelcore/sim/SimWorldWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Events on the file's own folder: anything that names the file, plus the folder itself vanishing
// or moving. IN_ONLYDIR makes the watch fail on anything that is not a folder.
constexpr uint32_t kFolderMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MODIFY |
                                 IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// On an ancestor only creation, arrival and its own removal or move matter; together they reveal
// the next folder down.
constexpr uint32_t kAboveMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Events after which the file is complete or gone; IN_MODIFY alone only counts as Writing.
constexpr uint32_t kSettledMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Paths here carry no trailing slash (but "/" itself).
std::string Parent(const std::string& path) {
    // "a" gives ".", "/a" gives "/" and "a/b" gives "a".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SimWorldWatch::SimWorldWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

SimWorldWatch::~SimWorldWatch() {
    if (m_fd >= 0) close(m_fd);
}

void SimWorldWatch::Watch(const std::string& folder, const std::string& fileName) {
    m_folder = folder;
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
    m_name = fileName;
    AddWatch();
}

void SimWorldWatch::RemoveWatch() {
    if (m_wd >= 0) inotify_rm_watch(m_fd, m_wd);
    m_wd = -1;
    m_watched.clear();
    m_child.clear();
}

void SimWorldWatch::AddWatch() {
    if (m_fd < 0) return;
    RemoveWatch();
    std::string path = m_folder;
    std::string child;
    // Walk up to the nearest folder that exists. After watching one above, look again whether
    // the next folder down appeared meanwhile: its creation would have gone unseen.
    for (int depth = 0; depth < 64 && !path.empty(); ++depth) {
        // The walk is bounded at 64 levels, which also bounds the restarts below.
        if (IsFolder(path)) {
            const bool above = !child.empty();
            const int wd = inotify_add_watch(m_fd, path.c_str(), above ? kAboveMask : kFolderMask);
            if (wd >= 0) {
                if (above && IsFolder(path + "/" + child)) {
                    inotify_rm_watch(m_fd, wd);
                    path = m_folder;
                    child.clear();
                    continue;
                }
                m_wd = wd;
                m_watched = path;
                m_child = child;
                return;
            }
            // ENOENT or ENOTDIR means the folder vanished after stat, so the walk goes on upward;
            // any other error leaves no watch and Watching() false.
            if (errno != ENOENT && errno != ENOTDIR) return;  // no permission, no watches left
        }
        // A relative path stops at ".", an absolute one at "/".
        if (path == "/" || path == ".") return;
        child = LastName(path);
        path = Parent(path);
    }
}

SimWorldWatch::Change SimWorldWatch::TakeChanges() {
    if (m_fd < 0) return Change::None;
    Change change = Change::None;
    bool rewatch = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so the loop ends once no events are waiting.
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Events were dropped, so the file is treated as changed.
            if (event->mask & IN_Q_OVERFLOW) {
                change = Change::Settled;
                continue;
            }
            if (event->wd != m_wd) continue;  // an earlier watch's last words
            const std::string name = event->len ? std::string(event->name) : std::string();
            // IN_IGNORED arrives when the kernel drops the watch, for example along with its
            // folder.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                rewatch = true;
            } else if (!m_child.empty()) {
                // While watching above the folder, only the awaited child folder matters.
                if (name == m_child) rewatch = true;
            } else if (name == m_name) {
                // Settled is never lowered back to Writing by a later event in the same batch.
                if (event->mask & kSettledMask) change = Change::Settled;
                else if (change == Change::None) change = Change::Writing;
            }
        }
    }
    if (rewatch) {
        AddWatch();
        change = Change::Settled;  // the file may have come or gone with its folder
    }
    return change;
}
