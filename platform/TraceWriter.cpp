#include "platform/TraceWriter.h"

#include "platform/ZelvoPaths.h"

#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace TraceWriter {

std::string FormatLine(const char* format, va_list args) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return FormatLineAt(local, now.tv_nsec / 1000000, static_cast<unsigned>(syscall(SYS_gettid)), format, args);
}

namespace {

// Keeps the first maxChars characters of a UTF-8 text. A character is a lead byte with the
// continuation bytes after it; a stray byte counts as one character, so any text is cut somewhere.
void CutToCharacters(std::string& text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && i > 0) continue;
        if (chars++ == maxChars) {
            text.resize(i);
            return;
        }
    }
}

}  // namespace

std::string FormatLineAt(const struct tm& local, long milliseconds, unsigned threadId, const char* format,
                         va_list args) {
    char prefix[64];
    const int used = std::snprintf(prefix, sizeof(prefix), "%d:%02d:%02d.%03d [%8X] ", local.tm_hour, local.tm_min,
                                   local.tm_sec, static_cast<int>(milliseconds), threadId);
    if (used < 0) return std::string();
    std::string line(prefix, std::min(static_cast<size_t>(used), sizeof(prefix) - 1));
    if (format) {
        // Formatted in full first, so the cut can fall between characters rather than bytes.
        char message[4 * MAX_LINE + 1];
        va_list copy;
        va_copy(copy, args);
        const int length = std::vsnprintf(message, sizeof(message), format, copy);
        va_end(copy);
        if (length > 0) line.append(message, std::min(static_cast<size_t>(length), sizeof(message) - 1));
    }
    CutToCharacters(line, MAX_LINE);
    return line;
}

void WriteLine(Target target, const std::string& fileName, const std::string& line) {
    if (target == Target::Console) {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        return;
    }
    const std::string dir = ZelvoPaths::TraceDir();
    ZelvoPaths::MakeDirs(dir);
    FILE* file = std::fopen((dir + "/" + fileName).c_str(), "a");
    if (!file) return;
    std::fputs(line.c_str(), file);
    std::fflush(file);
    std::fclose(file);
}

}  // namespace TraceWriter
