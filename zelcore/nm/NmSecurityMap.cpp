/*
 * Translates the security part of a profile record into NetworkManager settings and back. Write
 * builds a Writer, whose Run first removes any wireless-security and 802-1x settings, then
 * rebuilds them for the record's security type. Along the way it checks key lengths, passphrases,
 * certificates and EAP-FAST PACs, and stores the reason for the first refusal in the caller's
 * error string. Fields the connection cannot keep are appended to the context's dropped list. Read
 * works the other way: it picks the method from the key management and the first EAP method, then
 * fills identities, saved secrets and asked-each-time flags. IsSecretField names the record fields
 * that hold secrets.
 */
#include "zelcore/nm/NmSecurityMap.h"

#include <NetworkManager.h>

#include <algorithm>
#include <string_view>

namespace {

// With no flags, NetworkManager stores the secret with the connection.
constexpr NMSettingSecretFlags kSaved = NM_SETTING_SECRET_FLAG_NONE;
// Not-saved leaves the value out of the connection, so NetworkManager asks a secret agent each
// time the secret is needed.
constexpr NMSettingSecretFlags kAsked = NM_SETTING_SECRET_FLAG_NOT_SAVED;

// Also true for empty text, since all_of over no characters holds, so callers check the length
// first.
bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return g_ascii_isxdigit(c); });
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "café" is five bytes but
// four characters.
size_t Characters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Eight bits per character, as the record counts them: "secret1" gives 56.
uint32_t Bits(const std::string& secret) { return static_cast<uint32_t>(Characters(secret) * 8); }

// Turns a null result from a NetworkManager getter into "".
std::string Text(const char* value) { return value ? value : ""; }

// Either flag means the value comes from an agent rather than from the saved connection, so Read
// marks the secret as asked.
bool IsAsked(NMSettingSecretFlags flags) {
    return (flags & (NM_SETTING_SECRET_FLAG_NOT_SAVED | NM_SETTING_SECRET_FLAG_AGENT_OWNED)) != 0;
}

// A certificate value as NetworkManager stores it: "file://<path>" or a PKCS#11 URI, NUL-terminated.
GBytes* CertificateValue(const std::string& file) {
    const std::string value = file.starts_with("pkcs11:") ? file : "file://" + file;
    // size() + 1 also copies the terminating NUL that c_str guarantees.
    return g_bytes_new(value.c_str(), value.size() + 1);
}

// Absolute paths and PKCS#11 URIs are used as they stand; any other text is treated as a hash and
// looked up in the certificate store.
bool IsFileReference(const std::string& text) { return text.starts_with("/") || text.starts_with("pkcs11:"); }

using SchemeGetter = NMSetting8021xCKScheme (*)(NMSetting8021x*);
using TextGetter = const char* (*)(NMSetting8021x*);

// The file a certificate property names, as the record keeps it; "" for a certificate held inline.
std::string CertificateFile(NMSetting8021x* s, SchemeGetter scheme, TextGetter path, TextGetter uri) {
    // The default covers certificates held inline as a blob, so they read back as "".
    switch (scheme(s)) {
    case NM_SETTING_802_1X_CK_SCHEME_PATH: return Text(path(s));
    case NM_SETTING_802_1X_CK_SCHEME_PKCS11: return Text(uri(s));
    default: return {};
    }
}

// Binds the scheme, path and URI getters of the client certificate to CertificateFile; the four
// wrappers below do the same for their own property.
std::string ClientCertificateFile(NMSetting8021x* s) {
    return CertificateFile(s, nm_setting_802_1x_get_client_cert_scheme, nm_setting_802_1x_get_client_cert_path,
                           nm_setting_802_1x_get_client_cert_uri);
}
std::string PrivateKeyFile(NMSetting8021x* s) {
    return CertificateFile(s, nm_setting_802_1x_get_private_key_scheme, nm_setting_802_1x_get_private_key_path,
                           nm_setting_802_1x_get_private_key_uri);
}
std::string Phase2ClientCertificateFile(NMSetting8021x* s) {
    return CertificateFile(s, nm_setting_802_1x_get_phase2_client_cert_scheme,
                           nm_setting_802_1x_get_phase2_client_cert_path, nm_setting_802_1x_get_phase2_client_cert_uri);
}
std::string Phase2PrivateKeyFile(NMSetting8021x* s) {
    return CertificateFile(s, nm_setting_802_1x_get_phase2_private_key_scheme,
                           nm_setting_802_1x_get_phase2_private_key_path, nm_setting_802_1x_get_phase2_private_key_uri);
}
std::string AuthorityFile(NMSetting8021x* s) {
    return CertificateFile(s, nm_setting_802_1x_get_ca_cert_scheme, nm_setting_802_1x_get_ca_cert_path,
                           nm_setting_802_1x_get_ca_cert_uri);
}

