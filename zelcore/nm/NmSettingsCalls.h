#pragma once
// NetworkManager's settings service, each call waiting at most the call timeout: the stored
// connections, each read with or without its secrets, and adding, replacing and deleting one.
// Connections go over the bus whole, secrets included, and come back as libnm connections.
#include <string>
#include <vector>

#include "zelcore/nm/NmBusCalls.h"
#include "zelcore/nm/NmProfileMap.h"

class NmSettingsCalls {
public:
    using Error = NmBusCalls::Error;

    explicit NmSettingsCalls(NmBusCalls& bus) : m_bus(bus) {}

    // The object paths of every stored connection, in NetworkManager's order.
    bool List(std::vector<std::string>* paths, Error* error);
    // The connection at path; withSecrets adds the secrets of its security settings. Null with
    // *error when it cannot be read (Gone(*error) when it is no longer there).
    NmConnectionPtr Read(const std::string& path, bool withSecrets, Error* error);
    // Stores a new connection on disk; its object path.
    bool Add(NMConnection* connection, std::string* path, Error* error);
    // Replaces the stored connection's settings and secrets, keeping it on disk.
    bool Update(const std::string& path, NMConnection* connection, Error* error);
    bool Delete(const std::string& path, Error* error);

    // The connections NetworkManager reported changed since the last look (NmBusCalls).
    NmBusCalls::SettingsChanges TakeChanges() { return m_bus.TakeSettingsChanges(); }

    // The call failed because the connection (or its object) does not exist (any more).
    static bool Gone(const Error& error);

private:
    NmBusCalls& m_bus;
};
