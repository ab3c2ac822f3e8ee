/*
 * Keeps m_order, the list of profile objects that mirrors NetworkManager's Wi-Fi connections, and
 * answers every profile call against it under m_mutex. Public calls first run ReadyLocked, which
 * relists the store through LoadLocked when it was never loaded or is marked stale. LoadLocked
 * reuses its per-path cache m_listed for connections not reported as changed, sorts the result,
 * and rebinds existing objects by uuid so pointers already handed out stay the same objects. Reads
 * of one stored connection go through ReadStoredLocked, which relists and retries once when the
 * path no longer holds that uuid.
 */
#include "zelcore/nm/NmProfileManager.h"

#include <NetworkManager.h>

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/ProfileDefaults.h"
#include "zelcore/common/ProfileFileFormat.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/common/ProfileValidator.h"

namespace {

// Only ASCII letters are folded; other bytes, including multi-byte UTF-8, stay as they are, so the
// sort below is case-blind for ASCII names only.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The whole text must be a non-negative decimal: "12" gives 12, while "12x" or "-1" give none, and
// such a connection then sorts with other tools' connections.
std::optional<int64_t> PositionOf(NMConnection* connection) {
    auto* user = NM_SETTING_USER(nm_connection_get_setting(connection, NM_TYPE_SETTING_USER));
    const char* text = user ? nm_setting_user_get_data(user, NmProfileManager::kPositionKey) : nullptr;
    if (!text) return std::nullopt;
    int64_t value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

// Adds a user setting when the connection has none; false when libnm refuses the key or value.
bool SetPosition(NMConnection* connection, int64_t position) {
    auto* user = NM_SETTING_USER(nm_connection_get_setting(connection, NM_TYPE_SETTING_USER));
    if (!user) {
        user = NM_SETTING_USER(nm_setting_user_new());
        nm_connection_add_setting(connection, NM_SETTING(user));
    }
    return nm_setting_user_set_data(user, NmProfileManager::kPositionKey, std::to_string(position).c_str(), nullptr);
}

// These defaults are what AutoconnectOf returns for a connection without a connection setting.
struct Autoconnect {
    bool on = true;  // NetworkManager's defaults
    int32_t priority = 0;
};

Autoconnect AutoconnectOf(NMConnection* connection) {
    NMSettingConnection* s = nm_connection_get_setting_connection(connection);
    if (!s) return {};
    return {static_cast<bool>(nm_setting_connection_get_autoconnect(s)),
            nm_setting_connection_get_autoconnect_priority(s)};
}

bool IsWifi(NMConnection* connection) {
    const char* type = nm_connection_get_connection_type(connection);
    return type && std::string_view(type) == NM_SETTING_WIRELESS_SETTING_NAME;
}

}  // namespace

WcStatus NmProfile::GetData(WcProfileData* data) { return m_manager->ProfileGetData(this, data); }
WcStatus NmProfile::SetData(const WcProfileData* data) { return m_manager->ProfileSetData(this, data); }
WcStatus NmProfile::GetName(std::string* name) { return m_manager->ProfileGetName(this, name); }

NmProfileManager::NmProfileManager(NmBusCalls& bus, NmCertificateFiles& certificates)
    : m_calls(bus), m_certificates(certificates) {}

// Returns the count after the increment.
uint32_t NmProfileManager::AddRef() { return ++m_refs; }

// The count stops at 1: a release at 1 leaves it there and returns 1, and nothing here deletes the
// manager. The loop retries when another thread changed the count between the load and the
// exchange, with now reloaded by the failed exchange.
uint32_t NmProfileManager::Release() {
    uint32_t now = m_refs.load();
    while (now > 1 && !m_refs.compare_exchange_weak(now, now - 1)) {
    }
    return now > 1 ? now - 1 : 1;
}

void NmProfileManager::Log(const std::string& text) { ClientLogger::Instance()->Write(1, "zelcore profiles: " + text); }

// A connection gone from NetworkManager reports as not found; every other refusal is a write
// error.
WcStatus NmProfileManager::WriteFailure(const NmSettingsCalls::Error& error) {
    return NmSettingsCalls::Gone(error) ? WC_STATUS_NOT_FOUND : WC_STATUS_STORAGE_ERROR_WRITE;
}

// Null for any other kind of profile or one made by another manager, which callers turn into an
// invalid argument.
NmProfile* NmProfileManager::Own(WcProfile* profile) const {
    auto* nm = dynamic_cast<NmProfile*>(profile);
    return nm && nm->m_manager == this ? nm : nullptr;
}

// m_objects owns each object; only ImportProfile removes one, the last, when it was never handed
// out, so other pointers stay valid, a deleted profile included.
NmProfile* NmProfileManager::NewObjectLocked(WcProfileData pending) {
    m_objects.push_back(std::make_unique<NmProfile>(this, std::move(pending)));
    return m_objects.back().get();
}

WcStatus NmProfileManager::LoadLocked() {
    NmSettingsCalls::Error error;
    std::vector<std::string> paths;
    if (!m_calls.List(&paths, &error)) {
        Log("cannot list NetworkManager's connections: " + error.message);
        return WC_STATUS_STORAGE_ERROR_READ;
    }
    // Taken after the list: every change NetworkManager made before it answered is noted by now,
    // so a connection read before and not noted since is still as it was read.
    NmBusCalls::SettingsChanges changes = m_calls.TakeChanges();
    // A new generation means earlier change notes cannot be trusted, so the whole cache is dropped
    // and every path is read again; otherwise only the paths noted as changed are dropped.
    if (changes.generation != m_listedGeneration) m_listed.clear();
    m_listedGeneration = changes.generation;
    for (const std::string& path : changes.paths) m_listed.erase(path);

    std::vector<Listed> listed;
    // The cache for the next load: a path mapped to none was read and is not a profile, so it is
    // not read again until it changes.
    std::unordered_map<std::string, std::optional<Listed>> kept;
    for (const std::string& path : paths) {
        if (auto it = m_listed.find(path); it != m_listed.end()) {
            if (it->second) listed.push_back(*it->second);
            kept.emplace(path, std::move(it->second));
            continue;
        }
        NmConnectionPtr connection = m_calls.Read(path, false, &error);
        if (!connection) {
            // A connection gone meanwhile is left out and not cached, so a later listing that
            // still names it reads it again.
            if (NmSettingsCalls::Gone(error)) continue;  // removed while listing
            Log("cannot read the connection " + path + ": " + error.message);
            if (error.name.empty()) {  // a connection libnm does not take is not a profile
                kept.emplace(path, std::nullopt);
                continue;
            }
            // Any other failure aborts the load; m_order and the objects stay as they were.
            return WC_STATUS_STORAGE_ERROR_READ;
        }
        if (!IsWifi(connection.get())) {
            kept.emplace(path, std::nullopt);
            continue;
        }
        std::vector<std::string> notes;
        WcProfileData record = NmProfileMap::FromConnection(connection.get(), &notes);
        for (const std::string& note : notes) Log(path + ": " + note);
        const Autoconnect autoconnect = AutoconnectOf(connection.get());
        Listed l{nm_connection_get_uuid(connection.get()),
                 path,
                 record.profileName,
                 PositionOf(connection.get()),
                 autoconnect.on,
                 autoconnect.priority};
        listed.push_back(l);
        kept.emplace(path, std::move(l));
    }
    m_listed = std::move(kept);
    // Connections with a position come first, by position; then by case-blind name, then uuid. For
    // example positions 3, 0 and none, none named "beta" and "Alpha", give 0, 3, Alpha, beta.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        if (a.position.has_value() != b.position.has_value()) return a.position.has_value();
        if (a.position != b.position) return *a.position < *b.position;
        const std::string la = Lower(a.name), lb = Lower(b.name);
        return la != lb ? la < lb : a.uuid < b.uuid;
    });

    // Existing objects are matched by uuid so a reload keeps handing out the same pointers;
    // unmatched uuids get new objects, and objects whose uuid is no longer listed become Deleted.
    // Pending objects are not in m_order and stay untouched.
    std::unordered_map<std::string, NmProfile*> byUuid;
    for (NmProfile* p : m_order) byUuid.emplace(p->m_uuid, p);
    std::vector<NmProfile*> next;
    next.reserve(listed.size());
    for (Listed& l : listed) {
        NmProfile* p;
        if (auto it = byUuid.find(l.uuid); it != byUuid.end()) {
            p = it->second;
            byUuid.erase(it);
        } else {
            p = NewObjectLocked({});
            p->m_uuid = l.uuid;
        }
        p->m_state = NmProfile::State::Stored;
        p->m_path = std::move(l.path);
        p->m_name = std::move(l.name);
        p->m_position = l.position;
        p->m_autoconnect = l.autoconnect;
        p->m_priority = l.priority;
        next.push_back(p);
    }
    for (auto& [uuid, p] : byUuid) p->m_state = NmProfile::State::Deleted;  // gone from NetworkManager
    m_order = std::move(next);
    m_loaded = true;
    return WC_STATUS_SUCCESS;
}

