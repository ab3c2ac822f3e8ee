// Profile records as NetworkManager connections: every field survives a store and a reload, each
// security method gives a connection NetworkManager accepts, secrets stay in the secret settings,
// connections of other tools keep what Zelvo does not show, and what cannot be expressed is refused.
#include <gtest/gtest.h>

#include <NetworkManager.h>

#include <functional>
#include <set>
#include <string>

#include "zelcore/common/ProfileDefaults.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/nm/NmProfileMap.h"

namespace {

// Fixed UUID handed to every ToConnection call here; a new connection takes it as its UUID, while
// a connection built on an existing one keeps that one's UUID, as ExpectForeignSettingsKept
// checks.
constexpr const char* kUuid = "8a3c1e52-5d2f-4f1e-9d7b-2b1f6c0e4a11";

// Certificates and PACs as a certificate store would hand them out.
class StoreFiles : public NmCertificateFiles {
public:
    // Answers lookups by hash: the smart-card hash yields PKCS#11 URIs, the client hash yields
    // file paths, and any other hash returns false without writing the error text, so the "not in
    // the certificate store" message the refusal test expects is composed by the map itself.
    bool ClientCertificate(const std::string& hash, ClientFiles* files, std::string*) override {
        if (hash == kSmartCardHash) {
            files->certificate = "pkcs11:token=Card;object=Auth%20Cert;type=cert";
            files->privateKey = "pkcs11:token=Card;object=Auth%20Key;type=private";
            return true;
        }
        if (hash != kClientHash) return false;
        files->certificate = "/var/lib/zelvo/certs/client.pem";
        files->privateKey = "/var/lib/zelvo/certs/client.key";
        // Plain marks a key file without a password of its own; with an empty login password the
        // stored private-key password flags become NOT_REQUIRED, as the certificate test checks.
        files->key = ClientFiles::Key::Plain;
        return true;
    }
    // Only the root hash resolves here; the "files named directly" method case gives a path as
    // root authority and still stores, so a path does not need to be found by this lookup.
    bool Authority(const std::string& hash, std::string* certificate, std::string*) override {
        if (hash != kRootHash) return false;
        *certificate = "/var/lib/zelvo/certs/root.pem";
        return true;
    }
    // A PAC file path comes back only for a non-empty authority list; an empty list yields an
    // empty string, which goes with the refusal naming the PAC for EAP-FAST with neither
    // authorities nor auto provisioning.
    std::string PacFile(const std::vector<std::string>& authorities) override {
        return authorities.empty() ? std::string() : "/var/lib/zelvo/pac/user.pac";
    }
    // The three hashes are opaque keys that records put into certificate and rootAuthority; tests
    // compare against the names, never against their contents.
    static constexpr const char* kClientHash = "0A1B2C3D4E5F60718293A4B5C6D7E8F901234567";
    static constexpr const char* kSmartCardHash = "FFEEDDCCBBAA99887766554433221100FFEEDDCC";
    static constexpr const char* kRootHash = "1111222233334444555566667777888899990000";
};

// Every test record starts here, so compared with the plain defaults it always differs in
// profileName and ssid[0]; the round-trip coverage count picks those two fields up from every case
// this way.
WcProfileData Base() {
    WcProfileData d = ProfileDefaults::Record();
    d.profileName = "Office";
    d.ssid[0] = "corpnet";
    return d;
}

// The editor's flags for a method.
WcProfileData WithMethod(int32_t type, uint8_t wpaMode) {
    // Starts from Base, so a case that replaces its record with WithMethod drops anything set
    // before; the cases call it first and then set their own fields.
    WcProfileData d = Base();
    d.securityType = type;
    d.wpaMode = wpaMode;
    // Encryption is on for every method but disabled. PSK with wpaMode 0 is static WEP and with 1
    // a WPA passphrase, as the method table's key management "none" and "wpa-psk" show.
    d.encryptionOn = type != WC_SECURITY_DISABLED;
    // EAP is off only for disabled, PSK and Host Based EAP; LEAP and the other types have it on.
    // For EAP types the method table shows wpaMode 0 giving key management ieee8021x and 1 giving
    // wpa-eap.
    d.eapOn = type != WC_SECURITY_DISABLED && type != WC_SECURITY_PSK && type != WC_SECURITY_HOST_BASED_EAP;
    return d;
}

// A fresh StoreFiles for each call. {true, 5} reads as autoconnect on with priority 5, matching
// the {false, -7} call below, where the connection reports autoconnect off and priority -7.
NmProfileMap::Result Store(const WcProfileData& d, NMConnection* existing = nullptr) {
    StoreFiles files;
    return NmProfileMap::ToConnection(d, existing, kUuid, {true, 5}, &files);
}

// Returns an empty string both when the connection has no user setting and when the key is
// missing, so tests read "" as "not stored".
std::string UserData(NMConnection* c, const char* key) {
    auto* user = NM_SETTING_USER(nm_connection_get_setting_by_name(c, NM_SETTING_USER_SETTING_NAME));
    const char* value = user ? nm_setting_user_get_data(user, key) : nullptr;
    return value ? value : "";
}

// Every value of the user setting, to look for texts that must not be there.
std::string AllUserData(NMConnection* c) {
    auto* user = NM_SETTING_USER(nm_connection_get_setting_by_name(c, NM_SETTING_USER_SETTING_NAME));
    std::string all;
    guint n = 0;
    const char* const* keys = user ? nm_setting_user_get_keys(user, &n) : nullptr;
    // With no user setting n stays 0 and the loop does nothing, giving ""; otherwise each key
    // becomes one "key=value" line.
    for (guint i = 0; i < n; ++i) all += std::string(keys[i]) + "=" + nm_setting_user_get_data(user, keys[i]) + "\n";
    return all;
}

// The fields whose profile text differs between two records.
std::set<std::string> ChangedFields(const WcProfileData& a, const WcProfileData& b) {
    // Compares the profile text of both records line by line; a line found in only one of them
    // contributes its key, the text before " = ". Example: Base against the defaults differs in
    // the profileName and ssid[0] lines, giving those two keys.
    std::string ta, tb;
    ProfileText::WriteRecord(a, &ta);
    ProfileText::WriteRecord(b, &tb);
    const auto lines = [](const std::string& t) {
        std::set<std::string> s;
        // e is assigned inside the substr call, so each step takes the text from p up to the next
        // newline, and p then moves just past it.
        for (size_t p = 0, e; p < t.size(); p = e + 1) s.insert(t.substr(p, (e = t.find('\n', p)) - p));
        return s;
    };
    std::set<std::string> out;
    const auto la = lines(ta), lb = lines(tb);
    for (const std::string& l : la)
        if (!lb.count(l)) out.insert(l.substr(0, l.find(" = ")));
    for (const std::string& l : lb)
        if (!la.count(l)) out.insert(l.substr(0, l.find(" = ")));
    return out;
}

// One round-trip case: name labels failures, apply edits a record that starts as Base.
struct Edit {
    const char* name;
    std::function<void(WcProfileData&)> apply;
};

// Records with non-default values in every field, each one a profile the editor can store.
const std::vector<Edit>& RoundTripCases() {
    // Built once on first call. Taken together the cases set a non-default value in every field of
    // the record, which the round-trip test checks after running them.
    static const std::vector<Edit> cases = {
        {"general",
         [](WcProfileData& d) {
             // Three SSIDs, the last holding non-ASCII bytes, so the whole list and its byte
             // content must survive the round trip.
             d.ssid = {"corpnet", "corpnet-2", "guest \xC3\xA9"};
             d.clientName = "laptop-7";
             d.reserved018 = "r18";
             d.reserved044 = "r44";
             d.reserved028 = -3;
             d.reserved041 = 9;
             d.ownerScope = WC_OWNER_SCOPE_PRIVATE;
             d.ownerUserName = "anna";
         }},
        {"network type 5 reads as infrastructure and stays 5", [](WcProfileData& d) { d.networkType = 5; }},
        {"radio",
         [](WcProfileData& d) {
             d.powerSaveMode = WC_PWR_MGMT_MAXIMUM;
             d.txPowerBG = 20;
             d.txPowerA = 11;
             d.wirelessModes = WC_WIRELESS_MODE_G | WC_WIRELESS_MODE_VELA_G;
             d.adHocMode = WC_WIRELESS_MODE_G;
             d.adHocChannel = 6;  // kept for ad hoc use, no channel lock here
             d.preambleShortLong = 0;
             d.qosEnabled = 0;
             d.extendedRange = 1;
             d.authMode80211 = WC_AUTH_MODE_AUTO;
             d.lockTxPower = 1;
             d.roamingPolicy = 4;
         }},
        {"5 GHz with a public safety band", [](WcProfileData& d) { d.wirelessModes = WC_WIRELESS_MODE_A | 0x300; }},
        {"one preferred access point locks the BSSID", [](WcProfileData& d) { d.preferredAp[0] = "0013E8A1B2C3"; }},
        {"several preferred access points",
         [](WcProfileData& d) {
             // Only a single preferred access point is named as locking the BSSID; this list must
             // still read back slot for slot, its empty first slot included.
             d.preferredAp = {"", "0013E8A1B2C3", "0013E8A1B2C4", "00DEADBEEF01"};
         }},
        {"ad hoc on channel 11",
         [](WcProfileData& d) {
             d.networkType = WC_NETWORK_TYPE_ADHOC;
             d.adHocMode = WC_WIRELESS_MODE_G;
             // Channel 11 with mode G is accepted; the refusal test puts channel 40 with mode B
             // and expects "channel 40" in the error.
             d.adHocChannel = 11;
             d.preambleShortLong = 0;
         }},
        {"ad hoc on 5 GHz channel 36",
         [](WcProfileData& d) {
             d.networkType = WC_NETWORK_TYPE_ADHOC;
             d.adHocMode = WC_WIRELESS_MODE_VELA_A;
             d.adHocChannel = 36;
         }},
        {"static WEP",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             d.keyIsHex = 1;
             // Hexadecimal WEP keys: 10 digits for size 40 and 26 for size 104, the two lengths
             // the refusal message for a bad key names.
             d.wepKey[0] = {"0123456789", 40};
             d.wepKey[2] = {"0123456789abcdef0123456789", 104};
             d.wepKey[3].size = 104;  // an empty key keeps its size
             // txKeyIndex counts from 1: here 3 selects wepKey[2]. The secrets test sets 2 for
             // wepKey[1], which NetworkManager reads at its index 1.
             d.txKeyIndex = 3;
             d.authMode80211 = WC_AUTH_MODE_SHARED;
             d.mixedCells = 1;
             d.reserved08C = "kept";
             d.reserved090 = 77;
         }},
        {"static WEP in ASCII",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             // ASCII WEP keys: 13 characters for size 104 and 5 for size 40, one byte per
             // character.
             d.wepKey[1] = {"abcdefghijklm", 104};
             d.wepKey[3] = {"abcde", 40};
             d.wepKey[0].size = 104;
         }},
        {"LEAP prompting automatically",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 1);
             d.loginName = "anna";
             // autoPrompt means the password is asked at each connect; the secrets test shows such
             // a password ends up flagged NOT_SAVED and listed in dropped.
             d.autoPrompt = 1;
         }},
        {"LEAP prompting manually",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 1);
             d.loginName = "anna";
             d.manualPrompt = 1;
         }},
        {"WPA passphrase of 64 hexadecimal digits",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 1);
             // 64 hexadecimal digits carry 4 bits each, so passphraseBits is 64 × 4 = 256; an
             // ASCII passphrase counts 8 bits per character instead.
             d.passphrase = std::string(64, 'a');
             d.passphraseBits = 256;
             d.keyIsHex = 1;
         }},
        {"LEAP with saved credentials",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 0);
             d.loginName = "anna";
             d.loginPassword = "leap secret";
             // Bit counts follow the password length at 8 per character: "leap secret" has 11
             // characters, 11 × 8 = 88. Most other password bit fields in these cases match their
             // passwords the same way.
             d.loginPasswordBits = 88;
             d.domain = "CORP";
             d.includeLogonDomain = 1;
             d.noNetworkUntilLogon = 1;
             d.leapTimeout = 120;
             d.resumeSession = 1;
             d.groupPolicyDelay = 60;
             d.limitDcTime = 1;
             d.dcTimeLimit = 30;
         }},
        {"PEAP (EAP-GTC) with a static password",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PEAP_GTC, 1);
             d.userName = "anna";
             d.password = "gtc static";
             d.passwordBits = 80;
             // With gtcStaticPassword set the GTC password is a saved one; without it, as in the
             // secrets test's "GTC token" case, it is flagged NOT_SAVED.
             d.gtcStaticPassword = 1;
             d.loginName = "anonymous";
             d.domain = "radius.example.org";
             // Root authority given as a store hash, which StoreFiles::Authority resolves to a
             // file path.
             d.rootAuthority = StoreFiles::kRootHash;
             d.useMachineInfo = 1;
             d.useWindowsLogon = 1;
             d.locked = 1;
         }},
        {"PEAP (EAP-MSCHAP V2) with a certificate inside",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PEAP_MSCHAPV2, 1);
             // innerMethod 1 is accepted for PEAP with MSCHAP V2 here, while the same value for
             // EAP-FAST is refused with a message naming MSCHAPv2 and GTC.
             d.innerMethod = 1;
             d.userName = "anna";
             d.certificate = StoreFiles::kClientHash;
             d.validateServer = 0;
         }},
        {"EAP-TLS with a smart card",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TLS, 0);
             d.certificate = StoreFiles::kSmartCardHash;
             d.rootAuthority = StoreFiles::kRootHash;
             d.loginName = "anna@example.org";
             d.alwaysUserAuth = 1;
             // With a smart card the login password is the card's PIN; the certificate test finds
             // it as the private key password beside the PKCS#11 URIs.
             d.useSmartCard = 1;
             d.loginPassword = "4711";
             d.loginPasswordBits = 32;
         }},
        {"EAP-SIM",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_SIM, 1);
             d.simCardName = "3B 9F 95 80 1F C7 80 31";
             d.loginName = "1234567890@wlan.example";
             d.loginPassword = "0000";
             d.loginPasswordBits = 32;
             d.useSmartCard = 1;
         }},
        {"EAP-FAST",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_FAST, 1);
             d.innerMethod = 2;
             d.userName = "anna";
             d.password = "fast gtc";
             d.passwordBits = 64;
             d.gtcStaticPassword = 1;
             d.fastCertificate = "ABCDEF";
             d.fastOldAuthority = "old-authority";
             d.fastAutoProvisioning = 1;
             d.fastSameGroup = 1;
             d.fastProvSameMethod = 1;
             d.fastProvUseWindowsLogon = 1;
             d.fastProvAutoPrompt = 1;
             d.fastProvManualPrompt = 1;
             d.fastNoNetworkUntilLogon = 1;
             d.fastProvIncludeLogonDomain = 1;
             d.reserved0EC = 12;
             d.fastProvCertificate = "C0FFEE";
             d.fastProvRootAuthority = "BEEF";
             d.fastProvDomain = "prov.example.org";
             d.fastProvLoginName = "prov";
             d.fastProvGtcStaticPassword = 1;
             d.fastProvMethod = 2;
             d.fastProvUserName = "prov-user";
             // fastProvPasswordBits is set while fastProvPassword stays empty: the password itself
             // is never stored, so only its bit count can take part in the round trip.
             d.fastProvPasswordBits = 48;
             d.reserved114 = "r114";
             d.fastProvValidateServer = 1;
             d.fastMachineInfo = 1;
             // Entries with a quote, a backslash, a space and an empty entry: the quoted text form
             // used for user keys must escape them for the list to read back unchanged.
             d.fastAuthorities = {"A1B2C3D4", "quote \" and \\ and space", ""};
         }},
        {"unused bytes",
         [](WcProfileData& d) {
             // Non-zero bytes at both ends of the reserved arrays show they are kept byte for
             // byte, not rebuilt from defaults.
             d.reserved130 = {1, 2, 3, 4, 5, 6, 7, 0xFF};
             d.reserved14C[0] = 0x42;
             d.reserved14C[95] = 0x99;
         }},
        {"flags that do not follow the method", [](WcProfileData& d) { d.encryptionOn = 1, d.eapOn = 1; }},
        {"EAP-TTLS",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TTLS, 1);
             d.userName = "anna";
             d.password = "ttls pw";
             d.passwordBits = 56;
             d.loginName = "anonymous@example.org";
             d.certificate = StoreFiles::kClientHash;  // shown by the dialog, not used by the method
         }},
    };
    return cases;
}

