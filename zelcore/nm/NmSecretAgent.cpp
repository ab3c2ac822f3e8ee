/*
 * Exports NetworkManager's secret-agent D-Bus interface and answers it on one GLib main context.
 * The constructor exports the object. Register, once NetworkManager has a unique name, calls the
 * agent manager asynchronously and falls back from RegisterWithCapabilities to Register.
 * OnMethodCall admits only that owner. GetSecrets turns the request into a plan, then answers from
 * the session cache, refuses, or stores a Pending entry under a process-wide id and hands the
 * request to the prompt slot. The prompt's reply posts an idle source back to the context through
 * the shared Inbox, where OnAnswer completes the invocation; CancelGetSecrets, Lost, Shutdown and
 * the destructor end pending entries instead.
 */
#include "zelcore/nm/NmSecretAgent.h"

#include <NetworkManager.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "zelcore/nm/NmCredentialCache.h"
#include "zelcore/nm/NmPromptSlot.h"

namespace {

// Shutdown's Unregister call is synchronous, so this bounds how long closing can block the thread.
constexpr int kUnregisterTimeoutMs = 1000;  // at shutdown NetworkManager gets a moment, no more
// Registration is asynchronous and cancellable through m_cancel; this only limits how long the
// call may stay outstanding.
constexpr int kRegisterTimeoutMs = 5000;
constexpr const char* kErrorPrefix = NM_DBUS_INTERFACE_SECRET_AGENT ".";

// The constructor exports interfaces[0] of this, so it must stay the only interface. Its
// signatures fix the format strings g_variant_get uses in GetSecrets, CancelGetSecrets and
// DeleteSecrets.
constexpr const char* kIntrospection =
    "<node>"
    " <interface name='" NM_DBUS_INTERFACE_SECRET_AGENT
    "'>"
    "  <method name='GetSecrets'>"
    "   <arg name='connection' type='a{sa{sv}}' direction='in'/>"
    "   <arg name='connection_path' type='o' direction='in'/>"
    "   <arg name='setting_name' type='s' direction='in'/>"
    "   <arg name='hints' type='as' direction='in'/>"
    "   <arg name='flags' type='u' direction='in'/>"
    "   <arg name='secrets' type='a{sa{sv}}' direction='out'/>"
    "  </method>"
    "  <method name='CancelGetSecrets'>"
    "   <arg name='connection_path' type='o' direction='in'/>"
    "   <arg name='setting_name' type='s' direction='in'/>"
    "  </method>"
    "  <method name='SaveSecrets'>"
    "   <arg name='connection' type='a{sa{sv}}' direction='in'/>"
    "   <arg name='connection_path' type='o' direction='in'/>"
    "  </method>"
    "  <method name='DeleteSecrets'>"
    "   <arg name='connection' type='a{sa{sv}}' direction='in'/>"
    "   <arg name='connection_path' type='o' direction='in'/>"
    "  </method>"
    " </interface>"
    "</node>";

// Process-wide, so ids handed to the one shared prompt slot stay distinct across agents; ids start
// at 1.
std::atomic<uint64_t> g_nextRequest{1};

// m_cancel is cancelled only in the destructor, so this tells a call aborted by the agent's end
// from a real failure.
bool Cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The uuid in a connection's settings as NetworkManager sends them; "" without one.
std::string UuidOf(GVariant* settings) {
    std::string uuid;
    if (GVariant* connection = g_variant_lookup_value(settings, NM_SETTING_CONNECTION_SETTING_NAME, nullptr)) {
        const char* text = nullptr;
        // The "&s" form borrows the string from connection, so it is copied into uuid before
        // connection is unreffed.
        if (g_variant_lookup(connection, NM_SETTING_CONNECTION_UUID, "&s", &text) && text) uuid = text;
        g_variant_unref(connection);
    }
    return uuid;
}

}  // namespace

// Shared by the agent and every outstanding reply callback. A reply may run on any thread, so
// agent is read only under mutex, and the destructor nulls it so late answers are dropped.
struct NmSecretAgent::Inbox {
    std::mutex mutex;
    NmSecretAgent* agent = nullptr;   // read and cut on the agent's thread, read by any under the lock
    GMainContext* context = nullptr;  // with a reference

    // Runs when the last reply or delivery drops its shared_ptr, possibly long after the agent is
    // gone; that is why the inbox holds its own context reference.
    ~Inbox() { g_main_context_unref(context); }
};