// The stale flag is cleared before loading and set again on failure, so a flag set by another
// thread during a load is not lost, and a failed load is retried on the next call.
WcStatus NmProfileManager::ReadyLocked() {
    if (m_loaded && !m_stale.exchange(false)) return WC_STATUS_SUCCESS;
    const WcStatus status = LoadLocked();
    if (status != WC_STATUS_SUCCESS) m_stale = true;  // try again at the next call
    return status;
}

// The first read goes to the path as last listed; if it is gone or now holds another uuid, the
// store is relisted and the read retried at the new path. After a relist that drops the uuid, the
// profile is Deleted and the answer is not found; a second mismatch is a read error.
WcStatus NmProfileManager::ReadStoredLocked(NmProfile* profile, NmConnectionPtr* connection, bool withSecrets) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (profile->m_state == NmProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
        NmSettingsCalls::Error error;
        NmConnectionPtr read = m_calls.Read(profile->m_path, withSecrets, &error);
        // NetworkManager hands out new paths when it starts again: the uuid tells.
        if (read && profile->m_uuid == nm_connection_get_uuid(read.get())) {
            *connection = std::move(read);
            return WC_STATUS_SUCCESS;
        }
        if (!read && !NmSettingsCalls::Gone(error)) {
            Log("cannot read the profile \"" + profile->m_name + "\": " + error.message);
            return WC_STATUS_STORAGE_ERROR_READ;
        }
        if (const WcStatus s = LoadLocked()) return s;
    }
    return WC_STATUS_STORAGE_ERROR_READ;
}

