// The library's secret agent against python3-dbusmock on a private bus per test: registration with
// NetworkManager's agent manager, the secrets it gives for a connection attempt through the
// program's login prompt, refusals, the credentials kept for the session and forgotten, and what
// it asks for per method.
#include <gtest/gtest.h>

#include <NetworkManager.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "NmMockBus.h"
#include "NmNamedProfile.h"
#include "NmTestSinks.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcCredentialPrompt.h"
#include "zelcore/WcLogger.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/Zelcore.h"
#include "zelcore/nm/NmEnvironment.h"
#include "zelcore/nm/NmSecretAgent.h"
#include "zelcore/nm/NmSecretRequest.h"

namespace {

// The state the mock device starts in, and the one the refusal test waits for the device to return
// to.
constexpr uint32_t kDisconnected = 30;
constexpr uint32_t kCcmp = 0x8, kPsk = 0x100;
constexpr const char* kWirelessSecurity = "802-11-wireless-security";
// The D-Bus error names that a refused agent call ends with, compared against the outcome the mock
// records.
constexpr const char* kUserCanceled = "org.freedesktop.NetworkManager.SecretAgent.UserCanceled";
constexpr const char* kNoSecrets = "org.freedesktop.NetworkManager.SecretAgent.NoSecrets";
constexpr const char* kAgentCanceled = "org.freedesktop.NetworkManager.SecretAgent.AgentCanceled";

// The program's side: records each request and lets the test answer it from its own thread, as
// a dialog answers from the user-interface thread.
class ScriptedPrompt final : public WcCredentialPrompt {
public:
    // Ask only records the request and keeps its reply by id. The test answers later, from its own
    // thread, through Answer.
    void Ask(const WcCredentialRequest& request, WcCredentialReply reply) override {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        m_replies[request.id] = std::move(reply);
    }
    // Only the id is recorded. The reply stays in the map, so a late Answer can still call it.
    void Withdraw(uint64_t id) override {
        std::lock_guard lock(m_mutex);
        m_withdrawn.push_back(id);
    }
    // Copies under the lock, because the library's thread may add requests while the test reads.
    std::vector<WcCredentialRequest> Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::vector<uint64_t> Withdrawn() {
        std::lock_guard lock(m_mutex);
        return m_withdrawn;
    }
    bool WaitRequests(size_t count) {
        return WaitUntil([&] { return Requests().size() >= count; });
    }
    // Answers the request of that id, from this thread.
    void Answer(uint64_t id, const WcCredentialAnswer& answer) {
        WcCredentialReply reply;
        {
            std::lock_guard lock(m_mutex);
            reply = m_replies[id];
        }
        ASSERT_TRUE(reply);
        reply(answer);
    }

private:
    std::mutex m_mutex;
    std::vector<WcCredentialRequest> m_requests;
    // Entries are never removed, so answering a withdrawn request still reaches its reply.
    std::map<uint64_t, WcCredentialReply> m_replies;
    std::vector<uint64_t> m_withdrawn;
};

// An answer marked as entered. An answer left unentered is what a cancel sends.
WcCredentialAnswer Entered(std::string passphrase, std::string user = {}, std::string password = {}) {
    WcCredentialAnswer a;
    a.entered = true;
    a.passphrase = std::move(passphrase);
    a.userName = std::move(user);
    a.password = std::move(password);
    return a;
}

class NmAgent : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelvo-agent-XXXXXX";
        // mkdtemp fills in the X's in place. ZELVO_ROOT is set before the library loads, so
        // everything it writes lands where Written looks.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_dir_ = pattern;
        setenv("ZELVO_ROOT", root_dir_.c_str(), 1);
        ASSERT_TRUE(bus_.StartBus()) << bus_.Error();
        ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
        device_ = bus_.AddWifi("wifi0", "wlzv0", kDisconnected, "02:00:00:00:00:01");
        MockAccessPoint office{"office", "OfficeNet", "00:11:22:33:44:55"};
        office.flags = 1;
        office.rsnFlags = kCcmp | kPsk;
        ASSERT_TRUE(bus_.AddAccessPoints(device_, {office})) << bus_.Error();
        // A connection whose secret NetworkManager asks the agent for, as every activation of
        // "Office" below shows.
        office_ = bus_.AddAskedConnection("Office", "OfficeNet", kWirelessSecurity, "wpa-psk");
        ASSERT_FALSE(office_.empty()) << bus_.Error();
        // The secret the mock's network accepts. The wrong passphrase test relies on any other
        // value failing authentication.
        ASSERT_TRUE(bus_.SetNetworkSecret("OfficeNet", "office-pass-1"));
        // The prompt is registered before the library loads, so the first activation already
        // reaches it.
        ASSERT_EQ(WcRegisterCredentialPrompt(&prompt_), WC_STATUS_SUCCESS);