// For each case: note which fields differ from the defaults, store, read back with notes, and
// expect the same record with no notes. Afterwards every key of the profile text must belong to
// some case.
TEST(NmProfileMap, EveryFieldSurvivesAStoreAndAReload) {
    std::set<std::string> covered;
    for (const Edit& edit : RoundTripCases()) {
        WcProfileData record = Base();
        edit.apply(record);
        const auto changed = ChangedFields(ProfileDefaults::Record(), record);
        covered.insert(changed.begin(), changed.end());
        const NmProfileMap::Result stored = Store(record);
        // ASSERT stops the test at the first case that cannot be stored, since the later checks
        // would use a null connection.
        ASSERT_TRUE(stored.connection) << edit.name << ": " << stored.error;
        std::vector<std::string> notes;
        const WcProfileData read = NmProfileMap::FromConnection(stored.connection.get(), &notes);
        // The set of differing field names makes a failure readable; the == check that follows
        // asserts equality of the record itself.
        EXPECT_EQ(ChangedFields(record, read), std::set<std::string>{}) << edit.name;
        EXPECT_TRUE(read == record) << edit.name;
        // Notes collect what FromConnection had to ignore or shorten; the map's own output must
        // yield none.
        EXPECT_TRUE(notes.empty()) << edit.name;
    }
    // The table reaches every field of the record, so a field added later must be mapped too.
    std::string all;
    ProfileText::WriteRecord(ProfileDefaults::Record(), &all);
    // Walks the default record's text line by line, taking the key before " = " on each, so a
    // field added to the record and its text form fails here until a case sets it.
    for (size_t p = 0, e; p < all.size(); p = e + 1) {
        e = all.find('\n', p);
        const std::string key = all.substr(p, all.find(" = ", p) - p);
        // fastProvPassword is never stored, so no case can make it survive a round trip; it is the
        // one key exempt.
        if (key != "fastProvPassword") {
            EXPECT_TRUE(covered.count(key)) << key << " is in no case";
        }
    }
    // Checked by name as well, so the list entries set in the EAP-FAST case are known to be
    // counted.
    EXPECT_TRUE(covered.count("fastAuthorities[0]"));
}

