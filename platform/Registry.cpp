/*
 * Emulates the registry calls on top of RegistryStore, handing out numbered handles that each
 * remember a hive, a key path and the access asked for. A call first resolves its handle to that
 * record (the two predefined roots need no entry), then either reads a shared snapshot of the hive
 * or changes it inside RegistryStore::Update. Write calls check again inside the update that the
 * key still exists, because another caller may have removed it since the handle was opened or the
 * snapshot was read. Sizes and names are copied back with the usual ERROR_MORE_DATA rules.
 */
#include "platform/Registry.h"

#include "platform/RegistryStore.h"
#include "platform/RegistryText.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

using Hive = RegistryStore::Hive;

// What a handle stands for; an empty path is the hive's root key.
struct OpenKey {
    Hive hive = Hive::LocalMachine;
    std::string path;
    REGSAM access = 0;
};

// Asking for any of these rights makes an open a write request, which is refused on a hive
// RegistryStore reports as not writable.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// Guards both the handle table and the counter, so handles can be issued and closed from any
// thread.
std::mutex g_handleLock;
std::unordered_map<uintptr_t, OpenKey> g_handles;
// Each issued handle takes the counter's value, and the counter then grows by 4.
uintptr_t g_nextHandle = 0x1000;

// Resolves a handle (root or opened) to the key it stands for.
bool Lookup(HKEY key, OpenKey& out) {
    // The predefined roots are not in the table: they resolve to their hive's root with full
    // access, which is why they never need to be closed.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
        out =
            OpenKey{key == HKEY_LOCAL_MACHINE ? Hive::LocalMachine : Hive::CurrentUser, std::string(), KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> guard(g_handleLock);
    const auto it = g_handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == g_handles.end()) return false;
    // The record is copied out while the lock is held, so the caller goes on without the lock and
    // is unaffected by a concurrent close.
    out = it->second;
    return true;
}

HKEY Issue(const OpenKey& key) {
    std::lock_guard<std::mutex> guard(g_handleLock);
    const uintptr_t id = g_nextHandle;
    g_nextHandle += 4;
    g_handles.emplace(id, key);
    return reinterpret_cast<HKEY>(id);
}

// Joins the parent's path and a sub-key given by a caller.
LONG SubPath(const OpenKey& parent, const char* subKey, std::string& path) {
    // A sub-key starting with a backslash, or one the normaliser rejects, gives
    // ERROR_BAD_PATHNAME; a null or empty one keeps the parent's path.
    std::string sub;
    if (subKey && *subKey) {
        if (subKey[0] == '\\' || !RegistryText::NormaliseKeyPath(subKey, sub)) return ERROR_BAD_PATHNAME;
    }
    // A root parent has an empty path, so no separator is added; for example parent "Software" and
    // sub-key "A" give "Software\A".
    if (parent.path.empty()) path = sub;
    else if (sub.empty()) path = parent.path;
    else path = parent.path + "\\" + sub;
    return ERROR_SUCCESS;
}

