#pragma once
// The limits of a profile record, checked wherever a record enters the store: SetData, the
// administrator file and profile import. What passes here always fits what the store's reader
// takes, so a stored record can never make the store unreadable. Numbers outside an enumeration
// (a network type of 5, an unknown security type) are carried unchanged; only stated ranges and
// text lengths are enforced.
#include <cstddef>
#include <string>

#include "zelcore/WcProfileData.h"

class ProfileValidator {
public:
    static constexpr size_t kMaxNameCharacters = 32;
    static constexpr size_t kMaxSsidCharacters = 32;
    static constexpr size_t kMaxClientNameCharacters = 16;
    static constexpr size_t kMaxOwnerCharacters = 255;  // a login name read with a 256-character buffer
    static constexpr size_t kMaxWepKeyCharacters = 32;  // 128 bits as hexadecimal digits
    static constexpr size_t kMaxPassphraseCharacters = 64;
    static constexpr size_t kMaxTextBytes = 1024;  // every other text
    static constexpr size_t kMaxAuthorities = 1024;
    static constexpr size_t kMaxAuthorityBytes = 256;

    // True when the record may be stored; otherwise `error` names the field and its limit.
    static bool Check(const WcProfileData& record, std::string* error);
};
