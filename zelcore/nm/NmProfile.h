#pragma once
// One profile of the NetworkManager store: a stored Wi-Fi connection, known by its uuid, or a
// record not stored yet. Its fields are guarded by the owning manager's lock; every operation
// goes through the manager, which reads the record from NetworkManager each time.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "zelcore/WcProfile.h"

class NmProfileManager;

class NmProfile final : public WcProfile {
public:
    // Pending: created, copied or imported, not yet stored. Stored: one of NetworkManager's
    // connections. Deleted: gone from NetworkManager; the object stays valid, its operations fail.
    enum class State { Pending, Stored, Deleted };

    NmProfile(NmProfileManager* manager, WcProfileData pending) : m_manager(manager), m_pending(std::move(pending)) {}
    ~NmProfile() override = default;
    NmProfile(const NmProfile&) = delete;
    NmProfile& operator=(const NmProfile&) = delete;

    WcStatus GetData(WcProfileData* data) override;
    WcStatus SetData(const WcProfileData* data) override;
    WcStatus GetName(std::string* name) override;

private:
    friend class NmProfileManager;
    NmProfileManager* const m_manager;
    State m_state = State::Pending;
    WcProfileData m_pending;              // the record while pending (secrets included)
    std::string m_uuid;                   // the connection's, once stored
    std::string m_path;                   // its object path as last listed
    std::string m_name;                   // its name as last listed
    std::optional<int64_t> m_position;    // its place in the store; none for other tools' connections
    bool m_autoconnect = false;           // its autoconnect and priority as last listed
    int32_t m_priority = 0;
};