TEST(NmProfileMap, FieldsNetworkManagerKnowsAreItsSettings) {
    WcProfileData d = Base();
    d.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    d.ownerUserName = "anna";
    d.preferredAp[0] = "0013E8A1B2C3";
    d.wirelessModes = WC_WIRELESS_MODE_A;
    d.powerSaveMode = WC_PWR_MGMT_MAXIMUM;
    // No certificate files are given; this record has no EAP, and storing succeeds without them.
    // {false, -7} turns autoconnect off with a negative priority.
    const NmProfileMap::Result r = NmProfileMap::ToConnection(d, nullptr, kUuid, {false, -7}, nullptr);
    ASSERT_TRUE(r.connection) << r.error;
    NMConnection* c = r.connection.get();
    NMSettingConnection* sc = nm_connection_get_setting_connection(c);
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    EXPECT_STREQ(nm_setting_connection_get_id(sc), "Office");
    EXPECT_STREQ(nm_setting_connection_get_uuid(sc), kUuid);
    EXPECT_STREQ(nm_setting_connection_get_connection_type(sc), "802-11-wireless");
    EXPECT_FALSE(nm_setting_connection_get_autoconnect(sc));
    EXPECT_EQ(nm_setting_connection_get_autoconnect_priority(sc), -7);
    // A private profile gives exactly one permission, for its owner; any other user is refused.
    ASSERT_EQ(nm_setting_connection_get_num_permissions(sc), 1u);
    EXPECT_TRUE(nm_setting_connection_permissions_user_allowed(sc, "anna"));
    EXPECT_FALSE(nm_setting_connection_permissions_user_allowed(sc, "bob"));
    gsize n = 0;
    // The SSID is raw bytes, not a NUL-terminated string, so it is read with its length n.
    const auto* ssid = static_cast<const char*>(g_bytes_get_data(nm_setting_wireless_get_ssid(w), &n));
    EXPECT_EQ(std::string(ssid, n), "corpnet");
    EXPECT_STREQ(nm_setting_wireless_get_mode(w), "infrastructure");
    // wirelessModes A alone selects band "a".
    EXPECT_STREQ(nm_setting_wireless_get_band(w), "a");
    EXPECT_STREQ(nm_setting_wireless_get_bssid(w), "00:13:E8:A1:B2:C3");
    // Maximum power saving maps to NetworkManager's plain "enable"; the user key checked below
    // keeps the record's own value beside it.
    EXPECT_EQ(nm_setting_wireless_get_powersave(w), uint32_t{NM_SETTING_WIRELESS_POWERSAVE_ENABLE});
    EXPECT_EQ(nm_connection_get_setting_wireless_security(c), nullptr);
    // Fields that NetworkManager says already are not repeated in the user setting.
    EXPECT_EQ(AllUserData(c), "zelvo.powerSaveMode=1\n");
    EXPECT_EQ(r.notUsed, std::vector<std::string>{"powerSaveMode"});  // normal and maximum are one "on"

    // Shared with every user: no permission at all.
    d.ownerScope = WC_OWNER_SCOPE_ALL_USERS;
    d.ownerUserName.clear();
    // This record has no EAP, so the certificate files that Store passes in are not needed.
    const NmProfileMap::Result shared = Store(d);
    ASSERT_TRUE(shared.connection) << shared.error;
    EXPECT_EQ(nm_setting_connection_get_num_permissions(nm_connection_get_setting_connection(shared.connection.get())),
              0u);
}

