// How NetworkManager's access point and link values read in the client API's records.
#include <gtest/gtest.h>

#include <cstring>

#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/nm/NmLinkMap.h"

namespace {

// NM80211ApSecurityFlags.
constexpr uint32_t kWep40 = 0x1, kTkip = 0x4, kCcmp = 0x8, kGroupTkip = 0x20, kGroupCcmp = 0x40, kPsk = 0x100,
                   k8021x = 0x200, kSae = 0x400;

// Privacy and ScanEntry().privacy come from the three flag sets alone. Cipher also takes the
// connection's key management and pairwise text, which are empty when unknown.
TEST(NmLinkMap, SecurityFlagsGivePrivacyAndCipher) {
    const struct {
        uint32_t flags, wpa, rsn;
        const char *keyMgmt, *pairwise;
        bool privacy;
        uint32_t cipher;
    } cases[] = {
        {0, 0, 0, "", "", false, WC_CIPHER_NONE},                                               // open
        {1, 0, 0, "", "", true, WC_CIPHER_WEP},                                                 // privacy bit only: WEP
        {1, 0, 0, "none", "", true, WC_CIPHER_WEP},                                             // static WEP
        {1, 0, 0, "ieee8021x", "", true, WC_CIPHER_WEP},                                        // dynamic WEP
        {1, kTkip | kGroupTkip | kPsk, 0, "", "", true, WC_CIPHER_TKIP},                        // WPA-PSK
        {1, 0, kCcmp | kGroupCcmp | kPsk, "", "", true, WC_CIPHER_AES_CCM},                     // WPA2-PSK
        {1, kTkip | kPsk, kTkip | kCcmp | kGroupTkip | kPsk, "", "", true, WC_CIPHER_AES_CCM},  // mixed: RSN, CCMP
        {1, kTkip | kPsk, kTkip | kCcmp | kPsk, "wpa-psk", "tkip", true, WC_CIPHER_TKIP},  // the connection's choice
        {1, 0, kCcmp | k8021x, "", "", true, WC_CIPHER_AES_CCM},                           // WPA2 enterprise
        {1, 0, kCcmp | kSae, "sae", "", true, WC_CIPHER_AES_CCM},                          // WPA3
        {0, 0, kWep40, "", "", true, WC_CIPHER_WEP},  // an element without the privacy bit
        {0, kTkip, 0, "", "", true, WC_CIPHER_TKIP},
    };
    // The same flags go into an NmAccessPoint for ScanEntry and Cipher and straight into Privacy.
    // The rows show three rules. The privacy bit without WPA or RSN flags gives WEP whatever the
    // key management. RSN wins over WPA when both are set. A connection's "tkip" pairwise choice
    // overrides RSN's CCMP.
    for (const auto& c : cases) {
        NmAccessPoint ap;
        ap.flags = c.flags;
        ap.wpaFlags = c.wpa;
        ap.rsnFlags = c.rsn;
        EXPECT_EQ(NmLinkMap::Privacy(c.flags, c.wpa, c.rsn), c.privacy) << c.flags << "/" << c.wpa << "/" << c.rsn;
        EXPECT_EQ(NmLinkMap::ScanEntry(ap).privacy, c.privacy ? 1u : 0u);
        EXPECT_EQ(NmLinkMap::Cipher(ap, c.keyMgmt, c.pairwise), c.cipher)
            << c.flags << "/" << c.wpa << "/" << c.rsn << " " << c.keyMgmt << " " << c.pairwise;
    }
}

// Worked rows: 2412 gives (2412 − 2407) / 5 = 1, 5180 gives (5180 − 5000) / 5 = 36, and 6415 gives
// (6415 − 5950) / 5 = 93. In 2.4 GHz a max of 11000 kbps reads as B and 54000 or more as G. 900
// MHz lies in no band and gives channel 0.
TEST(NmLinkMap, FrequencyGivesChannelAndWirelessMode) {
    const struct {
        uint32_t frequency, maxBitrate;
        int32_t channel;
        uint32_t mode;
    } cases[] = {
        {2412, 54000, 1, WC_WIRELESS_MODE_G},      {2437, 11000, 6, WC_WIRELESS_MODE_B},
        {2472, 130000, 13, WC_WIRELESS_MODE_G},    {2484, 11000, 14, WC_WIRELESS_MODE_B},
        {5180, 54000, 36, WC_WIRELESS_MODE_A},     {5825, 866700, 165, WC_WIRELESS_MODE_A},
        {4940, 54000, 244, WC_WIRELESS_MODE_PS_3}, {5955, 1200000, 1, WC_WIRELESS_MODE_A},  // 6 GHz
        {6415, 1200000, 93, WC_WIRELESS_MODE_A},   {900, 1000, 0, WC_WIRELESS_MODE_B},      // outside every band
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NmLinkMap::Channel(c.frequency), c.channel) << c.frequency;
        EXPECT_EQ(NmLinkMap::WirelessMode(c.frequency, c.maxBitrate), c.mode) << c.frequency;
    }
}

