/*
 * Converts NetworkManager's access point and device values, and nl80211's measured figures, into
 * the client API's scan entry, diagnostic and statistics records. Diagnostic fills a record from
 * NetworkManager alone. KernelDiagnostic and KernelStatistics then overwrite only the fields the
 * kernel reported, so a missing kernel figure leaves the estimate in place.
 */
#include "zelcore/nm/NmLinkMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/common/ChannelPlan.h"
#include "zelcore/common/SignalScale.h"

namespace {

// NM80211ApFlags and NM80211ApSecurityFlags bits.
constexpr uint32_t kApPrivacy = 0x1;
constexpr uint32_t kPairWep40 = 0x1, kPairWep104 = 0x2, kPairTkip = 0x4, kPairCcmp = 0x8;
// NM80211Mode.
constexpr uint32_t kModeAdhoc = 1;
// NMDeviceState values bounding a held link.
constexpr uint32_t kNeedAuth = 60, kActivated = 100;

// RateCode sets this bit when a rate is not a whole number of Mbit/s; the low bits then hold the
// kbit/s value.
constexpr uint32_t kKbpsFlag = 0x80000000u;
// Regulatory domain codes of the diagnostic record: the FCC's, ETSI's and Japan's rules.
constexpr uint32_t kDomainFcc = 0x10, kDomainEtsi = 0x30, kDomainMkk = 0x40;

// The program's display scale of a signal in dB above the floor, in percent.
int32_t DisplayPercent(int32_t s) {
    if (s >= 30) return 100;
    // Piecewise linear: 7.5 percent per dB below 10 dB and 1.3 percent per dB above, so s = 5
    // gives 37, s = 10 gives 75, s = 20 gives 88 and s = 29 gives 99.
    const int32_t p = s < 10 ? s * 75 / 10 : (26 * s - 260) / 20 + 75;
    return std::clamp(p, 0, 100);
}

uint32_t CipherOfElement(uint32_t element) {
    // Checked strongest first, so an element offering both CCMP and TKIP gives AES-CCM.
    if (element & kPairCcmp) return WC_CIPHER_AES_CCM;
    if (element & kPairTkip) return WC_CIPHER_TKIP;
    if (element & (kPairWep40 | kPairWep104)) return WC_CIPHER_WEP;
    return WC_CIPHER_NONE;
}

}  // namespace

WcBSSID NmLinkMap::ScanEntry(const NmAccessPoint& ap) {
    WcBSSID e;
    e.bssid = ap.bssid;
    e.ssid = ap.ssid;
    e.privacy = Privacy(ap.flags, ap.wpaFlags, ap.rsnFlags) ? 1 : 0;
    e.signal = AboveFloor(ap.strength);
    e.networkType = ap.mode == kModeAdhoc ? 0 : 1;
    e.wirelessMode = WirelessMode(ap.frequency, ap.maxBitrate);
    e.channel = Channel(ap.frequency);
    return e;
}

bool NmLinkMap::Privacy(uint32_t flags, uint32_t wpaFlags, uint32_t rsnFlags) {
    return (flags & kApPrivacy) || wpaFlags || rsnFlags;
}

uint32_t NmLinkMap::Cipher(const NmAccessPoint& ap, const std::string& keyMgmt, const std::string& pairwise) {
    // Static and dynamic WEP name no pairwise cipher: the key management says it.
    if (keyMgmt == "none" || keyMgmt == "ieee8021x") return WC_CIPHER_WEP;
    // Otherwise the connection's pairwise cipher decides. When it names none, for example an empty
    // pairwise with an RSN element offering CCMP, the access point's flags decide below.
    if (pairwise == "ccmp") return WC_CIPHER_AES_CCM;
    if (pairwise == "tkip") return WC_CIPHER_TKIP;
    // The supplicant prefers RSN over WPA and CCMP over TKIP.
    if (uint32_t c = CipherOfElement(ap.rsnFlags); c != WC_CIPHER_NONE) return c;
    if (uint32_t c = CipherOfElement(ap.wpaFlags); c != WC_CIPHER_NONE) return c;
    if (ap.flags & kApPrivacy) return WC_CIPHER_WEP;
    return WC_CIPHER_NONE;
}

uint32_t NmLinkMap::WirelessMode(uint32_t frequency, uint32_t maxBitrate) {
    if (frequency >= 4900 && frequency < 5000) return WC_WIRELESS_MODE_PS_3;  // full-rate public safety
    if (frequency > 5000) return WC_WIRELESS_MODE_A;
    // 2437 MHz at 54000 kbit/s gives G; at exactly 11000 kbit/s it gives B, since only faster
    // rates count as G.
    return maxBitrate > 11000 ? WC_WIRELESS_MODE_G : WC_WIRELESS_MODE_B;
}

int32_t NmLinkMap::Channel(uint32_t frequency) {
    return static_cast<int32_t>(ChannelPlan::ChannelOf(frequency));
}

int32_t NmLinkMap::AboveFloor(uint8_t strength) {
    // Tries every dB value from 0 to 30 and keeps the first with the closest display percent, so
    // ties go to the lower value. Strength 88 gives 20, strength 0 gives 0, and any strength of
    // 100 or more gives 30.
    int32_t best = 0;
    for (int32_t s = 1; s <= 30; ++s)
        if (std::abs(DisplayPercent(s) - strength) < std::abs(DisplayPercent(best) - strength)) best = s;
    return best;
}