namespace {

// One per answer, owned by the idle source. The source's destroy notify deletes it whether or not
// the callback ran.
struct Delivery {
    std::shared_ptr<void> inbox;  // keeps the inbox (and its context) while the delivery waits
    uint64_t id;
    // Held by value, since the caller's answer may be gone by the time the idle callback runs.
    WcCredentialAnswer answer;
};

}  // namespace

// Takes its own bus reference, released in the destructor; m_context is stored unreferenced, while
// the inbox keeps its own reference.
NmSecretAgent::NmSecretAgent(GDBusConnection* bus, GMainContext* context, NmCredentialCache& cache,
                             NmPromptSlot& prompts, Trace trace)
    : m_bus(G_DBUS_CONNECTION(g_object_ref(bus))),
      m_context(context),
      m_cache(cache),
      m_prompts(prompts),
      m_trace(std::move(trace)),
      m_cancel(g_cancellable_new()),
      m_inbox(std::make_shared<Inbox>()) {
    m_inbox->agent = this;
    m_inbox->context = g_main_context_ref(context);
    // Only method calls are handled, with no property getters or setters. The lambda adapts
    // GDBus's signature to OnMethodCall; this is the user data, so the object must be unregistered
    // before the agent is freed.
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection* b, const gchar* sender, const gchar* path, const gchar* interface, const gchar* method,
           GVariant* parameters, GDBusMethodInvocation* invocation,
           gpointer data) { OnMethodCall(b, sender, path, interface, method, parameters, invocation, data); },
        nullptr,
        nullptr,
        {}};
    GError* error = nullptr;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    if (node) {
        // If the export fails, m_object stays 0; Register then does nothing and the agent is never
        // registered.
        m_object = g_dbus_connection_register_object(m_bus, NM_DBUS_PATH_SECRET_AGENT, node->interfaces[0], &vtable,
                                                     this, nullptr, &error);
        g_dbus_node_info_unref(node);
    }
    if (!m_object)
        m_trace(std::string("zelcore: the secret agent cannot be offered on the bus: ") +
                (error ? error->message : "unknown reason"));
    g_clear_error(&error);
}

NmSecretAgent::~NmSecretAgent() {
    // Cancelling first makes a registration still in flight report G_IO_ERROR_CANCELLED, so
    // OnRegistered returns before using the agent.
    g_cancellable_cancel(m_cancel);
    // Every open invocation is answered before the inbox is cut, so no D-Bus caller is left
    // waiting.
    EndAll("AgentCanceled", "the secret agent is closing");
    {
        // Under the lock, a reply on another thread either sees the agent and posts before this
        // point, or sees null and drops the answer; posted deliveries check again before calling
        // OnAnswer.
        std::lock_guard lock(m_inbox->mutex);
        m_inbox->agent = nullptr;
    }
    // After this, GDBus no longer calls OnMethodCall with this pointer.
    if (m_object) g_dbus_connection_unregister_object(m_bus, m_object);
    g_object_unref(m_cancel);
    g_object_unref(m_bus);
}

void NmSecretAgent::Register(const std::string& owner) {
    // Registered with that instance already, or on the way.
    if (!m_object || owner.empty() || owner == m_owner) return;
    // A new owner name is a new NetworkManager instance, so requests from the old one are ended
    // first.
    EndAll("AgentCanceled", "NetworkManager was restarted");
    m_owner = owner;
    // Stays false until OnRegistered succeeds, so Shutdown never unregisters from an instance that
    // has not accepted the agent.
    m_registered = false;
    CallRegister("RegisterWithCapabilities");
}

void NmSecretAgent::CallRegister(const char* method) {
    // Register takes only the identifier; RegisterWithCapabilities also takes a capability mask,
    // here none.
    GVariant* args = g_str_equal(method, "Register")
                         ? g_variant_new("(s)", kIdentifier)
                         : g_variant_new("(su)", kIdentifier, guint32(NM_SECRET_AGENT_CAPABILITY_NONE));
    // this is passed raw; OnRegistered must not touch it after the destructor has cancelled
    // m_cancel.
    g_dbus_connection_call(m_bus, NM_DBUS_SERVICE, NM_DBUS_PATH_AGENT_MANAGER, NM_DBUS_INTERFACE_AGENT_MANAGER, method,
                           args, nullptr, G_DBUS_CALL_FLAGS_NONE, kRegisterTimeoutMs, m_cancel,
                           reinterpret_cast<GAsyncReadyCallback>(&NmSecretAgent::OnRegistered), this);
}

