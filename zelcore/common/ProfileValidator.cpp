/*
 * Checks a profile record field by field against the limits declared in ProfileValidator.h before
 * it is stored. Check runs its tests in a fixed order and stops at the first failure, so the error
 * names that one field and its limit. Character limits count UTF-8 characters through Characters,
 * byte limits use the string size, and the hexadecimal tests go through IsHexDigits. The profile
 * name is tested by ProfileText::IsValidName, the same rule the text formats apply.
 */
#include "zelcore/common/ProfileValidator.h"

#include <cstdint>
#include <string_view>

#include "zelcore/common/ProfileText.h"

namespace {

// Characters of a UTF-8 text; stray bytes count one each.
size_t Characters(std::string_view text) {
    // Counts every byte that is not of the form 10xxxxxx, the UTF-8 continuation bytes; "café" is
    // 5 bytes and 4 characters.
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsHexDigits(std::string_view text) {
    // True for an empty text, so callers that need a length test it themselves.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool InRange(int64_t value, int64_t min, int64_t max) { return value >= min && value <= max; }

}  // namespace

bool ProfileValidator::Check(const WcProfileData& d, std::string* error) {
    std::string ignored;
    // With a null error the message lands in a local that is thrown away, so a caller may ask for
    // the yes or no answer alone.
    std::string& err = error ? *error : ignored;
    auto fail = [&](const std::string& what) {
        err = what;
        return false;
    };
    auto tooLong = [&](const std::string& field, size_t limit, const char* unit) {
        return fail(field + " is longer than " + std::to_string(limit) + " " + unit);
    };

    // IsValidName already enforces 1 to 32 characters without control characters; the second test
    // refuses a name made only of spaces and tabs, such as three spaces.
    if (!ProfileText::IsValidName(d.profileName) || d.profileName.find_first_not_of(" \t") == std::string::npos)
        return fail("profileName must have 1 to 32 characters, not only blanks, and no control characters");
    for (size_t i = 0; i < d.ssid.size(); ++i)
        if (Characters(d.ssid[i]) > kMaxSsidCharacters)
            return tooLong("ssid[" + std::to_string(i) + "]", kMaxSsidCharacters, "characters");
    if (Characters(d.clientName) > kMaxClientNameCharacters)
        return tooLong("clientName", kMaxClientNameCharacters, "characters");
    if (Characters(d.ownerUserName) > kMaxOwnerCharacters)
        return tooLong("ownerUserName", kMaxOwnerCharacters, "characters");
    // Only 0 or a single listed mode passes; a combination of mode bits is refused even when each
    // bit is listed.
    if (d.adHocMode != 0 && d.adHocMode != WC_WIRELESS_MODE_A && d.adHocMode != WC_WIRELESS_MODE_VELA_A &&
        d.adHocMode != WC_WIRELESS_MODE_B && d.adHocMode != WC_WIRELESS_MODE_G)
        return fail("adHocMode must be 0, 1, 2, 4 or 8");
    for (size_t i = 0; i < d.preferredAp.size(); ++i) {
        const std::string& ap = d.preferredAp[i];
        // An empty entry is allowed; otherwise exactly 12 hexadecimal digits with no separators,
        // such as 00A0F8123456.
        if (!ap.empty() && (ap.size() != 12 || !IsHexDigits(ap)))
            return fail("preferredAp[" + std::to_string(i) + "] must be empty or 12 hexadecimal digits");
    }
    if (!InRange(d.txKeyIndex, 1, 4)) return fail("txKeyIndex must be 1 to 4");
    for (size_t i = 0; i < d.wepKey.size(); ++i) {
        const WcWepKey& key = d.wepKey[i];
        const std::string field = "wepKey[" + std::to_string(i) + "]";
        // Size 0 is a record's unset state; it is harmless while the key is empty.
        const bool unset = key.size == 0 && key.key.empty();
        if (!unset && key.size != 40 && key.size != 104 && key.size != 128)
            return fail(field + ".size must be 40, 104 or 128");
        if (Characters(key.key) > kMaxWepKeyCharacters)
            return tooLong(field + ".key", kMaxWepKeyCharacters, "characters");
    }
    const size_t passphrase = Characters(d.passphrase);
    // The 64-character cap holds for every record. The stricter rule below holds only for PSK with
    // a nonzero wpaMode: 8 to 63 characters, or exactly 64 bytes of hexadecimal. A 64-character
    // passphrase that is not hexadecimal passes here but fails there.
    if (passphrase > kMaxPassphraseCharacters) return tooLong("passphrase", kMaxPassphraseCharacters, "characters");
    // Only a record that uses its passphrase needs a valid one; other types keep whatever they had.
    if (d.securityType == WC_SECURITY_PSK && d.wpaMode != 0 && (passphrase < 8 || passphrase > 63) &&
        !(d.passphrase.size() == 64 && IsHexDigits(d.passphrase)))
        return fail("passphrase must have 8 to 63 characters or 64 hexadecimal digits");
    // 0 is a record's unset state (the editor then starts from its own default).
    if (d.leapTimeout != 0 && !InRange(d.leapTimeout, 30, 300)) return fail("leapTimeout must be 30 to 300 seconds");
    if (!InRange(d.groupPolicyDelay, 0, 65535)) return fail("groupPolicyDelay must be 0 to 65535 seconds");
    if (!InRange(d.dcTimeLimit, 0, 300)) return fail("dcTimeLimit must be 0 to 300 seconds");
    if (!InRange(d.roamingPolicy, 0, 5)) return fail("roamingPolicy must be 0 to 5");

    // All the remaining texts share one byte limit, so each is listed with the name its error
    // message shows instead of getting a test of its own.
    const std::pair<const char*, const std::string*> texts[] = {
        {"reserved018", &d.reserved018},
        {"reserved044", &d.reserved044},
        {"reserved08C", &d.reserved08C},
        {"userName", &d.userName},
        {"password", &d.password},
        {"fastCertificate", &d.fastCertificate},
        {"domain", &d.domain},
        {"loginName", &d.loginName},
        {"loginPassword", &d.loginPassword},
        {"certificate", &d.certificate},
        {"rootAuthority", &d.rootAuthority},
        {"fastOldAuthority", &d.fastOldAuthority},
        {"simCardName", &d.simCardName},
        {"fastProvCertificate", &d.fastProvCertificate},
        {"fastProvRootAuthority", &d.fastProvRootAuthority},
        {"fastProvDomain", &d.fastProvDomain},
        {"fastProvLoginName", &d.fastProvLoginName},
        {"fastProvUserName", &d.fastProvUserName},
        {"fastProvPassword", &d.fastProvPassword},
        {"reserved114", &d.reserved114},
    };
    for (const auto& [name, text] : texts)
        if (text->size() > kMaxTextBytes) return tooLong(name, kMaxTextBytes, "bytes");
    // The count is tested before any entry, so a list that is too long reports its length even
    // when one of its entries is also too long.
    if (d.fastAuthorities.size() > kMaxAuthorities)
        return fail("fastAuthorities has more than " + std::to_string(kMaxAuthorities) + " entries");
    for (size_t i = 0; i < d.fastAuthorities.size(); ++i)
        if (d.fastAuthorities[i].size() > kMaxAuthorityBytes)
            return tooLong("fastAuthorities[" + std::to_string(i) + "]", kMaxAuthorityBytes, "bytes");
    return true;
}