// One instance per Write call. It holds references to the caller's record, context and error
// string, so it must not outlive them.
class Writer {
public:
    // The error pointer is dereferenced here, so Write's caller must pass a non-null one.
    Writer(const WcProfileData& record, NMConnection* connection, const NmSecurityMap::Context& context,
           std::string* error)
        : d_(record), connection_(connection), context_(context), error_(*error) {}

    bool Run() {
        // Removing both settings first means a record that changes, say, from EAP to WEP leaves no
        // stale 802-1x setting, and a disabled record ends with neither setting.
        nm_connection_remove_setting(connection_, NM_TYPE_SETTING_WIRELESS_SECURITY);
        nm_connection_remove_setting(connection_, NM_TYPE_SETTING_802_1X);
        const bool adhoc = d_.networkType == WC_NETWORK_TYPE_ADHOC;
        switch (d_.securityType) {
        case WC_SECURITY_DISABLED: return true;
        // PSK covers two cases: with wpaMode set it is a WPA passphrase, otherwise static WEP.
        case WC_SECURITY_PSK: return d_.wpaMode ? Passphrase(adhoc) : Wep();
        case WC_SECURITY_LEAP:
        case WC_SECURITY_PEAP_GTC:
        case WC_SECURITY_PEAP_MSCHAPV2:
        case WC_SECURITY_EAP_TLS:
        case WC_SECURITY_EAP_TTLS:
        case WC_SECURITY_EAP_FAST:
        case WC_SECURITY_EAP_SIM:
            // Ad hoc networks take only open, WEP or passphrase security, so every EAP type is
            // refused for them.
            if (adhoc) return Fail("an ad hoc network cannot use 802.1x or WPA enterprise authentication");
            return Eap();
        case WC_SECURITY_EAP_MD5:
            return Fail("EAP-MD5 derives no keys, so NetworkManager cannot secure a wireless link with it");
        case WC_SECURITY_HOST_BASED_EAP:
            return Fail(
                "Host Based EAP leaves the method to another supplicant; NetworkManager needs the method "
                "in the connection");
        // The error carries only the type number, never a secret.
        default: return Fail("unknown security type " + std::to_string(d_.securityType));
        }
    }

private:
    // Returns false so callers can write return Fail(...). Every caller returns at once, so the
    // reason stored is the one that stopped the write.
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    // Records only when the context supplies a list. Entries read "field: reason", e.g. "password:
    // asked at each connection, not saved".
    void Dropped(const char* field, const char* why) {
        if (context_.dropped) context_.dropped->push_back(std::string(field) + ": " + why);
    }

    // The setting is added to the connection before its other properties are set; callers set the
    // rest through the returned pointer.
    NMSettingWirelessSecurity* AddWirelessSecurity(const char* keyMgmt) {
        auto* s = NM_SETTING_WIRELESS_SECURITY(nm_setting_wireless_security_new());
        g_object_set(s, NM_SETTING_WIRELESS_SECURITY_KEY_MGMT, keyMgmt, nullptr);
        nm_connection_add_setting(connection_, NM_SETTING(s));
        return s;
    }