void NmSecretAgent::OnRegistered(GObject* source, GAsyncResult* result, void* data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // Checked before self is used, since cancellation means the destructor already ran.
    if (!reply && Cancelled(error)) {
        g_error_free(error);
        return;  // the agent is gone
    }
    auto* self = static_cast<NmSecretAgent*>(data);
    if (reply) {
        g_variant_unref(reply);
        self->m_registered = true;
        self->m_trace(std::string("zelcore: secret agent ") + kIdentifier + " registered with NetworkManager");
        return;
    }
    // An older NetworkManager knows the registration without capabilities only.
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
        g_error_free(error);
        self->CallRegister("Register");
        return;
    }
    // m_owner stays set, so Register ignores the same name again and only a new NetworkManager
    // instance triggers another attempt.
    self->m_trace(std::string("zelcore: NetworkManager did not register the secret agent: ") +
                  (error ? error->message : "no answer") + "; secrets asked at each connection cannot be given");
    g_clear_error(&error);
}

void NmSecretAgent::Lost() {
    // Clearing the owner makes OnMethodCall refuse every call, and lets Register accept a name
    // again when NetworkManager returns.
    m_registered = false;
    m_owner.clear();
    EndAll("AgentCanceled", "NetworkManager left the bus");
}

void NmSecretAgent::Shutdown() {
    // Only after a successful registration. Unregister runs synchronously without a cancellable,
    // blocking this thread for at most kUnregisterTimeoutMs.
    if (m_registered) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(m_bus, NM_DBUS_SERVICE, NM_DBUS_PATH_AGENT_MANAGER,
                                                      NM_DBUS_INTERFACE_AGENT_MANAGER, "Unregister", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, kUnregisterTimeoutMs, nullptr, &error);
        if (reply) g_variant_unref(reply);
        else
            m_trace(std::string("zelcore: the secret agent could not unregister: ") +
                    (error ? error->message : "no answer"));
        g_clear_error(&error);
        // Cleared even when the call failed, so a second Shutdown does not try again.
        m_registered = false;
    }
    // The destructor's later EndAll then finds m_pending empty and refuses nothing more.
    EndAll("AgentCanceled", "the secret agent is closing");
}

void NmSecretAgent::OnMethodCall(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                                 GVariant* parameters, GDBusMethodInvocation* invocation, void* data) {
    auto* self = static_cast<NmSecretAgent*>(data);
    // Only the NetworkManager we registered with may ask for, or hand over, secrets.
    if (self->m_owner.empty() || !sender || self->m_owner != sender) {
        self->m_trace(std::string("zelcore: secret agent: refused ") + method + " from " + (sender ? sender : "?") +
                      ", which is not NetworkManager");
        Refuse(invocation, "PermissionDenied", "Only NetworkManager may call the secret agent");
        return;
    }
    // GDBus rejects methods missing from the introspection data, so only the four listed reach
    // here and the last branch can only be SaveSecrets.
    if (g_str_equal(method, "GetSecrets")) self->GetSecrets(invocation, parameters);
    else if (g_str_equal(method, "CancelGetSecrets")) self->CancelGetSecrets(invocation, parameters);
    else if (g_str_equal(method, "DeleteSecrets")) self->DeleteSecrets(invocation, parameters);
    else g_dbus_method_invocation_return_value(invocation, nullptr);  // SaveSecrets: nothing goes to disk here
}

void NmSecretAgent::Refuse(GDBusMethodInvocation* invocation, const char* error, const std::string& text) {
    // For "UserCanceled" this gives the secret-agent interface name followed by ".UserCanceled".
    const std::string name = std::string(kErrorPrefix) + error;
    g_dbus_method_invocation_return_dbus_error(invocation, name.c_str(), text.c_str());
}