// Expected key management, first EAP method and phase 2 method; nullptr means the setting or value
// is absent.
struct MethodCase {
    const char* name;
    std::function<void(WcProfileData&)> apply;
    const char *keyMgmt, *eap, *phase2;
};

const std::vector<MethodCase>& MethodCases() {
    static const std::vector<MethodCase> cases = {
        {"open", [](WcProfileData&) {}, nullptr, nullptr, nullptr},
        {"WEP 64 bit hexadecimal, open authentication",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             d.keyIsHex = 1;
             d.wepKey[0] = {"A1B2C3D4E5", 40};
         },
         "none", nullptr, nullptr},
        {"WEP 128 bit ASCII, shared key, transmit key 4",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             // "thirteen char" is 13 characters, an ASCII key of size 104; txKeyIndex 4 makes this
             // fourth key the transmit key.
             d.wepKey[3] = {"thirteen char", 104};
             d.txKeyIndex = 4;
             d.authMode80211 = WC_AUTH_MODE_SHARED;
         },
         "none", nullptr, nullptr},
        {"WPA passphrase",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 1);
             d.passphrase = "correct horse battery";
             // 21 characters × 8 = 168 bits.
             d.passphraseBits = 21 * 8;
         },
         "wpa-psk", nullptr, nullptr},
        {"802.1x LEAP",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 0);
             d.loginName = "anna";
             d.loginPassword = "pw";
             d.loginPasswordBits = 16;
         },
         "ieee8021x", "leap", nullptr},
        {"WPA LEAP with prompting",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 1);
             d.loginName = "anna";
             d.manualPrompt = 1;
         },
         "wpa-eap", "leap", nullptr},
        {"PEAP (EAP-GTC) with a token",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PEAP_GTC, 1);
             d.userName = "anna";
             d.loginName = "anonymous";
             d.rootAuthority = StoreFiles::kRootHash;
         },
         "wpa-eap", "peap", "gtc"},
        {"PEAP (EAP-MSCHAP V2) over 802.1x, any authority",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PEAP_MSCHAPV2, 0);
             d.userName = "anna";
             d.password = "pw";
             d.passwordBits = 16;
         },
         "ieee8021x", "peap", "mschapv2"},
        {"EAP-TLS from the certificate store",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TLS, 1);
             d.loginName = "anna";
             d.certificate = StoreFiles::kClientHash;
             d.rootAuthority = StoreFiles::kRootHash;
         },
         "wpa-eap", "tls", nullptr},
        {"EAP-TLS with files named directly",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TLS, 1);
             d.loginName = "anna";
             // Paths instead of store hashes: StoreFiles knows neither, yet the store must
             // succeed, unlike the refused unknown hash DEADBEEF, so such values are taken as file
             // names.
             d.certificate = "/etc/ssl/private/anna.p12";
             d.rootAuthority = "/etc/ssl/certs/corp-root.pem";
         },
         "wpa-eap", "tls", nullptr},
        {"EAP-TTLS with MSCHAPv2",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TTLS, 1);
             d.userName = "anna";
             d.password = "pw";
             d.passwordBits = 16;
             // validateServer 0; the certificate test shows this leaves no CA certificate and
             // system CA certificates off.
             d.validateServer = 0;
         },
         "wpa-eap", "ttls", "mschapv2"},
        {"EAP-SIM",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_SIM, 1);
             d.useSmartCard = 1;
         },
         "wpa-eap", "sim", nullptr},
        {"EAP-FAST with its PAC file",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_FAST, 1);
             d.userName = "anna";
             d.password = "pw";
             d.passwordBits = 16;
             // One authority is enough for StoreFiles::PacFile to return a path; with none and no
             // auto provisioning the store is refused.
             d.fastAuthorities = {"A1B2"};
         },
         "wpa-eap", "fast", "mschapv2"},
        {"EAP-FAST provisioned automatically",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_FAST, 0);
             d.innerMethod = 2;
             d.userName = "anna";
             // Auto provisioning takes the place of a PAC list; wpaMode 0 gives key management
             // ieee8021x and innerMethod 2 gives phase 2 GTC.
             d.fastAutoProvisioning = 1;
         },
         "ieee8021x", "fast", "gtc"},
        {"ad hoc open", [](WcProfileData& d) { d.networkType = WC_NETWORK_TYPE_ADHOC; }, nullptr, nullptr, nullptr},
        {"ad hoc WEP",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             d.networkType = WC_NETWORK_TYPE_ADHOC;
             d.wepKey[0] = {"abcde", 40};
         },
         "none", nullptr, nullptr},
        {"ad hoc WPA",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 1);
             d.networkType = WC_NETWORK_TYPE_ADHOC;
             d.adHocChannel = 1;
             d.passphrase = "ad hoc passphrase";
             d.passphraseBits = 17 * 8;
         },
         "wpa-psk", nullptr, nullptr},
    };
    return cases;
}

// Each method must produce a connection nm_connection_verify accepts, with the expected key
// management, EAP method and phase 2, and must read back to the same fields.
TEST(NmProfileMap, EachSecurityMethodIsAVerifiedConnectionAndReadsBack) {
    for (const MethodCase& m : MethodCases()) {
        WcProfileData record = Base();
        m.apply(record);
        const NmProfileMap::Result r = Store(record);
        ASSERT_TRUE(r.connection) << m.name << ": " << r.error;
        NMConnection* c = r.connection.get();
        GError* error = nullptr;
        EXPECT_TRUE(nm_connection_verify(c, &error)) << m.name << ": " << (error ? error->message : "");
        // Resets error so the next iteration again passes &error pointing to null, as GLib
        // requires.
        g_clear_error(&error);
        NMSettingWirelessSecurity* ws = nm_connection_get_setting_wireless_security(c);
        NMSetting8021x* x = nm_connection_get_setting_802_1x(c);
        EXPECT_STREQ(ws ? nm_setting_wireless_security_get_key_mgmt(ws) : nullptr, m.keyMgmt) << m.name;
        // The first EAP method is read only when there is one, so a method without EAP compares as
        // nullptr.
        EXPECT_STREQ(x && nm_setting_802_1x_get_num_eap_methods(x) ? nm_setting_802_1x_get_eap_method(x, 0) : nullptr,
                     m.eap)
            << m.name;
        EXPECT_STREQ(x ? nm_setting_802_1x_get_phase2_auth(x) : nullptr, m.phase2) << m.name;
        const WcProfileData read = NmProfileMap::FromConnection(c);
        EXPECT_EQ(ChangedFields(record, read), std::set<std::string>{}) << m.name;
    }
}

