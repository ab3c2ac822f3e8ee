/*
 * Keeps this process's view of a profile store file that several processes share. A read parses
 * the store into Entry lists, and ApplyLocked maps them onto long-lived SimProfile objects, which
 * objects_ owns and order_ lists in store order. Every change goes through MutateLocked, which
 * takes the folder's file lock, reloads the newest store, lets a Change edit a copy of the entries
 * and the next id, writes the id file and then the store, and applies the result. mutex_ guards
 * all state, and the listener is called only after it is released.
 */
#include "zelcore/sim/SimProfileManager.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>
#include <utility>

#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/DataPaths.h"
#include "zelcore/common/ProfileDefaults.h"
#include "zelcore/common/ProfileFileFormat.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/common/ProfileValidator.h"
#include "zelcore/sim/SimControl.h"

namespace {

constexpr std::string_view kStoreMagic = "ZELVO-PROFILE-STORE";
constexpr uint32_t kStoreVersion = 1;
constexpr const char* kNextIdKey = "next-id";

// The next free id by the ids an unreadable store still shows ("profile N", "next-id = N"),
// so that a store set aside hands none of them out again.
uint64_t SalvageNextId(std::string_view text) {
    // The result starts at 1 and only grows, capped at kMaxNextId. For example, the lines "profile
    // 7" and "next-id = 5" give max(1, 8, 5) = 8.
    uint64_t next = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a newline, pos becomes size + 1, which ends the loop.
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        std::string_view number;
        bool isId = false;
        if (line.starts_with("profile ")) {
            number = line.substr(8);
            isId = true;
        } else if (line.starts_with(kNextIdKey) && line.find('=') != std::string_view::npos) {
            number = line.substr(line.find('=') + 1);
        } else {
            continue;
        }
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        int64_t n = 0;
        if (!ProfileText::ParseNumber(number, 1, INT64_MAX, &n)) continue;
        // A profile id N means N itself is taken, so the next free id is N + 1. A next-id value
        // already names the next free id. ParseNumber caps N at INT64_MAX, so N + 1 fits in
        // uint64_t.
        const uint64_t candidate = isId ? static_cast<uint64_t>(n) + 1 : static_cast<uint64_t>(n);
        next = std::max(next, std::min(candidate, SimProfileManager::kMaxNextId));
    }
    return next;
}

}  // namespace

SimProfileManager* SimProfileManager::Instance() {
    // Never destroyed: the library's threads may still read profiles while the process ends.
    static SimProfileManager* const manager = new SimProfileManager();
    return manager;
}

SimProfileManager::SimProfileManager(std::string dataDir) : fixedDir_(std::move(dataDir)) {}

SimProfileManager::~SimProfileManager() = default;

uint32_t SimProfileManager::AddRef() { return SimControl::Answer("WcProfileManager::AddRef", ++refs_); }

uint32_t SimProfileManager::Release() {
    // The count never drops below 1. The loop decrements only while the value is above 1 and
    // retries when another thread changed it meanwhile. At 1 it reports 1 and nothing is freed.
    uint32_t now = refs_.load();
    while (now > 1 && !refs_.compare_exchange_weak(now, now - 1)) {
    }
    return SimControl::Answer("WcProfileManager::Release", now > 1 ? now - 1 : 1);
}

WcProfileData SimProfileManager::Defaults() { return ProfileDefaults::Record(); }

std::string SimProfileManager::DataDir() {
    std::lock_guard lock(mutex_);
    FollowDataDirLocked();
    return dir_;
}

std::string SimProfileManager::StorePath() { return DataDir() + "/" + kStoreFile; }

std::string SimProfileManager::LoadError() {
    std::lock_guard lock(mutex_);
    // Going through ReadyLocked retries an unreadable store, so the text returned reflects the
    // latest attempt.
    return ReadyLocked() == WC_STATUS_SUCCESS ? std::string() : loadError_;
}