void NmSecretAgent::GetSecrets(GDBusMethodInvocation* invocation, GVariant* parameters) {
    GVariant* settings = nullptr;
    const char* path = nullptr;
    const char* settingName = nullptr;
    GVariantIter* hintIter = nullptr;
    guint32 flags = 0;
    // "@" gives settings as a new reference, unreffed below; path and settingName are borrowed
    // from parameters and valid for this call only; the hints iterator is freed after the loop.
    g_variant_get(parameters, "(@a{sa{sv}}&o&sasu)", &settings, &path, &settingName, &hintIter, &flags);
    std::vector<std::string> hints;
    const char* hint = nullptr;
    while (g_variant_iter_next(hintIter, "&s", &hint)) hints.emplace_back(hint);
    g_variant_iter_free(hintIter);
    GError* error = nullptr;
    // libnm builds a connection object from the settings dictionary; the plan is taken from it,
    // and then it is released.
    NMConnection* connection = nm_simple_connection_new_from_dbus(settings, &error);
    g_variant_unref(settings);
    if (!connection) {
        Refuse(invocation, "InvalidConnection", error ? error->message : "invalid connection");
        g_clear_error(&error);
        return;
    }
    const NmSecretRequest::Plan plan = NmSecretRequest::Make(connection, settingName, hints);
    g_object_unref(connection);
    if (!plan.supported) {
        Refuse(invocation, "NoSecrets", "Zelvo's agent gives no secrets for this setting");
        return;
    }
    const std::string what = std::string(settingName) + " of " + Quoted(plan.name);
    WcCredentialAnswer kept;
    // Looked up before REQUEST_NEW clears the cache; Decide ignores remembered in that case
    // anyway, so a forced new request never comes from memory.
    const bool remembered = m_cache.Get(plan.uuid, plan.settingName, &kept);
    // REQUEST_NEW means the last secrets failed, so everything cached for this uuid goes, not only
    // this setting.
    if (flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_REQUEST_NEW) m_cache.ForgetUuid(plan.uuid);
    // With only ALLOW_INTERACTION set, nothing remembered and a prompt registered, this gives Ask;
    // with no prompt registered it gives Refuse.
    switch (NmSecretRequest::Decide(flags, remembered, m_prompts.Registered())) {
    case NmSecretRequest::Step::FromMemory:
        // Secrets returns null when the kept answer lacks the field this plan needs, for example a
        // kept password when the connection now wants a PIN.
        if (GVariant* secrets = NmSecretRequest::Secrets(plan, kept)) {
            m_trace("zelcore: secret agent: " + what + " from the credentials entered in this session");
            g_dbus_method_invocation_return_value(invocation, g_variant_new_tuple(&secrets, 1));
            return;
        }
        break;  // kept for another form of the connection: ask
    case NmSecretRequest::Step::Refuse:
        // With ALLOW_INTERACTION set, Refuse can only mean no prompt is registered, so the trace
        // names that reason.
        m_trace("zelcore: secret agent: no secrets for " + what + " (" +
                ((flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_ALLOW_INTERACTION) ? "no login prompt registered"
                                                                              : "nobody may be asked") +
                ")");
        Refuse(invocation, "NoSecrets", "No secrets without asking the user");
        return;
    case NmSecretRequest::Step::Ask: break;
    }
    const uint64_t id = g_nextRequest++;
    WcCredentialRequest request;
    request.id = id;
    request.profileName = plan.name;
    request.securityType = plan.securityType;
    request.fields = plan.fields;
    request.userName = plan.userName;
    // Tells the prompt that the credentials given before were rejected.
    if (flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_REQUEST_NEW) {
        request.previousFailed = true;
        request.previousError = "NetworkManager refused the credentials given last";
    }
    // Stored before Ask, so the later answer finds the entry. The invocation is completed once: by
    // OnAnswer, CancelGetSecrets, EndAll or the refusal below.
    m_pending[id] = Pending{invocation, path, plan};
    // Captures only the inbox and the id, never the agent, so it may outlive the agent and be
    // called from any thread or more than once; OnAnswer ignores an id already removed.
    WcCredentialReply reply = [inbox = m_inbox, id](const WcCredentialAnswer& answer) {
        std::lock_guard lock(inbox->mutex);
        if (!inbox->agent) return;  // the library no longer waits
        // Always through the thread's loop, even from the thread itself, so an answer given
        // inside Ask does not run into the request still being set up.
        GSource* source = g_idle_source_new();
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                auto* d = static_cast<Delivery*>(data);
                // The delivery's shared_ptr keeps box alive here, even when the agent and every
                // reply are gone.
                auto* box = static_cast<Inbox*>(d->inbox.get());
                NmSecretAgent* agent = nullptr;
                {
                    std::lock_guard l(box->mutex);
                    agent = box->agent;
                }
                // OnAnswer runs on the agent's context, the thread where m_pending is read and
                // changed.
                if (agent) agent->OnAnswer(d->id, d->answer);
                return G_SOURCE_REMOVE;
            },
            new Delivery{inbox, id, answer}, [](gpointer data) { delete static_cast<Delivery*>(data); });
        // Attached to the context taken at construction, so the callback runs in that thread's
        // main loop.
        g_source_attach(source, inbox->context);
        g_source_unref(source);
    };
    m_trace("zelcore: secret agent: asking the user for " + what);
    // Returns once the prompt's own Ask returns; the user's answer arrives later through reply.
    if (!m_prompts.Ask(request, std::move(reply))) {
        // The program took its prompt back in the meantime.
        m_pending.erase(id);
        Refuse(invocation, "NoSecrets", "No login prompt is registered");
    }
}

