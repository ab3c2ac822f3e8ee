// Both trace logs: line format, switches, the literal message, the length limit, one line per call.
#include "platform/TraceWriter.h"
#include "wmapp/app/WmTrace.h"
#include "zelgui/services/WgTrace.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty directory, which the root environment variable points at, and both
// log files are looked for directly under it. Both switches are turned off on the way in and on
// the way out, so a test that turns tracing on cannot leave it on for the next test.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep parallel test processes and separate
        // tests out of each other's directories.
        root_ = fs::temp_directory_path() / ("zelvo-trace-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run that had the same process id and
        // test name.
        fs::remove_all(root_);
        fs::create_directories(root_);
        setenv("ZELVO_ROOT", root_.c_str(), 1);
        // With both switches off, a test writes only to the log it turns on itself.
        SetTraceMode(0);
        WgSetTrace(false);
    }
    void TearDown() override {
        SetTraceMode(0);
        WgSetTrace(false);
        fs::remove_all(root_);
    }
    // Reads a log file into lines without their line ends. A file that does not exist opens as a
    // failed stream and gives an empty vector, so the tests can count lines without checking that
    // the file exists first.
    std::vector<std::string> Lines(const char* file) const {
        std::ifstream in(root_ / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    fs::path root_;
};

// Formats one trace line for a fixed clock time, so the prefix can be compared exactly. The
// attribute makes the compiler check the arguments from the seventh on against the format in the
// sixth.
std::string FormatAt(int hour, int minute, int second, long ms, unsigned tid, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
std::string FormatAt(int hour, int minute, int second, long ms, unsigned tid, const char* format, ...) {
    // Only hour, minute and second are filled in and every other field stays zero, and the
    // expected lines carry no date.
    tm local{};
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    va_list args;
    va_start(args, format);
    std::string line = TraceWriter::FormatLineAt(local, ms, tid, format, args);
    va_end(args);
    return line;
}

// The prefix is the hour without padding, then minutes, seconds and milliseconds, then the thread
// id in upper-case hex, right-aligned in eight columns inside brackets. For example, tid 7 becomes
// "[       7]".
TEST(TraceFormat, PrefixFields) {
    struct Case {
        int h, m, s;
        long ms;
        unsigned tid;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0x1A2B, "0:00:00.000 [    1A2B] x\n"},  // midnight: hour unpadded, no date
        {23, 59, 59, 999, 0xDEADBEEF, "23:59:59.999 [DEADBEEF] x\n"},
        {9, 5, 7, 42, 7, "9:05:07.042 [       7] x\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAt(c.h, c.m, c.s, c.ms, c.tid, "x\n"), c.expected);
}

// A 3000-character message leaves a line exactly MAX_LINE long that still starts with the full
// prefix. The cut therefore happens at the end of the message, and the line end is lost with it.
TEST(TraceFormat, LineIsCutAt1024Characters) {
    const std::string longText(3000, 'a');
    const std::string line = FormatAt(1, 2, 3, 4, 5, "%s\n", longText.c_str());
    EXPECT_EQ(line.size(), TraceWriter::MAX_LINE);
    EXPECT_EQ(line.rfind("1:02:03.004 [       5] aaa", 0), 0u);
}

// Counts the characters of a UTF-8 text; -1 when it is not valid UTF-8 (a cut sequence).
long Utf8Characters(const std::string& text) {
    // The loop advances by one whole sequence per turn, so count ends as the number of characters.
    // Example: "a" followed by a two-byte sequence gives 2.
    long count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte decides the length: below 0x80 one byte, top bits 110 two, 1110 three,
        // 11110 four. A continuation byte or any other pattern in the lead position counts as
        // invalid.
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        // A sequence that runs past the end of the text is how a cut inside a character shows up
        // here.
        if (length == 0 || i + length > text.size()) return -1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        i += length;
    }
    return count;
}

TEST_F(TraceTest, LongLinesAreCutBetweenCharactersInBothLogs) {
    // Network names and texts may hold any character: the cut never splits one, and the limit
    // counts characters, whatever their length in bytes.
    const char* pieces[] = {"\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "a\xc3\xa4", "ab\xe2\x82\xac"};
    SetTraceMode(1);
    WgSetTrace(true);
    for (const char* piece : pieces) {
        // Each piece is repeated until the text holds at least 6000 bytes, so it is far over the
        // limit whatever the length of the piece.
        std::string text;
        while (text.size() < 6000) text += piece;
        const std::string line = FormatAt(1, 2, 3, 4, 5, "%s\n", text.c_str());
        // An exact count of MAX_LINE proves two things: no sequence was split, because a split
        // sequence would give -1, and the limit counts characters rather than bytes.
        EXPECT_EQ(Utf8Characters(line), static_cast<long>(TraceWriter::MAX_LINE)) << piece;
        EXPECT_EQ(line.rfind("1:02:03.004 [       5] ", 0), 0u);

        // Both files are removed before each piece, so a file holds only this piece's line.
        // Finding exactly one line in each file also shows that the cut line is still written as a
        // single line.
        fs::remove(root_ / "Zelvo.txt");
        fs::remove(root_ / "wmapp.txt");
        TracePrint("%s\n", text.c_str());
        WgTracePrint("%s\n", text.c_str());
        for (const char* file : {"Zelvo.txt", "wmapp.txt"}) {
            const auto lines = Lines(file);
            ASSERT_EQ(lines.size(), 1u) << file;
            EXPECT_EQ(Utf8Characters(lines[0]), static_cast<long>(TraceWriter::MAX_LINE)) << file << " " << piece;
        }
    }
    // A line within the limit keeps its line end and every character.
    const std::string shortLine = FormatAt(1, 2, 3, 4, 5, "%s\n", "gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80");
    EXPECT_EQ(shortLine, "1:02:03.004 [       5] gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80\n");
}

// SetUp left both switches off, so neither call may create its file.
TEST_F(TraceTest, OffWritesNothing) {
    TracePrint("WmApp::InitInstance()\n");
    WgTracePrint("Enter x\n");
    EXPECT_FALSE(fs::exists(root_ / "Zelvo.txt"));
    EXPECT_FALSE(fs::exists(root_ / "wmapp.txt"));
}

TEST_F(TraceTest, DebugModeChoosesTheTarget) {
    // Only 1 means file, only 2 means console; anything else is off.
    for (unsigned long mode : {0ul, 3ul, 7ul, 0xFFFFFFFFul}) {
        SetTraceMode(mode);
        EXPECT_FALSE(g_bTraceToFile || g_bTraceToConsole) << mode;
    }
    SetTraceMode(1);
    EXPECT_TRUE(g_bTraceToFile && !g_bTraceToConsole);
    SetTraceMode(2);
    EXPECT_TRUE(!g_bTraceToFile && g_bTraceToConsole);
}

TEST_F(TraceTest, FileLinesCarryTheCallersThreadAndTheLiteralMessage) {
    SetTraceMode(1);
    // The outside text holds format directives. Because it is passed as a %s argument, it has to
    // appear in the file character for character.
    const std::string outside = "net%s%d%n";  // a network name from outside, written as it is
    TracePrint("WmApp::InitInstance() %s\n", outside.c_str());
    unsigned otherTid = 0;
    // The thread reads its own kernel thread id, and join makes sure both the id and the write are
    // finished before the file is read.
    std::thread([&] {
        otherTid = static_cast<unsigned>(syscall(SYS_gettid));
        TracePrint("from another thread\n");
    }).join();

    const auto lines = Lines("Zelvo.txt");
    ASSERT_EQ(lines.size(), 2u);
    const std::regex prefix(R"(^\d{1,2}:\d{2}:\d{2}\.\d{3} \[([ 0-9A-F]{8})\] (.*)$)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, prefix)) << lines[0];
    // The captured hex field is padded with spaces on the left, and stoul skips that leading space
    // before parsing in base 16.
    EXPECT_EQ(std::stoul(m[1].str(), nullptr, 16), static_cast<unsigned long>(syscall(SYS_gettid)));
    EXPECT_EQ(m[2].str(), "WmApp::InitInstance() net%s%d%n");
    ASSERT_TRUE(std::regex_match(lines[1], m, prefix)) << lines[1];
    EXPECT_EQ(std::stoul(m[1].str(), nullptr, 16), otherTid);
    EXPECT_FALSE(fs::exists(root_ / "wmapp.txt"));  // the two logs never mix
}

// After the file is deleted, the next call creates a new file that holds only the later line.
TEST_F(TraceTest, FileDeletedWhileRunningIsStartedAgain) {
    SetTraceMode(1);
    TracePrint("one\n");
    fs::remove(root_ / "Zelvo.txt");
    TracePrint("two\n");
    const auto lines = Lines("Zelvo.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("two"), std::string::npos);
}

// Capture has to start before the call. The "] " before the message marks the end of the prefix.
TEST_F(TraceTest, ConsoleModeWritesToStandardOutputOnly) {
    SetTraceMode(2);
    testing::internal::CaptureStdout();
    TracePrint("to console %d\n", 5);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("] to console 5\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "Zelvo.txt"));
}

// The main log is switched to file mode, but the library log has a separate switch. The first call
// therefore writes nothing anywhere, and after the switch is turned on only the library file
// appears.
TEST_F(TraceTest, LibraryTraceHasItsOwnSwitchAndFile) {
    SetTraceMode(1);
    WgTracePrint("not yet\n");
    WgSetTrace(true);
    WgTracePrint("Enter WgAdapterMonitor::StartMonitoring\n");
    const auto lines = Lines("wmapp.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("] Enter WgAdapterMonitor::StartMonitoring"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "Zelvo.txt"));
}

// The main log stays off. Four threads write 200 lines each, which makes 800. Every line must
// match the whole pattern, so no two writes may mix within a line or break one apart.
TEST_F(TraceTest, ConcurrentWritersKeepLinesWhole) {
    WgSetTrace(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) WgTracePrint("writer %d line %03d %s\n", t, i, std::string(100, 'x').c_str());
        });
    for (auto& thread : threads) thread.join();
    const auto lines = Lines("wmapp.txt");
    ASSERT_EQ(lines.size(), 800u);
    const std::regex whole(R"(^\d{1,2}:\d{2}:\d{2}\.\d{3} \[[ 0-9A-F]{8}\] writer \d line \d{3} x{100}$)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