    bool Wep() {
        bool any = false;
        // All keys are checked before AddWirelessSecurity runs, so a refused WEP record leaves the
        // connection without a wireless-security setting.
        for (size_t i = 0; i < d_.wepKey.size(); ++i) {
            const std::string& key = d_.wepKey[i].key;
            if (key.empty()) continue;
            any = true;
            const std::string which = "WEP key " + std::to_string(i + 1);
            // 128-bit material is found by the record's size or by length: 32 hex digits or 16
            // characters. This check comes before the hex check, so a 16-character key is refused
            // even when keyIsHex is set.
            if (d_.wepKey[i].size == 128 || key.size() == 32 || key.size() == 16)
                return Fail(which +
                            " has 128 bits of key material (152-bit WEP); NetworkManager takes 40 and 104 bits only");
            // Lengths here are in bytes. Hex keys need 10 digits (40 bits) or 26 (104 bits); text
            // keys need 5 or 13 characters for the same sizes.
            if (d_.keyIsHex) {
                if ((key.size() != 10 && key.size() != 26) || !IsHex(key))
                    return Fail(which + " must have 10 or 26 hexadecimal digits");
            } else if (key.size() != 5 && key.size() != 13) {
                return Fail(which + " must have 5 or 13 characters");
            }
        }
        // Empty slots are skipped, so a record with four empty keys is refused here.
        if (!any) return Fail("static WEP needs at least one key");
        auto* s = AddWirelessSecurity("none");
        // The record counts key slots from 1 and NetworkManager from 0, so txKeyIndex 1 becomes 0.
        // Key type KEY takes the keys as given, in hex or as text, not as a passphrase.
        g_object_set(s, NM_SETTING_WIRELESS_SECURITY_WEP_KEY_TYPE, NM_WEP_KEY_TYPE_KEY,
                     NM_SETTING_WIRELESS_SECURITY_WEP_TX_KEYIDX, static_cast<guint>(d_.txKeyIndex - 1),
                     NM_SETTING_WIRELESS_SECURITY_WEP_KEY_FLAGS, kSaved, nullptr);
        // Each key keeps its slot: record key i goes to NetworkManager key i, and empty slots stay
        // unset.
        for (size_t i = 0; i < d_.wepKey.size(); ++i)
            if (!d_.wepKey[i].key.empty())
                nm_setting_wireless_security_set_wep_key(s, static_cast<guint32>(i), d_.wepKey[i].key.c_str());
        // Auto: no algorithm, the supplicant tries open and then shared key authentication.
        if (d_.authMode80211 == WC_AUTH_MODE_SHARED)
            g_object_set(s, NM_SETTING_WIRELESS_SECURITY_AUTH_ALG, "shared", nullptr);
        else if (d_.authMode80211 != WC_AUTH_MODE_AUTO)
            g_object_set(s, NM_SETTING_WIRELESS_SECURITY_AUTH_ALG, "open", nullptr);
        return true;
    }

    bool Passphrase(bool adhoc) {
        // The range counts characters, but the raw-key case counts bytes. A 64-character
        // passphrase that is not all hex fails, while 63 two-byte characters (126 bytes) pass.
        const size_t n = Characters(d_.passphrase);
        if (!((n >= 8 && n <= 63) || (d_.passphrase.size() == 64 && IsHex(d_.passphrase))))
            return Fail("the WPA passphrase must have 8 to 63 characters or 64 hexadecimal digits");
        auto* s = AddWirelessSecurity("wpa-psk");
        g_object_set(s, NM_SETTING_WIRELESS_SECURITY_PSK, d_.passphrase.c_str(), NM_SETTING_WIRELESS_SECURITY_PSK_FLAGS,
                     kSaved, nullptr);
        if (adhoc) {
            // An ad hoc WPA network is an RSN IBSS: WPA2 with AES only.
            nm_setting_wireless_security_add_proto(s, "rsn");
            nm_setting_wireless_security_add_pairwise(s, "ccmp");
            nm_setting_wireless_security_add_group(s, "ccmp");
        }
        return true;
    }

    // Sets a secret with its flags; an asked or empty secret is not saved.
    void Secret(NMSetting8021x* s, const char* property, const char* flagsProperty, const std::string& value,
                bool asked, const char* field) {
        // A secret is saved only when it is not asked and not empty. An empty secret gets the
        // not-saved flag, so NetworkManager asks the agent for it rather than using "".
        const bool save = !asked && !value.empty();
        // Only a value that is actually lost goes into the dropped list.
        if (asked && !value.empty()) Dropped(field, "asked at each connection, not saved");
        g_object_set(s, flagsProperty, save ? kSaved : kAsked, nullptr);
        if (save) g_object_set(s, property, value.c_str(), nullptr);
    }

    // Three cases: no server validation turns system CAs off and sets no CA certificate;
    // validation without a named root uses the system CAs; a named root sets that one CA
    // certificate.
    bool Authority(NMSetting8021x* s) {
        if (!d_.validateServer) {
            g_object_set(s, NM_SETTING_802_1X_SYSTEM_CA_CERTS, FALSE, nullptr);
            return true;
        }
        if (d_.rootAuthority.empty()) {
            g_object_set(s, NM_SETTING_802_1X_SYSTEM_CA_CERTS, TRUE, nullptr);
            return true;
        }
        std::string file, why;
        // A path or URI is used as given; any other text is a hash that the certificate store must
        // resolve. Without a store, a hash always fails.
        if (IsFileReference(d_.rootAuthority)) file = d_.rootAuthority;
        else if (!context_.certificates || !context_.certificates->Authority(d_.rootAuthority, &file, &why))
            return Fail("the root certification authority " + d_.rootAuthority + " " + Missing(why));
        // g_object_set keeps its own reference to the boxed value, so the one from
        // CertificateValue is released after the call.
        GBytes* value = CertificateValue(file);
        g_object_set(s, NM_SETTING_802_1X_CA_CERT, value, nullptr);
        g_bytes_unref(value);
        return true;
    }

