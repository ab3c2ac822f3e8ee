// The zelvo-reg command, run as the built program.
#include "tests/registry/RegistryTestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Hive = RegistryStore::Hive;

// exit stays -1 when the child ended without a normal exit, for example by a signal.
struct Result {
    int exit = -1;
    std::string out;
    std::string err;
};

class ZelvoReg : public RegistryTest {
protected:
    // Runs the built program in a child process with its stdout and stderr sent to files under
    // Root(), waits for it, and returns its exit code and both outputs as text.
    Result Run(const std::vector<std::string>& args) {
        const std::string outFile = Root() + "/stdout.txt";
        const std::string errFile = Root() + "/stderr.txt";
        std::vector<char*> argv;
        std::string program = ZELVO_REG_BIN;
        argv.push_back(program.data());
        // execv needs mutable char pointers, so args is copied; copies and program must outlive
        // the execv call.
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Flushes buffered output first so that the child does not write the test process's
        // pending output a second time.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // O_TRUNC ensures each run reads only its own output, not text left by an earlier run.
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            execv(argv[0], argv.data());
            // Reached only if execv fails; _exit skips the child's atexit handlers and stdio
            // flushing, and 127 marks a program that could not be started.
            _exit(127);
        }
        Result result;
        int status = 0;
        waitpid(pid, &status, 0);
        result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadText(outFile);
        result.err = ReadText(errFile);
        return result;
    }

    // Requires exit code 0 and an empty stderr; the failure message names the command and its
    // first argument.
    void ExpectOk(const std::vector<std::string>& args) {
        const Result result = Run(args);
        EXPECT_EQ(result.exit, 0) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << result.err;
        EXPECT_EQ(result.err, "");
    }
};

