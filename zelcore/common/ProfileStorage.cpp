/*
 * Wraps the POSIX file calls the profile code needs. ReadFile hands the read to BoundedFileReader
 * and maps its results to status codes and a Stamp. WriteFileAtomic writes a 0600 temporary file,
 * renames it over the target and flushes the folder. MakeDirs creates a path one level at a time,
 * and Lock holds an flock on an open descriptor for its whole lifetime.
 */
#include "zelcore/common/ProfileStorage.h"

#include "zelcore/common/BoundedFileReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cstdlib>

namespace {

ProfileStorage::Stamp StampFrom(const struct stat& st) {
    ProfileStorage::Stamp s;
    s.exists = true;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    // One nanosecond count: 2 s and 5 ns give 2000000005.
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// Loops because a write may take only part of the text or be interrupted before it writes
// anything; any other error stops it.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The folder to flush after a rename: "a.prf" gives "." and "/a.prf" gives "/".
std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WcStatus ProfileStorage::ReadFile(const std::string& path, size_t maxSize, std::string* text, Stamp* stamp) {
    BoundedFileReader::Identity identity;
    switch (BoundedFileReader::Read(path, maxSize, text, &identity)) {
    case BoundedFileReader::Result::Ok: break;
    case BoundedFileReader::Result::Missing: return WC_STATUS_NOT_FOUND;
    case BoundedFileReader::Result::NotRegular:
    case BoundedFileReader::Result::TooLarge: return WC_STATUS_BAD_FILE;
    case BoundedFileReader::Result::Unreadable: return WC_STATUS_STORAGE_ERROR_READ;
    }
    if (stamp) *stamp = Stamp{true, identity.device, identity.inode, identity.size, identity.mtimeNs};
    return WC_STATUS_SUCCESS;
}

bool ProfileStorage::WriteFileAtomic(const std::string& path, std::string_view text) {
    std::string temp = path + std::string(kTempSuffix) + "XXXXXX";
    // mkostemp replaces the six X's with a unique name and creates the file, so two writers never
    // share a temporary file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // The result of close is checked as well, since it can report a write error the earlier calls
    // did not.
    ok = (::close(fd) == 0) && ok;
    // The temporary file is removed on any failure, so only a crash leaves one behind.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder is flushed.
    const int dir = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to open or flush the folder is ignored because the new content is already in
    // place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

ProfileStorage::Stamp ProfileStorage::StampOf(const std::string& path) {
    struct stat st {};
    // A missing or inaccessible file gives a Stamp with exists false and all numbers zero.
    if (::stat(path.c_str(), &st) != 0) return {};
    return StampFrom(st);
}

bool ProfileStorage::MakeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    // Creates each prefix in turn. The search starts at 1, so a leading slash does not make an
    // empty prefix: "/a/b" makes "/a", then "/a/b".
    for (size_t pos = 1;; ++pos) {
        pos = dir.find('/', pos);
        const std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    struct stat st {};
    // mkdir also reports EEXIST when a file has the name, so this last check makes sure a folder
    // is there.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ProfileStorage::Lock::Lock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // Retries when a signal interrupts the wait; any other failure leaves fd_ at -1, so Held() is
    // false.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

ProfileStorage::Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