WcStatus NmProfileManager::RecordLocked(NmProfile* profile, WcProfileData* data) {
    if (profile->m_state == NmProfile::State::Pending) {
        *data = profile->m_pending;
        return WC_STATUS_SUCCESS;
    }
    NmConnectionPtr connection;
    if (const WcStatus s = ReadStoredLocked(profile, &connection)) return s;
    *data = NmProfileMap::FromConnection(connection.get());
    return WC_STATUS_SUCCESS;
}

// Only profiles in m_order are compared, so pending objects never clash; except lets a profile
// keep its own name when it is saved again.
bool NmProfileManager::NameTakenLocked(const std::string& name, const NmProfile* except) const {
    return std::any_of(m_order.begin(), m_order.end(), [&](const NmProfile* p) {
        return p != except && ProfileText::SameName(p->m_name, name);
    });
}

// Stores a record as a new connection with a fresh uuid, then marks the object Stored with the
// values it was added with.
WcStatus NmProfileManager::AddLocked(NmProfile* profile, const WcProfileData& data) {
    char* uuid = nm_utils_uuid_generate();
    NmProfileMap::Result result =
        NmProfileMap::ToConnection(data, nullptr, uuid, NmProfileMap::Order{}, &m_certificates);
    g_free(uuid);
    if (!result.connection) {
        Log("the profile \"" + data.profileName + "\" cannot be stored for NetworkManager: " + result.error);
        return WC_STATUS_NOT_SUPPORTED;
    }
    // One past the largest position in use: positions 0, 2 and 5 give 6, and a list without
    // positions gives 0.
    int64_t position = 0;
    for (const NmProfile* p : m_order)
        if (p->m_position) position = std::max(position, *p->m_position + 1);
    if (!SetPosition(result.connection.get(), position)) return WC_STATUS_STORAGE_ERROR_WRITE;
    NmSettingsCalls::Error error;
    std::string path;
    if (!m_calls.Add(result.connection.get(), &path, &error)) {
        Log("NetworkManager " + std::string(error.Denied() ? "refused" : "did not take") + " the new profile \"" +
            data.profileName + "\": " + error.message);
        return WC_STATUS_STORAGE_ERROR_WRITE;
    }
    profile->m_state = NmProfile::State::Stored;
    profile->m_uuid = nm_connection_get_uuid(result.connection.get());
    profile->m_path = path;
    profile->m_name = data.profileName;
    profile->m_position = position;
    const Autoconnect autoconnect = AutoconnectOf(result.connection.get());
    profile->m_autoconnect = autoconnect.on;
    profile->m_priority = autoconnect.priority;
    // The pending record, secrets included, is dropped once NetworkManager holds the connection.
    profile->m_pending = {};
    // After Zelvo's profiles, before the connections of other tools, as a listing orders it.
    const auto others =
        std::find_if(m_order.begin(), m_order.end(), [](const NmProfile* p) { return !p->m_position.has_value(); });
    // Inserting before the first connection without a position puts it after every positioned one,
    // where LoadLocked's sort would place the largest position.
    m_order.insert(others, profile);
    Log("stored the profile \"" + data.profileName + "\" as " + path);
    return WC_STATUS_SUCCESS;
}

