// The handle-based registry interface on real hive files below a fresh ZELVO_ROOT.
#include "platform/Registry.h"
#include "platform/RegistryText.h"
#include "platform/ZelvoPaths.h"
#include "tests/registry/RegistryTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Hive = RegistryStore::Hive;

// Expected opening of every hive file; tests put it before hand-written hive text and compare
// written files against it.
const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

// Encodes text as UTF-16LE through RegistryText and appends a two-byte terminator, so "ab" becomes
// 61 00 62 00 00 00, the bytes a REG_SZ or REG_EXPAND_SZ value should round-trip with.
std::vector<BYTE> Utf16(const std::string& text) {
    std::vector<BYTE> out;
    RegistryText::AppendUtf16Le(text, out);
    out.insert(out.end(), {0, 0});
    return out;
}

// A failed create is recorded with its path but does not stop the test, which goes on with
// whatever handle the call left, nullptr if it wrote none.
HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS) << path;
    return key;
}

LONG Open(HKEY root, const char* path, REGSAM access, HKEY& key) { return RegOpenKeyEx(root, path, 0, access, &key); }

LONG Set(HKEY key, const char* name, DWORD type, const std::vector<BYTE>& data) {
    return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Two calls: the first passes no buffer to learn the size, the second fills a buffer of that size;
// any status other than success from the first call is returned unchanged.
LONG Query(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& data) {
    DWORD size = 0;
    LONG status = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    // Prefilled with 0xEE so that bytes the API fails to write show up as 0xEE in comparisons
    // instead of passing as zeros.
    data.assign(size, 0xEE);
    status = RegQueryValueEx(key, name, nullptr, &type, data.data(), &size);
    // Trims to the size reported by the second call, so a shorter answer is not padded with the
    // 0xEE fill.
    data.resize(size);
    return status;
}

// Walks indexes from 0 until any status other than success, which is ERROR_NO_MORE_ITEMS past the
// last value; size goes in as the buffer capacity and comes back as the name length, which builds
// the string without relying on the terminator.
std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof(name);
        if (RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

class RegistryApi : public RegistryTest {};

// Round-trip of every value type through a close and a reopen, including an empty REG_BINARY, a
// REG_MULTI_SZ and the default value with the empty name.
TEST_F(RegistryApi, EveryTypeKeepsItsBytesAcrossOpens) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const std::vector<Case> cases = {
        {"Number", REG_DWORD, {0x0a, 0, 0, 0}},
        {"Text", REG_SZ, Utf16("quote \" slash \\ é")},
        {"Path", REG_EXPAND_SZ, Utf16("%SystemRoot%\\system32")},
        {"Bytes", REG_BINARY, {0, 1, 0xfe, 0xff}},
        {"Nothing", REG_BINARY, {}},
        {"List", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0}},
        {"", REG_SZ, Utf16("default value")},
    };
    // Created with a trailing backslash and reopened below without it, so both spellings must
    // reach the same key.
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kovanta\\Zelvo\\Settings\\");
    for (const Case& c : cases) EXPECT_EQ(Set(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kovanta\\Zelvo\\Settings", KEY_READ, key), ERROR_SUCCESS);
    for (const Case& c : cases) {
        DWORD type = 0;
        std::vector<BYTE> data;
        EXPECT_EQ(Query(key, c.name, type, data), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
    RegCloseKey(key);
    // Writing through the API must produce a file that starts with the standard header.
    EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)).substr(0, kHeader.size()), kHeader);
}

// Comments written by hand in the hive survive API writes, including one left above a value that
// is then deleted.
TEST_F(RegistryApi, WritesKeepTheAdministratorsCommentLines) {
    const std::string notes =
        "; Managed centrally: local changes may be replaced\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n"
        "; 1 turns the trace on\n\"DebugMode\"=dword:00000001\n";
    WriteHive(Hive::LocalMachine, kHeader + notes);
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kovanta\\Zelvo\\Settings");
    EXPECT_EQ(Set(key, "ShowTray", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "DebugMode"), ERROR_SUCCESS);
    RegCloseKey(key);
    // DebugMode's line is gone and ShowTray takes its place below the kept comment; the file ends
    // with a blank line after the section.
    EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)), kHeader +
                                                          "; Managed centrally: local changes may be replaced\n\n"
                                                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n"
                                                          "; 1 turns the trace on\n\"ShowTray\"=dword:00000001\n\n");
}

