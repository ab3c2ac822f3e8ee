#pragma once
// What an adapter's configuration asks of the profile store: the automatic list, which is the
// stored connections NetworkManager connects to by itself (autoconnect on), most preferred
// (highest autoconnect-priority) first, and the connection a profile stands for.
#include <cstdint>
#include <string>
#include <vector>

#include "zelcore/WcStatus.h"
#include "zelcore/nm/NmProfileMap.h"

class WcProfile;

class NmAutoProfiles {
public:
    // The names of the profiles with autoconnect on, by priority, highest first; profiles of the
    // same priority in store order.
    virtual WcStatus AutoProfileNames(std::vector<std::string>* names) = 0;
    // Autoconnect on with descending priorities for the listed profiles (null entries, pending
    // profiles and other stores' objects are refused), autoconnect off for every other one. All
    // or nothing: a change NetworkManager refuses is undone on the connections already changed.
    virtual WcStatus SetAutoProfiles(WcProfile* const* profiles, uint32_t count) = 0;
    // The connection of a stored profile as NetworkManager keeps it (without secrets); for a
    // profile not stored yet, the connection it would be stored as.
    virtual WcStatus ProfileConnection(WcProfile* profile, NmConnectionPtr* connection) = 0;

protected:
    ~NmAutoProfiles() = default;
};
