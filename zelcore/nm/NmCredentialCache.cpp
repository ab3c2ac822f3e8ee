/*
 * Keeps what was entered at the login prompt in one map under a mutex, keyed by (uuid, setting),
 * with the connection's name stored beside each answer. Lookups and forgetting by uuid go by the
 * key, while forgetting by name has to scan every entry.
 */
#include "zelcore/nm/NmCredentialCache.h"

#include <set>

void NmCredentialCache::Put(const std::string& uuid, const std::string& name, const std::string& setting,
                            const WcCredentialAnswer& answer) {
    std::lock_guard lock(m_mutex);
    // A second Put for the same uuid and setting replaces both the answer and the stored name.
    m_entries[{uuid, setting}] = Entry{name, answer};
}

bool NmCredentialCache::Get(const std::string& uuid, const std::string& setting, WcCredentialAnswer* answer) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find({uuid, setting});
    if (it == m_entries.end()) return false;
    *answer = it->second.answer;
    return true;
}

void NmCredentialCache::ForgetUuid(const std::string& uuid) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->first.first == uuid ? m_entries.erase(it) : std::next(it);
}

size_t NmCredentialCache::ForgetName(const std::string& name) {
    std::lock_guard lock(m_mutex);
    std::set<std::string> connections;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.name != name) {
            ++it;
            continue;
        }
        // A connection with several settings under that name counts once: two entries for uuid A
        // and one for uuid B give 2.
        connections.insert(it->first.first);
        it = m_entries.erase(it);
    }
    return connections.size();
}

void NmCredentialCache::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}