// Five stored bytes against buffers of four and five bytes.
TEST_F(RegistryApi, BufferSizesFollowTheQueryRules) {
    HKEY key = Create(HKEY_CURRENT_USER, "K");
    ASSERT_EQ(Set(key, "v", REG_BINARY, {1, 2, 3, 4, 5}), ERROR_SUCCESS);
    BYTE buffer[8] = {};
    DWORD type = 0;
    DWORD size = 4;
    // Four bytes are too few for five, so the call returns ERROR_MORE_DATA and writes the needed
    // size, 5, back into size.
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    size = 5;
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(buffer[4], 5);
    // A data buffer without a size pointer is rejected.
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, &type, buffer, nullptr), ERROR_INVALID_PARAMETER);
    // A missing name gives ERROR_FILE_NOT_FOUND even on a size-only probe.
    EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // Two chars hold "v" plus its terminator exactly; "vv" needs three, so enumerating it gives
    // ERROR_MORE_DATA.
    char name[2];
    DWORD nameSize = sizeof(name);
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "v");
    ASSERT_EQ(Set(key, "vv", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    // Reset before each call because the call overwrites nameSize with a length.
    nameSize = sizeof(name);
    EXPECT_EQ(RegEnumValue(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    nameSize = sizeof(name);
    // Index 2 is past the two values, "v" and "vv".
    EXPECT_EQ(RegEnumValue(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

// Each case opens the same key with one access mask and checks query, set and enumerate against
// it.
TEST_F(RegistryApi, AccessMaskDecidesWhatAHandleMayDo) {
    HKEY setup = Create(HKEY_LOCAL_MACHINE, "K");
    ASSERT_EQ(Set(setup, "v", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(setup);
    struct Case {
        REGSAM access;
        LONG query;
        LONG set;
        LONG enumerate;
    };
    // KEY_WOW64_64KEY changes nothing here, and KEY_SET_VALUE alone refuses both query and
    // enumerate.
    const std::vector<Case> cases = {
        {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_READ | KEY_WOW64_64KEY, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_SET_VALUE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_ALL_ACCESS | KEY_WOW64_64KEY, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        // Lowercase "k" reaches the key created as "K".
        ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "k", c.access, key), ERROR_SUCCESS);
        DWORD type = 0;
        std::vector<BYTE> data;
        EXPECT_EQ(Query(key, "v", type, data), c.query) << c.access;
        EXPECT_EQ(Set(key, "w", REG_DWORD, {2, 0, 0, 0}), c.set) << c.access;
        char name[16];
        DWORD size = sizeof(name);
        EXPECT_EQ(RegEnumValue(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), c.enumerate) << c.access;
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
}

// Three ways to mark HKLM read-only: the API call, the variable with the short hive name, and the
// variable with a comma-and-space list that mixes a lowercase short name with a full name.
TEST_F(RegistryApi, ReadOnlySwitchRefusesWritesButNotReads) {
    HKEY setup = Create(HKEY_LOCAL_MACHINE, "K");
    ASSERT_EQ(Set(setup, "v", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(setup);
    const std::string before = ReadText(HivePath(Hive::LocalMachine));
    const std::vector<std::function<void(bool)>> switches = {
        [](bool on) { RegistryStore::SetReadOnly(Hive::LocalMachine, on); },
        [](bool on) { on ? setenv("ZELVO_READONLY_HIVES", "HKLM", 1) : unsetenv("ZELVO_READONLY_HIVES"); },
        [](bool on) {
            on ? setenv("ZELVO_READONLY_HIVES", "hkcu, HKEY_LOCAL_MACHINE", 1) : unsetenv("ZELVO_READONLY_HIVES");
        },
    };
    for (size_t i = 0; i < switches.size(); ++i) {
        switches[i](true);
        HKEY key = nullptr;
        // A write-access open is refused and leaves the handle nullptr, while a read-access open
        // below still works.
        EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "K", KEY_ALL_ACCESS, key), ERROR_ACCESS_DENIED) << i;
        EXPECT_EQ(key, nullptr);
        ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "K", KEY_READ, key), ERROR_SUCCESS) << i;
        DWORD type = 0;
        std::vector<BYTE> data;
        EXPECT_EQ(Query(key, "v", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data[0], 7);
        RegCloseKey(key);
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_ACCESS_DENIED);
        EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "K"), ERROR_ACCESS_DENIED);
        // Refused writes leave the hive file byte-for-byte as before.
        EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)), before) << i;
        // Switched off before the next case, so each case tests its own switch alone.
        switches[i](false);
    }
    // Only the hive named is read-only.
    setenv("ZELVO_READONLY_HIVES", "HKLM", 1);
    // With only HKLM listed, a create under HKCU still has to succeed; Create checks the status.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Mine"));
}

TEST_F(RegistryApi, FilePermissionsMakeAHiveReadOnlyOrUnreadable) {
    HKEY setup = Create(HKEY_LOCAL_MACHINE, "K");
    ASSERT_EQ(Set(setup, "v", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(setup);
    const std::string hive = HivePath(Hive::LocalMachine);
    const std::string dir = hive.substr(0, hive.rfind('/'));
    // Known modes first, so the result does not depend on modes left by earlier steps.
    ASSERT_EQ(chmod(Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(hive.c_str(), 0644), 0);
    // The restrictive modes are applied only when not running as root.
    const bool root = geteuid() == 0;
    if (!root) {
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
        ASSERT_EQ(chmod(hive.c_str(), 0444), 0);
    }
    // The child returns a different code for each step that goes wrong, 1 to 4, and 0 if all pass.
    const int readOnly = RunInChild(
        [] {
            HKEY key = nullptr;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_ALL_ACCESS, &key) != ERROR_ACCESS_DENIED) return 1;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &key) != ERROR_SUCCESS) return 2;
            BYTE data[4];
            DWORD size = 4;
            if (RegQueryValueEx(key, "v", nullptr, nullptr, data, &size) != ERROR_SUCCESS || data[0] != 7) return 3;
            if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
                ERROR_ACCESS_DENIED)
                return 4;
            return 0;
        },
        true);
    EXPECT_EQ(readOnly, 0);

    // Mode 0000 takes read permission away, so even a read-access open must be refused.
    ASSERT_EQ(chmod(hive.c_str(), 0000), 0);
    const int unreadable = RunInChild(
        [] {
            HKEY key = nullptr;
            return RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &key) == ERROR_ACCESS_DENIED ? 0 : 1;
        },
        true);
    EXPECT_EQ(unreadable, 0);
    // Restores writable modes so the test tree can be removed afterwards.
    chmod(dir.c_str(), 0755);
    chmod(hive.c_str(), 0644);
}

