#pragma once
// What the Snapjoin tests share: the tool's key as a hive file, and the key of the default world's
// WPA2 network in the form the tool leaves it (the 32-byte pre-shared key itself).
#include "tests/startup/StartupTestSupport.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SnapjoinTest {

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// The key a WPA passphrase stands for on a network.
inline std::vector<uint8_t> PreSharedKey(const std::string& passphrase, const std::string& ssid) {
    std::vector<uint8_t> key(32);
    PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()),
                           reinterpret_cast<const unsigned char*>(ssid.data()), static_cast<int>(ssid.size()), 4096,
                           static_cast<int>(key.size()), key.data());
    return key;
}

inline std::vector<uint8_t> HomeNetKey() { return PreSharedKey("correct horse battery", "HomeNet"); }

// The tool's key; a value left unset is absent.
struct Offer {
    std::optional<std::string> ssid;
    std::optional<std::vector<uint8_t>> key;
    std::optional<unsigned> length;
    std::optional<unsigned> copied;
};

inline std::string MachineHiveWithOffer(const Offer& offer) {
    std::string text = MachineHive({{"DebugMode", 1}});
    text += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\snapjoin]\r\n";
    char line[64];
    if (offer.ssid) text += "\"ssid\"=\"" + *offer.ssid + "\"\r\n";
    if (offer.key) {
        text += "\"pskkey\"=hex:";
        for (size_t i = 0; i < offer.key->size(); ++i) {
            std::snprintf(line, sizeof line, "%s%02x", i ? "," : "", (*offer.key)[i]);
            text += line;
        }
        text += "\r\n";
    }
    if (offer.length) {
        std::snprintf(line, sizeof line, "\"pskkeylength\"=dword:%08x\r\n", *offer.length);
        text += line;
    }
    if (offer.copied) {
        std::snprintf(line, sizeof line, "\"SNProfileCopied\"=dword:%08x\r\n", *offer.copied);
        text += line;
    }
    return text;
}

}  // namespace SnapjoinTest
