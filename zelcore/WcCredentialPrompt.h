#pragma once
// The login prompt a program lends the client library, for networks whose credentials are asked
// at each connection. The library calls Ask on a thread of its own and never waits for the user:
// Ask only starts the prompt and returns; the answer goes back through the reply it was handed,
// once, from any thread, whenever the user is done. A library that asks nobody does not export
// WcRegisterCredentialPrompt, so a binder finds out by looking the symbol up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zelcore/WcStatus.h"

// What the prompt asks for.
enum WcCredentialField : uint32_t {
    WC_CREDENTIAL_USER_NAME = 0,   // shown in clear
    WC_CREDENTIAL_PASSWORD = 1,    // the login password
    WC_CREDENTIAL_PIN = 2,         // a smart card's or SIM card's PIN
    WC_CREDENTIAL_PASSPHRASE = 3,  // a WPA passphrase
    WC_CREDENTIAL_WEP_KEY = 4,     // a static WEP key; answered in `passphrase` as well
};

struct WcCredentialRequest {
    uint64_t id = 0;               // names the request for Withdraw
    std::string profileName;       // the profile (connection) the credentials are for
    int32_t securityType = 0;      // WcSecurityType of the profile
    std::vector<uint32_t> fields;  // WcCredentialField values, in the order to show them
    std::string userName;          // a user name the profile already holds, to show; may be empty
    // The credentials given last time were refused: the prompt says so. previousError is the
    // library's reason in English, for the trace; never a secret.
    bool previousFailed = false;
    std::string previousError;
};

struct WcCredentialAnswer {
    bool entered = false;  // false: the user cancelled
    std::string userName, password, pin, passphrase;
};

using WcCredentialReply = std::function<void(const WcCredentialAnswer&)>;

class WcCredentialPrompt {
public:
    // Starts asking; returns at once. reply may be called from any thread, also after the library
    // no longer wants the answer (it is then ignored).
    virtual void Ask(const WcCredentialRequest& request, WcCredentialReply reply) = 0;
    // The library no longer wants the answer to that request (the connection attempt ended):
    // the prompt goes away without an answer. Any thread.
    virtual void Withdraw(uint64_t requestId) = 0;

protected:
    virtual ~WcCredentialPrompt() = default;
};

// Registers the program's prompt (null takes it back; the call returns once no Ask runs on it any
// more). One prompt per process; a new one replaces the old.
extern "C" WcStatus WcRegisterCredentialPrompt(WcCredentialPrompt* prompt);
using WcRegisterCredentialPromptFn = WcStatus (*)(WcCredentialPrompt*);
