#include "wmapp/status/WmHistoryFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Length of the UTF-8 sequence that starts with lead.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteInPlace(const std::string& file, const QByteArray& bytes, QString* reason) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (!WriteAll(fd, bytes)) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error != 0 && reason) *reason = Reason(error);
    return error == 0;
}

}  // namespace

QByteArray WmHistoryFile::Encode(const QString& text) {
    QByteArray in = text.toUtf8();
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || !*codeset || std::strcmp(codeset, "UTF-8") == 0) return in;
    iconv_t cd = iconv_open(codeset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    QByteArray out;
    out.reserve(in.size());
    char* src = in.data();
    size_t srcLeft = static_cast<size_t>(in.size());
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // A character the set cannot hold (or a broken sequence): its default character instead.
        out.append('?');
        const size_t skip = std::min(SequenceLength(static_cast<unsigned char>(*src)), srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);  // any closing shift sequence
    out.append(buffer, static_cast<qsizetype>(dst - buffer));
    iconv_close(cd);
    return out;
}

bool WmHistoryFile::Write(const QString& path, const QString& text, QString* reason) {
    // Through a link the file it names is replaced, not the link.
    QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const std::string file = QFile::encodeName(target).toStdString();
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (reason) *reason = Reason(EISDIR);
            return false;
        }
        // A file the user may not write is not replaced behind its back.
        if (::access(file.c_str(), W_OK) != 0) {
            if (reason) *reason = Reason(errno);
            return false;
        }
        mode = st.st_mode & 07777;
        // A device or pipe cannot be replaced by a file: it takes the bytes itself.
        if (!S_ISREG(st.st_mode)) return WriteInPlace(file, Encode(text), reason);
    }

    std::string temp = file + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int error = errno;
        // A file the user may write in a folder where nothing new may be made: written in place.
        if (st.st_mode != 0 && (error == EACCES || error == EPERM || error == EROFS))
            return WriteInPlace(file, Encode(text), reason);
        if (reason) *reason = Reason(error);
        return false;
    }
    // mkstemp makes the file private; the saved history gets what a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, st.st_mode ? mode : (mode & ~mask));

    int error = 0;
    if (!WriteAll(fd, Encode(text)) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        if (reason) *reason = Reason(error);
        return false;
    }
    return true;
}