        root_ = WcLoadAPI2(0x20000, nullptr);
        ASSERT_NE(root_, nullptr);
        WcLogger* logger = nullptr;
        ASSERT_EQ(root_->GetLogger(&logger), WC_STATUS_SUCCESS);
        logger->SetLevel(2);
        // The log is what Written later searches, both for the agent's trace and for leaked
        // secrets.
        logger->SetLogFile("zelcore.log");
        ASSERT_EQ(root_->GetAdapterManager(&manager_, 0), WC_STATUS_SUCCESS);
        // Adapters appear asynchronously, so setup waits until the manager reports the one device.
        ASSERT_TRUE(WaitUntil([&] {
            uint32_t count = 0;
            return manager_->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count == 1;
        }));
        ASSERT_EQ(manager_->GetAdapter(0, &adapter_), WC_STATUS_SUCCESS);
        ASSERT_EQ(adapter_->GetAdapterConfig(&config_, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(adapter_->RegisterForEvents(&sink_, WC_EVENT_ALL), WC_STATUS_SUCCESS);
        // Each test starts only once the mock's agent manager lists exactly the library's agent.
        ASSERT_TRUE(WaitRegistered());
    }
    void TearDown() override {
        // The checks are needed because the re-registration test releases and clears these
        // pointers itself.
        if (adapter_) {
            adapter_->UnregisterForEvents(&sink_);
            adapter_->Release();
        }
        if (manager_) manager_->Release();
        if (root_) root_->Release();
        // Stop unregisters the agent, as the re-registration test checks, before the prompt goes
        // and the directory is removed.
        NmEnvironment::Instance().Stop();
        WcRegisterCredentialPrompt(nullptr);
        unsetenv("ZELVO_ROOT");
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(root_dir_, ignored);
    }

    bool WaitRegistered() {
        return WaitUntil([&] {
            const auto agents = bus_.AgentIdentifiers();
            return agents.size() == 1 && agents[0] == NmSecretAgent::kIdentifier;
        });
    }
    uint32_t State() {
        uint32_t state = 0;
        EXPECT_EQ(adapter_->GetState(&state), WC_STATUS_SUCCESS);
        return state;
    }
    bool Connected() {
        return WaitUntil([&] { return State() == WC_ADAPTER_STATE_DHCP_SUCCESS; });
    }
    bool AuthFailed() {
        return WaitUntil([&] { return State() == WC_ADAPTER_STATE_AUTH_FAILED; });
    }
    // Waits for the number of agent calls and gives the last.
    NmMockBus::AgentCall LastCall(size_t count, const std::string& outcomeNot = "pending") {
        NmMockBus::AgentCall last;
        EXPECT_TRUE(WaitUntil([&] {
            const auto calls = bus_.AgentCalls();
            if (calls.size() < count) return false;
            // The count-th call, not necessarily the latest one.
            last = calls[count - 1];
            return last.outcome != outcomeNot;
        })) << "calls: "
            << bus_.AgentCalls().size();
        return last;
    }
    // Every file the library wrote below the root, as one text.
    std::string Written() const {
        std::string all;
        // Every regular file below the root is read, logs included, to prove a secret never
        // reaches disk.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_dir_)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }
    std::string StoredText(const std::string& path) {
        GVariant* settings = bus_.ConnectionSettings(path);
        if (!settings) return "(unreadable)";
        // FALSE prints the values without type annotations, so a secret string can be searched for
        // as plain text.
        gchar* text = g_variant_print(settings, FALSE);
        std::string out = text;
        g_free(text);
        g_variant_unref(settings);
        return out;
    }

    std::string root_dir_;
    NmMockBus bus_;
    ScriptedPrompt prompt_;
    std::string device_, office_;
    Zelcore* root_ = nullptr;
    WcAdapterManager* manager_ = nullptr;
    WcAdapter* adapter_ = nullptr;
    WcAdapterConfig* config_ = nullptr;
    // Receives the adapter's events. The reconnect test clears it to see only the events of one
    // activation.
    AdapterSink sink_;
};

TEST_F(NmAgent, PassphraseEnteredAtThePromptReachesTheConnectionAttemptOnly) {
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    // SetActiveProfile returns before the agent asks, so the request is awaited.
    ASSERT_TRUE(prompt_.WaitRequests(1));
    const WcCredentialRequest request = prompt_.Requests()[0];
    EXPECT_EQ(request.profileName, "Office");
    EXPECT_EQ(request.securityType, WC_SECURITY_PSK);
    // A passphrase network asks for the passphrase alone. A first attempt has previousFailed
    // false.
    EXPECT_EQ(request.fields, std::vector<uint32_t>{WC_CREDENTIAL_PASSPHRASE});
    EXPECT_FALSE(request.previousFailed);
    // The library's thread goes on while the user types: a device plugged in meanwhile appears.
    ASSERT_FALSE(bus_.AddWifi("wifi1", "wlzv1", kDisconnected, "02:00:00:00:00:02").empty());
    EXPECT_TRUE(WaitUntil([&] {
        uint32_t count = 0;
        return manager_->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count == 2;
    }));

    // Answered from the test thread, as a dialog would answer from its own thread.
    prompt_.Answer(request.id, Entered("office-pass-1"));
    EXPECT_TRUE(Connected()) << State();
    const auto call = LastCall(1);
    EXPECT_EQ(call.outcome, "answered");
    // ALLOW_INTERACTION is libnm's lowest flag bit, so the masked value is exactly 1.
    EXPECT_EQ(call.flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_ALLOW_INTERACTION, 1u);
    // The secrets the agent handed the mock for the connection, looked up by setting and key.
    EXPECT_EQ(bus_.AgentSecrets(office_)[kWirelessSecurity]["psk"], "office-pass-1");

    // Asked each time: nothing of it is stored, in NetworkManager's connection (its `user`
    // setting included) or in any file of the library.
    const std::string stored = StoredText(office_);
    EXPECT_EQ(stored.find("office-pass-1"), std::string::npos) << stored;
    const std::string written = Written();
    // A trace that is present shows the log is written, which gives weight to the absence check of
    // the passphrase that follows.
    EXPECT_NE(written.find("secret agent"), std::string::npos) << "the trace says what the agent did";
    EXPECT_EQ(written.find("office-pass-1"), std::string::npos);
}

TEST_F(NmAgent, RefusalsGiveTheErrorsNetworkManagerExpects) {
    struct Case {
        const char* name;
        bool promptRegistered;
        const char* error;
    };
    const Case cases[] = {
        {"the user cancels", true, kUserCanceled},
        {"no program has a prompt", false, kNoSecrets},
    };
    size_t calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering null removes the prompt for the second case.
        WcRegisterCredentialPrompt(c.promptRegistered ? &prompt_ : nullptr);
        // The wait is for one request more than before this case.
        const size_t asked = prompt_.Requests().size();
        ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
        if (c.promptRegistered) {
            ASSERT_TRUE(prompt_.WaitRequests(asked + 1));
            // An empty answer is not marked as entered, so it counts as a cancel and yields
            // UserCanceled.
            prompt_.Answer(prompt_.Requests().back().id, WcCredentialAnswer{});
        }
        // Each case makes one agent call, so the n-th case reads the n-th call.
        EXPECT_EQ(LastCall(++calls).outcome, c.error);
        EXPECT_TRUE(AuthFailed()) << State();
        // The device must be back in its starting state before the next case activates again.
        EXPECT_TRUE(WaitUntil([&] {
            GVariant* value = bus_.Property(device_, "org.freedesktop.NetworkManager.Device", "State");
            const bool done = value && g_variant_get_uint32(value) == kDisconnected;
            if (value) g_variant_unref(value);
            return done;
        }));
    }
    // Only the first case reached the prompt.
    EXPECT_EQ(prompt_.Requests().size(), 1u) << "without a prompt nobody is asked";
}

TEST_F(NmAgent, EnteredCredentialsServeReconnectsUntilForgotten) {
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(prompt_.WaitRequests(1));
    prompt_.Answer(prompt_.Requests()[0].id, Entered("office-pass-1"));
    ASSERT_TRUE(Connected());

    // Connecting again takes what was entered, without asking.
    sink_.Clear();
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    // The second call is answered from memory, without a second request.
    EXPECT_EQ(LastCall(2).outcome, "answered");
    EXPECT_TRUE(WaitUntil([&] { return !sink_.Events().empty() && State() == WC_ADAPTER_STATE_DHCP_SUCCESS; }));
    EXPECT_EQ(prompt_.Requests().size(), 1u);

    NamedProfile office("Office");
    EXPECT_EQ(config_->ClearCachedCredentials(&office), WC_STATUS_SUCCESS);
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(prompt_.WaitRequests(2)) << "forgotten credentials are asked again";
    // Forgetting is not a failure, so the new request does not report one.
    EXPECT_FALSE(prompt_.Requests()[1].previousFailed);
    prompt_.Answer(prompt_.Requests()[1].id, Entered("office-pass-1"));
    EXPECT_EQ(LastCall(3).outcome, "answered");

    // A name no connection has; a connection whose key is saved keeps it.
    NamedProfile nowhere("Nowhere");
    // An unknown name gives NOT_FOUND, and a null profile gives INVALID_ARGUMENT.
    EXPECT_EQ(config_->ClearCachedCredentials(&nowhere), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(config_->ClearCachedCredentials(nullptr), WC_STATUS_INVALID_ARGUMENT);
    // A connection whose key NetworkManager stores. Clearing it succeeds but leaves the stored key
    // alone.
    const std::string home = bus_.AddWifiConnection("Home", "HomeNet", "wpa-psk", "saved-key-1");
    NamedProfile homeProfile("Home");
    EXPECT_EQ(config_->ClearCachedCredentials(&homeProfile), WC_STATUS_SUCCESS);
    EXPECT_NE(StoredText(home).find("saved-key-1"), std::string::npos) << "a saved key is never cleared";
}

TEST_F(NmAgent, RefusedCredentialsAreAskedAnewNotTakenFromMemory) {
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(prompt_.WaitRequests(1));
    // The agent does answer the wrong passphrase; the mock's network then refuses it.
    prompt_.Answer(prompt_.Requests()[0].id, Entered("wrong-pass-1"));
    EXPECT_EQ(LastCall(1).outcome, "answered");
    ASSERT_TRUE(AuthFailed()) << State();

    // NetworkManager asks for new secrets: the wrong ones kept in memory must not serve.
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(prompt_.WaitRequests(2));
    const WcCredentialRequest again = prompt_.Requests()[1];
    // The new request says the previous attempt failed, and why.
    EXPECT_TRUE(again.previousFailed);
    EXPECT_FALSE(again.previousError.empty());
    // Call 2 stays pending while its prompt waits, hence "" to read its flags. NetworkManager
    // marks it as wanting new secrets.
    EXPECT_TRUE(LastCall(2, "").flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_REQUEST_NEW);
    prompt_.Answer(again.id, Entered("office-pass-1"));
    EXPECT_TRUE(Connected()) << State();
}

TEST_F(NmAgent, AnAttemptEndingWhileTheUserTypesWithdrawsThePrompt) {
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(prompt_.WaitRequests(1));
    const uint64_t id = prompt_.Requests()[0].id;
    // Deactivating from outside ends the attempt. The library withdraws the prompt by its id, and
    // the agent call ends as canceled.
    ASSERT_TRUE(bus_.DeactivateFromOutside(device_)) << bus_.Error();
    EXPECT_TRUE(WaitUntil([&] { return prompt_.Withdrawn() == std::vector<uint64_t>{id}; }));
    EXPECT_EQ(LastCall(1).outcome, kAgentCanceled);
    // A late answer is ignored: nothing is kept from it, so the next attempt asks.
    prompt_.Answer(id, Entered("office-pass-1"));
    ASSERT_EQ(config_->SetActiveProfile("Office", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(prompt_.WaitRequests(2));
}

TEST_F(NmAgent, RegistersAgainWhenNetworkManagerReturnsAndUnregistersAtTheEnd) {
    // Stopping and restarting the mock stands for NetworkManager leaving the bus and coming back.
    bus_.StopMock();
    ASSERT_TRUE(bus_.StartMock()) << bus_.Error();
    EXPECT_TRUE(WaitRegistered()) << "the new NetworkManager knows the agent";

    // The library's end unregisters the agent while the process and its bus connection go on.
    adapter_->UnregisterForEvents(&sink_);
    adapter_->Release();
    adapter_ = nullptr;
    manager_->Release();
    manager_ = nullptr;
    NmEnvironment::Instance().Stop();
    // Read once, without waiting: Stop has already unregistered the agent by the time it returns.
    EXPECT_TRUE(bus_.AgentIdentifiers().empty());
}

TEST_F(NmAgent, EnterpriseLoginAsksForThePasswordOfTheUserNamed) {
    const std::string path = bus_.AddAskedConnection("Campus", "OfficeNet", "802-1x", "peap");
    ASSERT_FALSE(path.empty()) << bus_.Error();
    ASSERT_TRUE(bus_.SetNetworkSecret("OfficeNet", "campus-pw"));
    ASSERT_EQ(config_->SetActiveProfile("Campus", WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    ASSERT_TRUE(prompt_.WaitRequests(1));
    const WcCredentialRequest request = prompt_.Requests()[0];
    EXPECT_EQ(request.securityType, WC_SECURITY_PEAP_MSCHAPV2);
    // The user name comes from the connection the mock made, and only the password is asked.
    EXPECT_EQ(request.userName, "alice");
    EXPECT_EQ(request.fields, std::vector<uint32_t>{WC_CREDENTIAL_PASSWORD});
    prompt_.Answer(request.id, Entered("", "", "campus-pw"));
    EXPECT_TRUE(Connected()) << State();
    const auto given = bus_.AgentSecrets(path)["802-1x"];
    // The 802-1x setting gets exactly the password key, with no identity.
    EXPECT_EQ(given, (std::map<std::string, std::string>{{"password", "campus-pw"}}));
    EXPECT_EQ(Written().find("campus-pw"), std::string::npos);
}

// ---- What is asked per method, and when the user may be asked, without a bus ----

NMConnection* WifiConnection(const std::map<std::string, std::map<std::string, GVariant*>>& settings) {
    // Builds the whole a{sa{sv}} dictionary: a connection setting, a wireless setting with a
    // 3-byte SSID, and each setting given, from which libnm makes an NMConnection. The caller's
    // values are floating and taken over by the builder.
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE("a{sa{sv}}"));
    GVariantBuilder connection;
    g_variant_builder_init(&connection, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&connection, "{sv}", "id", g_variant_new_string("Net"));
    g_variant_builder_add(&connection, "{sv}", "uuid", g_variant_new_string("3c2f8e4e-3a51-4d55-9d1e-1a2b3c4d5e6f"));
    g_variant_builder_add(&connection, "{sv}", "type", g_variant_new_string("802-11-wireless"));
    g_variant_builder_add(&all, "{sa{sv}}", "connection", &connection);
    GVariantBuilder wireless;
    g_variant_builder_init(&wireless, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&wireless, "{sv}", "ssid", g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "Net", 3, 1));
    g_variant_builder_add(&all, "{sa{sv}}", "802-11-wireless", &wireless);
    for (const auto& [name, values] : settings) {
        GVariantBuilder setting;
        g_variant_builder_init(&setting, G_VARIANT_TYPE("a{sv}"));
        for (const auto& [key, value] : values) g_variant_builder_add(&setting, "{sv}", key.c_str(), value);
        g_variant_builder_add(&all, "{sa{sv}}", name.c_str(), &setting);
    }
    GError* error = nullptr;
    NMConnection* out = nm_simple_connection_new_from_dbus(g_variant_builder_end(&all), &error);
    // A dictionary libnm rejects gives null, with the reason in the failure message.
    EXPECT_NE(out, nullptr) << (error ? error->message : "");
    g_clear_error(&error);
    return out;
}

// A certificate property's value naming a file.
GVariant* File(const std::string& path) {
    const std::string value = "file://" + path;
    // size()+1 keeps the terminating zero inside the byte array.
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, value.c_str(), value.size() + 1, 1);
}

GVariant* Methods(const char* method) {
    // The list ends in null, and -1 lets GLib count its entries.
    const char* list[] = {method, nullptr};
    return g_variant_new_strv(list, -1);
}

TEST(NmSecretRequest, FieldsAndSecretPropertiesPerMethod) {
    struct Case {
        const char* name;
        std::map<std::string, std::map<std::string, GVariant*>> settings;
        std::string setting;
        std::vector<std::string> hints;
        std::vector<uint32_t> fields;
        std::string secretKey, identityKey;
    };
    const std::string ws = kWirelessSecurity, x = "802-1x";
    auto s = [](const char* text) { return g_variant_new_string(text); };
    // Each case names the setting NetworkManager asks for and its hints, then the prompt fields,
    // secret key and identity key expected.
    const std::vector<Case> cases = {
        {"WPA passphrase", {{ws, {{"key-mgmt", s("wpa-psk")}}}}, ws, {"psk"}, {WC_CREDENTIAL_PASSPHRASE}, "psk", ""},
        {"static WEP, second key sends",
         {{ws, {{"key-mgmt", s("none")}, {"wep-tx-keyidx", g_variant_new_uint32(1)}}}},
         ws,
         {},
         {WC_CREDENTIAL_WEP_KEY},
         "wep-key1",
         ""},
        {"LEAP in the wireless setting",
         {{ws, {{"key-mgmt", s("ieee8021x")}, {"auth-alg", s("leap")}, {"leap-username", s("bob")}}}},
         ws,
         {},
         {WC_CREDENTIAL_PASSWORD},
         "leap-password",
         ""},
        {"PEAP with identity",
         {{ws, {{"key-mgmt", s("wpa-eap")}}},
          {x, {{"eap", Methods("peap")}, {"identity", s("bob")}, {"phase2-auth", s("mschapv2")}}}},
         x,
         {},
         {WC_CREDENTIAL_PASSWORD},
         "password",
         ""},
        {"EAP-TLS key password as PIN",
         {{ws, {{"key-mgmt", s("wpa-eap")}}},
          {x,
           {{"eap", Methods("tls")},
            {"identity", s("bob")},
            {"client-cert", File("/tmp/c.pem")},
            {"private-key", File("/tmp/k.pem")}}}},
         x,
         {"private-key-password"},
         {WC_CREDENTIAL_PIN},
         "private-key-password",
         ""},
        {"EAP-SIM PIN",
         {{ws, {{"key-mgmt", s("wpa-eap")}}}, {x, {{"eap", Methods("sim")}}}},
         x,
         {},
         {WC_CREDENTIAL_PIN},
         "pin",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NMConnection* connection = WifiConnection(c.settings);
        ASSERT_NE(connection, nullptr);
        // Make reads the connection, the setting asked for and the hints. The connection is
        // released right after.
        const NmSecretRequest::Plan plan = NmSecretRequest::Make(connection, c.setting, c.hints);
        g_object_unref(connection);
        ASSERT_TRUE(plan.supported);
        EXPECT_EQ(plan.name, "Net");
        EXPECT_EQ(plan.fields, c.fields);
        EXPECT_EQ(plan.secretKey, c.secretKey);
        EXPECT_EQ(plan.identityKey, c.identityKey);

        // The answer goes to exactly those properties; an empty field gives nothing.
        WcCredentialAnswer answer = Entered("key-12345", "carol", "pw-1");
        answer.pin = "1234";
        // ref_sink takes ownership whether or not Secrets returned a floating value.
        GVariant* secrets = g_variant_ref_sink(NmSecretRequest::Secrets(plan, answer));
        GVariant* values = g_variant_lookup_value(secrets, c.setting.c_str(), G_VARIANT_TYPE("a{sv}"));
        ASSERT_NE(values, nullptr);
        // One property, or two when an identity key is set. No case in the table sets one, so each
        // gives one.
        EXPECT_EQ(g_variant_n_children(values), c.identityKey.empty() ? 1u : 2u);
        // "&s" also checks that the value is a string.
        EXPECT_TRUE(g_variant_lookup(values, c.secretKey.c_str(), "&s", nullptr));
        g_variant_unref(values);
        g_variant_unref(secrets);
        // An answer whose field is empty, or one not marked as entered, gives no secrets at all.
        EXPECT_EQ(NmSecretRequest::Secrets(plan, Entered("")), nullptr);
        EXPECT_EQ(NmSecretRequest::Secrets(plan, WcCredentialAnswer{}), nullptr);
    }
    // A login without a user name (NetworkManager's own check wants one, a newer one may not):
    // the user name is asked and goes to the identity.
    NMConnection* peap =
        WifiConnection({{ws, {{"key-mgmt", s("wpa-eap")}}},
                        {x, {{"eap", Methods("peap")}, {"identity", s("bob")}, {"phase2-auth", s("mschapv2")}}}});
    // The identity is cleared on the built object, after the dictionary has passed libnm's check.
    g_object_set(nm_connection_get_setting_802_1x(peap), NM_SETTING_802_1X_IDENTITY, nullptr, nullptr);
    const NmSecretRequest::Plan login = NmSecretRequest::Make(peap, x, {});
    g_object_unref(peap);
    // With no identity, the user name is asked first, then the password.
    EXPECT_EQ(login.fields, (std::vector<uint32_t>{WC_CREDENTIAL_USER_NAME, WC_CREDENTIAL_PASSWORD}));
    EXPECT_EQ(login.identityKey, "identity");
    EXPECT_EQ(NmSecretRequest::Secrets(login, Entered("", "", "pw-1")), nullptr) << "no user name typed";
    // Not a Wi-Fi secret the prompt can give.
    NMConnection* open = WifiConnection({});
    // A connection with no security setting has no secret the prompt could give.
    EXPECT_FALSE(NmSecretRequest::Make(open, ws, {}).supported);
    g_object_unref(open);
}

TEST(NmSecretRequest, WhenTheUserIsAsked) {
    using Step = NmSecretRequest::Step;
    constexpr uint32_t kAllow = NM_SECRET_AGENT_GET_SECRETS_FLAG_ALLOW_INTERACTION;
    constexpr uint32_t kNew = NM_SECRET_AGENT_GET_SECRETS_FLAG_REQUEST_NEW;
    struct Case {
        uint32_t flags;
        bool remembered, prompt;
        Step step;
    };
    // A remembered answer serves unless new secrets are requested. Asking needs both
    // ALLOW_INTERACTION and a registered prompt, and anything else is refused. For example, kNew
    // with memory and a prompt but without kAllow gives Refuse.
    const Case cases[] = {
        {kAllow, false, true, Step::Ask},     {kAllow, true, true, Step::FromMemory},
        {0, true, false, Step::FromMemory},   {0, false, true, Step::Refuse},
        {kAllow, false, false, Step::Refuse}, {kAllow | kNew, true, true, Step::Ask},
        {kNew, true, true, Step::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NmSecretRequest::Decide(c.flags, c.remembered, c.prompt), c.step)
            << "flags " << c.flags << " remembered " << c.remembered << " prompt " << c.prompt;
}

}  // namespace