TEST(NmProfileMap, CertificatesAndPacFilesAreFilesOrUris) {
    WcProfileData d = WithMethod(WC_SECURITY_EAP_TLS, 1);
    d.loginName = "anna";
    d.certificate = StoreFiles::kSmartCardHash;
    d.useSmartCard = 1;
    d.loginPassword = "4711";
    d.rootAuthority = StoreFiles::kRootHash;
    NmProfileMap::Result r = Store(d);
    ASSERT_TRUE(r.connection) << r.error;
    NMSetting8021x* x = nm_connection_get_setting_802_1x(r.connection.get());
    // PKCS#11 identifiers are stored as URIs and file names as paths; each shows only through its
    // own getter.
    EXPECT_STREQ(nm_setting_802_1x_get_client_cert_uri(x), "pkcs11:token=Card;object=Auth%20Cert;type=cert");
    EXPECT_STREQ(nm_setting_802_1x_get_private_key_uri(x), "pkcs11:token=Card;object=Auth%20Key;type=private");
    EXPECT_STREQ(nm_setting_802_1x_get_ca_cert_path(x), "/var/lib/zelvo/certs/root.pem");
    EXPECT_STREQ(nm_setting_802_1x_get_private_key_password(x), "4711");  // the card's PIN

    // The same record switched to the file-based client certificate, with no password and no
    // server validation.
    d.certificate = StoreFiles::kClientHash;
    d.useSmartCard = 0;
    d.loginPassword.clear();
    d.validateServer = 0;
    r = Store(d);
    ASSERT_TRUE(r.connection) << r.error;
    x = nm_connection_get_setting_802_1x(r.connection.get());
    EXPECT_STREQ(nm_setting_802_1x_get_client_cert_path(x), "/var/lib/zelvo/certs/client.pem");
    EXPECT_STREQ(nm_setting_802_1x_get_private_key_path(x), "/var/lib/zelvo/certs/client.key");
    // A key without a password: NetworkManager must not ask for one.
    EXPECT_EQ(nm_setting_802_1x_get_private_key_password_flags(x), NM_SETTING_SECRET_FLAG_NOT_REQUIRED);
    // With validateServer 0 no CA certificate is set, so its scheme is UNKNOWN, and the system CA
    // store is not used either.
    EXPECT_EQ(nm_setting_802_1x_get_ca_cert_scheme(x), NM_SETTING_802_1X_CK_SCHEME_UNKNOWN);
    EXPECT_FALSE(nm_setting_802_1x_get_system_ca_certs(x));

    WcProfileData fast = WithMethod(WC_SECURITY_EAP_FAST, 1);
    fast.userName = "anna";
    fast.fastAuthorities = {"A1B2"};
    fast.fastAutoProvisioning = 1;
    r = Store(fast);
    ASSERT_TRUE(r.connection) << r.error;
    x = nm_connection_get_setting_802_1x(r.connection.get());
    EXPECT_STREQ(nm_setting_802_1x_get_pac_file(x), "/var/lib/zelvo/pac/user.pac");
    // Auto provisioning is written as phase1-fast-provisioning "3".
    EXPECT_STREQ(nm_setting_802_1x_get_phase1_fast_provisioning(x), "3");
}

// LEAP, GTC and TTLS all keep their password in the 802.1x password, so these two helpers serve
// all three cases.
const char* Password8021x(NMConnection* c) {
    return nm_setting_802_1x_get_password(nm_connection_get_setting_802_1x(c));
}
NMSettingSecretFlags PasswordFlags8021x(NMConnection* c) {
    return nm_setting_802_1x_get_password_flags(nm_connection_get_setting_802_1x(c));
}

TEST(NmProfileMap, SecretsStayInTheSecretSettingsWithTheirFlags) {
    // Each case: how to build the record, the secret text, how to read the secret and its flags
    // back, and whether the secret is expected to be saved.
    const struct {
        const char* name;
        std::function<void(WcProfileData&)> apply;
        const char* secret;
        std::function<const char*(NMConnection*)> value;
        std::function<NMSettingSecretFlags(NMConnection*)> flags;
        bool saved;
    } cases[] = {
        {"WEP key",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             d.wepKey[1] = {"wepk1", 40};
             // The second key is the transmit key; NetworkManager indexes WEP keys from 0, so the
             // getter below reads index 1.
             d.txKeyIndex = 2;
         },
         "wepk1",
         [](NMConnection* c) {
             return nm_setting_wireless_security_get_wep_key(nm_connection_get_setting_wireless_security(c), 1);
         },
         [](NMConnection* c) {
             return nm_setting_wireless_security_get_wep_key_flags(nm_connection_get_setting_wireless_security(c));
         },
         true},
        {"WPA passphrase",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 1);
             d.passphrase = "passphrase-x1";
         },
         "passphrase-x1",
         [](NMConnection* c) {
             return nm_setting_wireless_security_get_psk(nm_connection_get_setting_wireless_security(c));
         },
         [](NMConnection* c) {
             return nm_setting_wireless_security_get_psk_flags(nm_connection_get_setting_wireless_security(c));
         },
         true},
        {"saved LEAP password",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 1);
             d.loginName = "anna";
             d.loginPassword = "leap-pw-2";
         },
         "leap-pw-2", Password8021x, PasswordFlags8021x, true},
        {"LEAP password asked each time",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_LEAP, 1);
             d.loginName = "anna";
             d.loginPassword = "leap-pw-3";
             d.autoPrompt = 1;
         },
         "leap-pw-3", Password8021x, PasswordFlags8021x, false},
        {"GTC token",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PEAP_GTC, 1);
             d.userName = "anna";
             // Without gtcStaticPassword the GTC password counts as a token, so it is not saved.
             d.password = "token-123";
         },
         "token-123", Password8021x, PasswordFlags8021x, false},
        {"TTLS password",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TTLS, 1);
             d.userName = "anna";
             d.password = "ttls-pw-4";
         },
         "ttls-pw-4", Password8021x, PasswordFlags8021x, true},
        {"SIM PIN",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_SIM, 1);
             d.useSmartCard = 1;
             d.loginPassword = "9876";
         },
         "9876", [](NMConnection* c) { return nm_setting_802_1x_get_pin(nm_connection_get_setting_802_1x(c)); },
         [](NMConnection* c) { return nm_setting_802_1x_get_pin_flags(nm_connection_get_setting_802_1x(c)); }, true},
    };
    for (const auto& k : cases) {
        WcProfileData d = Base();
        k.apply(d);
        const NmProfileMap::Result r = Store(d);
        ASSERT_TRUE(r.connection) << k.name << ": " << r.error;
        NMConnection* c = r.connection.get();
        // Whatever happens to the secret, it must never appear among the user keys, where it would
        // be kept outside the secret settings.
        EXPECT_EQ(AllUserData(c).find(k.secret), std::string::npos) << k.name;
        if (k.saved) {
            EXPECT_STREQ(k.value(c), k.secret) << k.name;
            EXPECT_EQ(k.flags(c), NM_SETTING_SECRET_FLAG_NONE) << k.name;
            // A saved secret has flags NONE and nothing is dropped; one asked for each time has no
            // value, NOT_SAVED and exactly one entry in dropped.
            EXPECT_TRUE(r.dropped.empty()) << k.name;
        } else {
            EXPECT_EQ(k.value(c), nullptr) << k.name;
            EXPECT_EQ(k.flags(c), NM_SETTING_SECRET_FLAG_NOT_SAVED) << k.name;
            EXPECT_EQ(r.dropped.size(), 1u) << k.name;
        }
        // Reading the connection without its secrets (as NetworkManager hands it out) keeps the rest.
        NmConnectionPtr bare(nm_simple_connection_new_clone(c));
        nm_connection_clear_secrets(bare.get());
        WcProfileData read = NmProfileMap::FromConnection(bare.get());
        EXPECT_EQ(read.securityType, d.securityType) << k.name;
        EXPECT_EQ(read.userName, d.userName) << k.name;
    }
}

