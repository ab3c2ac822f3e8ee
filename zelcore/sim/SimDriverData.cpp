/*
 * Derives what the simulated driver reports from an adapter's state, the world and the simulated
 * time: diagnostics, traffic statistics, a scan list, noise, signal quality, security algorithms,
 * up time and AP details. Accumulate must run as the clock moves. It grows radioOnMs and
 * connectedMs, from which every statistics counter is scaled linearly. Readings about the current
 * link go through LinkedAp and fall back to fixed defaults when the adapter is not media-connected
 * with its radio on.
 */
#include "zelcore/sim/SimDriverData.h"

#include <cstring>

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcDriverTypes.h"
#include "zelcore/common/ChannelPlan.h"
#include "zelcore/common/SignalScale.h"
#include "zelcore/sim/SimConnection.h"
#include "zelcore/sim/SimRadio.h"

namespace {

// The channels a searching radio hops over, per band the adapter has.
std::vector<std::pair<uint32_t, uint32_t>> HopList(const SimAdapterSpec& desc) {
    std::vector<std::pair<uint32_t, uint32_t>> hops;  // (mode, channel)
    // A b- or g-only adapter still hops G-mode entries. The fallback at the end keeps the list
    // non-empty, since Diagnostic takes an index modulo its size.
    if (desc.infraModes & (WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G))
        for (uint32_t ch : {1u, 6u, 11u}) hops.push_back({WC_WIRELESS_MODE_G, ch});
    if (desc.infraModes & WC_WIRELESS_MODE_A)
        for (uint32_t ch : {36u, 44u, 52u, 149u}) hops.push_back({WC_WIRELESS_MODE_A, ch});
    if (desc.infraModes & WC_WIRELESS_MODE_PS_MASK) hops.push_back({WC_WIRELESS_MODE_PS_3, 244});
    if (hops.empty()) hops.push_back({WC_WIRELESS_MODE_G, 1});
    return hops;
}

// Values outside these cases fall through to WC_CIPHER_NONE.
uint32_t Cipher(SimSecurity security) {
    switch (security) {
    case SimSecurity::Open: return WC_CIPHER_NONE;
    case SimSecurity::Wep:
    case SimSecurity::Dot1x: return WC_CIPHER_WEP;
    case SimSecurity::WpaPsk:
    case SimSecurity::WpaEap: return WC_CIPHER_TKIP;
    case SimSecurity::Wpa2Psk:
    case SimSecurity::Wpa2Eap: return WC_CIPHER_AES_CCM;
    case SimSecurity::Leap: return WC_CIPHER_CKIP;
    }
    return WC_CIPHER_NONE;
}

// Returns null unless the media is connected and the radio is on, even if the AP is still in
// range.
const SimAccessPoint* LinkedAp(const SimAdapterState& st, const SimWorld& world) {
    return st.MediaConnected() && st.RadioOn() ? SimConnection::CurrentAp(st, world) : nullptr;
}

}  // namespace

void SimDriverData::Accumulate(SimAdapterState& st, uint64_t nowMs) {
    // The first call (lastTrafficMs 0), or a clock that went backwards, only sets the reference
    // point, so nothing is counted for it.
    if (st.lastTrafficMs == 0 || nowMs < st.lastTrafficMs) {
        st.lastTrafficMs = nowMs;
        return;
    }
    const uint64_t delta = nowMs - st.lastTrafficMs;
    st.lastTrafficMs = nowMs;
    // The reference moves even when nothing is counted, so time with the radio off or the adapter
    // disabled is skipped rather than added later. Calls at 1000 and 3500 while Connected with the
    // radio on add 2500 ms to both counters.
    if (st.removed || !st.desc.enabled || !st.RadioOn()) return;
    st.radioOnMs += delta;
    if (st.phase == SimAdapterState::Phase::Connected) st.connectedMs += delta;
}

