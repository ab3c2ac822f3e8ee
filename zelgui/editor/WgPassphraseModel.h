#pragma once
// The rules of the WPA/WPA2 passphrase on OK, apart from any window: 8 to 63 printable ASCII
// characters, or exactly 64 hexadecimal digits (the key itself rather than a phrase it is made from).
#include <QString>

class WgPassphraseModel {
public:
    static constexpr int MIN_LENGTH = 8;
    static constexpr int MAX_ASCII_LENGTH = 63;
    static constexpr int HEX_LENGTH = 64;

    static constexpr unsigned IDS_EMPTY = 4098;      // "Please enter a Passphrase."
    static constexpr unsigned IDS_LENGTH = 4028;     // "The Passphrase must be between 8 and 64 characters."
    static constexpr unsigned IDS_HEX_64 = 4029;     // "A 64 character Passphrase must be hexadecimal, ..."
    static constexpr unsigned IDS_NOT_ASCII = 5706;  // "The Passphrase may contain only ASCII characters ..."

    // The message that refuses the passphrase, 0 when it is accepted.
    static unsigned Check(const QString& passphrase);
};