TEST(NmProfileMap, TheProvisioningPasswordIsNotKeptAnywhere) {
    WcProfileData d = WithMethod(WC_SECURITY_EAP_FAST, 1);
    d.userName = "anna";
    d.fastAutoProvisioning = 1;
    d.fastProvPassword = "prov-secret-5";
    const NmProfileMap::Result r = Store(d);
    ASSERT_TRUE(r.connection) << r.error;
    // The password is in neither the user keys nor the record read back; dropped names it with the
    // field name followed by a colon.
    EXPECT_EQ(AllUserData(r.connection.get()).find("prov-secret-5"), std::string::npos);
    ASSERT_EQ(r.dropped.size(), 1u);
    EXPECT_TRUE(r.dropped[0].starts_with("fastProvPassword:")) << r.dropped[0];
    EXPECT_EQ(NmProfileMap::FromConnection(r.connection.get()).fastProvPassword, "");
}

// A connection as nmcli or a desktop's network settings make it.
NmConnectionPtr ForeignConnection() {
    // Builds a connection with settings the map does not model: an interface name, cloned MAC and
    // MTU, a manual IPv4 address, an automatic proxy, a foreign user key, two owners, and rsn with
    // ccmp.
    NMConnection* c = nm_simple_connection_new();
    NMSetting* sc = nm_setting_connection_new();
    g_object_set(sc, NM_SETTING_CONNECTION_ID, "Home Wi-Fi", NM_SETTING_CONNECTION_UUID,
                 "0f3c6a55-1c1e-4b9c-8a55-6c6f1d2e3a44", NM_SETTING_CONNECTION_TYPE, "802-11-wireless",
                 NM_SETTING_CONNECTION_INTERFACE_NAME, "wlp3s0", nullptr);
    nm_setting_connection_add_permission(NM_SETTING_CONNECTION(sc), "user", "anna", nullptr);
    // Two users: read back as a private profile owned by the first listed; storing must keep both.
    nm_setting_connection_add_permission(NM_SETTING_CONNECTION(sc), "user", "bob", nullptr);
    nm_connection_add_setting(c, sc);
    NMSetting* w = nm_setting_wireless_new();
    GBytes* ssid = g_bytes_new("home", 4);
    g_object_set(w, NM_SETTING_WIRELESS_SSID, ssid, NM_SETTING_WIRELESS_MODE, "infrastructure",
                 NM_SETTING_WIRELESS_CLONED_MAC_ADDRESS, "stable", NM_SETTING_WIRELESS_MTU, 1400u, nullptr);
    // The setting holds its own reference to the SSID bytes after g_object_set, so the local one
    // is released here.
    g_bytes_unref(ssid);
    nm_connection_add_setting(c, w);
    NMSetting* ws = nm_setting_wireless_security_new();
    g_object_set(ws, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "wpa-psk", NM_SETTING_WIRELESS_SECURITY_PSK,
                 "home passphrase", nullptr);
    nm_setting_wireless_security_add_proto(NM_SETTING_WIRELESS_SECURITY(ws), "rsn");
    nm_setting_wireless_security_add_pairwise(NM_SETTING_WIRELESS_SECURITY(ws), "ccmp");
    nm_connection_add_setting(c, ws);
    NMSetting* ip4 = nm_setting_ip4_config_new();
    NMIPAddress* address = nm_ip_address_new(AF_INET, "192.168.7.20", 24, nullptr);
    g_object_set(ip4, NM_SETTING_IP_CONFIG_METHOD, NM_SETTING_IP4_CONFIG_METHOD_MANUAL, NM_SETTING_IP_CONFIG_GATEWAY,
                 "192.168.7.1", nullptr);
    nm_setting_ip_config_add_address(NM_SETTING_IP_CONFIG(ip4), address);
    // The IP setting keeps its own reference to the address, so the local one is released.
    nm_ip_address_unref(address);
    nm_connection_add_setting(c, ip4);
    NMSetting* proxy = nm_setting_proxy_new();
    g_object_set(proxy, NM_SETTING_PROXY_METHOD, NM_SETTING_PROXY_METHOD_AUTO, NM_SETTING_PROXY_PAC_URL,
                 "http://wpad.example/wpad.dat", nullptr);
    nm_connection_add_setting(c, proxy);
    NMSetting* user = nm_setting_user_new();
    nm_setting_user_set_data(NM_SETTING_USER(user), "org.example.tag", "kitchen", nullptr);
    nm_connection_add_setting(c, user);
    // NmConnectionPtr takes over the single reference made by nm_simple_connection_new.
    return NmConnectionPtr(c);
}

// The checks every edited foreign connection must pass: IPv4, proxy, cloned MAC, MTU, UUID,
// interface name and the foreign user key all as ForeignConnection set them.
void ExpectForeignSettingsKept(NMConnection* c, const char* what) {
    NMSettingIPConfig* ip4 = nm_connection_get_setting_ip4_config(c);
    ASSERT_NE(ip4, nullptr) << what;
    EXPECT_STREQ(nm_setting_ip_config_get_method(ip4), "manual") << what;
    ASSERT_EQ(nm_setting_ip_config_get_num_addresses(ip4), 1u) << what;
    EXPECT_STREQ(nm_ip_address_get_address(nm_setting_ip_config_get_address(ip4, 0)), "192.168.7.20") << what;
    EXPECT_STREQ(nm_setting_ip_config_get_gateway(ip4), "192.168.7.1") << what;
    NMSettingProxy* proxy = NM_SETTING_PROXY(nm_connection_get_setting_by_name(c, NM_SETTING_PROXY_SETTING_NAME));
    ASSERT_NE(proxy, nullptr) << what;
    EXPECT_STREQ(nm_setting_proxy_get_pac_url(proxy), "http://wpad.example/wpad.dat") << what;
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    EXPECT_STREQ(nm_setting_wireless_get_cloned_mac_address(w), "stable") << what;
    EXPECT_EQ(nm_setting_wireless_get_mtu(w), 1400u) << what;
    NMSettingConnection* sc = nm_connection_get_setting_connection(c);
    EXPECT_STREQ(nm_setting_connection_get_uuid(sc), "0f3c6a55-1c1e-4b9c-8a55-6c6f1d2e3a44") << what;
    EXPECT_STREQ(nm_setting_connection_get_interface_name(sc), "wlp3s0") << what;
    EXPECT_EQ(UserData(c, "org.example.tag"), "kitchen") << what;
}

