// Hive text from anywhere: reading must never crash, whatever was kept must write back as a text
// that reads cleanly to the same hive, and the compact read form must answer as the hive does.
#include "platform/RegistryHive.h"
#include "platform/RegistrySnapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Only ASCII a to z are changed and other bytes pass through, so the checks can look up names in a
// different case.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Asserts that the hive and the snapshot agree at one path: existence, subkey names, each value by
// index, and each value found by its upper-cased name.
void CheckPath(const RegistryHive& hive, const RegistrySnapshot& snapshot, const std::string& path) {
    if (hive.KeyExists(path) != snapshot.KeyExists(path)) __builtin_trap();
    if (hive.SubkeyNames(path) != snapshot.SubkeyNames(path)) __builtin_trap();
    const RegistryKey* key = hive.FindKey(path);
    RegistrySnapshot::Value value;
    // For a missing key, the snapshot must report no value even at index 0.
    if (!key) {
        if (snapshot.ValueAt(path, 0, value)) __builtin_trap();
        return;
    }
    // Running to size inclusive checks that the index one past the last value is reported absent.
    for (size_t i = 0; i <= key->values.size(); ++i) {
        const bool found = snapshot.ValueAt(path, i, value);
        if (found != (i < key->values.size())) __builtin_trap();
        if (!found) break;
        const RegistryValue& expected = key->values[i];
        if (value.name != expected.name || value.type != expected.type || value.size != expected.data.size() ||
            (value.size && std::memcmp(value.data, expected.data.data(), value.size) != 0))
            __builtin_trap();
        const RegistryValue* byName = RegistryHive::FindValue(*key, Upper(expected.name));
        RegistrySnapshot::Value named;
        if (!snapshot.FindValue(path, Upper(expected.name), named) || !byName || named.name != byName->name)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
        RegistryHive hive(root);
        // The load result is ignored because malformed input is expected, but whatever was kept
        // must reload cleanly and serialise to identical text.
        hive.Load(text);
        const std::string written = hive.Serialise();
        RegistryHive again(root);
        if (!again.Load(written)) __builtin_trap();
        if (again.Serialise() != written) __builtin_trap();

        const RegistrySnapshot snapshot(hive);
        if (snapshot.Clean() != hive.Clean() || snapshot.KeyCount() != hive.Keys().size()) __builtin_trap();
        CheckPath(hive, snapshot, "");
        size_t checked = 0;
        for (const RegistryKey& key : hive.Keys()) {
            // Only the first 64 keys per root are walked, which bounds the time spent on large
            // inputs.
            if (++checked > 64) break;
            std::string path = key.path;
            CheckPath(hive, snapshot, Upper(path));
            for (;;) {
                CheckPath(hive, snapshot, path);
                CheckPath(hive, snapshot, path + "\\x");
                const size_t slash = path.rfind('\\');
                if (slash == std::string::npos) break;
                path.resize(slash);
                CheckPath(hive, snapshot, path.substr(0, path.size() / 2));  // a part of a name
            }
        }
    }
    return 0;
}