// The entry is erased before answering, so a second answer for the same id, or a later cancel,
// finds nothing.
void NmSecretAgent::OnAnswer(uint64_t id, const WcCredentialAnswer& answer) {
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return;  // cancelled meanwhile
    Pending pending = std::move(it->second);
    m_pending.erase(it);
    const std::string what = pending.plan.settingName + " of " + Quoted(pending.plan.name);
    // entered false is how the prompt reports that the user cancelled.
    if (!answer.entered) {
        m_trace("zelcore: secret agent: the user cancelled the login for " + what);
        Refuse(pending.invocation, "UserCanceled", "The user cancelled the login");
        return;
    }
    // Null when the required secret, or a user name the plan asked for, came back empty.
    GVariant* secrets = NmSecretRequest::Secrets(pending.plan, answer);
    if (!secrets) {
        m_trace("zelcore: secret agent: the login for " + what + " left a field empty");
        Refuse(pending.invocation, "NoSecrets", "A required field was left empty");
        return;
    }
    // Cached only once the answer gave usable secrets, so a later request for the same uuid and
    // setting can be served from memory.
    m_cache.Put(pending.plan.uuid, pending.plan.name, pending.plan.settingName, answer);
    m_trace("zelcore: secret agent: " + what + " entered by the user");
    g_dbus_method_invocation_return_value(pending.invocation, g_variant_new_tuple(&secrets, 1));
}

void NmSecretAgent::CancelGetSecrets(GDBusMethodInvocation* invocation, GVariant* parameters) {
    const char* path = nullptr;
    const char* settingName = nullptr;
    g_variant_get(parameters, "(&o&s)", &path, &settingName);
    std::vector<uint64_t> ids;
    // Ids are collected first because erasing during this loop would break the iteration; one path
    // and setting may have several open requests.
    for (auto& [id, pending] : m_pending)
        if (pending.path == path && pending.plan.settingName == settingName) ids.push_back(id);
    for (uint64_t id : ids) {
        Pending pending = std::move(m_pending[id]);
        m_pending.erase(id);
        // Closes the prompt for that id; anything it still answers finds no entry in OnAnswer.
        m_prompts.Withdraw(id);
        m_trace("zelcore: secret agent: NetworkManager withdrew its request for " + pending.plan.settingName + " of " +
                Quoted(pending.plan.name));
        Refuse(pending.invocation, "AgentCanceled", "NetworkManager cancelled the request");
    }
    // The cancel call itself always succeeds, even when nothing matched.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

void NmSecretAgent::DeleteSecrets(GDBusMethodInvocation* invocation, GVariant* parameters) {
    GVariant* settings = nullptr;
    const char* path = nullptr;
    g_variant_get(parameters, "(@a{sa{sv}}&o)", &settings, &path);
    // The connection was deleted or its secrets cleared: what the user entered for it goes too.
    if (const std::string uuid = UuidOf(settings); !uuid.empty()) m_cache.ForgetUuid(uuid);
    g_variant_unref(settings);
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

void NmSecretAgent::EndAll(const char* error, const std::string& text) {
    std::map<uint64_t, Pending> pending;
    // The map is emptied before any Withdraw or refusal runs, so a late answer finds no entry and
    // a second EndAll does nothing.
    pending.swap(m_pending);
    for (auto& [id, p] : pending) {
        m_prompts.Withdraw(id);
        Refuse(p.invocation, error, text);
    }
}
