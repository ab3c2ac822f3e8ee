/*
 * Decides whether a profile fits a simulated access point and whether its secret gets through that
 * network's authentication. Small private helpers turn WEP keys and WPA secrets into comparable
 * bytes. Fits looks only at network names, network type, wireless modes and security method.
 * Authenticate compares secrets and credentials and answers Pass, Reject with a WcAuthError code,
 * or NoTraffic. Neither function reads or writes shared state, so each gives the same answer for
 * the same records.
 */
#include "zelcore/sim/SimProfileMatch.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "zelcore/WcEvents.h"
#include "zelcore/sim/SimRadio.h"

namespace {

// An empty string is not hex, so callers cannot turn an empty key into zero bytes of hex.
bool IsHex(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isxdigit(c)) return false;
    return !s.empty();
}

// A WEP key as bytes: 10, 26 or 32 hexadecimal digits, else the characters themselves.
std::vector<uint8_t> WepBytes(const std::string& key) {
    std::vector<uint8_t> bytes;
    // Only these exact lengths are read as hex: "0123456789" becomes 5 bytes, while a 10-character
    // key with a non-hex digit is kept as its 10 character bytes.
    if ((key.size() == 10 || key.size() == 26 || key.size() == 32) && IsHex(key)) {
        for (size_t i = 0; i < key.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(key.substr(i, 2), nullptr, 16)));
    } else {
        bytes.assign(key.begin(), key.end());
    }
    return bytes;
}

// The 256-bit key a WPA secret stands for on the network `ssid`: 64 hexadecimal digits are the
// key itself, 8 to 63 characters a passphrase the key is derived from. Nothing for anything else.
std::optional<std::array<uint8_t, 32>> PreSharedKey(const std::string& secret, const std::string& ssid) {
    std::array<uint8_t, 32> key{};
    // A 64-digit hex secret is taken as the raw key before the passphrase length check, which
    // would otherwise refuse it for being over 63.
    if (secret.size() == 64 && IsHex(secret)) {
        for (size_t i = 0; i < key.size(); ++i)
            key[i] = static_cast<uint8_t>(std::stoi(secret.substr(2 * i, 2), nullptr, 16));
        return key;
    }
    // Secrets outside 8 to 63 characters that are not a raw hex key have no key, so they can never
    // match.
    if (secret.size() < 8 || secret.size() > 63) return std::nullopt;
    // Derives the key with PBKDF2-HMAC-SHA1, the SSID as salt, 4096 rounds and 32 output bytes;
    // OpenSSL returns 1 on success.
    if (PKCS5_PBKDF2_HMAC_SHA1(secret.data(), static_cast<int>(secret.size()),
                               reinterpret_cast<const unsigned char*>(ssid.data()), static_cast<int>(ssid.size()), 4096,
                               static_cast<int>(key.size()), key.data()) != 1)
        return std::nullopt;
    return key;
}

bool SameKey(const std::string& profileSecret, const std::string& apSecret, const std::string& ssid) {
    const auto mine = PreSharedKey(profileSecret, ssid);
    // The profile's key must exist, so two secrets that are both invalid never count as the same
    // key.
    return mine && mine == PreSharedKey(apSecret, ssid);
}

// The modes a turbo access point also serves at the normal rate.
uint32_t ServedModes(uint32_t mode) {
    // A Vela A access point also serves plain a, and Vela G also serves plain g; any other mode
    // serves only itself.
    if (mode == WC_WIRELESS_MODE_VELA_A) return mode | WC_WIRELESS_MODE_A;
    if (mode == WC_WIRELESS_MODE_VELA_G) return mode | WC_WIRELESS_MODE_G;
    return mode;
}

}  // namespace

bool SimProfileMatch::IsEapType(int32_t t) {
    return t == WC_SECURITY_LEAP || t == WC_SECURITY_PEAP_GTC || t == WC_SECURITY_PEAP_MSCHAPV2 ||
           t == WC_SECURITY_EAP_TLS || t == WC_SECURITY_EAP_TTLS || t == WC_SECURITY_EAP_MD5 ||
           t == WC_SECURITY_EAP_FAST || t == WC_SECURITY_HOST_BASED_EAP || t == WC_SECURITY_EAP_SIM;
}

bool SimProfileMatch::Authenticates(const SimAccessPoint& ap) {
    // Open networks and WEP with open-system authentication have no authentication step;
    // shared-key WEP does.
    return ap.security != SimSecurity::Open && !(ap.security == SimSecurity::Wep && !ap.sharedKey);
}

