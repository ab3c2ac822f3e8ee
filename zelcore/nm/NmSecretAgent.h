#pragma once
// Zelvo's secret agent for NetworkManager: the object NetworkManager asks for the secrets of a
// Wi-Fi connection that are not saved (asked at each connection). It lives on the library's
// NetworkManager thread, exported with GDBus on the bus connection that thread uses, and is
// registered with NetworkManager's agent manager whenever NetworkManager (re)appears.
//
// A request is served from the credentials entered earlier in this session (NmCredentialCache),
// or handed to the program's login prompt (NmPromptSlot) and answered when the user is done; the
// thread never waits for the user. No prompt, a cancelled prompt or a request that may not ask
// are answered with the error NetworkManager expects (NoSecrets, UserCanceled). Nothing is kept on
// disk: saving secrets is NetworkManager's own business for the secrets it saves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "zelcore/nm/NmSecretRequest.h"

class NmCredentialCache;
class NmPromptSlot;
struct _GDBusConnection;
struct _GDBusMethodInvocation;
struct _GMainContext;
struct _GCancellable;
struct _GVariant;
struct _GObject;
struct _GAsyncResult;

class NmSecretAgent {
public:
    static constexpr const char* kIdentifier = "com.kovanta.zelvo";
    using Trace = std::function<void(const std::string&)>;

    // Exports the agent on bus; its methods are answered on context (the calling thread's).
    NmSecretAgent(_GDBusConnection* bus, _GMainContext* context, NmCredentialCache& cache, NmPromptSlot& prompts,
                  Trace trace);
    // Ends every open request and withdraws the object from the bus (no unregistration: Shutdown).
    ~NmSecretAgent();
    NmSecretAgent(const NmSecretAgent&) = delete;
    NmSecretAgent& operator=(const NmSecretAgent&) = delete;

    // NetworkManager runs under that unique bus name: registers with its agent manager, unless
    // already registered with that very instance. Only that name may then ask the agent.
    void Register(const std::string& owner);
    // NetworkManager left the bus: its open requests end and the prompts for them go away.
    void Lost();
    // The library closes: unregisters (waiting a moment at most) and ends every open request.
    void Shutdown();

private:
    struct Pending {
        _GDBusMethodInvocation* invocation = nullptr;  // answered exactly once
        std::string path;                              // the connection's object path
        NmSecretRequest::Plan plan;
    };
    // The way back for answers from other threads; cut when the agent goes.
    struct Inbox;

    static void OnMethodCall(_GDBusConnection* bus, const char* sender, const char* path, const char* interface,
                             const char* method, _GVariant* parameters, _GDBusMethodInvocation* invocation, void* data);
    static void OnRegistered(_GObject* source, _GAsyncResult* result, void* data);
    void CallRegister(const char* method);
    void GetSecrets(_GDBusMethodInvocation* invocation, _GVariant* parameters);
    void CancelGetSecrets(_GDBusMethodInvocation* invocation, _GVariant* parameters);
    void DeleteSecrets(_GDBusMethodInvocation* invocation, _GVariant* parameters);
    void OnAnswer(uint64_t id, const WcCredentialAnswer& answer);
    // Answers a request with one of the agent errors ("NoSecrets", "UserCanceled", ...).
    static void Refuse(_GDBusMethodInvocation* invocation, const char* error, const std::string& text);
    void EndAll(const char* error, const std::string& text);

    _GDBusConnection* m_bus;
    _GMainContext* m_context;
    NmCredentialCache& m_cache;
    NmPromptSlot& m_prompts;
    Trace m_trace;
    _GCancellable* m_cancel;
    unsigned m_object = 0;
    std::string m_owner;  // NetworkManager's unique name while it runs
    bool m_registered = false;
    std::map<uint64_t, Pending> m_pending;
    std::shared_ptr<Inbox> m_inbox;
};