// The hive of an open key as its file holds it now, and whether the key is still there.
LONG CurrentHive(const OpenKey& open, std::shared_ptr<const RegistrySnapshot>& hive) {
    const LONG status = RegistryStore::ReadShared(open.hive, hive);
    if (status != ERROR_SUCCESS) return status;
    // A handle can outlive its key; reads on such a handle give ERROR_KEY_DELETED rather than not
    // found.
    return hive->KeyExists(open.path) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG CopyOut(const RegistrySnapshot::Value& value, BYTE* data, DWORD* dataSize) {
    // With neither buffer nor size the caller wanted only the type, so this is success; a buffer
    // without a size cannot be checked.
    if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD room = *dataSize;
    *dataSize = static_cast<DWORD>(value.size);
    if (!data) return ERROR_SUCCESS;
    if (room < value.size) return ERROR_MORE_DATA;
    if (value.size) std::memcpy(data, value.data, value.size);
    return ERROR_SUCCESS;
}

LONG CopyName(std::string_view text, char* name, DWORD* nameSize) {
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    const DWORD room = *nameSize;
    // The terminator needs one more byte: a 3-character name needs room 4, and room 3 gives
    // ERROR_MORE_DATA with nameSize set to 3.
    if (room <= text.size()) {
        *nameSize = static_cast<DWORD>(text.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, text.data(), text.size());
    name[text.size()] = '\0';
    *nameSize = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD /*options*/, REGSAM access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey parent;
    if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
    OpenKey open{parent.hive, std::string(), access};
    LONG status = SubPath(parent, subKey, open.path);
    if (status != ERROR_SUCCESS) return status;
    std::shared_ptr<const RegistrySnapshot> hive;
    status = RegistryStore::ReadShared(open.hive, hive);
    if (status != ERROR_SUCCESS) return status;
    // Existence is checked before access, so a missing key reports not found even when a write
    // right was asked for on a read-only hive.
    if (!hive->KeyExists(open.path)) return ERROR_FILE_NOT_FOUND;
    if ((access & kWriteRights) && !RegistryStore::IsWritable(open.hive)) return ERROR_ACCESS_DENIED;
    *result = Issue(open);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD /*reserved*/, const char* /*className*/, DWORD /*options*/,
                    REGSAM access, const void* /*security*/, HKEY* result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey parent;
    if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
    OpenKey open{parent.hive, std::string(), access};
    LONG status = SubPath(parent, subKey, open.path);
    if (status != ERROR_SUCCESS) return status;

    std::shared_ptr<const RegistrySnapshot> hive;
    status = RegistryStore::ReadShared(open.hive, hive);
    if (status != ERROR_SUCCESS) return status;
    bool created = false;
    // The writability check in the else branch covers existing keys only; creating a key goes
    // through Update, whose status is returned as it is.
    if (!hive->KeyExists(open.path)) {
        status = RegistryStore::Update(open.hive, [&](RegistryHive& current, bool& changed) {
            // created is set by CreateKey inside the update, so if the key appeared between the
            // snapshot and the update the disposition says opened existing.
            current.CreateKey(open.path, created);
            changed = created;
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;
    } else if ((access & kWriteRights) && !RegistryStore::IsWritable(open.hive)) {
        return ERROR_ACCESS_DENIED;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = Issue(open);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(g_handleLock);
    // Erasing removes the record, so a later call with this handle fails in Lookup with
    // ERROR_INVALID_HANDLE.
    return g_handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* /*reserved*/, DWORD* type, BYTE* data, DWORD* dataSize) {
    OpenKey open;
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const RegistrySnapshot> hive;
    const LONG status = CurrentHive(open, hive);
    if (status != ERROR_SUCCESS) return status;
    RegistrySnapshot::Value value;
    // A null name looks up the empty name, the default value.
    if (!hive->FindValue(open.path, name ? name : "", value)) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value.type;
    return CopyOut(value, data, dataSize);
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD dataSize) {
    OpenKey open;
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    const std::string valueName = name ? name : "";
    // Null data is allowed only with a size of zero, which stores an empty value.
    if (!RegistryText::IsValidValueName(valueName) || (!data && dataSize > 0) || dataSize > REG_MAX_VALUE_DATA)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes(data, data + (data ? dataSize : 0));
    return RegistryStore::Update(open.hive, [&](RegistryHive& hive, bool& changed) {
        // An open handle whose key was deleted gives ERROR_KEY_DELETED; checking here stops
        // CreateKey below from bringing the key back.
        if (!hive.KeyExists(open.path)) return ERROR_KEY_DELETED;
        bool created = false;
        RegistryHive::SetValue(hive.CreateKey(open.path, created), valueName, type, std::move(bytes));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, const char* name) {
    OpenKey open;
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    const std::string valueName = name ? name : "";
    // Nothing to delete is told without taking the write lock (and works on a read-only hive).
    std::shared_ptr<const RegistrySnapshot> snapshot;
    // The key's existence is checked on the snapshot first, so a deleted key gives
    // ERROR_KEY_DELETED before the value is looked for.
    LONG status = CurrentHive(open, snapshot);
    if (status != ERROR_SUCCESS) return status;
    RegistrySnapshot::Value known;
    if (!snapshot->FindValue(open.path, valueName, known)) return ERROR_FILE_NOT_FOUND;
    return RegistryStore::Update(open.hive, [&](RegistryHive& hive, bool& changed) {
        if (!hive.KeyExists(open.path)) return ERROR_KEY_DELETED;
        RegistryKey* found = hive.FindKey(open.path);
        changed = found && RegistryHive::DeleteValue(*found, valueName);
        // If the value disappeared between the snapshot and the update, nothing changes and the
        // call still reports not found.
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                  DWORD* dataSize) {
    OpenKey open;
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (!name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const RegistrySnapshot> hive;
    const LONG status = CurrentHive(open, hive);
    if (status != ERROR_SUCCESS) return status;
    RegistrySnapshot::Value value;
    if (!hive->ValueAt(open.path, index, value)) return ERROR_NO_MORE_ITEMS;
    if (type) *type = value.type;
    // Both copies run even when the name does not fit, so the caller gets both needed sizes in one
    // call; a name problem is reported before a data problem.
    const LONG nameStatus = CopyName(value.name, name, nameSize);
    const LONG dataStatus = CopyOut(value, data, dataSize);
    return nameStatus != ERROR_SUCCESS ? nameStatus : dataStatus;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize) {
    OpenKey open;
    if (!Lookup(key, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    std::shared_ptr<const RegistrySnapshot> hive;
    const LONG status = CurrentHive(open, hive);
    if (status != ERROR_SUCCESS) return status;
    const std::vector<std::string> names = hive->SubkeyNames(open.path);
    if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
    // Subkey names are read from a fresh snapshot on every call, so indices shift if keys are
    // added or removed between calls.
    return CopyName(names[index], name, nameSize);
}

LONG RegDeleteKey(HKEY key, const char* subKey) {
    OpenKey parent;
    if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
    std::string path;
    // An empty sub-key would name the key itself, which this call does not delete.
    if (!subKey || !*subKey) return ERROR_BAD_PATHNAME;
    LONG status = SubPath(parent, subKey, path);
    if (status != ERROR_SUCCESS) return status;
    return RegistryStore::Update(parent.hive, [&](RegistryHive& hive, bool& changed) {
        if (!hive.KeyExists(path)) return ERROR_FILE_NOT_FOUND;
        // A key with subkeys gives ERROR_ACCESS_DENIED; RegDeleteTree removes those.
        if (!hive.SubkeyNames(path).empty()) return ERROR_ACCESS_DENIED;
        changed = hive.DeleteTree(path);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteTree(HKEY key, const char* subKey) {
    OpenKey parent;
    if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
    std::string path;
    LONG status = SubPath(parent, subKey, path);
    if (status != ERROR_SUCCESS) return status;
    // With no sub-key, path is the handle's own key, so keepKey makes DeleteTree clear that key's
    // contents and leave the key in place.
    const bool keepKey = !subKey || !*subKey;
    return RegistryStore::Update(parent.hive, [&](RegistryHive& hive, bool& changed) {
        if (!hive.KeyExists(path)) return ERROR_FILE_NOT_FOUND;
        changed = hive.DeleteTree(path, keepKey);
        return ERROR_SUCCESS;
    });
}