    // The certificate and private key files of the record's client certificate.
    bool ClientFiles(const std::string& certificate, bool phase2, NmCertificateFiles::ClientFiles* files) {
        // Every method that reaches here needs a client certificate, so an empty name is refused.
        if (certificate.empty()) return Fail("the method needs a client certificate");
        // For a reference the same string serves as both certificate and key, as a PKCS#12 file
        // does. A separate key is kept only when the replaced connection named the same
        // certificate.
        if (IsFileReference(certificate)) {
            // A connection made elsewhere names its files itself; its key stays with it.
            files->certificate = certificate;
            files->privateKey = certificate;
            // Example: the previous connection had client cert /a.pem and private key /a.key, and
            // the record names /a.pem, so the key stays /a.key.
            if (context_.previous)
                if (NMSetting8021x* old = nm_connection_get_setting_802_1x(context_.previous)) {
                    const std::string oldCert = phase2 ? Phase2ClientCertificateFile(old) : ClientCertificateFile(old);
                    const std::string oldKey = phase2 ? Phase2PrivateKeyFile(old) : PrivateKeyFile(old);
                    if (oldCert == certificate && !oldKey.empty()) files->privateKey = oldKey;
                }
            return true;
        }
        std::string why;
        // The store fills both files and the key kind, or explains in why what is missing.
        if (!context_.certificates || !context_.certificates->ClientCertificate(certificate, files, &why))
            return Fail("the client certificate " + certificate + " " + Missing(why));
        return true;
    }

    // Used when the store gives no reason of its own.
    static std::string Missing(const std::string& why) {
        return why.empty() ? "is not in the certificate store" : why;
    }

    // Sets the client certificate and its key; `key` tells whether the key needs a password.
    bool ClientCertificate(NMSetting8021x* s, const std::string& certificate, bool phase2,
                           NmCertificateFiles::ClientFiles::Key* key) {
        NmCertificateFiles::ClientFiles files;
        // For a path or URI, ClientFiles leaves key as Unknown, so KeyPassword later sets nothing
        // for that key.
        if (!ClientFiles(certificate, phase2, &files)) return false;
        GBytes* certValue = CertificateValue(files.certificate);
        GBytes* keyValue = CertificateValue(files.privateKey);
        // phase2 selects the inner-tunnel properties; the certificate and the key are set together
        // in one call.
        g_object_set(s, phase2 ? NM_SETTING_802_1X_PHASE2_CLIENT_CERT : NM_SETTING_802_1X_CLIENT_CERT, certValue,
                     phase2 ? NM_SETTING_802_1X_PHASE2_PRIVATE_KEY : NM_SETTING_802_1X_PRIVATE_KEY, keyValue, nullptr);
        g_bytes_unref(certValue);
        g_bytes_unref(keyValue);
        *key = files.key;
        return true;
    }

    // The password of a private key: NetworkManager would otherwise ask for one even for a key
    // that has none. An encrypted key's password is the record's, or asked at each connection.
    void KeyPassword(NMSetting8021x* s, bool phase2, NmCertificateFiles::ClientFiles::Key key,
                     const std::string& password) {
        // Chooses the outer or the phase-2 password properties, matching where ClientCertificate
        // put the key.
        const char* property = phase2 ? NM_SETTING_802_1X_PHASE2_PRIVATE_KEY_PASSWORD
                                      : NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD;
        const char* flags = phase2 ? NM_SETTING_802_1X_PHASE2_PRIVATE_KEY_PASSWORD_FLAGS
                                   : NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD_FLAGS;
        // A plain key gets not-required, so NetworkManager never asks. An encrypted key goes
        // through Secret, so an empty password becomes not-saved and is asked. An Unknown key sets
        // nothing.
        if (key == NmCertificateFiles::ClientFiles::Key::Plain)
            g_object_set(s, flags, NM_SETTING_SECRET_FLAG_NOT_REQUIRED, nullptr);
        else if (key == NmCertificateFiles::ClientFiles::Key::Encrypted)
            Secret(s, property, flags, password, false, "loginPassword");
    }

