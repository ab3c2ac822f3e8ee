// Profiles as NetworkManager's Wi-Fi connections: the library's profile store against
// python3-dbusmock's settings service on a private bus per test.
#include <NetworkManager.h>
#include <gtest/gtest.h>

#include "NmStoreFixture.h"
#include "tests/support/TestCertificates.h"

namespace {

// An EAP-TLS profile as the editor leaves it, naming its certificates by hash.
WcProfileData EapTls(const std::string& name, const std::string& certificate, const std::string& root) {
    // certificate and root are certificate hashes, resolved against the files the tests write
    // under dir_/certs before anything is stored.
    WcProfileData d = ProfileDefaults::Record();
    d.profileName = name;
    d.ssid[0] = "CorpNet";
    d.securityType = WC_SECURITY_EAP_TLS;
    d.wpaMode = 1;
    d.encryptionOn = 1;
    d.eapOn = 1;
    d.loginName = "anna";
    d.certificate = certificate;
    d.rootAuthority = root;
    d.validateServer = 1;
    return d;
}

// Null becomes empty, so a path that NetworkManager left unset compares equal to an expected empty
// string.
std::string Text(const char* value) { return value ? value : ""; }

// No issuer gives a self-signed authority without extended key usage. An issuer gives a client
// certificate signed by it, for clientAuth.
TestCertificate::Options Issued(const std::string& name, const TestCertificate* issuer) {
    TestCertificate::Options o;
    o.commonName = name;
    o.issuer = issuer;
    o.authority = issuer == nullptr;
    o.extendedKeyUsage = issuer ? "clientAuth" : "";
    return o;
}

class NmStore : public NmStoreFixture {};

TEST_F(NmStore, Wpa2ProfileIsStoredReadBackWithoutSecretsInUserDataOrTraceAndActivated) {
    const WcProfileData record = Wpa2("Home", "HomeNet", kPassphrase);
    WcProfile* home = Store(record);
    WcProfileData read;
    ASSERT_EQ(home->GetData(&read), WC_STATUS_SUCCESS);
    EXPECT_EQ(read, record);

    // A second look, as another process would have it, gives the same.
    ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);
    WcProfile* found = nullptr;
    ASSERT_EQ(store_->GetProfileByName("HOME", &found), WC_STATUS_SUCCESS);
    EXPECT_EQ(found, home);  // the same object
    ASSERT_EQ(found->GetData(&read), WC_STATUS_SUCCESS);
    EXPECT_EQ(read, record);

    // The secret must sit in the wireless-security setting, where NetworkManager keeps it, and
    // nowhere in the user setting, which may be absent.
    NmConnectionPtr stored = Stored("Home");
    ASSERT_TRUE(stored);
    NMSettingWirelessSecurity* security = nm_connection_get_setting_wireless_security(stored.get());
    ASSERT_NE(security, nullptr);
    EXPECT_STREQ(nm_setting_wireless_security_get_key_mgmt(security), "wpa-psk");
    EXPECT_STREQ(nm_setting_wireless_security_get_psk(security), kPassphrase);
    if (auto* user = NM_SETTING_USER(nm_connection_get_setting(stored.get(), NM_TYPE_SETTING_USER))) {
        guint n = 0;
        const char* const* keys = nm_setting_user_get_keys(user, &n);
        for (guint i = 0; i < n; ++i)
            EXPECT_EQ(std::string(nm_setting_user_get_data(user, keys[i])).find(kPassphrase), std::string::npos)
                << keys[i];
    }

    // Gives the mock the network's passphrase so it can complete the activation. The wait then
    // polls the adapter until its state reaches DHCP success.
    ASSERT_EQ(bus_.SetNetworkSecret("HomeNet", kPassphrase), true);
    ASSERT_EQ(config_->SetActiveProfile(home, WC_ACTIVATE_NORMAL), WC_STATUS_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] {
        uint32_t state = 0;
        return adapter_->GetState(&state) == WC_STATUS_SUCCESS && state == WC_ADAPTER_STATE_DHCP_SUCCESS;
    }));
    std::string active;
    EXPECT_EQ(config_->GetActiveProfileName(&active), WC_STATUS_SUCCESS);
    EXPECT_EQ(active, "Home");

    const std::string log = Log();
    EXPECT_NE(log.find("Home"), std::string::npos);  // the trace is on
    EXPECT_EQ(log.find(kPassphrase), std::string::npos);
}

