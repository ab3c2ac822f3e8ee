#pragma once
// One request of NetworkManager for the secrets of a Wi-Fi connection, as the login prompt sees
// it: which fields to ask for (user name, password, PIN, network key), where each answer goes in
// the connection's secret settings, and whether the request may be served from the session's
// memory, must ask the user or can only be refused. Plain values, no bus: the secret agent
// (NmSecretAgent) carries them over D-Bus.
#include <cstdint>
#include <string>
#include <vector>

#include "zelcore/WcCredentialPrompt.h"

typedef struct _NMConnection NMConnection;
struct _GVariant;

class NmSecretRequest {
public:
    // What to ask for one setting of one connection.
    struct Plan {
        bool supported = false;   // a Wi-Fi connection and a setting whose secrets the prompt can give
        std::string settingName;  // "802-11-wireless-security" or "802-1x"
        std::string uuid, name;   // the connection's uuid and name (connection.id)
        int32_t securityType = 0;
        std::vector<uint32_t> fields;  // WcCredentialField, in the order shown
        std::string userName;          // the identity the connection holds
        std::string secretKey;         // the property the password, PIN or key goes to
        std::string identityKey;       // where an asked user name goes; empty when none is asked
    };

    // What the agent does with a request.
    enum class Step {
        FromMemory,  // the credentials entered earlier in this session serve
        Ask,         // the user is asked
        Refuse,      // nobody may or can be asked: NoSecrets
    };

    // The plan for NetworkManager's request of settingName (with its hints, property names it
    // wants, possibly empty) of the connection.
    static Plan Make(NMConnection* connection, const std::string& settingName, const std::vector<std::string>& hints);

    // flags: NetworkManager's NMSecretAgentGetSecretsFlags. With REQUEST_NEW what was kept is
    // wrong and must not be used; without ALLOW_INTERACTION nobody may be asked.
    static Step Decide(uint32_t flags, bool remembered, bool promptRegistered);

    // The secrets for NetworkManager, {settingName: {property: value}} (floating), from the
    // answer; null when the answer lacks a field the plan asks for.
    static _GVariant* Secrets(const Plan& plan, const WcCredentialAnswer& answer);
};