    bool Eap() {
        // wpaMode chooses WPA enterprise ("wpa-eap") over dynamic-WEP 802.1x ("ieee8021x").
        AddWirelessSecurity(d_.wpaMode ? "wpa-eap" : "ieee8021x");
        auto* s = NM_SETTING_802_1X(nm_setting_802_1x_new());
        nm_connection_add_setting(connection_, NM_SETTING(s));
        // Any of the three prompt options makes the LEAP and EAP-FAST MSCHAPv2 password asked at
        // each connection.
        const bool temporary = d_.useWindowsLogon || d_.autoPrompt || d_.manualPrompt;
        switch (d_.securityType) {
        case WC_SECURITY_LEAP:
            nm_setting_802_1x_add_eap_method(s, "leap");
            // LEAP takes loginName as its identity, and leapTimeout becomes the 802-1x
            // authentication timeout.
            g_object_set(s, NM_SETTING_802_1X_IDENTITY, d_.loginName.c_str(), NM_SETTING_802_1X_AUTH_TIMEOUT,
                         static_cast<gint>(d_.leapTimeout), nullptr);
            Secret(s, NM_SETTING_802_1X_PASSWORD, NM_SETTING_802_1X_PASSWORD_FLAGS, d_.loginPassword, temporary,
                   "loginPassword");
            return true;
        case WC_SECURITY_PEAP_GTC:
        case WC_SECURITY_PEAP_MSCHAPV2:
        case WC_SECURITY_EAP_TTLS: {
            // peap holds for both PEAP types; TTLS shares this branch, and only its outer method
            // and phase-2 value differ.
            const bool peap = d_.securityType != WC_SECURITY_EAP_TTLS;
            const bool gtc = d_.securityType == WC_SECURITY_PEAP_GTC;
            // innerMethod 1 under PEAP-MSCHAPv2 selects an inner client certificate, written as
            // phase-2 "tls".
            const bool innerCertificate = d_.securityType == WC_SECURITY_PEAP_MSCHAPV2 && d_.innerMethod == 1;
            nm_setting_802_1x_add_eap_method(s, peap ? "peap" : "ttls");
            // userName is the identity; loginName is the outer anonymous identity, left unset
            // rather than "" when empty.
            g_object_set(s, NM_SETTING_802_1X_IDENTITY, d_.userName.c_str(), NM_SETTING_802_1X_ANONYMOUS_IDENTITY,
                         d_.loginName.empty() ? nullptr : d_.loginName.c_str(), NM_SETTING_802_1X_PHASE2_AUTH,
                         gtc                ? "gtc"
                         : innerCertificate ? "tls"
                                            : "mschapv2",
                         nullptr);
            if (!Authority(s)) return false;
            if (innerCertificate) {
                NmCertificateFiles::ClientFiles::Key key;
                if (!ClientCertificate(s, d_.certificate, true, &key)) return false;
                // With no password from the record, an encrypted inner key gets the not-saved flag
                // and is asked each time.
                KeyPassword(s, true, key, std::string());  // the record keeps no password for it
                return true;
            }
            // A GTC token changes at every connection.
            Secret(s, NM_SETTING_802_1X_PASSWORD, NM_SETTING_802_1X_PASSWORD_FLAGS, d_.password,
                   gtc ? !d_.gtcStaticPassword : bool(d_.useWindowsLogon), "password");
            // The password just set is asked for GTC unless gtcStaticPassword is set. For MSCHAPv2
            // and TTLS it is asked only with useWindowsLogon, since autoPrompt and manualPrompt do
            // not count here.
            return true;
        }
        case WC_SECURITY_EAP_TLS: {
            nm_setting_802_1x_add_eap_method(s, "tls");
            g_object_set(s, NM_SETTING_802_1X_IDENTITY, d_.loginName.c_str(), nullptr);
            NmCertificateFiles::ClientFiles::Key key;
            // The authority is set before the client certificate; if either fails, Eap returns
            // false with its reason.
            if (!Authority(s) || !ClientCertificate(s, d_.certificate, false, &key)) return false;
            // With a smart card, the PIN is saved as the private key password whatever key kind
            // the store reported; an empty PIN gets the not-saved flag.
            if (d_.useSmartCard)  // the smart card's PIN unlocks the key
                Secret(s, NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD, NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD_FLAGS,
                       d_.loginPassword, false, "loginPassword");
            else
                KeyPassword(s, false, key, d_.loginPassword);
            return true;
        }
        case WC_SECURITY_EAP_SIM:
            nm_setting_802_1x_add_eap_method(s, "sim");
            // The SIM identity is optional, and the PIN is saved unless it is empty.
            g_object_set(s, NM_SETTING_802_1X_IDENTITY, d_.loginName.empty() ? nullptr : d_.loginName.c_str(), nullptr);
            Secret(s, NM_SETTING_802_1X_PIN, NM_SETTING_802_1X_PIN_FLAGS, d_.loginPassword, false, "loginPassword");
            return true;
        case WC_SECURITY_EAP_FAST: return Fast(s, temporary);
        }
        // Run sends only the seven EAP types here, and each returns above.
        return false;
    }