TEST(NmProfileMap, AConnectionOfAnotherToolReadsAsAProfileAndKeepsItsSettings) {
    NmConnectionPtr foreign = ForeignConnection();
    WcProfileData read = NmProfileMap::FromConnection(foreign.get());
    WcProfileData expected = ProfileDefaults::Record();
    expected.profileName = "Home Wi-Fi";
    expected.ssid[0] = "home";
    expected.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    expected.ownerUserName = "anna";
    expected.securityType = WC_SECURITY_PSK;
    expected.wpaMode = 1;
    expected.encryptionOn = 1;
    expected.passphrase = "home passphrase";
    // "home passphrase" has 15 characters, so 15 × 8 = 120 bits.
    expected.passphraseBits = 15 * 8;
    EXPECT_EQ(ChangedFields(expected, read), std::set<std::string>{});

    // Edited in fields NetworkManager has no place for and in the SSID.
    read.txPowerBG = 12;
    read.clientName = "kitchen-pc";
    read.ssid[0] = "home-5g";
    // The foreign connection is the base; the edit touches only fields NetworkManager has no
    // setting for, plus the SSID.
    NmProfileMap::Result r = Store(read, foreign.get());
    ASSERT_TRUE(r.connection) << r.error;
    ExpectForeignSettingsKept(r.connection.get(), "after an edit");
    NMSettingWirelessSecurity* ws = nm_connection_get_setting_wireless_security(r.connection.get());
    // The passphrase did not change, so the security setting is left whole and its rsn proto
    // survives.
    EXPECT_STREQ(nm_setting_wireless_security_get_proto(ws, 0), "rsn");  // the security part was not touched
    EXPECT_EQ(nm_setting_connection_get_num_permissions(nm_connection_get_setting_connection(r.connection.get())),
              2u);  // neither the owners
    // The record keeps the default power save mode, and the connection stays at DEFAULT rather
    // than being set.
    EXPECT_EQ(nm_setting_wireless_get_powersave(nm_connection_get_setting_wireless(r.connection.get())),
              uint32_t{NM_SETTING_WIRELESS_POWERSAVE_DEFAULT});
    // A number stored as a user key is written bare, "12", while a string such as clientName is
    // quoted, as the next test shows.
    EXPECT_EQ(UserData(r.connection.get(), "zelvo.txPowerBG"), "12");
    EXPECT_TRUE(NmProfileMap::FromConnection(r.connection.get()) == read);
    // The connection handed in stays as it was.
    EXPECT_EQ(ChangedFields(NmProfileMap::FromConnection(foreign.get()), expected), std::set<std::string>{});

    // A new passphrase rewrites the security part; the rest of the connection stays.
    read.passphrase = "another passphrase";
    read.passphraseBits = 18 * 8;
    // Built on the previous result, not on the foreign connection, so the earlier edit is still
    // present.
    r = Store(read, r.connection.get());
    ASSERT_TRUE(r.connection) << r.error;
    ExpectForeignSettingsKept(r.connection.get(), "after a security change");
    ws = nm_connection_get_setting_wireless_security(r.connection.get());
    EXPECT_STREQ(nm_setting_wireless_security_get_psk(ws), "another passphrase");
    EXPECT_TRUE(NmProfileMap::FromConnection(r.connection.get()) == read);
}

TEST(NmProfileMap, OurUserKeysAreReplacedAndBadOnesIgnored) {
    WcProfileData d = Base();
    d.txPowerBG = 12;
    d.clientName = "old";
    NmProfileMap::Result r = Store(d);
    ASSERT_TRUE(r.connection) << r.error;
    // Strings go into user keys quoted.
    EXPECT_EQ(UserData(r.connection.get(), "zelvo.clientName"), "\"old\"");
    d.txPowerBG = ProfileDefaults::Record().txPowerBG;  // back to the default: the key goes
    r = Store(d, r.connection.get());
    ASSERT_TRUE(r.connection) << r.error;
    // An empty result means the key was removed, not stored with the default value.
    EXPECT_EQ(UserData(r.connection.get(), "zelvo.txPowerBG"), "");
    WcProfileData plain = d;
    plain.clientName.clear();  // no key left: no user setting either
    // This result is used only for the check; r still holds the connection from the store above,
    // with its clientName key.
    EXPECT_EQ(nm_connection_get_setting_by_name(Store(plain, r.connection.get()).connection.get(),
                                                NM_SETTING_USER_SETTING_NAME),
              nullptr);

    auto* user = NM_SETTING_USER(nm_connection_get_setting_by_name(r.connection.get(), NM_SETTING_USER_SETTING_NAME));
    // Three bad keys: a non-numeric value for a numeric field, a secret field planted as a user
    // key, and a field the record does not have. Each is ignored with one note, so the record
    // still equals d.
    nm_setting_user_set_data(user, "zelvo.txPowerA", "loud", nullptr);
    nm_setting_user_set_data(user, "zelvo.passphrase", "\"planted\"", nullptr);
    nm_setting_user_set_data(user, "zelvo.noSuchField", "1", nullptr);
    std::vector<std::string> notes;
    const WcProfileData read = NmProfileMap::FromConnection(r.connection.get(), &notes);
    EXPECT_TRUE(read == d);
    EXPECT_EQ(notes.size(), 3u);

    // A connection name too long for a profile is shortened; the connection keeps it.
    g_object_set(nm_connection_get_setting_connection(r.connection.get()), NM_SETTING_CONNECTION_ID,
                 "A connection name of forty characters xx", nullptr);
    notes.clear();
    // The forty-character name is cut to its first 32 characters, ending in "chara", and the cut
    // adds a fourth note.
    EXPECT_EQ(NmProfileMap::FromConnection(r.connection.get(), &notes).profileName, "A connection name of forty chara");
    EXPECT_EQ(notes.size(), 4u);
}

