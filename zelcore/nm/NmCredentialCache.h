#pragma once
// The credentials a user entered at the login prompt, kept in memory for the rest of the session
// per connection (by uuid, which survives renames and NetworkManager's restarts) and setting, so a
// reconnection does not ask again. Nothing of it reaches a disk, a trace line or the `user`
// setting. Any thread.
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "zelcore/WcCredentialPrompt.h"

class NmCredentialCache {
public:
    void Put(const std::string& uuid, const std::string& name, const std::string& setting,
             const WcCredentialAnswer& answer);
    // False when nothing is kept for that connection and setting.
    bool Get(const std::string& uuid, const std::string& setting, WcCredentialAnswer* answer);
    // Forgets what is kept for the connection of that uuid (every setting).
    void ForgetUuid(const std::string& uuid);
    // Forgets what is kept for every connection of that name; how many connections had some.
    size_t ForgetName(const std::string& name);
    void Clear();

private:
    struct Entry {
        std::string name;
        WcCredentialAnswer answer;
    };
    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Entry> m_entries;  // (uuid, setting)
};
