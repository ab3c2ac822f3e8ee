#pragma once
// The profile store of the NetworkManager client library: NetworkManager's stored Wi-Fi
// connections, each one profile (NmProfileMap turns records into connections and back). The
// store keeps no records of its own: a record is read from NetworkManager, secrets included,
// whenever it is asked for, and every change is one call of the settings service, so a change
// NetworkManager refuses (polkit, a bad connection, a timeout) leaves the old connection as it was.
//
// Order: connections that Zelvo stored carry their place in the `user` setting under
// kPositionKey; they come first, by that number, and the others follow by name (ignoring ASCII
// case), then uuid, so the order is the same for every client and after every restart.
//
// The automatic list (NmAutoProfiles) is the connections' autoconnect and autoconnect-priority:
// a list of n profiles gives them priorities from min(n - 1, 999) down, one apart, and every other
// connection autoconnect off. NetworkManager's priorities run from -999 to 999, so a list holds
// at most 1999 profiles; a longer one is refused (squeezing it would give equal priorities,
// whose order NetworkManager does not keep).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zelcore/WcProfileManager.h"
#include "zelcore/common/ProfileWalk.h"
#include "zelcore/nm/NmAutoProfiles.h"
#include "zelcore/nm/NmProfile.h"
#include "zelcore/nm/NmSecurityMap.h"
#include "zelcore/nm/NmSettingsCalls.h"

class NmProfileManager final : public WcProfileManager, public NmAutoProfiles {
public:
    static constexpr const char* kPositionKey = "zelvo-store.position";
    // NetworkManager's range of autoconnect priorities, and so the longest automatic list.
    static constexpr int32_t kMaxPriority = 999;
    static constexpr int32_t kMinPriority = -999;
    static constexpr uint32_t kMaxAutoProfiles = kMaxPriority - kMinPriority + 1;

    // `certificates` gives the files of the certificates records name by hash; it outlives the store.
    NmProfileManager(NmBusCalls& bus, NmCertificateFiles& certificates);
    ~NmProfileManager() override = default;
    NmProfileManager(const NmProfileManager&) = delete;
    NmProfileManager& operator=(const NmProfileManager&) = delete;

    // The store lives as long as its owner; the count only mirrors the callers' bookkeeping.
    uint32_t AddRef() override;
    uint32_t Release() override;

    WcStatus GetProfileCount(uint32_t* count) override;
    WcStatus RefreshFromStorage(uint32_t flags) override;
    WcStatus GetFirstProfile(WcProfile** profile) override;
    WcStatus GetNextProfile(WcProfile** profile) override;
    WcStatus GetProfileByName(const std::string& name, WcProfile** profile) override;
    WcStatus CreateProfile(uint32_t flags, WcProfile** profile) override;
    WcStatus GetDefaultProfileData(WcProfileData* data) override;
    WcStatus CopyProfile(WcProfile* source, WcProfile** copy) override;
    WcStatus DeleteProfile(WcProfile* profile) override;
    WcStatus ExportProfile(WcProfile* profile, const std::string& path, const std::string& comment) override;
    WcStatus ImportProfile(WcProfile** profile, const std::string& path) override;

    // NetworkManager reported a connection added, changed or removed (by any client): the list
    // is read again at the next call. Any thread.
    void OnConnectionsChanged() { m_stale = true; }

    WcStatus AutoProfileNames(std::vector<std::string>* names) override;
    WcStatus SetAutoProfiles(WcProfile* const* profiles, uint32_t count) override;
    WcStatus ProfileConnection(WcProfile* profile, NmConnectionPtr* connection) override;

    // The profile objects' operations.
    WcStatus ProfileGetData(NmProfile* profile, WcProfileData* data);
    WcStatus ProfileSetData(NmProfile* profile, const WcProfileData* data);
    WcStatus ProfileGetName(NmProfile* profile, std::string* name);

private:
    // What a listing keeps of one stored connection.
    struct Listed {
        std::string uuid, path, name;
        std::optional<int64_t> position;
        bool autoconnect = true;
        int32_t priority = 0;
    };

    WcStatus LoadLocked();
    // Lists again when needed; WC_STATUS_STORAGE_ERROR_READ while NetworkManager cannot be read.
    WcStatus ReadyLocked();
    // The stored connection of the profile, secrets included unless told otherwise. Follows the
    // profile to its new path when NetworkManager listed it anew; WC_STATUS_NOT_FOUND (and the
    // profile marked deleted) when it is gone.
    WcStatus ReadStoredLocked(NmProfile* profile, NmConnectionPtr* connection, bool withSecrets = true);
    WcStatus RecordLocked(NmProfile* profile, WcProfileData* data);
    // Stores the pending profile's record as a new connection at the end of the store.
    WcStatus AddLocked(NmProfile* profile, const WcProfileData& data);
    bool NameTakenLocked(const std::string& name, const NmProfile* except) const;
    NmProfile* Own(WcProfile* profile) const;
    NmProfile* NewObjectLocked(WcProfileData pending);
    static WcStatus WriteFailure(const NmSettingsCalls::Error& error);
    void Log(const std::string& text);

    NmSettingsCalls m_calls;
    NmCertificateFiles& m_certificates;
    std::mutex m_mutex;
    std::atomic<bool> m_stale{false};
    bool m_loaded = false;
    std::vector<std::unique_ptr<NmProfile>> m_objects;  // every object handed out, never freed early
    std::vector<NmProfile*> m_order;                    // the stored profiles in store order
    ProfileWalk<NmProfile> m_walk;
    // Each connection as last read, by path (none: not a profile), and the bus generation it
    // was read on: a listing reads again only what NetworkManager reported changed since.
    std::unordered_map<std::string, std::optional<Listed>> m_listed;
    uint64_t m_listedGeneration = 0;
    std::atomic<uint32_t> m_refs{1};
};