// Counts stored profiles only; pending objects are not in m_order.
WcStatus NmProfileManager::GetProfileCount(uint32_t* count) {
    if (!count) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (const WcStatus s = ReadyLocked()) return s;
    *count = static_cast<uint32_t>(m_order.size());
    return WC_STATUS_SUCCESS;
}

// Relists even when nothing is marked stale.
WcStatus NmProfileManager::RefreshFromStorage(uint32_t) {
    std::lock_guard lock(m_mutex);
    m_stale = false;
    const WcStatus status = LoadLocked();
    if (status != WC_STATUS_SUCCESS) m_stale = true;
    return status;
}

// Reloads if needed, then starts m_walk over m_order.
WcStatus NmProfileManager::GetFirstProfile(WcProfile** profile) {
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    std::lock_guard lock(m_mutex);
    if (const WcStatus s = ReadyLocked()) return s;
    *profile = m_walk.First(m_order);
    return *profile ? WC_STATUS_SUCCESS : WC_STATUS_END_OF_LIST;
}

// No reload here: the walk goes on over m_order as it currently stands.
WcStatus NmProfileManager::GetNextProfile(WcProfile** profile) {
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    std::lock_guard lock(m_mutex);
    *profile = m_walk.Next(m_order);
    return *profile ? WC_STATUS_SUCCESS : WC_STATUS_END_OF_LIST;
}

// Matches with ProfileText::SameName over the listed names only, in list order, so the first match
// wins and pending objects are never found.
WcStatus NmProfileManager::GetProfileByName(const std::string& name, WcProfile** profile) {
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    std::lock_guard lock(m_mutex);
    if (const WcStatus s = ReadyLocked()) return s;
    for (NmProfile* p : m_order) {
        if (ProfileText::SameName(p->m_name, name)) {
            *profile = p;
            return WC_STATUS_SUCCESS;
        }
    }
    return WC_STATUS_NOT_FOUND;
}

// The object stays pending with an empty name until SetData stores it, so it needs no listing of
// the store.
WcStatus NmProfileManager::CreateProfile(uint32_t, WcProfile** profile) {
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    WcProfileData data = ProfileDefaults::Record();
    data.profileName.clear();
    std::lock_guard lock(m_mutex);
    *profile = NewObjectLocked(std::move(data));
    return WC_STATUS_SUCCESS;
}

WcStatus NmProfileManager::GetDefaultProfileData(WcProfileData* data) {
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    *data = ProfileDefaults::Record();
    return WC_STATUS_SUCCESS;
}

// The copy is pending and carries the source's name, so storing it needs a name that is not taken.
WcStatus NmProfileManager::CopyProfile(WcProfile* source, WcProfile** copy) {
    NmProfile* from = Own(source);
    if (!from || !copy) return WC_STATUS_INVALID_ARGUMENT;
    *copy = nullptr;
    std::lock_guard lock(m_mutex);
    WcProfileData data;
    if (const WcStatus s = RecordLocked(from, &data)) return s;
    *copy = NewObjectLocked(std::move(data));
    return WC_STATUS_SUCCESS;
}