void SimProfileManager::SetChangeListener(std::function<void()> listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

// The listener is copied under listenerMutex_ and called outside it, so the listener may itself
// call SetChangeListener without deadlocking on the non-recursive mutex.
void SimProfileManager::NotifyChanged() {
    std::function<void()> listener;
    {
        std::lock_guard lock(listenerMutex_);
        listener = listener_;
    }
    if (listener) listener();
}

void SimProfileManager::Log(const std::string& text) { ClientLogger::Instance()->Write(1, "ProfileStore: " + text); }

void SimProfileManager::FollowDataDirLocked() {
    const std::string want = fixedDir_.empty() ? DataPaths::DataDir() : fixedDir_;
    if (want == dir_) return;
    // The old folder's objects are only marked Deleted and stay owned by objects_, so pointers
    // held by callers remain valid. The reset load state makes the next read load the new folder's
    // store.
    for (auto& object : objects_) object->state_ = SimProfile::State::Deleted;
    order_.clear();
    walk_.Clear();
    loaded_ = false;
    badFile_ = false;
    loadError_.clear();
    stamp_ = {};
    nextId_ = 1;
    dir_ = want;
}

SimProfile* SimProfileManager::Own(WcProfile* profile) const {
    // Only SimProfile objects created by this manager are accepted. Anything else yields nullptr,
    // which callers turn into WC_STATUS_INVALID_ARGUMENT.
    auto* sim = dynamic_cast<SimProfile*>(profile);
    return sim && sim->manager_ == this ? sim : nullptr;
}

SimProfile* SimProfileManager::NewObjectLocked(WcProfileData data, SimProfile::State state, uint64_t id) {
    // Objects are only appended, except in ImportProfile's rollback, so a pointer handed out stays
    // valid for the manager's life.
    objects_.push_back(std::make_unique<SimProfile>(this, std::move(data), state, id));
    return objects_.back().get();
}

std::vector<SimProfileManager::Entry> SimProfileManager::EntriesLocked() const {
    std::vector<Entry> entries;
    entries.reserve(order_.size());
    for (const SimProfile* p : order_) entries.push_back(Entry{p->id_, p->data_});
    return entries;
}

void SimProfileManager::ApplyLocked(const std::vector<Entry>& entries) {
    // Matching by id lets a profile that stays in the store keep its object. For example, order_
    // ids {1,2,3} and entries {3,4} reuse object 3, create object 4, mark 1 and 2 Deleted, and
    // leave order_ as [3,4].
    std::unordered_map<uint64_t, SimProfile*> byId;
    for (SimProfile* p : order_) byId.emplace(p->id_, p);
    std::vector<SimProfile*> next;
    next.reserve(entries.size());
    for (const Entry& e : entries) {
        SimProfile* p;
        if (auto it = byId.find(e.id); it != byId.end()) {
            p = it->second;
            byId.erase(it);
        } else {
            p = NewObjectLocked(e.data, SimProfile::State::Stored, e.id);
        }
        p->data_ = e.data;
        p->state_ = SimProfile::State::Stored;
        next.push_back(p);
    }
    for (auto& [id, p] : byId) p->state_ = SimProfile::State::Deleted;  // gone from the store
    order_ = std::move(next);
}

WcStatus SimProfileManager::LoadLocked(bool underFileLock, bool* changed) {
    if (changed) *changed = false;
    FollowDataDirLocked();
    const std::string path = dir_ + "/" + kStoreFile;
    // The stamp is compared with the one from the last load, and an unchanged file is not read
    // again.
    const ProfileStorage::Stamp now = ProfileStorage::StampOf(path);
    // The store is renamed to "<path>.bad-<seconds>". Only on success are the bad state cleared
    // and the path stamped afresh. If the rename fails, badFile_ stays set.
    auto moveAside = [&] {
        const std::string aside = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            Log("unreadable store kept as " + aside);
            badFile_ = false;
            loadError_.clear();
            stamp_ = ProfileStorage::StampOf(path);
        }
    };
    if (loaded_ && now == stamp_) {
        // A malformed store is never written over: it is moved aside before the next change.
        if (badFile_ && underFileLock && now.exists) moveAside();
        return WC_STATUS_SUCCESS;
    }
    // These decide *changed. A first load never reports a change, and a missing store reports one
    // only when profiles were listed before.
    const bool hadProfiles = !order_.empty();
    const bool wasLoaded = loaded_;
    std::string text;
    ProfileStorage::Stamp readStamp;
    const WcStatus status = ProfileStorage::ReadFile(path, kMaxStoreSize, &text, &readStamp);
    if (status == WC_STATUS_NOT_FOUND) {
        ApplyLocked({});
        stamp_ = {};
        badFile_ = false;
        loadError_.clear();
        loaded_ = true;
        if (changed) *changed = wasLoaded && hadProfiles;
        return WC_STATUS_SUCCESS;
    }
    // WC_STATUS_BAD_FILE from ReadFile (not a regular file, or over the size limit) is handled
    // below like a parse failure. Any other failure returns before the loaded state is touched.
    if (status != WC_STATUS_SUCCESS && status != WC_STATUS_BAD_FILE) {
        loadError_ = "the profile store " + path + " cannot be read";
        Log(loadError_);
        return WC_STATUS_STORAGE_ERROR_READ;
    }

    std::string error = status == WC_STATUS_BAD_FILE ? "not a file, or larger than the store's limit of " +
                                                           std::to_string(kMaxStoreSize) + " bytes"
                                                     : std::string();
    std::vector<Entry> entries;
    uint64_t fileNextId = 1;
    bool ok = status == WC_STATUS_SUCCESS;
    ProfileText::Document document;
    if (ok) ok = ProfileText::Parse(text, kStoreMagic, kStoreVersion, &document, &error, kMaxStoreSize);
    if (ok) {
        for (const auto& e : document.entries) {
            int64_t n = 0;
            // The only top-level entry allowed is next-id, in 1..kMaxNextId; any other key makes
            // the whole store unreadable.
            if (e.key != kNextIdKey || !ProfileText::ParseNumber(e.value, 1, kMaxNextId, &n)) {
                ok = false;
                error = "bad entry " + e.key;
                break;
            }
            fileNextId = static_cast<uint64_t>(n);
        }
    }
    if (ok) {
        std::unordered_map<uint64_t, bool> seen;
        for (const auto& block : document.blocks) {
            int64_t id = 0;
            // Block ids must be unique and lie in 1..kMaxNextId-1; seen[] inserts false for an id
            // met for the first time.
            if (!ProfileText::ParseNumber(block.argument, 1, kMaxNextId - 1, &id) || seen[static_cast<uint64_t>(id)]) {
                ok = false;
                error = "bad profile id at line " + std::to_string(block.line);
                break;
            }
            seen[static_cast<uint64_t>(id)] = true;
            WcProfileData data;
            if (!ProfileText::ReadRecord(block.entries, &data, &error)) {
                ok = false;
                break;
            }
            entries.push_back(Entry{static_cast<uint64_t>(id), std::move(data)});
            // The next id ends up at least one past the highest stored id even when next-id is
            // lower. For example, "next-id = 3" with "profile 5" gives 6.
            fileNextId = std::max(fileNextId, static_cast<uint64_t>(id) + 1);
        }
    }
    // The stamp is recorded even for a bad file, so an unchanged bad file is not parsed again: a
    // later LoadLocked returns at the stamp check.
    stamp_ = readStamp;
    loaded_ = true;
    if (!ok) {
        loadError_ = "the profile store " + path + " cannot be read (" + error + ")";
        Log(loadError_ + "; it is kept as it is until the next change sets it aside");
        // Ids still visible in the bad text are kept from being issued again once the file is set
        // aside.
        nextId_ = std::max(nextId_, SalvageNextId(text));
        badFile_ = true;
        // While the store is bad, no profiles are listed. Under the file lock it is moved aside at
        // once, because a change is about to be written.
        ApplyLocked({});
        if (underFileLock) moveAside();
        if (changed) *changed = hadProfiles;
        return WC_STATUS_SUCCESS;
    }
    badFile_ = false;
    loadError_.clear();
    nextId_ = std::max(nextId_, fileNextId);
    ApplyLocked(entries);
    // After a successful reread caused by a new stamp, a change is reported whenever something was
    // loaded before, even if the contents turn out equal.
    if (changed) *changed = wasLoaded;
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::MutateLocked(const Change& change, SimProfile* adopt, uint64_t* adoptId) {
    FollowDataDirLocked();
    if (!ProfileStorage::MakeDirs(dir_)) {
        Log("cannot create " + dir_);
        return WC_STATUS_STORAGE_ERROR;
    }
    // The lock file orders writers across processes. LoadLocked(true, ...) then rereads under it,
    // so the change builds on the newest store, and a bad store is moved aside before it can be
    // overwritten.
    ProfileStorage::Lock fileLock(dir_ + "/profiles.lock");
    if (!fileLock.Held()) return WC_STATUS_STORAGE_ERROR;
    if (LoadLocked(true, nullptr) != WC_STATUS_SUCCESS) return WC_STATUS_STORAGE_ERROR;

    // Temporary files are only written under the lock: any left over belong to dead writers.
    const std::string tempPrefix = std::string(kStoreFile) + std::string(ProfileStorage::kTempSuffix);
    // Files named "profiles.dat" plus the temporary suffix are deleted.
    if (DIR* dir = ::opendir(dir_.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string_view(e->d_name).starts_with(tempPrefix)) ::unlink((dir_ + "/" + e->d_name).c_str());
        ::closedir(dir);
    }

    std::vector<Entry> entries = EntriesLocked();
    const uint64_t issued = ReadIdFileLocked();
    // ReadIdFileLocked returns 0 when the id file is missing or unreadable, so the larger value
    // wins. An id recorded there by another process is never issued again.
    uint64_t nextId = std::max(nextId_, issued);
    // The Change edits copies only. An error returns before anything is written, so neither the
    // disk nor the objects change.
    if (const WcStatus status = change(entries, nextId); status != WC_STATUS_SUCCESS) return status;

    // The store is written as a header, the next-id line, one "profile N" ... "end profile" block
    // per entry, and a final "end". This is the layout LoadLocked parses.
    std::string text = ProfileText::Header(kStoreMagic, kStoreVersion);
    text += std::string(kNextIdKey) + " = " + std::to_string(nextId) + "\n";
    for (const Entry& e : entries) {
        text += "profile " + std::to_string(e.id) + "\n";
        ProfileText::WriteRecord(e.data, &text);
        text += "end profile\n";
    }
    text += "end\n";
    const std::string path = dir_ + "/" + kStoreFile;
    // The size is checked before either file is written, so a refused change leaves both
    // untouched.
    if (text.size() > kMaxStoreSize) {
        Log("change refused: the store would pass its limit of " + std::to_string(kMaxStoreSize) + " bytes");
        return WC_STATUS_STORAGE_ERROR_WRITE;
    }
    // The id file goes first: after a crash between the two writes it is ahead, never behind.
    const std::string idPath = dir_ + "/" + kIdFile;
    if (nextId != issued && !ProfileStorage::WriteFileAtomic(idPath, std::to_string(nextId) + "\n")) {
        Log("cannot write " + idPath);
        return WC_STATUS_STORAGE_ERROR_WRITE;
    }
    if (!ProfileStorage::WriteFileAtomic(path, text)) {
        Log("cannot write " + path);
        return WC_STATUS_STORAGE_ERROR_WRITE;
    }
    // Stamping the file just written keeps the next LoadLocked from reading this process's own
    // write again.
    stamp_ = ProfileStorage::StampOf(path);
    badFile_ = false;
    nextId_ = nextId;
    // The pending object takes the id the Change issued through *adoptId. Putting it in order_
    // lets ApplyLocked reuse it rather than create a second object for that id.
    if (adopt) {
        adopt->id_ = *adoptId;
        adopt->state_ = SimProfile::State::Stored;
        order_.push_back(adopt);  // ApplyLocked finds it by its id and puts it in place
    }
    ApplyLocked(entries);
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::ReadyLocked() {
    FollowDataDirLocked();
    // An unreadable store is looked at again each time: another process may have set it aside.
    if (!loaded_ || badFile_)
        if (const WcStatus s = LoadLocked(false, nullptr)) return s;
    // After a load the state is reported: WC_STATUS_STORAGE_ERROR_READ while badFile_ is set, even
    // though the load itself succeeded.
    return badFile_ ? WC_STATUS_STORAGE_ERROR_READ : WC_STATUS_SUCCESS;
}

uint64_t SimProfileManager::ReadIdFileLocked() {
    const std::string path = dir_ + "/" + kIdFile;
    std::string text;
    // The id file is read with a 64-byte limit and its trailing newlines stripped. A missing or
    // malformed file gives 0, which never wins the max in MutateLocked.
    const WcStatus status = ProfileStorage::ReadFile(path, 64, &text);
    if (status == WC_STATUS_NOT_FOUND) return 0;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    int64_t n = 0;
    if (status != WC_STATUS_SUCCESS || !ProfileText::ParseNumber(text, 1, kMaxNextId, &n)) {
        Log(path + " is unreadable; ids continue after those of the store");
        return 0;
    }
    return static_cast<uint64_t>(n);
}

bool SimProfileManager::IssueId(uint64_t& nextId, uint64_t* id) {
    // Ids stay below kMaxNextId. For example, nextId 5 issues id 5 and leaves 6. At kMaxNextId the
    // call fails, and the change using it is abandoned.
    if (nextId >= kMaxNextId) return false;
    *id = nextId++;
    return true;
}

WcStatus SimProfileManager::GetProfileCount(uint32_t* count) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::GetProfileCount")) return s;
    if (!count) return WC_STATUS_INVALID_ARGUMENT;
    std::lock_guard lock(mutex_);
    if (const WcStatus s = ReadyLocked()) return s;
    *count = static_cast<uint32_t>(order_.size());
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::RefreshFromStorage(uint32_t) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::RefreshFromStorage")) return s;
    bool changed = false;
    WcStatus status;
    {
        std::lock_guard lock(mutex_);
        // The flags are ignored. The store is reread only when its stamp changed, and the listener
        // is called after mutex_ is released.
        if (const WcStatus s = LoadLocked(false, &changed)) return s;
        status = badFile_ ? WC_STATUS_STORAGE_ERROR_READ : WC_STATUS_SUCCESS;
    }
    if (changed) NotifyChanged();
    return status;
}

WcStatus SimProfileManager::GetFirstProfile(WcProfile** profile) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::GetFirstProfile")) return s;
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    std::lock_guard lock(mutex_);
    if (const WcStatus s = ReadyLocked()) return s;
    *profile = walk_.First(order_);
    return *profile ? WC_STATUS_SUCCESS : WC_STATUS_END_OF_LIST;
}