// The output is a blank line, the key path, then one line per value indented by four spaces with
// name, type and data; subkeys follow as full paths, each after a blank line.
TEST_F(ZelvoReg, QueryPrintsTheKeyItsValuesAndSubkeys) {
    WriteHive(Hive::LocalMachine,
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n@=\"default\"\n"
              "\"Number\"=dword:0000001f\n\"Text\"=\"a \\\"b\\\"\"\n\"Path\"=hex(2):25,00,41,00,25,00,00,00\n"
              "\"Bytes\"=hex:01,ab,ff\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub]\n");
    // The root is expanded from HKLM to its full name, while the rest of the path keeps the
    // caller's spelling.
    Result all = Run({"query", "HKLM\\Software\\Test"});
    EXPECT_EQ(all.exit, 0);
    // The key is shown as the caller spelled it.
    EXPECT_EQ(all.out,
              "\nHKEY_LOCAL_MACHINE\\Software\\Test\n"
              "    (Default)    REG_SZ    default\n"
              "    Number    REG_DWORD    0x1f\n"
              "    Text    REG_SZ    a \"b\"\n"
              "    Path    REG_EXPAND_SZ    %A%\n"
              "    Bytes    REG_BINARY    01ABFF\n"
              "\nHKEY_LOCAL_MACHINE\\Software\\Test\\Sub\n");
    EXPECT_EQ(all.err, "");

    // Both the key path and the value name match without regard to case; the value name is printed
    // as stored ("Number").
    Result one = Run({"query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\TEST", "/v", "number"});
    EXPECT_EQ(one.exit, 0);
    EXPECT_EQ(one.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\TEST\n    Number    REG_DWORD    0x1f\n\n");
    // /ve selects the default value, which is shown as (Default).
    Result def = Run({"query", "HKLM\\SOFTWARE\\Test", "/ve"});
    EXPECT_EQ(def.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Test\n    (Default)    REG_SZ    default\n\n");
}

TEST_F(ZelvoReg, AddStoresEachTypeFromItsDataForm) {
    struct Case {
        std::vector<std::string> add;
        std::string shown;
    };
    // From these rows: the type name ignores case, REG_DWORD takes decimal or 0x-prefixed hex up
    // to 4294967295 and is shown in lower-case hex, REG_BINARY takes pairs of hex digits and is
    // shown in upper case, and a missing /t stores REG_SZ.
    const std::vector<Case> cases = {
        {{"/v", "Dec", "/t", "REG_DWORD", "/d", "10"}, "    Dec    REG_DWORD    0xa\n"},
        {{"/v", "Hex", "/t", "reg_dword", "/d", "0xFFFFFFFF"}, "    Hex    REG_DWORD    0xffffffff\n"},
        {{"/v", "Max", "/t", "REG_DWORD", "/d", "4294967295"}, "    Max    REG_DWORD    0xffffffff\n"},
        {{"/v", "Bin", "/t", "REG_BINARY", "/d", "00ff7A"}, "    Bin    REG_BINARY    00FF7A\n"},
        {{"/v", "NoBin", "/t", "REG_BINARY"}, "    NoBin    REG_BINARY    \n"},
        {{"/v", "Text", "/d", "with spaces é"}, "    Text    REG_SZ    with spaces é\n"},
        {{"/v", "Exp", "/t", "REG_EXPAND_SZ", "/d", "%SystemRoot%\\x"},
         "    Exp    REG_EXPAND_SZ    %SystemRoot%\\x\n"},
        {{"/ve", "/d", "def"}, "    (Default)    REG_SZ    def\n"},
    };
    for (const Case& c : cases) {
        // Every case adds to the same key, so values accumulate; the query that follows asks for
        // one value by name.
        std::vector<std::string> args = {"add", "HKCU\\Software\\T"};
        args.insert(args.end(), c.add.begin(), c.add.end());
        const Result added = Run(args);
        EXPECT_EQ(added.exit, 0) << added.err;
        EXPECT_EQ(added.out, "The operation completed successfully.\n");
        std::vector<std::string> query = {"query", "HKCU\\Software\\T"};
        // For /v cases c.add[1] is the value name; for the /ve case it is "/d" and only labels the
        // failure message.
        if (c.add[0] == "/ve") query.push_back("/ve");
        else query.insert(query.end(), {"/v", c.add[1]});
        const Result shown = Run(query);
        EXPECT_EQ(shown.out, "\nHKEY_CURRENT_USER\\Software\\T\n" + c.shown + "\n") << c.add[1];
    }
}

// Each failure must exit with 1, print nothing on stdout and write one stderr line that starts
// with "ERROR: " and contains the expected reason.
TEST_F(ZelvoReg, FailuresExitOneWithOneLineOfReason) {
    WriteHive(Hive::LocalMachine, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:1\n");
    WriteText(Root() + "/exists.reg", "x");
    WriteText(Root() + "/bad.reg",
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\New]\n\"a\"=dword:1\n"
              "\"b\"=nonsense\n");
    const std::string before = ReadText(HivePath(Hive::LocalMachine));
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{}, "Invalid syntax"},
        {{"frobnicate"}, "Invalid syntax"},
        {{"query", "HKLM\\Missing"}, "unable to find"},
        {{"query", "HKLM\\K", "/v", "missing"}, "unable to find"},
        {{"query", "HKXX\\K"}, "Invalid key name"},
        {{"query", "HKLM\\K", "/v"}, "needs a value"},
        {{"query", "HKLM\\K", "/q"}, "unknown switch"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_QWORD", "/d", "1"}, "Invalid type"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_DWORD", "/d", "12x"}, "Invalid data for REG_DWORD"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_DWORD", "/d", "-1"}, "Invalid data for REG_DWORD"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_DWORD", "/d", "4294967296"}, "Invalid data for REG_DWORD"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_DWORD", "/d", "0x123456789"}, "Invalid data for REG_DWORD"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_DWORD"}, "Invalid data for REG_DWORD"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_BINARY", "/d", "abc"}, "Invalid data for REG_BINARY"},
        {{"add", "HKLM\\K", "/v", "n", "/t", "REG_BINARY", "/d", "zz"}, "Invalid data for REG_BINARY"},
        {{"add", "HKLM\\K", "/v", "v", "/t", "REG_DWORD", "/d", "2"}, "exists; add /f"},
        {{"add", "HKLM", "/v", "v", "/d", "2"}, "Invalid key name"},
        {{"delete", "HKLM\\K", "/v", "v"}, "needs /f"},
        {{"delete", "HKLM\\K", "/v", "missing", "/f"}, "unable to find"},
        {{"delete", "HKLM", "/f"}, "root key"},
        {{"import", Root() + "/none.reg"}, "Cannot open"},
        {{"import", Root() + "/bad.reg"}, "not a valid registry file (line 5: unknown value type)"},
        {{"export", "HKLM\\K", Root() + "/exists.reg"}, "exists; add /y"},
        {{"export", "HKLM\\Missing", Root() + "/new.reg"}, "unable to find"},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        // Labels each failure with the command and its first argument, or "(none)" for the empty
        // argument list.
        const std::string what = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(result.exit, 1) << what;
        EXPECT_EQ(result.out, "") << what;
        // rfind with start position 0 matches only at the beginning, so this checks that stderr
        // starts with the prefix.
        EXPECT_EQ(result.err.rfind("ERROR: ", 0), 0u) << what << ": " << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << what << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << what << ": " << result.err;
    }
    // None of the refused commands may change the hive, and the export without /y must leave
    // exists.reg untouched.
    EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)), before);
    EXPECT_EQ(ReadText(Root() + "/exists.reg"), "x");
}