TEST(NmProfileMap, WhatCannotBeExpressedIsRefusedWithAReason) {
    const struct {
        const char* name;
        std::function<void(WcProfileData&)> apply;
        const char* reason;
    } cases[] = {
        {"152-bit WEP",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             d.keyIsHex = 1;
             // 32 hexadecimal digits of size 128 are refused; only sizes 40 and 104 are stored.
             d.wepKey[0] = {"0123456789abcdef0123456789abcdef", 128};
         },
         "152-bit WEP"},
        {"WEP key of the wrong length",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PSK, 0);
             d.keyIsHex = 1;
             // An 11-character value is neither 10 nor 26 digits; the message numbers keys from 1,
             // so wepKey[1] is "WEP key 2".
             d.wepKey[1] = {"01234secret", 40};
         },
         "WEP key 2 must have 10 or 26 hexadecimal digits"},
        {"no WEP key", [](WcProfileData& d) { d = WithMethod(WC_SECURITY_PSK, 0); }, "at least one key"},
        {"EAP-MD5", [](WcProfileData& d) { d = WithMethod(WC_SECURITY_EAP_MD5, 0); }, "EAP-MD5"},
        {"Host Based EAP", [](WcProfileData& d) { d = WithMethod(WC_SECURITY_HOST_BASED_EAP, 1); }, "Host Based EAP"},
        {"unknown method", [](WcProfileData& d) { d.securityType = 42; }, "unknown security type 42"},
        {"EAP in an ad hoc network",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_PEAP_GTC, 1);
             d.networkType = WC_NETWORK_TYPE_ADHOC;
         },
         "ad hoc"},
        {"private without owner", [](WcProfileData& d) { d.ownerScope = WC_OWNER_SCOPE_PRIVATE; }, "owner"},
        {"certificate not in the store",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_TLS, 1);
             d.certificate = "DEADBEEF";
         },
         "client certificate DEADBEEF is not in the certificate store"},
        {"EAP-FAST with a certificate inside",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_FAST, 1);
             d.innerMethod = 1;
             d.fastAutoProvisioning = 1;
         },
         "MSCHAPv2 and GTC"},
        {"EAP-FAST without PAC or provisioning",
         [](WcProfileData& d) {
             d = WithMethod(WC_SECURITY_EAP_FAST, 1);
             d.userName = "anna";
         },
         "PAC"},
        {"ad hoc channel outside its band",
         [](WcProfileData& d) {
             d.networkType = WC_NETWORK_TYPE_ADHOC;
             d.adHocMode = WC_WIRELESS_MODE_B;
             // Channel 40 does not belong to mode B, so the channel is refused.
             d.adHocChannel = 40;
         },
         "channel 40"},
        {"SSID of more than 32 bytes",
         [](WcProfileData& d) {
             // 17 two-byte sequences make 34 bytes, over the 32-byte limit although the text is
             // only 17 characters.
             d.ssid[0] =
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
         },
         "32 bytes"},
        {"record past its limits", [](WcProfileData& d) { d.txKeyIndex = 9; }, "invalid profile"},
        {"empty SSID", [](WcProfileData& d) { d.ssid[0].clear(); }, "NetworkManager refuses"},
    };
    // Every case is tried both on a new connection and on top of a foreign one, and that foreign
    // connection must be unchanged afterwards.
    NmConnectionPtr existing = ForeignConnection();
    const WcProfileData before = NmProfileMap::FromConnection(existing.get());
    for (const auto& k : cases) {
        WcProfileData d = Base();
        k.apply(d);
        for (NMConnection* base : {static_cast<NMConnection*>(nullptr), existing.get()}) {
            const NmProfileMap::Result r = Store(d, base);
            EXPECT_EQ(r.connection, nullptr) << k.name;
            EXPECT_NE(r.error.find(k.reason), std::string::npos) << k.name << ": " << r.error;
            // No message may contain "secret"; the bad WEP key above contains that word, so this
            // also shows key values are not echoed in errors.
            EXPECT_EQ(r.error.find("secret"), std::string::npos) << k.name << ": " << r.error;
        }
    }
    EXPECT_TRUE(NmProfileMap::FromConnection(existing.get()) == before);
    // A priority of 5000 is refused on its own, with the value named in the error.
    const NmProfileMap::Result r = NmProfileMap::ToConnection(Base(), nullptr, kUuid, {true, 5000}, nullptr);
    EXPECT_EQ(r.connection, nullptr);
    EXPECT_NE(r.error.find("priority 5000"), std::string::npos) << r.error;
}

}  // namespace

namespace {

// Security settings as other tools write them, the method they read as, and that an edit of
// another field leaves them as they are.
TEST(NmProfileMap, SecurityOfOtherToolsReadsAsTheNearestMethodAndStaysUntilChanged) {
    // Each case builds a security setting as another tool would, with the type and wpaMode it must
    // read as.
    const struct {
        const char* name;
        std::function<void(NMSettingWirelessSecurity*, NMSetting8021x*)> build;
        int32_t type;
        uint8_t wpaMode;
    } cases[] = {
        {"LEAP in the wireless security setting",
         [](NMSettingWirelessSecurity* ws, NMSetting8021x*) {
             g_object_set(ws, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "ieee8021x", NM_SETTING_WIRELESS_SECURITY_AUTH_ALG,
                          "leap", NM_SETTING_WIRELESS_SECURITY_LEAP_USERNAME, "anna", nullptr);
         },
         WC_SECURITY_LEAP, 0},
        {"EAP-TTLS with PAP inside",
         [](NMSettingWirelessSecurity* ws, NMSetting8021x* x) {
             g_object_set(ws, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "wpa-eap", nullptr);
             nm_setting_802_1x_add_eap_method(x, "ttls");
             g_object_set(x, NM_SETTING_802_1X_IDENTITY, "anna", NM_SETTING_802_1X_PHASE2_AUTH, "pap", nullptr);
         },
         WC_SECURITY_EAP_TTLS, 1},
        {"EAP-PWD, a method the record has no type for",
         [](NMSettingWirelessSecurity* ws, NMSetting8021x* x) {
             // EAP-PWD has no record type and reads as Host Based EAP, a type the refusal test
             // shows cannot be stored; storing succeeds here because the security setting is left
             // as it was.
             g_object_set(ws, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "wpa-eap", nullptr);
             nm_setting_802_1x_add_eap_method(x, "pwd");
             g_object_set(x, NM_SETTING_802_1X_IDENTITY, "anna", NM_SETTING_802_1X_PASSWORD, "pwd-pw", nullptr);
         },
         WC_SECURITY_HOST_BASED_EAP, 1},
        {"WPA3 personal",
         [](NMSettingWirelessSecurity* ws, NMSetting8021x*) {
             // SAE reads as a WPA passphrase.
             g_object_set(ws, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "sae", NM_SETTING_WIRELESS_SECURITY_PSK,
                          "sae passphrase", nullptr);
         },
         WC_SECURITY_PSK, 1},
        {"enhanced open",
         [](NMSettingWirelessSecurity* ws, NMSetting8021x*) {
             // OWE reads as disabled, yet the setting and its key management survive the edit.
             g_object_set(ws, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, "owe", nullptr);
         },
         WC_SECURITY_DISABLED, 0},
    };
    for (const auto& k : cases) {
        NmConnectionPtr c = ForeignConnection();
        // Adding this setting replaces the wireless security ForeignConnection already holds,
        // since a connection keeps one setting per type.
        auto* ws = NM_SETTING_WIRELESS_SECURITY(nm_setting_wireless_security_new());
        auto* x = NM_SETTING_802_1X(nm_setting_802_1x_new());
        k.build(ws, x);
        nm_connection_add_setting(c.get(), NM_SETTING(ws));
        // The 802.1x setting is added only when the case gave it an EAP method; otherwise it is
        // released, as no connection took it.
        if (nm_setting_802_1x_get_num_eap_methods(x)) nm_connection_add_setting(c.get(), NM_SETTING(x));
        else g_object_unref(x);
        GError* error = nullptr;
        ASSERT_TRUE(nm_connection_verify(c.get(), &error)) << k.name << ": " << error->message;
        WcProfileData read = NmProfileMap::FromConnection(c.get());
        EXPECT_EQ(read.securityType, k.type) << k.name;
        EXPECT_EQ(read.wpaMode, k.wpaMode) << k.name;
        // An edit of a field outside security, so the stored connection must keep the security
        // setting it was built with.
        read.clientName = "edited";
        const NmProfileMap::Result r = Store(read, c.get());
        ASSERT_TRUE(r.connection) << k.name << ": " << r.error;
        NMSettingWirelessSecurity* kept = nm_connection_get_setting_wireless_security(r.connection.get());
        // ws belongs to c, which still holds it, so its key management stays readable for the
        // comparison.
        EXPECT_STREQ(nm_setting_wireless_security_get_key_mgmt(kept), nm_setting_wireless_security_get_key_mgmt(ws))
            << k.name;
        EXPECT_TRUE(NmProfileMap::FromConnection(r.connection.get()) == read) << k.name;
    }
}

}  // namespace