    bool Fast(NMSetting8021x* s, bool temporary) {
        // innerMethod 0 is MSCHAPv2 and 2 is GTC; any other value, such as 1, is refused.
        const char* inner = d_.innerMethod == 0 ? "mschapv2" : d_.innerMethod == 2 ? "gtc" : nullptr;
        if (!inner)
            return Fail("EAP-FAST inner method " + std::to_string(d_.innerMethod) +
                        ": NetworkManager offers MSCHAPv2 and GTC inside the tunnel only");
        // The old authority counts like the chosen ones when the store looks for a PAC file.
        std::vector<std::string> authorities = d_.fastAuthorities;
        if (!d_.fastOldAuthority.empty()) authorities.push_back(d_.fastOldAuthority);
        // Without a certificate store, or with no authorities, there is no PAC file.
        const std::string pacFile =
            authorities.empty() || !context_.certificates ? std::string() : context_.certificates->PacFile(authorities);
        // A missing PAC file is accepted only when automatic provisioning can fetch one; then the
        // PAC file stays unset.
        if (!authorities.empty() && pacFile.empty() && !d_.fastAutoProvisioning)
            return Fail("the PACs of the chosen authorities are in no PAC file, and automatic provisioning is off");
        if (pacFile.empty() && !d_.fastAutoProvisioning) return Fail("EAP-FAST needs a PAC or automatic provisioning");
        // 1: unauthenticated provisioning (anonymous Diffie-Hellman), 2: authenticated (server
        // certificate), 3: both.
        const char* provisioning = !d_.fastAutoProvisioning ? "0" : d_.fastProvValidateServer ? "2" : "3";
        nm_setting_802_1x_add_eap_method(s, "fast");
        g_object_set(s, NM_SETTING_802_1X_IDENTITY, d_.userName.c_str(), NM_SETTING_802_1X_ANONYMOUS_IDENTITY,
                     d_.loginName.empty() ? nullptr : d_.loginName.c_str(), NM_SETTING_802_1X_PHASE2_AUTH, inner,
                     NM_SETTING_802_1X_PHASE1_FAST_PROVISIONING, provisioning, NM_SETTING_802_1X_PAC_FILE,
                     pacFile.empty() ? nullptr : pacFile.c_str(), nullptr);
        // For GTC the password is asked unless static; for MSCHAPv2 it is asked when any prompt
        // option is set.
        Secret(s, NM_SETTING_802_1X_PASSWORD, NM_SETTING_802_1X_PASSWORD_FLAGS, d_.password,
               d_.innerMethod == 2 ? !d_.gtcStaticPassword : temporary, "password");
        // The provisioning password has no property of its own, so it is only reported as dropped.
        if (!d_.fastProvPassword.empty())
            Dropped("fastProvPassword",
                    "NetworkManager keeps one set of credentials; the provisioning password is "
                    "not saved");
        return true;
    }

    const WcProfileData& d_;
    NMConnection* connection_;
    const NmSecurityMap::Context& context_;
    std::string& error_;
};

// The record must hold at least four WEP slots, since every one of NetworkManager's four keys is
// copied, empty ones included.
void ReadWep(NMSettingWirelessSecurity* ws, WcProfileData* d) {
    d->securityType = WC_SECURITY_PSK;
    d->wpaMode = 0;
    // Back from NetworkManager's 0-based index: 0 becomes 1.
    d->txKeyIndex = static_cast<int32_t>(nm_setting_wireless_security_get_wep_tx_keyidx(ws)) + 1;
    bool hexKnown = false;
    for (guint32 i = 0; i < 4; ++i) {
        const std::string key = Text(nm_setting_wireless_security_get_wep_key(ws, i));
        d->wepKey[i].key = key;
        // Size is inferred from length: 13 or 26 gives 104, 16 or 32 gives 128, anything else
        // (empty keys too) gives 40.
        d->wepKey[i].size = key.size() == 13 || key.size() == 26   ? 104
                            : key.size() == 16 || key.size() == 32 ? 128
                                                                   : 40;
        if (!key.empty() && !hexKnown) {
            // Only the first non-empty key decides keyIsHex: "0123456789" (10 hex digits) sets it,
            // while "abcde" and any 13-character key do not.
            d->keyIsHex = (key.size() == 10 || key.size() == 26 || key.size() == 32) && IsHex(key);
            hexKnown = true;
        }
    }
    if (!hexKnown) d->keyIsHex = 0;
    const std::string alg = Text(nm_setting_wireless_security_get_auth_alg(ws));
    // The inverse of Wep: "shared" reads as shared, no algorithm as auto, and any other value as
    // open.
    d->authMode80211 = alg == "shared" ? WC_AUTH_MODE_SHARED : alg.empty() ? WC_AUTH_MODE_AUTO : WC_AUTH_MODE_OPEN;
}

