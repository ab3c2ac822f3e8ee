/*
 * Gives each test its own temporary root folder, announced through ZELVO_ROOT, and deletes the
 * whole tree when the test ends. The helpers write files in one step, read them back whole or as
 * lines, strip the prefix from trace lines, match lines in order, run the Qt event loop until a
 * condition holds, and build settings hive texts. A FreshRoot has to exist before any code reads
 * ZELVO_ROOT, and it also clears several variables an earlier test may have left set.
 */
#pragma once
// A fresh ZELVO_ROOT per test and small file helpers.
#include <gtest/gtest.h>
#include "tests/support/Deadline.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

class FreshRoot {
public:
    FreshRoot() {
        char pattern[] = "/tmp/zelvo-start-XXXXXX";
        // mkdtemp replaces the XXXXXX with a unique name and creates that folder for the current
        // user only.
        if (mkdtemp(pattern)) m_path = pattern;
        setenv("ZELVO_ROOT", m_path.c_str(), 1);
        // Cleared so that box logs, prepared answers or read-only hives from an earlier test in
        // the same process do not reach this one.
        unsetenv("ZELVO_MESSAGEBOX_LOG");
        unsetenv("ZELVO_ANSWERS");
        unsetenv("ZELVO_READONLY_HIVES");
    }
    ~FreshRoot() {
        std::error_code ignored;
        // With the error_code overload a failed delete is ignored instead of throwing from a
        // destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    FreshRoot(const FreshRoot&) = delete;
    FreshRoot& operator=(const FreshRoot&) = delete;

    const std::string& Path() const { return m_path; }
    // A plain string join: root / "app/x.so" gives "<root>/app/x.so", so names may contain
    // subfolders.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Writing to a sibling .new file and then renaming it replaces the target in one step, so a
    // program polling the file never reads half of it.
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
    }
    std::filesystem::rename(temp, path);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty list; getline removes the line feed but keeps any carriage
    // return.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Trace lines without their time and thread prefix ("H:MM:SS.mmm [    TID] ").
inline std::vector<std::string> TraceMessages(const std::string& path) {
    std::vector<std::string> messages;
    for (const std::string& line : ReadLines(path)) {
        // Cuts after the first "] "; a line without it is kept whole.
        const size_t end = line.find("] ");
        messages.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return messages;
}

// True when `wanted` appear in `lines` in that order (other lines may come between).
inline bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    // Each wanted line is matched at its first occurrence after the previous match: lines {a, x,
    // b} match {a, b} but not {b, a}.
    size_t next = 0;
    for (const std::string& line : lines)
        if (next < wanted.size() && line == wanted[next]) ++next;
    return next == wanted.size();
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines)
        if (line == wanted) return true;
    return false;
}

// Runs the event loop until done() or the time is up.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return Deadline::WaitUntil(
        [&] {
            // Handles events for up to 20 ms per poll, so the test's timers and signals still run
            // while it waits.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return done();
        },
        std::chrono::milliseconds(timeoutMs));
}

// Machine settings as a hive file: "name" -> number.
inline std::string MachineHive(const std::vector<std::pair<std::string, unsigned>>& values) {
    std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\r\n";
    char line[160];
    for (const auto& [name, value] : values) {
        // %08x writes the value as eight hex digits, so 1 becomes dword:00000001 and 2 becomes
        // dword:00000002.
        std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\r\n", name.c_str(), value);
        text += line;
    }
    return text;
}

inline std::string UserHive(const std::vector<std::pair<std::string, unsigned>>& values) {
    std::string text = MachineHive(values);
    // 18 is the length of "HKEY_LOCAL_MACHINE"; only the key header changes, and the values stay
    // as they are.
    text.replace(text.find("HKEY_LOCAL_MACHINE"), 18, "HKEY_CURRENT_USER");
    return text;
}
