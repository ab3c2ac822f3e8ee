/*
 * Writes simulated machine-wide settings into the registry under HKEY_LOCAL_MACHINE: the active
 * supplicant type as a DWORD, and an interface's zero-config control state. Both writers open
 * their key through the Key guard, so it is closed on every return path, and both report any
 * failure as WC_STATUS_STORAGE_ERROR_WRITE. The control write branches on the OS level: level 5
 * rewrites one state byte in each binary record under the interface's key, while other levels set
 * or clear one bit of a ControlFlags DWORD.
 */
#include "zelcore/sim/SimMachineSettings.h"

#include <vector>

#include "platform/Registry.h"

namespace {

constexpr const char* kSettingsKey = "SOFTWARE\\Kovanta\\Zelvo\\Settings";
constexpr DWORD kControlFlag = 0x8000;
// Byte offset of the state within a binary record, so a record needs at least 12 bytes to be
// rewritten.
constexpr DWORD kRecordStateIndex = 11;

// Closes the key however the write ends.
struct Key {
    HKEY handle = nullptr;
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
};

}  // namespace

WcStatus SimMachineSettings::WriteActiveSuppType(uint32_t supplicant) {
    Key key;
    // The key is created when absent; write access is enough because the value is only set, never
    // read.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                       &key.handle, nullptr) != ERROR_SUCCESS)
        return WC_STATUS_STORAGE_ERROR_WRITE;
    const DWORD value = supplicant;
    return RegSetValueEx(key.handle, "ActiveSuppType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value) == ERROR_SUCCESS
               ? WC_STATUS_SUCCESS
               : WC_STATUS_STORAGE_ERROR_WRITE;
}

WcStatus SimMachineSettings::WriteZeroConfigControl(uint32_t osLevel, const std::string& interfaceId, bool enabled) {
    const std::string path = std::string(osLevel == 5 ? "SOFTWARE\\Microsoft\\EAPOL\\Parameters\\Interfaces\\"
                                                      : "SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces\\") +
                             interfaceId;
    Key key;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &key.handle, nullptr) != ERROR_SUCCESS)
        return WC_STATUS_STORAGE_ERROR_WRITE;
    if (osLevel != 5) {
        DWORD flags = 0, size = sizeof flags, type = 0;
        // A missing value, or one of another type, counts as zero, so on a fresh key only the
        // control bit can end up set.
        if (RegQueryValueEx(key.handle, "ControlFlags", nullptr, &type, reinterpret_cast<BYTE*>(&flags), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            flags = 0;
        // Only the control bit changes; every other bit read back keeps its value.
        flags = enabled ? (flags | kControlFlag) : (flags & ~kControlFlag);
        return RegSetValueEx(key.handle, "ControlFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                             sizeof flags) == ERROR_SUCCESS
                   ? WC_STATUS_SUCCESS
                   : WC_STATUS_STORAGE_ERROR_WRITE;
    }
    // Level 5: every record long enough carries the state; an interface without one gets one.
    bool any = false;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameSize = sizeof name, type = 0, size = 0;
        // This first call passes no data buffer so that size reports the record's length;
        // enumeration ends at the first index that fails, including past the last value.
        if (RegEnumValue(key.handle, index, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        if (type != REG_BINARY || size <= kRecordStateIndex) continue;
        std::vector<BYTE> record(size);
        // nameSize was overwritten by the first call, so it is reset before the second.
        nameSize = sizeof name;
        if (RegEnumValue(key.handle, index, name, &nameSize, nullptr, &type, record.data(), &size) != ERROR_SUCCESS)
            continue;
        record[kRecordStateIndex] = enabled ? 0xC0 : 0x40;
        // Stops at the first failed write; records already rewritten stay changed.
        if (RegSetValueEx(key.handle, name, 0, REG_BINARY, record.data(), size) != ERROR_SUCCESS)
            return WC_STATUS_STORAGE_ERROR_WRITE;
        any = true;
    }
    if (any) return WC_STATUS_SUCCESS;
    // With no qualifying record, a zeroed 16-byte record long enough for the state byte is stored
    // as Default.
    std::vector<BYTE> record(16, 0);
    record[kRecordStateIndex] = enabled ? 0xC0 : 0x40;
    return RegSetValueEx(key.handle, "Default", 0, REG_BINARY, record.data(), static_cast<DWORD>(record.size())) ==
                   ERROR_SUCCESS
               ? WC_STATUS_SUCCESS
               : WC_STATUS_STORAGE_ERROR_WRITE;
}