// A pending object is only marked Deleted, with no call to NetworkManager; a stored one is removed
// from NetworkManager and from m_order first.
WcStatus NmProfileManager::DeleteProfile(WcProfile* profile) {
    NmProfile* p = Own(profile);
    if (!p) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (p->m_state == NmProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
    if (p->m_state == NmProfile::State::Stored) {
        NmSettingsCalls::Error error;
        if (!m_calls.Delete(p->m_path, &error) && !NmSettingsCalls::Gone(error)) {
            Log("NetworkManager " + std::string(error.Denied() ? "refused" : "did not take") +
                " the removal of the profile \"" + p->m_name + "\": " + error.message);
            return WC_STATUS_STORAGE_ERROR_WRITE;
        }
        // Removed meanwhile by another client: the caller's wish holds.
        m_order.erase(std::remove(m_order.begin(), m_order.end(), p), m_order.end());
        Log("removed the profile \"" + p->m_name + "\"");
    }
    p->m_state = NmProfile::State::Deleted;
    p->m_pending = {};
    return WC_STATUS_SUCCESS;
}

// The record is taken under the lock and the file is written after it is released, so file writing
// does not hold up other calls.
WcStatus NmProfileManager::ExportProfile(WcProfile* profile, const std::string& path, const std::string& comment) {
    NmProfile* p = Own(profile);
    if (!p || path.empty()) return WC_STATUS_INVALID_ARGUMENT;
    WcProfileData data;
    {
        std::lock_guard lock(m_mutex);
        if (const WcStatus s = RecordLocked(p, &data)) return s;
    }
    const WcStatus status = ProfileFileFormat::Write(path, data, comment);
    if (status != WC_STATUS_SUCCESS) Log("export to " + path + " failed");
    return status;
}

// The file is read and checked before the lock is taken; the new object is stored at once, and on
// failure it is dropped again, so an import never leaves a pending object behind.
WcStatus NmProfileManager::ImportProfile(WcProfile** profile, const std::string& path) {
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    WcProfileData data;
    std::string error;
    if (const WcStatus s = ProfileFileFormat::Read(path, ProfileDefaults::Record(), &data, &error)) {
        Log("import of " + path + " refused: " + (error.empty() ? "not found" : error));
        return s;
    }
    if (!ProfileValidator::Check(data, &error)) {
        Log("import of " + path + " refused: " + error);
        return WC_STATUS_BAD_FILE;
    }
    std::lock_guard lock(m_mutex);
    // Any failure to list the store is reported as a general storage error.
    if (const WcStatus s = ReadyLocked()) return WC_STATUS_STORAGE_ERROR;
    if (NameTakenLocked(data.profileName, nullptr)) return WC_STATUS_PROFILE_EXISTS;
    NmProfile* created = NewObjectLocked(data);
    const WcStatus status = AddLocked(created, data);
    if (status == WC_STATUS_SUCCESS) {
        *profile = created;
    } else {
        m_objects.pop_back();  // never handed out
    }
    // A record NetworkManager cannot express is a file this store cannot take.
    return status == WC_STATUS_INVALID_ARGUMENT ? WC_STATUS_BAD_FILE : status;
}

WcStatus NmProfileManager::ProfileGetData(NmProfile* profile, WcProfileData* data) {
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    return RecordLocked(profile, data);
}

// Answers from the cached name, without reading NetworkManager: the pending record's name, or the
// stored name as last listed or set.
WcStatus NmProfileManager::ProfileGetName(NmProfile* profile, std::string* name) {
    if (!name) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    switch (profile->m_state) {
    case NmProfile::State::Pending: *name = profile->m_pending.profileName; return WC_STATUS_SUCCESS;
    case NmProfile::State::Stored: *name = profile->m_name; return WC_STATUS_SUCCESS;
    case NmProfile::State::Deleted: break;
    }
    return WC_STATUS_NOT_FOUND;
}

// A pending profile is stored as a new connection; a stored one is rewritten over its current
// connection.
WcStatus NmProfileManager::ProfileSetData(NmProfile* profile, const WcProfileData* data) {
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    // The record is checked before the lock is taken, and the store is listed before the name
    // check, so the check sees current names.
    if (std::string error; !ProfileValidator::Check(*data, &error)) {
        Log("record refused: " + error);
        return WC_STATUS_INVALID_ARGUMENT;
    }
    std::lock_guard lock(m_mutex);
    if (ReadyLocked() != WC_STATUS_SUCCESS) return WC_STATUS_STORAGE_ERROR;
    if (profile->m_state == NmProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
    if (NameTakenLocked(data->profileName, profile)) return WC_STATUS_PROFILE_EXISTS;
    if (profile->m_state == NmProfile::State::Pending) return AddLocked(profile, *data);

    // The stored connection with its secrets, so that whatever the record does not change
    // (other tools' settings, the saved secrets) stays as it is.
    NmConnectionPtr existing;
    if (const WcStatus s = ReadStoredLocked(profile, &existing))
        return s == WC_STATUS_NOT_FOUND ? s : WC_STATUS_STORAGE_ERROR;
    NMSettingConnection* current = nm_connection_get_setting_connection(existing.get());
    // The current autoconnect and priority are passed on so that editing a record does not change
    // the automatic list; without a connection setting, NetworkManager's defaults are used.
    const NmProfileMap::Order order{current ? static_cast<bool>(nm_setting_connection_get_autoconnect(current)) : true,
                                    current ? nm_setting_connection_get_autoconnect_priority(current) : 0};
    NmProfileMap::Result result = NmProfileMap::ToConnection(*data, existing.get(), {}, order, &m_certificates);
    if (!result.connection) {
        Log("the profile \"" + data->profileName + "\" cannot be stored for NetworkManager: " + result.error);
        return WC_STATUS_NOT_SUPPORTED;
    }
    NmSettingsCalls::Error error;
    if (!m_calls.Update(profile->m_path, result.connection.get(), &error)) {
        Log("NetworkManager " + std::string(error.Denied() ? "refused" : "did not take") + " the change of \"" +
            profile->m_name + "\": " + error.message);
        const WcStatus status = WriteFailure(error);
        // A connection gone during the update marks the list stale, so the next call relists it.
        if (status == WC_STATUS_NOT_FOUND) m_stale = true;
        return status;
    }
    profile->m_name = data->profileName;
    return WC_STATUS_SUCCESS;
}

// Names of profiles that connect on their own, highest priority first; the stable sort keeps
// listing order among equal priorities.
WcStatus NmProfileManager::AutoProfileNames(std::vector<std::string>* names) {
    if (!names) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (const WcStatus s = ReadyLocked()) return s;
    std::vector<const NmProfile*> automatic;
    for (const NmProfile* p : m_order)
        if (p->m_autoconnect) automatic.push_back(p);
    std::stable_sort(automatic.begin(), automatic.end(),
                     [](const NmProfile* a, const NmProfile* b) { return a->m_priority > b->m_priority; });
    names->clear();
    for (const NmProfile* p : automatic) names->push_back(p->m_name);
    return WC_STATUS_SUCCESS;
}

// Entry i of the deduplicated list gets autoconnect on with priority top minus i; every other
// listed profile gets autoconnect off and keeps its priority. An empty list turns autoconnect off
// everywhere.
WcStatus NmProfileManager::SetAutoProfiles(WcProfile* const* profiles, uint32_t count) {
    if (count > 0 && !profiles) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (const WcStatus s = ReadyLocked()) return s;
    std::vector<NmProfile*> listed;
    std::unordered_map<const NmProfile*, size_t> place;
    for (uint32_t i = 0; i < count; ++i) {
        NmProfile* p = profiles[i] ? Own(profiles[i]) : nullptr;
        if (!p || p->m_state == NmProfile::State::Pending) {
            Log("automatic list refused: entry " + std::to_string(i) + " is not a stored profile");
            return WC_STATUS_INVALID_ARGUMENT;
        }
        if (p->m_state == NmProfile::State::Deleted) {
            Log("automatic list refused: entry " + std::to_string(i) + " is a removed profile");
            return WC_STATUS_NOT_FOUND;
        }
        if (place.emplace(p, listed.size()).second) listed.push_back(p);  // a repeated entry keeps its first place
    }
    if (listed.size() > kMaxAutoProfiles) {
        Log("automatic list refused: " + std::to_string(listed.size()) +
            " profiles, NetworkManager's priorities hold " + std::to_string(kMaxAutoProfiles));
        return WC_STATUS_INVALID_ARGUMENT;
    }
    // With 3 profiles and kMaxPriority at least 2, top is 2, so they get priorities 2, 1 and 0.
    const int32_t top = std::min(static_cast<int32_t>(listed.size()) - 1, kMaxPriority);

    // Every connection to change is read (with its secrets, which Update2 replaces too) before
    // any is written, and kept as it was, to be put back when NetworkManager refuses a later one.
    struct Change {
        NmProfile* profile;
        Autoconnect wanted;
        NmConnectionPtr before, after;
    };
    std::vector<Change> changes;
    // A copy, since ReadStoredLocked may relist and replace m_order while this loop runs.
    const std::vector<NmProfile*> order = m_order;  // a reading may list the store anew
    for (NmProfile* p : order) {
        const auto it = place.find(p);
        const Autoconnect wanted = it != place.end() ? Autoconnect{true, top - static_cast<int32_t>(it->second)}
                                                     : Autoconnect{false, p->m_priority};
        // Profiles already as wanted are neither read nor written.
        if (p->m_autoconnect == wanted.on && p->m_priority == wanted.priority) continue;
        NmConnectionPtr before;
        if (const WcStatus s = ReadStoredLocked(p, &before)) {
            // A profile to switch off that no longer exists needs no change; a listed one that is
            // gone fails the whole call before anything is written.
            if (s == WC_STATUS_NOT_FOUND && it == place.end()) continue;  // gone meanwhile: nothing to switch off
            return s == WC_STATUS_NOT_FOUND ? s : WC_STATUS_STORAGE_ERROR;
        }
        // The clone is changed and written, while before stays as read, to put back on failure.
        NmConnectionPtr after(nm_simple_connection_new_clone(before.get()));
        NMSettingConnection* s = nm_connection_get_setting_connection(after.get());
        if (!s) return WC_STATUS_STORAGE_ERROR;
        // Only these two values change: the rest of the connection, another tool's or ours, stays.
        g_object_set(s, NM_SETTING_CONNECTION_AUTOCONNECT, wanted.on, NM_SETTING_CONNECTION_AUTOCONNECT_PRIORITY,
                     wanted.priority, nullptr);
        changes.push_back(Change{p, wanted, std::move(before), std::move(after)});
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        NmSettingsCalls::Error error;
        if (m_calls.Update(changes[i].profile->m_path, changes[i].after.get(), &error)) continue;
        Log("NetworkManager " + std::string(error.Denied() ? "refused" : "did not take") + " the automatic list at \"" +
            changes[i].profile->m_name + "\": " + error.message);
        // Counts j from i-1 down to 0, putting the earlier updates back in reverse order; a failed
        // put-back is only logged.
        for (size_t j = i; j-- > 0;) {
            NmSettingsCalls::Error undo;
            if (!m_calls.Update(changes[j].profile->m_path, changes[j].before.get(), &undo))
                Log("cannot put back the autoconnect of \"" + changes[j].profile->m_name + "\": " + undo.message);
        }
        m_stale = true;  // what NetworkManager holds now is read again
        return WriteFailure(error);
    }
    // The cached values change only after every update succeeded, so a failure leaves them as
    // listed until the store is read again.
    for (Change& c : changes) {
        c.profile->m_autoconnect = c.wanted.on;
        c.profile->m_priority = c.wanted.priority;
    }
    Log("automatic list of " + std::to_string(listed.size()) + " profiles set, " + std::to_string(changes.size()) +
        " connections changed");
    return WC_STATUS_SUCCESS;
}

// A stored profile is read from NetworkManager without secrets; a pending one is built from its
// record with an empty uuid argument and default order, and is not stored.
WcStatus NmProfileManager::ProfileConnection(WcProfile* profile, NmConnectionPtr* connection) {
    NmProfile* p = Own(profile);
    if (!p || !connection) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (p->m_state != NmProfile::State::Pending) return ReadStoredLocked(p, connection, false);
    NmProfileMap::Result result = NmProfileMap::ToConnection(p->m_pending, nullptr, {}, NmProfileMap::Order{}, &m_certificates);
    if (!result.connection) return WC_STATUS_INVALID_ARGUMENT;
    *connection = std::move(result.connection);
    return WC_STATUS_SUCCESS;
}