TEST_F(ZelvoReg, WritesToAReadOnlyOrDamagedHiveFail) {
    WriteHive(Hive::LocalMachine, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:1\n");
    // With the machine hive read-only, an add fails with the exact access message, while the query
    // that follows still succeeds.
    setenv("ZELVO_READONLY_HIVES", "HKLM", 1);
    Result denied = Run({"add", "HKLM\\K", "/v", "w", "/t", "REG_DWORD", "/d", "1"});
    EXPECT_EQ(denied.exit, 1);
    EXPECT_EQ(denied.err, "ERROR: Access is denied.\n");
    EXPECT_EQ(Run({"query", "HKLM\\K", "/v", "v"}).exit, 0);
    // Cleared before the second half, so the next failure comes from the damaged file alone.
    unsetenv("ZELVO_READONLY_HIVES");

    WriteHive(Hive::LocalMachine,
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:1\n\"x\"=junk\n");
    // A hive with an unknown value type ("junk") refuses writes, yet reads still return the valid
    // value and print a WARNING on stderr.
    Result damaged = Run({"add", "HKLM\\K", "/v", "w", "/t", "REG_DWORD", "/d", "1"});
    EXPECT_EQ(damaged.exit, 1);
    EXPECT_NE(damaged.err.find("problems and is not written"), std::string::npos) << damaged.err;
    Result read = Run({"query", "HKLM\\K", "/v", "v"});
    EXPECT_EQ(read.exit, 0);
    EXPECT_EQ(read.out, "\nHKEY_LOCAL_MACHINE\\K\n    v    REG_DWORD    0x1\n\n");
    EXPECT_NE(read.err.find("WARNING"), std::string::npos);
}

TEST_F(ZelvoReg, ExportDeleteImportGivesBackTheSameTree) {
    // Builds a tree three levels deep plus a sibling key; the sibling must survive the deletion of
    // Test.
    ExpectOk({"add", "HKLM\\SOFTWARE\\Test", "/v", "Number", "/t", "REG_DWORD", "/d", "0x10"});
    ExpectOk({"add", "HKLM\\SOFTWARE\\Test", "/v", "Quote \"\\ me", "/d", "C:\\dir \"x\""});
    ExpectOk({"add", "HKLM\\SOFTWARE\\Test\\Sub", "/v", "Bytes", "/t", "REG_BINARY", "/d", "0001feff"});
    ExpectOk({"add", "HKLM\\SOFTWARE\\Test\\Sub\\Deeper", "/v", "Exp", "/t", "REG_EXPAND_SZ", "/d", "%X%"});
    ExpectOk({"add", "HKLM\\SOFTWARE\\Other", "/v", "Stay", "/t", "REG_DWORD", "/d", "1"});
    const std::string first = Root() + "/first.reg";
    const std::string second = Root() + "/second.reg";
    ExpectOk({"export", "HKLM\\SOFTWARE\\Test", first});
    ExpectOk({"delete", "HKLM\\SOFTWARE\\Test", "/f"});
    EXPECT_EQ(Run({"query", "HKLM\\SOFTWARE\\Test"}).exit, 1);
    EXPECT_EQ(Run({"query", "HKLM\\SOFTWARE\\Other", "/v", "Stay"}).exit, 0);
    ExpectOk({"import", first});
    ExpectOk({"export", "HKLM\\SOFTWARE\\Test", second});
    // Export, delete, import and export again must give byte-identical files, subkeys included.
    EXPECT_EQ(ReadText(first), ReadText(second));
    EXPECT_NE(ReadText(first).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub\\Deeper]"), std::string::npos);
    // The value name holds a quote and a backslash; it must be matched and printed exactly as it
    // was added.
    Result quoted = Run({"query", "HKLM\\SOFTWARE\\Test", "/v", "Quote \"\\ me"});
    EXPECT_EQ(quoted.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Test\n    Quote \"\\ me    REG_SZ    C:\\dir \"x\"\n\n");

    // Deletions in an import file, and overwriting an export with /y.
    WriteText(Root() + "/remove.reg",
              "Windows Registry Editor Version 5.00\n\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub]\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n\"Number\"=-\n");
    // In the import file, a bracketed key starting with "-" removes that key with its subtree, and
    // "name"=- removes a single value.
    ExpectOk({"import", Root() + "/remove.reg"});
    // /y allows overwriting the existing export file.
    ExpectOk({"export", "HKLM\\SOFTWARE\\Test", second, "/y"});
    EXPECT_EQ(ReadText(second),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n"
              "\"Quote \\\"\\\\ me\"=\"C:\\\\dir \\\"x\\\"\"\n\n");
    // /va removes every value but keeps the key, so the query still prints the key with nothing
    // below it.
    ExpectOk({"delete", "HKLM\\SOFTWARE\\Test", "/va", "/f"});
    EXPECT_EQ(Run({"query", "HKLM\\SOFTWARE\\Test"}).out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Test\n\n");
}

}  // namespace