void ReadEap(NMSetting8021x* s, WcProfileData* d) {
    // s may be null. Then eap is "", which leads to the final branch, so the lambdas below, which
    // use s, run only when s is set.
    const std::string eap = s && nm_setting_802_1x_get_num_eap_methods(s) ? nm_setting_802_1x_get_eap_method(s, 0) : "";
    const std::string phase2 = s ? Text(nm_setting_802_1x_get_phase2_auth(s)) : "";
    const auto passwordAsked = [&] { return IsAsked(nm_setting_802_1x_get_password_flags(s)); };
    const auto readAuthority = [&] {
        const std::string ca = AuthorityFile(s);
        d->rootAuthority = ca;
        // Server validation counts as on with a CA certificate or with system CAs, which mirrors
        // Authority.
        d->validateServer = !ca.empty() || nm_setting_802_1x_get_system_ca_certs(s);
    };
    if (eap == "leap") {
        d->securityType = WC_SECURITY_LEAP;
        d->loginName = Text(nm_setting_802_1x_get_identity(s));
        d->loginPassword = Text(nm_setting_802_1x_get_password(s));
        d->loginPasswordBits = Bits(d->loginPassword);
        d->autoPrompt = passwordAsked();
        // Only a positive timeout replaces the value already in the record.
        if (const int timeout = nm_setting_802_1x_get_auth_timeout(s); timeout > 0)
            d->leapTimeout = static_cast<uint32_t>(timeout);
    } else if (eap == "peap" || eap == "ttls") {
        // GTC is recognised only under PEAP; TTLS with any phase-2 method reads as TTLS.
        const bool gtc = eap == "peap" && phase2 == "gtc";
        d->securityType = eap == "ttls" ? WC_SECURITY_EAP_TTLS : gtc ? WC_SECURITY_PEAP_GTC : WC_SECURITY_PEAP_MSCHAPV2;
        d->userName = Text(nm_setting_802_1x_get_identity(s));
        d->loginName = Text(nm_setting_802_1x_get_anonymous_identity(s));
        d->password = Text(nm_setting_802_1x_get_password(s));
        d->passwordBits = Bits(d->password);
        readAuthority();
        if (gtc) d->gtcStaticPassword = !passwordAsked();
        if (d->securityType == WC_SECURITY_PEAP_MSCHAPV2) {
            // Phase-2 "tls" sets innerMethod to 1, the inner client certificate of Write.
            d->innerMethod = phase2 == "tls";
            if (d->innerMethod) d->certificate = Phase2ClientCertificateFile(s);
        }
    } else if (eap == "tls") {
        d->securityType = WC_SECURITY_EAP_TLS;
        d->loginName = Text(nm_setting_802_1x_get_identity(s));
        d->certificate = ClientCertificateFile(s);
        readAuthority();
        d->loginPassword = Text(nm_setting_802_1x_get_private_key_password(s));
        // A saved private key password is read as a smart card PIN, which mirrors how Write saves
        // the PIN.
        d->useSmartCard = !d->loginPassword.empty();
        d->loginPasswordBits = Bits(d->loginPassword);
    } else if (eap == "sim") {
        d->securityType = WC_SECURITY_EAP_SIM;
        d->loginName = Text(nm_setting_802_1x_get_identity(s));
        d->loginPassword = Text(nm_setting_802_1x_get_pin(s));
        d->loginPasswordBits = Bits(d->loginPassword);
        d->useSmartCard = 1;
    } else if (eap == "fast") {
        d->securityType = WC_SECURITY_EAP_FAST;
        d->userName = Text(nm_setting_802_1x_get_identity(s));
        d->loginName = Text(nm_setting_802_1x_get_anonymous_identity(s));
        d->password = Text(nm_setting_802_1x_get_password(s));
        d->passwordBits = Bits(d->password);
        // Any phase-2 value other than "gtc" reads as MSCHAPv2.
        d->innerMethod = phase2 == "gtc" ? 2 : 0;
        if (d->innerMethod == 2) d->gtcStaticPassword = !passwordAsked();
        else d->autoPrompt = passwordAsked();
        const std::string provisioning = Text(nm_setting_802_1x_get_phase1_fast_provisioning(s));
        // Any value but "" and "0" means automatic provisioning. Only "2" reads as validating the
        // server, so "1" reads back the way Write would write "3".
        d->fastAutoProvisioning = !provisioning.empty() && provisioning != "0";
        d->fastProvValidateServer = provisioning == "2";
    } else if (eap == "md5") {
        d->securityType = WC_SECURITY_EAP_MD5;
        d->loginName = Text(nm_setting_802_1x_get_identity(s));
    } else {
        // Another method (or none): the connection's own supplicant settings decide.
        d->securityType = WC_SECURITY_HOST_BASED_EAP;
    }
}

}  // namespace