void SimDriverData::Diagnostic(const SimAdapterState& st, const SimWorld& world, uint64_t nowMs,
                               WcDriverDiagnosticData* d) {
    // Fields not set below stay zero.
    std::memset(d, 0, sizeof *d);
    // These counters grow with accumulated time: 9000 ms connected gives noAckFrames 10 and
    // rtsRetries 2.
    d->noAckFrames = static_cast<uint32_t>(st.connectedMs / 900);
    d->rtsRetries = static_cast<uint32_t>(st.connectedMs / 4000);
    d->crcErrors = static_cast<uint32_t>(st.radioOnMs / 700);
    // The domain sits in the upper 16 bits: "US" gives 0x10 << 16 = 0x100000.
    d->regulatoryDomain = RegulatoryDomain(st.desc.country) << 16;
    d->countryInfo = CountryWord(st.desc.country);
    // These are the defaults for no link. The linked branch overwrites them.
    d->mediaState = 1;
    std::memset(d->bssid, 0xFF, sizeof d->bssid);

    const SimAccessPoint* ap = LinkedAp(st, world);
    if (ap) {
        // The driver reports the signal as dB above the noise floor, as the scan list does.
        const int32_t aboveFloor = SimRadio::Rssi(*ap, nowMs) - SimRadio::Noise(*ap, nowMs);
        const int32_t quality = SimRadio::Quality(aboveFloor);
        d->mediaState = 0;
        d->rssi = aboveFloor;
        d->txRate = SimRadio::TxRate(ap->wirelessMode, quality);
        d->rxRate = SimRadio::RxRate(ap->wirelessMode, quality);
        d->frequency = ChannelPlan::FrequencyOf(ap->wirelessMode, ap->channel);
        d->channelFlags = ChannelPlan::ChannelFlags(ap->wirelessMode);
        d->smeState = 3;
        std::memcpy(d->bssid, ap->bssid.Bytes(), 6);
        // Copying at most size - 1 bytes into the zeroed buffer leaves the SSID terminated even
        // when it is cut short.
        std::strncpy(d->ssid, ap->ssid.c_str(), sizeof d->ssid - 1);
        d->cipher = Cipher(ap->security);
        d->networkType = ap->adHoc ? 1 : 0;
        d->signalLevel = SignalScale::Level(aboveFloor);
        return;
    }
    // With the radio off, frequency and flags stay zero.
    if (!st.RadioOn()) return;
    // Not associated: the radio searches, hopping a channel a second.
    const auto hops = HopList(st.desc);
    // With all eight hops of an a/b/g adapter that has public-safety modes, nowMs 9500 gives index
    // 9 % 8 = 1, which is channel 6 in G mode.
    const auto& [mode, channel] = hops[(nowMs / 1000) % hops.size()];
    d->frequency = ChannelPlan::FrequencyOf(mode, channel);
    d->channelFlags = ChannelPlan::ChannelFlags(mode);
    d->rssi = 0;
}

// Every counter is linear in connected time c and radio time r. For example, c = 10000 gives
// txUnicast 300, txMulticast 10, txBroadcast 5 and txFramesOk 315.
void SimDriverData::Statistics(const SimAdapterState& st, WcDriverStatisticData* s) {
    std::memset(s, 0, sizeof *s);
    const uint64_t c = st.connectedMs;  // traffic flows only on a connected link
    const uint64_t r = st.radioOnMs;    // beacons and noise are heard whenever the radio is on
    // Multiplying before dividing keeps fractional per-millisecond rates from truncating to zero.
    s->txUnicast = c * 30 / 1000;
    s->txMulticast = c / 1000;
    s->txBroadcast = c / 2000;
    s->txFramesOk = s->txUnicast + s->txMulticast + s->txBroadcast;
    s->txBytes = c * 48;
    s->txErrors = c / 20000;
    s->txRetried = c / 300;
    s->txDropped = c / 15000;
    s->txRts = c / 500;
    s->txCts = c / 520;
    s->rxUnicast = c * 45 / 1000;
    s->rxMulticast = c * 3 / 1000;
    s->rxBroadcast = r * 2 / 1000;
    s->rxFramesOk = s->rxUnicast + s->rxMulticast + s->rxBroadcast;
    s->rxBytes = c * 120 + r / 10;
    s->rxBeacons = r * 10 / 1024;
    s->rxEncryptionErrors = c / 60000;
    s->rxDuplicates = c / 8000;
    s->authRejects = 0;
    s->assocRejects = 0;
    s->rxErrors = r / 700;
}

void SimDriverData::Statistics2(const SimAdapterState& st, WcDriverStatisticData2* s) {
    std::memset(s, 0, sizeof *s);
    const uint64_t c = st.connectedMs;
    // Uses the same scaling: each 120000 ms connected adds one data-rate mismatch.
    s->dataRateMismatches = static_cast<uint32_t>(c / 120000);
    s->apMismatches = static_cast<uint32_t>(st.radioOnMs / 90000);
    s->micOk = c * 30 / 1000;
    s->micErrors = c / 600000;
}

std::vector<WcBSSID> SimDriverData::Scan(const SimAdapterState& st, const SimWorld& world, uint64_t nowMs) {
    std::vector<WcBSSID> list;
    // An adapter that is not usable scans nothing.
    if (!st.Usable()) return list;
    for (const auto& ap : world.accessPoints) {
        if (!ap.inRange) continue;
        // Ad hoc cells may match either mode set, while infrastructure cells match only the
        // infrastructure modes.
        const uint32_t modes = ap.adHoc ? st.desc.adHocModes | st.desc.infraModes : st.desc.infraModes;
        uint32_t served = ap.wirelessMode;
        // Vela cells also count as their base band, so an adapter with A mode sees a VELA_A cell.
        if (served == WC_WIRELESS_MODE_VELA_A) served |= WC_WIRELESS_MODE_A;
        if (served == WC_WIRELESS_MODE_VELA_G) served |= WC_WIRELESS_MODE_G;
        if (!(modes & served)) continue;
        WcBSSID e;
        e.bssid = ap.bssid;
        e.ssid = ap.ssid;
        e.privacy = ap.security == SimSecurity::Open ? 0 : 1;
        // The signal is reported as dB above the noise floor, as in Diagnostic.
        e.signal = SimRadio::Rssi(ap, nowMs) - SimRadio::Noise(ap, nowMs);
        e.networkType = ap.adHoc ? 0 : 1;
        e.qx = ap.qx ? 1 : 0;
        e.vela = ap.vela ? 1 : 0;
        e.wirelessMode = ap.wirelessMode;
        e.channel = static_cast<int32_t>(ap.channel);
        e.beaconInterval = 102.4;
        list.push_back(std::move(e));
    }
    return list;
}