TEST_F(RegistryApi, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Kovanta");
    ASSERT_EQ(Set(key, "DebugMode", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    // Same name in another case: the value is replaced (data becomes 2) but keeps the spelling
    // "DebugMode".
    ASSERT_EQ(Set(key, "DEBUGMODE", REG_DWORD, {2, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);
    // Path in other cases plus a trailing backslash still opens the key.
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "SOFTWARE\\kovanta\\", KEY_READ, key), ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_EQ(Query(key, "debugmode", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{"DebugMode"});
    RegCloseKey(key);
    // The section header in the file keeps the spelling used at the create.
    EXPECT_NE(ReadText(HivePath(Hive::CurrentUser)).find("[HKEY_CURRENT_USER\\Software\\Kovanta]"), std::string::npos);
}

TEST_F(RegistryApi, ValuesEnumerateInAStableOrder) {
    // The file lists "c" before "a", and enumeration follows the file, not alphabetical order.
    WriteHive(Hive::CurrentUser, kHeader + "[HKEY_CURRENT_USER\\K]\n\"c\"=dword:00000001\n\"a\"=dword:00000001\n");
    HKEY key = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "K", KEY_ALL_ACCESS, key), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"c", "a"}));
    ASSERT_EQ(Set(key, "b", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    // Replacing "c" as "C" keeps its position and its first spelling; new "b" goes at the end.
    ASSERT_EQ(Set(key, "C", REG_DWORD, {9, 0, 0, 0}), ERROR_SUCCESS);  // replaced where it stands
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"c", "a", "b"}));
    ASSERT_EQ(RegDeleteValue(key, "A"), ERROR_SUCCESS);
    // Deleting is case-insensitive, and a second delete finds nothing.
    EXPECT_EQ(RegDeleteValue(key, "A"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"c", "b"}));
    RegCloseKey(key);
}