// AboveFloor turns NetworkManager's 0..100 percent into a value that the program's scale shows as
// nearly the same percent.
TEST(NmLinkMap, StrengthEstimateShowsNetworkManagersPercentOnTheProgramsScale) {
    // The program's list shows s >= 30 as 100, 10..29 as (13 s + 620) / 10, below as 75 s / 10.
    auto shown = [](int32_t s) { return s >= 30 ? 100 : s >= 10 ? (13 * s + 620) / 10 : std::max(0, 75 * s / 10); };
    const struct {
        uint8_t strength;
        int32_t aboveFloor;
    } cases[] = {{0, 0}, {1, 0}, {30, 4}, {60, 8}, {75, 10}, {88, 20}, {99, 29}, {100, 30}};
    // Worked: 60 % gives 8, shown as 75 × 8 / 10 = 60. 88 % gives 20, shown as (13 × 20 + 620) /
    // 10 = 88. 100 % gives 30, shown as 100.
    for (const auto& c : cases) EXPECT_EQ(NmLinkMap::AboveFloor(c.strength), c.aboveFloor) << int(c.strength);
    for (int p = 0; p <= 100; ++p) {
        const int32_t s = NmLinkMap::AboveFloor(static_cast<uint8_t>(p));
        // Every percent from 0 to 100 must show within 4 points of itself, and the estimate must
        // never fall as the percent rises.
        EXPECT_LE(std::abs(shown(s) - p), 4) << p << " shows as " << shown(s);
        if (p > 0) {
            EXPECT_GE(s, NmLinkMap::AboveFloor(static_cast<uint8_t>(p - 1))) << "not rising at " << p;
        }
    }
}

// Whole-megabit rates become the megabit count (54000 gives 54, 1200000 gives 1200), and 5500
// gives 5. 866700 and 6500 keep their kbps with the top bit set.
TEST(NmLinkMap, RatesInTheRecordsEncoding) {
    const struct {
        uint32_t kbps, code;
    } cases[] = {{0, 0},
                 {1000, 1},
                 {5500, 5},
                 {11000, 11},
                 {54000, 54},
                 {866700, 0x80000000u | 866700},
                 {6500, 0x80000000u | 6500},
                 {1200000, 1200}};
    for (const auto& c : cases) EXPECT_EQ(NmLinkMap::RateCode(c.kbps), c.code) << c.kbps;
}

// Fills an activated device (state 100) with its active access point, then checks each field of
// the diagnostic record.
TEST(NmLinkMap, DiagnosticRecordOfALinkAndOfNone) {
    NmDeviceInfo info;
    info.state = 100;
    info.bitrate = 5500;
    NmAccessPoint ap;
    // 32 + 11 = 43 bytes of name.
    ap.ssid = std::string("a-name-of-exactly-thirty-two-byt") + "es-and-more";  // longer than the field
    WuMacAddress::Parse("00:11:22:33:44:55", &ap.bssid);
    ap.frequency = 2412;
    ap.maxBitrate = 54000;
    ap.mode = 1;  // ad hoc
    ap.strength = 88;
    ap.rsnFlags = kCcmp | kPsk;
    info.activeAp = ap;

    WcDriverDiagnosticData d;
    // d is not cleared first, so each field checked is one Diagnostic writes.
    NmLinkMap::Diagnostic(info, &d);
    EXPECT_EQ(d.mediaState, 0u);
    EXPECT_EQ(d.smeState, 3u);
    EXPECT_EQ(std::memcmp(d.bssid, ap.bssid.Bytes(), 6), 0);
    // The record keeps the leading 33 of the 43 bytes.
    EXPECT_EQ(std::string(d.ssid), ap.ssid.substr(0, 33));
    EXPECT_EQ(d.frequency, 2412u);
    EXPECT_EQ(d.channelFlags, uint32_t{WC_CHANNEL_OFDM_24});
    // txRate comes from the device's bitrate (5500 gives 5), not from the access point's 54000
    // maximum.
    EXPECT_EQ(d.txRate, 5u);
    EXPECT_EQ(d.rxRate, 0u);  // not reported by NetworkManager
    // rssi 20 is AboveFloor(88), as in the strength test.
    EXPECT_EQ(d.rssi, 20);
    EXPECT_EQ(d.signalLevel, 3u);
    // RSN CCMP with PSK gives AES-CCM.
    EXPECT_EQ(d.cipher, uint32_t{WC_CIPHER_AES_CCM});
    EXPECT_EQ(d.networkType, 1u);

    // Still setting up (no link yet), and a link without an access point, read as no link.
    for (auto [state, withAp] : {std::pair{50u, true}, std::pair{100u, false}}) {
        info.state = state;
        if (!withAp) info.activeAp.reset();
        NmLinkMap::Diagnostic(info, &d);
        EXPECT_NE(d.mediaState, 0u) << state;
        EXPECT_EQ(d.bssid[0], 0xFF);
        EXPECT_EQ(d.ssid[0], '\0');
        EXPECT_EQ(d.frequency, 0u);
    }
}

}  // namespace
