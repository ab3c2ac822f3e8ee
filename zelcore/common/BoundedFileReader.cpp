/*
 * Opens the file without blocking and uses one fstat both to refuse anything but a regular file
 * within maxSize and to fill the identity. It then reads to end of file into a buffer that grows
 * but never past maxSize plus one byte. Describe turns each result into a message.
 */
#include "zelcore/common/BoundedFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

BoundedFileReader::Result BoundedFileReader::Read(const std::string& path, size_t maxSize, std::string* text,
                                                  Identity* identity) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // A missing file or a path through a non-directory counts as Missing; every other open failure
    // is Unreadable.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return Result::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Result::NotRegular;
    }
    if (static_cast<uint64_t>(info.st_size) > maxSize) {
        ::close(fd);
        return Result::TooLarge;
    }
    // One byte more than the limit tells a file that grew past it while being read.
    std::string out(std::min<size_t>(static_cast<size_t>(info.st_size), maxSize) + 1, '\0');
    size_t done = 0;
    Result result = Result::Ok;
    while (true) {
        // The buffer is full. If it already holds maxSize plus one bytes the file is over its
        // limit; otherwise it grows by 64 KiB, capped there. With maxSize 100 and a device
        // reporting size 0, the buffer starts at 1 byte and grows to 101, and a 101st byte read
        // gives TooLarge.
        if (done == out.size()) {
            if (out.size() > maxSize) {
                result = Result::TooLarge;
                break;
            }
            out.resize(std::min(out.size() + 64 * 1024, maxSize + 1));
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = Result::Unreadable;
            break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (result != Result::Ok) return result;
    out.resize(done);
    if (identity) {
        identity->device = static_cast<uint64_t>(info.st_dev);
        identity->inode = static_cast<uint64_t>(info.st_ino);
        // This is the size fstat reported, which can differ from the number of bytes actually
        // read.
        identity->size = static_cast<uint64_t>(info.st_size);
        identity->mtimeNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    *text = std::move(out);
    return Result::Ok;
}

std::string BoundedFileReader::Describe(Result result, const std::string& path, size_t maxSize) {
    switch (result) {
    case Result::Ok: return path;
    case Result::Missing: return path + " does not exist";
    case Result::NotRegular: return path + " is not a regular file";
    case Result::TooLarge: return path + " is larger than " + std::to_string(maxSize) + " bytes";
    case Result::Unreadable: break;
    }
    return "cannot read " + path;
}