TEST_F(RegistryApi, MissingFolderIsAnEmptyHiveUntilACreate) {
    HKEY key = nullptr;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ, key), ERROR_FILE_NOT_FOUND);
    // A null path opens the hive root itself, which exists even though no file does.
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, nullptr, KEY_READ, key), ERROR_SUCCESS);
    char name[32];
    DWORD size = sizeof(name);
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    // Reads alone must not create the hive file.
    EXPECT_NE(access(HivePath(Hive::LocalMachine).c_str(), F_OK), 0);

    DWORD disposition = 0;
    // Creating A\B also creates the missing parent A, and the file gets a section for each.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)),
              kHeader + "[HKEY_LOCAL_MACHINE\\A]\n\n[HKEY_LOCAL_MACHINE\\A\\B]\n\n");
    // Other case of an existing path opens it and reports REG_OPENED_EXISTING_KEY.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
}

TEST_F(RegistryApi, MalformedHiveIsReadButNeverRewritten) {
    const std::string damaged = kHeader + "[HKEY_LOCAL_MACHINE\\K]\n\"Good\"=dword:00000005\n\"Odd\"=qword:1\n";
    WriteHive(Hive::LocalMachine, damaged);
    HKEY key = nullptr;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "K", KEY_ALL_ACCESS, key), ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_EQ(Query(key, "Good", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data[0], 5);
    // Once any line fails to parse, every write to the hive is refused with
    // ERROR_REGISTRY_CORRUPT, while reads of the parsed values still work.
    EXPECT_EQ(Set(key, "New", REG_DWORD, {1, 0, 0, 0}), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(RegDeleteValue(key, "Good"), ERROR_REGISTRY_CORRUPT);
    RegCloseKey(key);
    EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)), damaged);
    EXPECT_NE(RegistryStore::LastProblem().find("HKEY_LOCAL_MACHINE.reg: line 5: unknown value type"),
              std::string::npos);

    bool malformed = false;
    bool refused = false;
    // The trace must report both the malformed line and the refused write.
    for (const std::string& line : TracedLines()) {
        malformed = malformed || line.find("malformed hive HKEY_LOCAL_MACHINE.reg: line 5") != std::string::npos;
        refused = refused || line.find("refused") != std::string::npos;
    }
    EXPECT_TRUE(malformed);
    EXPECT_TRUE(refused);
}

TEST_F(RegistryApi, AHiveThatIsNotAFileReadsEmptyAndIsNotReplaced) {
    const std::string hive = HivePath(Hive::CurrentUser);
    // Makes a folder at the hive's own path.
    ASSERT_TRUE(ZelvoPaths::MakeDirs(hive));
    HKEY key = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, nullptr, KEY_READ, key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The folder reads as an empty hive, but a create is refused and the folder stays in place.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_REGISTRY_CORRUPT);
    struct stat info {};
    ASSERT_EQ(stat(hive.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(RegistryApi, BadHandlesNamesAndDeletedKeysGiveStatuses) {
    HKEY key = Create(HKEY_CURRENT_USER, "A\\B");
    // An arbitrary value that no open returned.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x4242));
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Query(bogus, "v", type, data), ERROR_INVALID_HANDLE);
    HKEY other = nullptr;
    // A doubled backslash makes an empty path component, and a leading backslash is rejected as
    // well.
    EXPECT_EQ(Open(HKEY_CURRENT_USER, "A\\\\B", KEY_READ, other), ERROR_BAD_PATHNAME);
    EXPECT_EQ(Open(HKEY_CURRENT_USER, "\\A", KEY_READ, other), ERROR_BAD_PATHNAME);
    EXPECT_EQ(Set(key, "line\nbreak", REG_DWORD, {1, 0, 0, 0}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED);  // it has a subkey
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A\\B"), ERROR_SUCCESS);
    // A handle to a deleted key answers ERROR_KEY_DELETED until it is closed; the close still
    // succeeds, and after that the handle is invalid.
    EXPECT_EQ(Query(key, "v", type, data), ERROR_KEY_DELETED);
    EXPECT_EQ(Set(key, "v", REG_DWORD, {1, 0, 0, 0}), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "v", type, data), ERROR_INVALID_HANDLE);
    // Closing a predefined root handle succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

}  // namespace