bool NmSecurityMap::Write(const WcProfileData& record, NMConnection* connection, const Context& context,
                          std::string* error) {
    // A fresh Writer for each call carries the record, context and error through Run.
    return Writer(record, connection, context, error).Run();
}

void NmSecurityMap::Read(NMConnection* connection, WcProfileData* d) {
    // Without a wireless-security setting, keyMgmt is "" and the record reads as disabled.
    NMSettingWirelessSecurity* ws = nm_connection_get_setting_wireless_security(connection);
    const std::string keyMgmt = ws ? Text(nm_setting_wireless_security_get_key_mgmt(ws)) : "";
    // Only securityType and wpaMode are reset here; other fields keep what the caller put in them
    // unless a branch below sets them.
    d->securityType = WC_SECURITY_DISABLED;
    d->wpaMode = 0;
    // Matched before the plain 802.1x branch, because both use key management "ieee8021x".
    if (keyMgmt == "ieee8021x" && Text(nm_setting_wireless_security_get_auth_alg(ws)) == "leap") {
        // LEAP as older tools write it: the credentials in the wireless security setting.
        d->securityType = WC_SECURITY_LEAP;
        d->loginName = Text(nm_setting_wireless_security_get_leap_username(ws));
        d->loginPassword = Text(nm_setting_wireless_security_get_leap_password(ws));
        d->loginPasswordBits = Bits(d->loginPassword);
        d->autoPrompt = IsAsked(nm_setting_wireless_security_get_leap_password_flags(ws));
    } else if (keyMgmt == "none") {
        ReadWep(ws, d);
    } else if (keyMgmt == "wpa-psk" || keyMgmt == "sae") {
        d->securityType = WC_SECURITY_PSK;
        d->wpaMode = 1;
        d->passphrase = Text(nm_setting_wireless_security_get_psk(ws));
        d->keyIsHex = d->passphrase.size() == 64 && IsHex(d->passphrase);
        // 64 hex digits are a raw 256-bit key; other passphrases count eight bits per character.
        d->passphraseBits = d->keyIsHex ? 256 : Bits(d->passphrase);
    } else if (keyMgmt == "ieee8021x" || keyMgmt.starts_with("wpa-eap")) {
        // Any key management that starts with "wpa-eap" reads as WPA enterprise.
        d->wpaMode = keyMgmt != "ieee8021x";
        ReadEap(nm_connection_get_setting_802_1x(connection), d);
    }
    // Any other key management (enhanced open, for one) reads as no security.
    d->encryptionOn = d->securityType != WC_SECURITY_DISABLED;
    // eapOn is false for open, PSK and host-based records; only the methods this map writes itself
    // count.
    d->eapOn = d->securityType != WC_SECURITY_DISABLED && d->securityType != WC_SECURITY_PSK &&
               d->securityType != WC_SECURITY_HOST_BASED_EAP;
}

bool NmSecurityMap::IsSecretField(std::string_view key) {
    // The names are record field paths, one for each of the four WEP slots and one for each
    // password field.
    static constexpr std::string_view secrets[] = {"wepKey[0].key", "wepKey[1].key",   "wepKey[2].key",
                                                   "wepKey[3].key", "passphrase",      "password",
                                                   "loginPassword", "fastProvPassword"};
    return std::find(std::begin(secrets), std::end(secrets), key) != std::end(secrets);
}