uint32_t NmLinkMap::RateCode(uint32_t kbps) {
    if (kbps == 5500) return 5;  // the encoding's 5.5 Mbps
    // 54000 gives 54; a rate that is not whole, such as 6500, gives the flag plus 6500.
    if (kbps % 1000 == 0) return kbps / 1000;
    return kKbpsFlag | (kbps & ~kKbpsFlag);
}

bool NmLinkMap::Associated(const NmDeviceInfo& info) {
    return info.activeAp && info.state >= kNeedAuth && info.state <= kActivated;
}

void NmLinkMap::Diagnostic(const NmDeviceInfo& info, WcDriverDiagnosticData* d) {
    // Starts from the record of a device without a link: all zero, mediaState 1 and every bssid
    // byte 0xFF. KernelDiagnostic reads mediaState 0 as a link.
    std::memset(d, 0, sizeof *d);
    d->mediaState = 1;
    std::memset(d->bssid, 0xFF, sizeof d->bssid);
    if (!Associated(info)) return;
    const NmAccessPoint& ap = *info.activeAp;
    const uint32_t mode = WirelessMode(ap.frequency, ap.maxBitrate);
    d->mediaState = 0;
    d->smeState = 3;  // associated
    std::memcpy(d->bssid, ap.bssid.Bytes(), sizeof d->bssid);
    // The record holds 8-bit text ended by a zero byte: longer names and names with a zero byte
    // end early there; GetSSID gives every byte.
    std::memcpy(d->ssid, ap.ssid.data(), std::min(ap.ssid.size(), sizeof d->ssid - 1));
    d->frequency = ap.frequency & 0xFFFF;
    d->channelFlags = ChannelPlan::ChannelFlags(mode);
    d->txRate = RateCode(info.bitrate);
    d->rssi = AboveFloor(ap.strength);
    d->signalLevel = SignalScale::Level(d->rssi);
    d->cipher = Cipher(ap, info.keyMgmt, info.pairwise);
    d->networkType = ap.mode == kModeAdhoc ? 1 : 0;
}

int32_t NmLinkMap::AboveFloor(int32_t signalDbm, std::optional<int32_t> noiseDbm) {
    // -60 dBm over no measured noise gives 35; over -90 dBm noise it gives 30; a signal below the
    // floor gives 0.
    return std::max(0, signalDbm - noiseDbm.value_or(kAssumedFloorDbm));
}

std::optional<int32_t> NmLinkMap::SignalDbm(const NmKernelStation& station) {
    return station.signalAvgDbm ? station.signalAvgDbm : station.signalDbm;
}

std::optional<std::string> NmLinkMap::Country(const NmKernelRegulatory& regulatory) {
    const std::string& code = regulatory.alpha2;
    if (code.size() != 2) return {};
    for (char c : code)
        if (c < 'A' || c > 'Z') return {};
    return code;
}

uint32_t NmLinkMap::RegulatoryDomainCode(uint8_t dfsRegion) {
    switch (dfsRegion) {
    case 1: return kDomainFcc;
    case 2: return kDomainEtsi;
    case 3: return kDomainMkk;
    default: return 0;
    }
}

std::optional<uint32_t> NmLinkMap::TransmitPowerDbm(int32_t mbm) {
    // No radio of this kind sends near 100 dBm (10 kW): such a level is a driver's garbage.
    if (mbm < 0 || mbm >= 10000) return {};
    // Rounds to the nearest dBm: 1550 mBm gives 16, and 2049 gives 20.
    return static_cast<uint32_t>((mbm + 50) / 100);
}

void NmLinkMap::KernelDiagnostic(const NmKernelLink& kernel, WcDriverDiagnosticData* d) {
    if (kernel.regulatory) {
        if (const auto country = Country(*kernel.regulatory))
            d->countryInfo = static_cast<uint8_t>((*country)[0]) | static_cast<uint32_t>((*country)[1]) << 8;
        // The domain code sits from bit 16 upward; an unknown DFS region writes 0.
        d->regulatoryDomain = RegulatoryDomainCode(kernel.regulatory->dfsRegion) << 16;
    }
    // Link figures apply only to a record that Diagnostic marked as linked, and only when a
    // station record exists.
    if (d->mediaState != 0 || !kernel.station) return;
    const NmKernelStation& s = *kernel.station;
    if (const auto signal = SignalDbm(s)) {
        d->rssi = AboveFloor(*signal, kernel.noiseDbm);
        d->signalLevel = SignalScale::Level(d->rssi);
    }
    if (s.txBitrateKbps) d->txRate = RateCode(*s.txBitrateKbps);
    if (s.rxBitrateKbps) d->rxRate = RateCode(*s.rxBitrateKbps);
    if (s.txFailed) d->noAckFrames = *s.txFailed;
}

void NmLinkMap::KernelStatistics(const NmKernelStation& station, WcDriverStatisticData* data) {
    // Only counters the kernel reported overwrite the record; the rest keep their values.
    if (station.txRetries) data->txRetried = *station.txRetries;
    if (station.beaconsReceived) data->rxBeacons = *station.beaconsReceived;
}