bool SimProfileMatch::Fits(const WcProfileData& p, const SimAccessPoint& ap, const SimAdapterSpec& adapter) {
    // A profile without any network name joins any network its other settings fit, as the
    // default profile does.
    bool named = true;
    // Any non-empty name makes the profile named and clears the match; the next loop sets it again
    // only on an exact name match. With names {"", "Lab"}, "Lab" fits and "Home" does not; with
    // all names empty, every network fits.
    for (const auto& s : p.ssid)
        if (!s.empty()) named = false;
    for (const auto& s : p.ssid)
        if (!s.empty() && s == ap.ssid) named = true;
    if (!named) return false;

    const bool adHocProfile = p.networkType == WC_NETWORK_TYPE_ADHOC;
    // Ad hoc profiles fit only ad hoc networks, and every other profile fits only infrastructure
    // networks.
    if (adHocProfile != ap.adHoc) return false;

    const uint32_t served = ServedModes(ap.wirelessMode);
    // The adapter's ad hoc or infrastructure mode bits are chosen by the network's type, then
    // tested against every mode the network serves.
    const uint32_t adapterModes = ap.adHoc ? adapter.adHocModes : adapter.infraModes;
    if (!(adapterModes & served)) return false;
    // A profile's wireless modes of 0 accept any mode, and the profile's modes are not checked for
    // ad hoc networks.
    if (!ap.adHoc && p.wirelessModes != 0 && !(p.wirelessModes & served)) return false;

    const int32_t t = p.securityType;
    switch (ap.security) {
    case SimSecurity::Open: return t == WC_SECURITY_DISABLED;
    // Static WEP uses the PSK security type with wpaMode 0; a non-zero wpaMode marks WPA or WPA2.
    case SimSecurity::Wep: return t == WC_SECURITY_PSK && p.wpaMode == 0;
    case SimSecurity::WpaPsk:
    case SimSecurity::Wpa2Psk: return t == WC_SECURITY_PSK && p.wpaMode != 0;
    case SimSecurity::WpaEap:
    case SimSecurity::Wpa2Eap: return IsEapType(t) && p.wpaMode != 0;
    case SimSecurity::Dot1x: return IsEapType(t) && p.wpaMode == 0;
    case SimSecurity::Leap: return t == WC_SECURITY_LEAP;
    }
    // Reached only for a security value outside the listed cases.
    return false;
}

SimProfileMatch::Result SimProfileMatch::Authenticate(const WcProfileData& p, const SimAccessPoint& ap) {
    Result result;
    switch (ap.security) {
    case SimSecurity::Open: return result;
    case SimSecurity::Wep: {
        const int32_t index = p.txKeyIndex;
        // The transmit key index counts from 1; an index outside 1 to 4 compares as an empty key.
        const std::string key = index >= 1 && index <= 4 ? p.wepKey[size_t(index - 1)].key : std::string();
        // Comparing bytes lets a hex key and a character key match when they give the same bytes.
        if (WepBytes(key) == WepBytes(ap.secret)) return result;
        // With shared-key authentication a wrong key is refused outright; with open-system
        // authentication the station associates but no traffic gets through.
        if (ap.sharedKey) return {Outcome::Reject, WC_AUTH_ERROR_GENERIC};
        return {Outcome::NoTraffic, WC_AUTH_ERROR_NONE};
    }
    case SimSecurity::WpaPsk:
    case SimSecurity::Wpa2Psk:
        // Both secrets are turned into keys with the network's SSID, so a passphrase on one side
        // matches a raw 64-digit key on the other when they give the same key.
        if (SameKey(p.passphrase, ap.secret, ap.ssid)) return result;
        return {Outcome::Reject, WC_AUTH_ERROR_WPAPSK_KEY};
    default: break;
    }

    // 802.1X methods.
    switch (p.securityType) {
    case WC_SECURITY_HOST_BASED_EAP:
    // Host-based EAP and EAP-SIM pass without any credential check.
    case WC_SECURITY_EAP_SIM: return result;
    case WC_SECURITY_EAP_TLS:
        // EAP-TLS passes on any non-empty certificate; nothing about the certificate itself is
        // checked.
        if (p.certificate.empty()) return {Outcome::Reject, WC_AUTH_ERROR_CLIENT_CERTIFICATE};
        return result;
    default: break;
    }
    if (p.useWindowsLogon) return result;  // the logged-on account is taken as known to the server
    std::string user, password;
    // LEAP uses only the login fields; other methods prefer userName, fall back to loginName, and
    // take the password field.
    if (p.securityType == WC_SECURITY_LEAP) {
        user = p.loginName;
        password = p.loginPassword;
    } else {
        user = p.userName.empty() ? p.loginName : p.userName;
        password = p.password;
    }
    if (user.empty()) return {Outcome::Reject, WC_AUTH_ERROR_CLIENT_IDENTITY};
    // An empty username on the network accepts any user; the password must equal the network's
    // secret exactly.
    if ((!ap.username.empty() && user != ap.username) || password != ap.secret)
        return {Outcome::Reject, WC_AUTH_ERROR_USERNAME_PASSWORD};
    return result;
}