int32_t SimDriverData::NoiseFloor(const SimAdapterState& st, const SimWorld& world, uint64_t nowMs) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    // A positive magnitude: 95 stands for -95 dBm.
    if (ap) return -SimRadio::Noise(*ap, nowMs);
    // 96 is the magnitude answered when there is no link.
    return 96;
}

int32_t SimDriverData::SignalQuality(const SimAdapterState& st, const SimWorld& world, uint64_t nowMs) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    // No link gives quality 0.
    if (!ap) return 0;
    return SimRadio::Quality(SimRadio::Rssi(*ap, nowMs) - SimRadio::Noise(*ap, nowMs));
}

uint32_t SimDriverData::MicAlgorithm(const SimAdapterState& st, const SimWorld& world) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    if (!ap) return WC_MIC_NONE;
    switch (ap->security) {
    case SimSecurity::WpaPsk:
    case SimSecurity::WpaEap: return WC_MIC_MICHAEL;
    case SimSecurity::Wpa2Psk:
    case SimSecurity::Wpa2Eap: return WC_MIC_AES;
    case SimSecurity::Leap: return WC_MIC_MMH;
    default: return WC_MIC_NONE;
    }
}

uint32_t SimDriverData::AuthAlgorithm(const SimAdapterState& st, const SimWorld& world) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    // Returns 2 only for a linked WEP cell with sharedKey set. Every other case, including no
    // link, gives 1.
    return ap && ap->security == SimSecurity::Wep && ap->sharedKey ? 2 : 1;
}

uint32_t SimDriverData::ConnectionMode(const SimAdapterState& st, const SimWorld& world) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    // Extended range is tested first, so a cell and adapter with both it and Vela report extended
    // range.
    if (ap && ap->qx && (st.desc.securityCaps & WC_SECCAP_EXTENDED_RANGE)) return WC_CONNECTION_MODE_EXTENDED_RANGE;
    if (ap && ap->vela && (st.desc.securityCaps & WC_SECCAP_VELA)) return WC_CONNECTION_MODE_VELA;
    return WC_CONNECTION_MODE_NORMAL;
}

int32_t SimDriverData::UpTime(const SimAdapterState& st, uint64_t nowMs) {
    // Counts whole seconds since association: associated at 2000 and now 65500 gives 63.
    if (!st.MediaConnected() || nowMs < st.associatedAtMs) return 0;
    return static_cast<int32_t>((nowMs - st.associatedAtMs) / 1000);
}

bool SimDriverData::ApInfo(const SimAdapterState& st, const SimWorld& world, WcAPInfo* info) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    if (!ap) return false;
    info->name = ap->apName;
    // The address is cleared first, so an empty apIp leaves no address from an earlier call.
    info->ipAddress = {};
    if (!ap->apIp.empty()) WuIpAddress::Parse(ap->apIp, &info->ipAddress);
    return true;
}

uint32_t SimDriverData::ApPowerControl(const SimAdapterState& st, const SimWorld& world) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    return ap && ap->powerControl ? 1 : 0;
}

uint32_t SimDriverData::Qos(const SimAdapterState& st, const SimWorld& world) {
    const SimAccessPoint* ap = LinkedAp(st, world);
    return ap && ap->qos ? 1 : 0;
}

uint32_t SimDriverData::CountryWord(const std::string& country) {
    if (country.size() < 2) return 0;
    // Puts the first letter in the low byte and the second above it: "US" gives 0x55 | 0x53 << 8 =
    // 0x5355. Strings shorter than two characters give 0.
    return static_cast<uint8_t>(country[0]) | static_cast<uint32_t>(static_cast<uint8_t>(country[1])) << 8;
}

uint32_t SimDriverData::RegulatoryDomain(const std::string& country) {
    // "J1" to "J9" share the value of "JP". Any country not listed, such as "BR", gets 0x60.
    if (country == "US" || country == "CA") return 0x10;
    if (country == "JP" || (country.size() == 2 && country[0] == 'J' && country[1] >= '1' && country[1] <= '9'))
        return 0x40;
    static const char* europe[] = {"AT", "BE", "CH", "DE", "DK", "ES", "FI", "FR",
                                   "GB", "IE", "IT", "NL", "NO", "PT", "SE"};
    for (const char* c : europe)
        if (country == c) return 0x30;
    return 0x60;
}
