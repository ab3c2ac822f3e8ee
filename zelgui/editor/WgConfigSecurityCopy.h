#pragma once
// The Security page's working copy of a profile's security fields. A few fields have two copies so
// that the values of different methods do not overwrite each other while the user switches between
// them (the LEAP user name, password and domain beside the general ones, the smart-card PIN beside
// the LEAP password, the key entry mode of the WEP keys beside that of the passphrase), and the
// secrets have a working and a last-confirmed copy. Store says which copy reaches the record.
#include <array>
#include <cstdint>
#include <string>

#include "zelcore/WcProfileData.h"

struct WgConfigSecurityCopy {
    // The record's fields as loaded; the general copies where a field has two.
    WcProfileData fields;
    // LEAP copies: user name, password, domain.
    std::string leapLoginName;
    std::string leapPassword;
    std::string leapDomain;
    // The PIN of a smart card or SIM card, stored in place of the LEAP password when a card is used.
    std::string pin;
    // Entry mode of the WEP keys (set by the WEP keys dialog) and of the passphrase (1 for a
    // 64-digit key, set by the passphrase dialog).
    uint8_t wepKeyIsHex = 0;
    uint8_t passphraseKeyIsHex = 0;
    // Last-confirmed copies, the ones stored.
    std::string confirmedPassword;
    std::string confirmedPassphrase;
    uint32_t confirmedPassphraseBits = 0;
    std::array<uint32_t, 4> confirmedKeySizes{};
    // The profile is for all users of the machine rather than private to its owner.
    bool allUsers = false;

    void Load(const WcProfileData& record);
    // Writes every security field back, the stored copy where there are two, with the owner fields:
    // all users gives scope 0 and no owner, otherwise the profile becomes private to logonName.
    // The EAP-FAST fields are written only for an EAP-FAST profile.
    void Store(WcProfileData& record, const std::string& logonName) const;

    // Copies the EAP-FAST fields (those written only for an EAP-FAST profile).
    static void CopyFastFields(const WcProfileData& from, WcProfileData& to);
};