WcStatus SimProfileManager::GetNextProfile(WcProfile** profile) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::GetNextProfile")) return s;
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    std::lock_guard lock(mutex_);
    FollowDataDirLocked();
    *profile = walk_.Next(order_);
    return *profile ? WC_STATUS_SUCCESS : WC_STATUS_END_OF_LIST;
}

WcStatus SimProfileManager::GetProfileByName(const std::string& name, WcProfile** profile) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::GetProfileByName")) return s;
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    std::lock_guard lock(mutex_);
    if (const WcStatus s = ReadyLocked()) return s;
    for (SimProfile* p : order_) {
        if (ProfileText::SameName(p->data_.profileName, name)) {
            *profile = p;
            return WC_STATUS_SUCCESS;
        }
    }
    return WC_STATUS_NOT_FOUND;
}

WcStatus SimProfileManager::CreateProfile(uint32_t, WcProfile** profile) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::CreateProfile")) return s;
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    // The new object is Pending with id 0 and an empty name. It is neither listed nor stored until
    // ProfileSetData stores it.
    WcProfileData data = Defaults();
    data.profileName.clear();
    std::lock_guard lock(mutex_);
    FollowDataDirLocked();
    *profile = NewObjectLocked(std::move(data), SimProfile::State::Pending, 0);
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::GetDefaultProfileData(WcProfileData* data) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::GetDefaultProfileData")) return s;
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    *data = Defaults();
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::CopyProfile(WcProfile* source, WcProfile** copy) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::CopyProfile")) return s;
    SimProfile* from = Own(source);
    if (!from || !copy) return WC_STATUS_INVALID_ARGUMENT;
    *copy = nullptr;
    std::lock_guard lock(mutex_);
    FollowDataDirLocked();
    if (from->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
    *copy = NewObjectLocked(from->data_, SimProfile::State::Pending, 0);
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::DeleteProfile(WcProfile* profile) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::DeleteProfile")) return s;
    SimProfile* p = Own(profile);
    if (!p) return WC_STATUS_INVALID_ARGUMENT;
    WcStatus status;
    {
        std::lock_guard lock(mutex_);
        FollowDataDirLocked();
        if (p->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
        // A pending object was never stored, so marking it is the whole deletion.
        if (p->state_ == SimProfile::State::Pending) {
            p->state_ = SimProfile::State::Deleted;
            return WC_STATUS_SUCCESS;
        }
        status = MutateLocked(
            [p](std::vector<Entry>& entries, uint64_t&) {
                const auto it =
                    std::find_if(entries.begin(), entries.end(), [p](const Entry& e) { return e.id == p->id_; });
                if (it == entries.end()) return WC_STATUS_NOT_FOUND;
                entries.erase(it);
                return WC_STATUS_SUCCESS;
            },
            nullptr, nullptr);
        // Removed meanwhile by another process: the caller's wish holds.
        if (status == WC_STATUS_NOT_FOUND && p->state_ == SimProfile::State::Deleted) return WC_STATUS_SUCCESS;
    }
    if (status == WC_STATUS_SUCCESS) NotifyChanged();
    return status;
}

WcStatus SimProfileManager::ExportProfile(WcProfile* profile, const std::string& path, const std::string& comment) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::ExportProfile")) return s;
    SimProfile* p = Own(profile);
    if (!p || path.empty()) return WC_STATUS_INVALID_ARGUMENT;
    WcProfileData data;
    {
        std::lock_guard lock(mutex_);
        FollowDataDirLocked();
        if (p->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
        // The record is copied under mutex_ and written outside it, so slow file output does not
        // hold up other calls.
        data = p->data_;
    }
    const WcStatus status = ProfileFileFormat::Write(path, data, comment);
    if (status != WC_STATUS_SUCCESS) Log("export to " + path + " failed");
    return status;
}

WcStatus SimProfileManager::ImportProfile(WcProfile** profile, const std::string& path) {
    if (const WcStatus s = SimControl::Enter("WcProfileManager::ImportProfile")) return s;
    if (!profile) return WC_STATUS_INVALID_ARGUMENT;
    *profile = nullptr;
    WcProfileData data;
    std::string error;
    // A missing file comes back with an empty error, hence "not found" in the log.
    if (const WcStatus s = ProfileFileFormat::Read(path, Defaults(), &data, &error)) {
        Log("import of " + path + " refused: " + (error.empty() ? "not found" : error));
        return s;
    }
    if (!ProfileValidator::Check(data, &error)) {
        Log("import of " + path + " refused: " + error);
        return WC_STATUS_BAD_FILE;
    }
    WcStatus status;
    {
        std::lock_guard lock(mutex_);
        FollowDataDirLocked();
        // The object is passed to MutateLocked as adopt and enters order_ only on success.
        SimProfile* created = NewObjectLocked(data, SimProfile::State::Pending, 0);
        uint64_t id = 0;
        status = MutateLocked(
            [&](std::vector<Entry>& entries, uint64_t& nextId) {
                for (const Entry& e : entries)
                    if (ProfileText::SameName(e.data.profileName, data.profileName)) return WC_STATUS_PROFILE_EXISTS;
                // The name check runs against the reloaded entries under the file lock, so a
                // profile of the same name added by another process is also caught.
                if (!IssueId(nextId, &id)) return WC_STATUS_STORAGE_ERROR;
                entries.push_back(Entry{id, data});
                return WC_STATUS_SUCCESS;
            },
            created, &id);
        if (status == WC_STATUS_SUCCESS) {
            *profile = created;
        } else if (!objects_.empty() && objects_.back().get() == created) {
            objects_.pop_back();  // never handed out
        }
    }
    if (status == WC_STATUS_SUCCESS) NotifyChanged();
    return status;
}

std::vector<WcProfile*> SimProfileManager::Profiles() {
    std::lock_guard lock(mutex_);
    FollowDataDirLocked();
    // The store is loaded only if it never was. Otherwise the last loaded list is returned without
    // checking the file's stamp.
    if (!loaded_) LoadLocked(false, nullptr);
    return {order_.begin(), order_.end()};
}

bool SimProfileManager::FindRecord(const std::string& name, WcProfile** profile, WcProfileData* data) {
    std::lock_guard lock(mutex_);
    FollowDataDirLocked();
    // As in Profiles, an already loaded list is searched without rereading the file.
    if (!loaded_ && LoadLocked(false, nullptr) != WC_STATUS_SUCCESS) return false;
    for (SimProfile* p : order_) {
        if (ProfileText::SameName(p->data_.profileName, name)) {
            if (profile) *profile = p;
            if (data) *data = p->data_;
            return true;
        }
    }
    return false;
}

WcStatus SimProfileManager::StoreRecords(const std::vector<WcProfileData>& records) {
    // Every record is validated before the lock is taken, so one bad record refuses the whole
    // batch and nothing is written.
    for (const WcProfileData& r : records) {
        std::string error;
        if (!ProfileValidator::Check(r, &error)) {
            Log("records refused: " + error);
            return WC_STATUS_INVALID_ARGUMENT;
        }
    }
    WcStatus status;
    {
        std::lock_guard lock(mutex_);
        status = MutateLocked(
            [&](std::vector<Entry>& entries, uint64_t& nextId) {
                // Names ignoring letter case, so that a large file is not matched name by name.
                const auto key = [](std::string name) {
                    for (char& c : name)
                        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                    return name;
                };
                std::unordered_map<std::string, size_t> byName;
                for (size_t i = 0; i < entries.size(); ++i) byName.emplace(key(entries[i].data.profileName), i);
                for (const WcProfileData& r : records) {
                    uint64_t id = 0;
                    // A later record whose name matches one appended earlier in the same batch
                    // overwrites it. For example, "Home" then "home" leave one entry holding the
                    // second record.
                    if (auto it = byName.find(key(r.profileName)); it != byName.end()) {
                        entries[it->second].data = r;
                    } else if (IssueId(nextId, &id)) {
                        byName.emplace(key(r.profileName), entries.size());
                        entries.push_back(Entry{id, r});
                    } else {
                        // Running out of ids abandons the whole batch, since MutateLocked writes
                        // nothing after a failed Change.
                        return WC_STATUS_STORAGE_ERROR;
                    }
                }
                return WC_STATUS_SUCCESS;
            },
            nullptr, nullptr);
    }
    if (status == WC_STATUS_SUCCESS) NotifyChanged();
    return status;
}

WcStatus SimProfileManager::ProfileGetData(SimProfile* profile, WcProfileData* data) {
    if (const WcStatus s = SimControl::Enter("WcProfile::GetData")) return s;
    // The call goes through SimControl::Enter, then shares the uncounted read path.
    return ReadRecord(profile, data);
}

WcStatus SimProfileManager::ProfileGetName(SimProfile* profile, std::string* name) {
    if (const WcStatus s = SimControl::Enter("WcProfile::GetName")) return s;
    return ReadName(profile, name);
}

WcStatus SimProfileManager::ReadRecord(WcProfile* profile, WcProfileData* data) {
    // The manager is taken from the object itself, so this static read works for objects of any
    // manager.
    auto* p = dynamic_cast<SimProfile*>(profile);
    if (!p || !data) return WC_STATUS_INVALID_ARGUMENT;
    SimProfileManager* self = p->manager_;
    std::lock_guard lock(self->mutex_);
    self->FollowDataDirLocked();
    if (p->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
    *data = p->data_;
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::ReadName(WcProfile* profile, std::string* name) {
    auto* p = dynamic_cast<SimProfile*>(profile);
    if (!p || !name) return WC_STATUS_INVALID_ARGUMENT;
    SimProfileManager* self = p->manager_;
    std::lock_guard lock(self->mutex_);
    self->FollowDataDirLocked();
    if (p->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
    *name = p->data_.profileName;
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileManager::ProfileSetData(SimProfile* profile, const WcProfileData* data) {
    if (const WcStatus s = SimControl::Enter("WcProfile::SetData")) return s;
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    // The record is validated before the lock is taken, so a refused record costs no file lock.
    if (std::string error; !ProfileValidator::Check(*data, &error)) {
        Log("record refused: " + error);
        return WC_STATUS_INVALID_ARGUMENT;
    }
    WcStatus status;
    {
        std::lock_guard lock(mutex_);
        FollowDataDirLocked();
        if (profile->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
        // This is captured before MutateLocked, because a successful adopt turns the object
        // Stored.
        const bool pending = profile->state_ == SimProfile::State::Pending;
        uint64_t newId = 0;
        status = MutateLocked(
            [&](std::vector<Entry>& entries, uint64_t& nextId) {
                // The reload may have marked a stored profile Deleted when another process removed
                // it.
                if (!pending && profile->state_ == SimProfile::State::Deleted) return WC_STATUS_NOT_FOUND;
                Entry* own = nullptr;
                for (Entry& e : entries) {
                    // The profile's own entry is found by id. Any other entry with the same name
                    // refuses the change, so keeping the current name is allowed but taking
                    // another profile's name is not.
                    if (!pending && e.id == profile->id_) own = &e;
                    else if (ProfileText::SameName(e.data.profileName, data->profileName))
                        return WC_STATUS_PROFILE_EXISTS;
                }
                if (own) {
                    own->data = *data;
                } else if (pending) {
                    // A pending object gets a new id and is appended. MutateLocked then adopts it
                    // through newId.
                    if (!IssueId(nextId, &newId)) return WC_STATUS_STORAGE_ERROR;
                    entries.push_back(Entry{newId, *data});
                } else {
                    return WC_STATUS_NOT_FOUND;
                }
                return WC_STATUS_SUCCESS;
            },
            pending ? profile : nullptr, &newId);
    }
    if (status == WC_STATUS_SUCCESS) NotifyChanged();
    return status;
}