TEST_F(NmStore, ConnectionsOfAnotherClientComeAndGoWithTheChangeEvent) {
    // The fixture adds no connections, so the store starts empty.
    EXPECT_EQ(Walk(), std::vector<std::string>{});
    // Added straight on the mock: the library has to learn of it from the settings service, report
    // it as a store change, then find it by a lowercase name with its secret.
    const std::string path = bus_.AddWifiConnection("Cafe", "CafeNet", "wpa-psk", "cafe-secret");
    ASSERT_FALSE(path.empty()) << bus_.Error();
    EXPECT_TRUE(SawStoreChanged());
    WcProfile* cafe = nullptr;
    ASSERT_EQ(store_->GetProfileByName("cafe", &cafe), WC_STATUS_SUCCESS);
    WcProfileData data;
    ASSERT_EQ(cafe->GetData(&data), WC_STATUS_SUCCESS);
    EXPECT_EQ(data.ssid[0], "CafeNet");
    EXPECT_EQ(data.passphrase, "cafe-secret");

    // Renamed by the other client: the same object under the new name.
    sink_.Clear();
    NmConnectionPtr changed = AsConnection(bus_.ConnectionSettings(path));
    // Only the id changes and the connection path stays; the profile pointer taken earlier must
    // now report the new name.
    g_object_set(nm_connection_get_setting_connection(changed.get()), NM_SETTING_CONNECTION_ID, "Corner Cafe", nullptr);
    ASSERT_TRUE(bus_.UpdateConnection(path, nm_connection_to_dbus(changed.get(), NM_CONNECTION_SERIALIZE_ALL)));
    EXPECT_TRUE(SawStoreChanged());
    EXPECT_EQ(Walk(), std::vector<std::string>{"Corner Cafe"});
    std::string name;
    EXPECT_EQ(cafe->GetName(&name), WC_STATUS_SUCCESS);
    EXPECT_EQ(name, "Corner Cafe");

    sink_.Clear();
    // After removal the old pointer is still callable but answers WC_STATUS_NOT_FOUND, and the
    // count drops to zero.
    ASSERT_TRUE(bus_.RemoveConnection(path));
    EXPECT_TRUE(SawStoreChanged());
    uint32_t count = 99;
    EXPECT_EQ(store_->GetProfileCount(&count), WC_STATUS_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(cafe->GetName(&name), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(cafe->GetData(&data), WC_STATUS_NOT_FOUND);
}

TEST_F(NmStore, EditKeepsTheOtherToolsSettingsAndTheSavedSecret) {
    NmConnectionPtr other = AddOfficeOfAnotherTool();
    ASSERT_TRUE(other);

    // A refresh reads the connection the helper just changed, without waiting for the change
    // event.
    ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);
    WcProfile* office = nullptr;
    ASSERT_EQ(store_->GetProfileByName("Office", &office), WC_STATUS_SUCCESS);
    WcProfileData data;
    ASSERT_EQ(office->GetData(&data), WC_STATUS_SUCCESS);
    // Only fields the record covers change. The manual address, cloned MAC, foreign user key and
    // saved secret checked below must all survive the write.
    data.profileName = "Office 2";
    data.powerSaveMode = WC_PWR_MGMT_MAXIMUM;
    ASSERT_EQ(office->SetData(&data), WC_STATUS_SUCCESS);

    NmConnectionPtr now = Stored("Office 2");
    ASSERT_TRUE(now);
    NMSettingIPConfig* kept = nm_connection_get_setting_ip4_config(now.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(nm_setting_ip_config_get_method(kept), NM_SETTING_IP4_CONFIG_METHOD_MANUAL);
    ASSERT_EQ(nm_setting_ip_config_get_num_addresses(kept), 1u);
    EXPECT_STREQ(nm_ip_address_get_address(nm_setting_ip_config_get_address(kept, 0)), "10.1.2.3");
    EXPECT_STREQ(nm_setting_wireless_get_cloned_mac_address(nm_connection_get_setting_wireless(now.get())), "random");
    auto* nowUser = NM_SETTING_USER(nm_connection_get_setting(now.get(), NM_TYPE_SETTING_USER));
    ASSERT_NE(nowUser, nullptr);
    EXPECT_STREQ(nm_setting_user_get_data(nowUser, "other.tool"), "kept");
    EXPECT_STREQ(nm_setting_wireless_security_get_psk(nm_connection_get_setting_wireless_security(now.get())),
                 "office-secret");
    WcProfileData read;
    ASSERT_EQ(office->GetData(&read), WC_STATUS_SUCCESS);
    EXPECT_EQ(read, data);
}

TEST_F(NmStore, RefusedChangesLeaveNothingBehind) {
    WcProfile* home = Store(Wpa2("Home", "HomeNet", kPassphrase));
    // Snapshot of the mock's connection paths, to show that refused writes add nothing.
    const std::vector<std::string> before = bus_.Connections();

    // The mock refuses the named settings method, so SetData must report a write error, leave the
    // profile unlisted and leave no connection behind.
    ASSERT_TRUE(bus_.SetDenied("AddConnection2", true));
    WcProfile* added = nullptr;
    ASSERT_EQ(store_->CreateProfile(0, &added), WC_STATUS_SUCCESS);
    const WcProfileData cafe = Wpa2("Cafe", "CafeNet", "cafe-secret");
    EXPECT_EQ(added->SetData(&cafe), WC_STATUS_STORAGE_ERROR_WRITE);
    WcProfile* found = nullptr;
    EXPECT_EQ(store_->GetProfileByName("Cafe", &found), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(bus_.Connections(), before);
    ASSERT_TRUE(bus_.SetDenied("AddConnection2", false));
    EXPECT_EQ(added->SetData(&cafe), WC_STATUS_SUCCESS);  // still pending, so it may be stored later

    // A refused update must leave the in-memory record as it was before the call, not as
    // requested.
    ASSERT_TRUE(bus_.SetDenied("Update2", true));
    WcProfileData changed = Wpa2("Home", "OtherNet", "another-secret");
    EXPECT_EQ(home->SetData(&changed), WC_STATUS_STORAGE_ERROR_WRITE);
    WcProfileData read;
    ASSERT_EQ(home->GetData(&read), WC_STATUS_SUCCESS);
    EXPECT_EQ(read, Wpa2("Home", "HomeNet", kPassphrase));

    // Update2 stays denied here. The refused delete keeps both profiles, with Cafe after Home
    // because it was stored later.
    ASSERT_TRUE(bus_.SetDenied("Delete", true));
    EXPECT_EQ(store_->DeleteProfile(home), WC_STATUS_STORAGE_ERROR_WRITE);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Home", "Cafe"}));
    // Even the secret of the refused update stays out of the log.
    EXPECT_EQ(Log().find("another-secret"), std::string::npos);
}

TEST_F(NmStore, OrderDeleteExportAndImport) {
    // Another tool's connection follows Zelvo's profiles, whatever its name.
    ASSERT_FALSE(bus_.AddWifiConnection("Airport", "AirNet").empty());
    Store(Wpa2("Zeta", "ZetaNet", kPassphrase));
    WcProfile* beta = Store(Wpa2("beta", "BetaNet", "beta-secret"));
    Store(Wpa2("Alpha", "AlphaNet", "alpha-secret"));
    // The order is that of storing, not alphabetical, with the other tool's connection last. The
    // refresh shows that this order outlives a reread from the mock.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Zeta", "beta", "Alpha", "Airport"}));
    ASSERT_EQ(store_->RefreshFromStorage(0), WC_STATUS_SUCCESS);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Zeta", "beta", "Alpha", "Airport"}));

    WcProfile* taken = nullptr;
    ASSERT_EQ(store_->CreateProfile(0, &taken), WC_STATUS_SUCCESS);
    // Names clash regardless of case, so BETA is refused while beta exists.
    const WcProfileData clash = Wpa2("BETA", "x", "whatever1");
    EXPECT_EQ(taken->SetData(&clash), WC_STATUS_PROFILE_EXISTS);

    // The export file lives in dir_, so TearDown removes it.
    const std::string file = dir_ + "/beta.profile";
    ASSERT_EQ(store_->ExportProfile(beta, file, "exported"), WC_STATUS_SUCCESS);
    WcProfile* again = nullptr;
    // Importing a profile whose name is still taken is refused in the same way.
    EXPECT_EQ(store_->ImportProfile(&again, file), WC_STATUS_PROFILE_EXISTS);

    std::string path;
    // The path is kept to show that the delete removes that very connection. Afterwards the handle
    // answers WC_STATUS_NOT_FOUND, also to a second delete.
    ASSERT_TRUE(Stored("beta", &path));
    ASSERT_EQ(store_->DeleteProfile(beta), WC_STATUS_SUCCESS);
    const std::vector<std::string> left = bus_.Connections();
    EXPECT_EQ(std::find(left.begin(), left.end(), path), left.end());
    std::string name;
    EXPECT_EQ(beta->GetName(&name), WC_STATUS_NOT_FOUND);
    EXPECT_EQ(store_->DeleteProfile(beta), WC_STATUS_NOT_FOUND);

    // Imported at the end of Zelvo's profiles, with its secret.
    ASSERT_EQ(store_->ImportProfile(&again, file), WC_STATUS_SUCCESS);
    // The import goes after Alpha, the last profile stored here, and before the foreign Airport.
    // The read-back record shows that the export carried the passphrase.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Zeta", "Alpha", "beta", "Airport"}));
    WcProfileData read;
    ASSERT_EQ(again->GetData(&read), WC_STATUS_SUCCESS);
    EXPECT_EQ(read, Wpa2("beta", "BetaNet", "beta-secret"));
}

TEST_F(NmStore, EapTlsProfilesNamingCertificatesByHashAreStoredAsFilesAndReadBack) {
    // Two self-signed roots: one as PEM in the user's ROOT store and one as DER in the machine's,
    // so cases can point at either.
    const TestCertificate root(Issued("Corp Root", nullptr));
    const TestCertificate other(Issued("Other Root", nullptr));
    const std::string user = dir_ + "/certs/CurrentUser/";
    const std::string machine = dir_ + "/certs/LocalMachine/";
    ASSERT_TRUE(WriteTestFile(user + "ROOT/corp-root.pem", root.Pem()));
    ASSERT_TRUE(WriteTestFile(machine + "ROOT/other-root.der", other.Der()));

    // Four client certificates in the forms the cases cover: PEM with its key in one file, DER
    // with a separate key, PKCS#12 in the machine store, and PEM with a key encrypted under
    // dora-secret.
    const TestCertificate anna(Issued("anna", &root)), bert(Issued("bert", &root)), carl(Issued("carl", &root)),
        dora(Issued("dora", &root));
    ASSERT_TRUE(WriteTestFile(user + "MY/anna.pem", anna.Pem() + anna.KeyPem()));
    ASSERT_TRUE(WriteTestFile(user + "MY/bert.der", bert.Der()));
    ASSERT_TRUE(WriteTestFile(user + "MY/bert.key", bert.KeyPem()));
    ASSERT_TRUE(WriteTestFile(machine + "MY/carl.p12", carl.Pkcs12()));
    ASSERT_TRUE(WriteTestFile(user + "MY/dora.crt", dora.Pem()));
    ASSERT_TRUE(WriteTestFile(user + "MY/dora.key", dora.KeyPem("dora-secret")));

    struct Case {
        const char* name;
        const TestCertificate* client;
        std::string certificateFile, keyFile;
        const TestCertificate* authority;
        std::string authorityFile;
        std::string keyPassword;  // the record's, for an encrypted key
        NMSettingSecretFlags keyPasswordFlags;
    };
    // Expected key password flags: an unencrypted key needs no password. An encrypted key without
    // a password in the record is asked for at connection time; with one, the password is saved in
    // the connection. Where the certificate file holds the key, the key path is that same file.
    const std::vector<Case> cases = {
        {"PEM with its key", &anna, user + "MY/anna.pem", user + "MY/anna.pem", &root, user + "ROOT/corp-root.pem", "",
         NM_SETTING_SECRET_FLAG_NOT_REQUIRED},
        {"DER with a key file", &bert, user + "MY/bert.der", user + "MY/bert.key", &other,
         machine + "ROOT/other-root.der", "", NM_SETTING_SECRET_FLAG_NOT_REQUIRED},
        {"PKCS#12 of the machine", &carl, machine + "MY/carl.p12", machine + "MY/carl.p12", &root,
         user + "ROOT/corp-root.pem", "", NM_SETTING_SECRET_FLAG_NOT_REQUIRED},
        {"encrypted key, asked", &dora, user + "MY/dora.crt", user + "MY/dora.key", &root, user + "ROOT/corp-root.pem",
         "", NM_SETTING_SECRET_FLAG_NOT_SAVED},
        {"encrypted key, saved", &dora, user + "MY/dora.crt", user + "MY/dora.key", &root,
         user + "ROOT/corp-root.pem", "dora-secret", NM_SETTING_SECRET_FLAG_NONE},
    };
    for (const Case& c : cases) {
        WcProfileData record = EapTls(c.name, c.client->Hash(), c.authority->Hash());
        record.loginPassword = c.keyPassword;
        // Bits follow the same rule as the passphrase: dora-secret is 11 bytes, so 88 bits, and
        // the empty passwords give 0.
        record.loginPasswordBits = static_cast<uint32_t>(c.keyPassword.size() * 8);
        WcProfile* p = Store(record);
        WcProfileData read;
        ASSERT_EQ(p->GetData(&read), WC_STATUS_SUCCESS) << c.name;
        EXPECT_EQ(read, record) << c.name;

        NmConnectionPtr stored = Stored(c.name);
        ASSERT_TRUE(stored) << c.name;
        GError* error = nullptr;
        // nm_connection_verify checks that the stored connection is one NetworkManager itself
        // accepts, not just what the mock kept.
        EXPECT_TRUE(nm_connection_verify(stored.get(), &error)) << c.name << ": " << (error ? error->message : "");
        g_clear_error(&error);
        NMSetting8021x* x = nm_connection_get_setting_802_1x(stored.get());
        ASSERT_NE(x, nullptr) << c.name;
        EXPECT_STREQ(nm_setting_802_1x_get_eap_method(x, 0), "tls") << c.name;
        EXPECT_EQ(Text(nm_setting_802_1x_get_client_cert_path(x)), c.certificateFile) << c.name;
        EXPECT_EQ(Text(nm_setting_802_1x_get_private_key_path(x)), c.keyFile) << c.name;
        EXPECT_EQ(Text(nm_setting_802_1x_get_ca_cert_path(x)), c.authorityFile) << c.name;
        EXPECT_EQ(nm_setting_802_1x_get_private_key_password_flags(x), c.keyPasswordFlags) << c.name;
        EXPECT_EQ(Text(nm_setting_802_1x_get_private_key_password(x)), c.keyPassword) << c.name;
        // The hash stays Zelvo's; a password never goes to the user setting.
        auto* data = NM_SETTING_USER(nm_connection_get_setting(stored.get(), NM_TYPE_SETTING_USER));
        ASSERT_NE(data, nullptr) << c.name;
        // The hash is kept as a quoted string: the value is the hash wrapped in double quotes.
        EXPECT_STREQ(nm_setting_user_get_data(data, "zelvo.certificate"), ("\"" + c.client->Hash() + "\"").c_str());
        // Only a case with a saved password has something to search for in the user values.
        if (!c.keyPassword.empty()) {
            guint n = 0;
            const char* const* keys = nm_setting_user_get_keys(data, &n);
            for (guint i = 0; i < n; ++i)
                EXPECT_EQ(std::string(nm_setting_user_get_data(data, keys[i])).find(c.keyPassword), std::string::npos);
        }
    }
    // The log of the whole loop must not contain the key password.
    EXPECT_EQ(Log().find("dora-secret"), std::string::npos);
}

TEST_F(NmStore, CertificatesTheStoresCannotGiveAreRefusedAndNothingIsStored) {
    const TestCertificate root(Issued("Corp Root", nullptr));
    const TestCertificate second(Issued("Second Root", nullptr));
    const TestCertificate anna(Issued("anna", &root));
    const TestCertificate keyless(Issued("keyless", &root));
    const std::string user = dir_ + "/certs/CurrentUser/";
    ASSERT_TRUE(WriteTestFile(user + "ROOT/corp-root.pem", root.Pem()));
    ASSERT_TRUE(WriteTestFile(user + "ROOT/bundle.pem", second.Pem() + anna.Pem()));
    ASSERT_TRUE(WriteTestFile(user + "MY/anna.pem", anna.Pem() + anna.KeyPem()));
    ASSERT_TRUE(WriteTestFile(user + "MY/keyless.pem", keyless.Pem()));
    ASSERT_TRUE(WriteTestFile(user + "MY/chain.pem", root.Pem() + keyless.Pem() + keyless.KeyPem()));
    // A hash matching none of the certificates written above.
    const std::string unknown = "0123456789ABCDEF0123456789ABCDEF01234567";

    struct Case {
        const char* name;
        std::string certificate, authority;
        std::string logged;  // what the log says, after the hash
    };
    // Each case fails at a different check: an unknown client hash; an unknown authority hash; the
    // root used as a client although its file has no key; keyless, whose key appears only in
    // chain.pem after the root certificate; and Second Root, whose only file also holds anna's
    // certificate.
    const std::vector<Case> cases = {
        {"unknown client", unknown, root.Hash(), "client certificate " + unknown + " is not in the certificate store"},
        {"unknown authority", anna.Hash(), unknown,
         "root certification authority " + unknown + " is not in the certificate store"},
        {"no private key", root.Hash(), root.Hash(), "has no private key"},
        {"behind another certificate", keyless.Hash(), root.Hash(), "only behind another certificate"},
        {"authority in a bundle", anna.Hash(), second.Hash(), "NetworkManager would trust all of them"},
    };
    // One snapshot serves all cases, since no refused record may add a connection.
    const std::vector<std::string> before = bus_.Connections();
    for (const Case& c : cases) {
        WcProfile* p = nullptr;
        ASSERT_EQ(store_->CreateProfile(0, &p), WC_STATUS_SUCCESS);
        const WcProfileData record = EapTls(c.name, c.certificate, c.authority);
        // Refused certificates give WC_STATUS_NOT_SUPPORTED, not a write error, and leave the new
        // profile unlisted.
        EXPECT_EQ(p->SetData(&record), WC_STATUS_NOT_SUPPORTED) << c.name;
        EXPECT_EQ(bus_.Connections(), before) << c.name;
        WcProfile* found = nullptr;
        EXPECT_EQ(store_->GetProfileByName(c.name, &found), WC_STATUS_NOT_FOUND) << c.name;
        // The log explains the refusal in the words given for each case; on a miss, the whole log
        // is printed.
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.name << ":\n" << Log();
    }
    // None of the refused new profiles shows in a walk.
    EXPECT_EQ(Walk(), std::vector<std::string>{});
}

}  // namespace
