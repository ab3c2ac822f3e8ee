/*
 * Gives the simulated radio's live values. Signal and noise are the access point's fixed values
 * plus slow sine drifts over a repeating one-hour clock, with a phase taken from the BSSID.
 * Quality is scaled from the height above the noise floor, and tx and rx rates are looked up from
 * a per-mode table indexed by quality.
 */
#include "zelcore/sim/SimRadio.h"

#include <algorithm>
#include <cmath>

#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/sim/SimWorld.h"

namespace {

// Bit 31 marks a rate given in Kbps instead of Mbps.
constexpr uint32_t kKbps = 0x80000000u;

// Four rates per mode, best first, stepped down as the quality falls.
struct RateRow {
    uint32_t mode;
    uint32_t rates[4];
};

// PS_1 mixes units: 13500 Kbps and 4500 Kbps sit between the plain Mbps entries 9 and 3.
constexpr RateRow kRates[] = {
    {WC_WIRELESS_MODE_B, {11, 5, 2, 1}},          {WC_WIRELESS_MODE_G, {54, 36, 18, 6}},
    {WC_WIRELESS_MODE_VELA_G, {108, 72, 36, 12}}, {WC_WIRELESS_MODE_A, {54, 36, 18, 6}},
    {WC_WIRELESS_MODE_VELA_A, {108, 72, 36, 12}}, {WC_WIRELESS_MODE_PS_1, {kKbps | 13500, 9, kKbps | 4500, 3}},
    {WC_WIRELESS_MODE_PS_2, {27, 18, 9, 6}},      {WC_WIRELESS_MODE_PS_3, {54, 36, 18, 6}},
};

size_t RateStep(int32_t quality) {
    // Quality 75 gives step 0, 45 gives step 1, 25 gives step 2 and 10 gives step 3.
    if (quality >= 60) return 0;
    if (quality >= 40) return 1;
    if (quality >= 20) return 2;
    return 3;
}

uint32_t RateAt(uint32_t mode, size_t step) {
    for (const auto& row : kRates)
        if (row.mode == mode) return row.rates[std::min<size_t>(step, 3)];
    // A mode that is not in the table reports rate 1.
    return 1;
}

// A repeatable phase per access point, so neighbours do not drift in step.
double Phase(const SimAccessPoint& ap) {
    const uint8_t* b = ap.bssid.Bytes();
    // Spreads the last three BSSID bytes over 0 to 6.27 radians; bytes 1, 2, 3 give (7+26+93) %
    // 628 / 100 = 1.26.
    return (b[3] * 7 + b[4] * 13 + b[5] * 31) % 628 / 100.0;
}

}  // namespace

bool SimRadio::IsSingleMode(uint32_t mode) {
    for (const auto& row : kRates)
        if (row.mode == mode) return true;
    return false;
}

int32_t SimRadio::Rssi(const SimAccessPoint& ap, uint64_t nowMs) {
    const double t = static_cast<double>(nowMs % 3600000u) / 1000.0;
    const double p = Phase(ap);
    // Periods of 20 s and 7 s with amplitudes 3 and 1.5, so after rounding the signal moves at
    // most 5 dB either way.
    const double drift = 3.0 * std::sin(t * 2 * M_PI / 20.0 + p) + 1.5 * std::sin(t * 2 * M_PI / 7.0 + 2 * p);
    return ap.rssi + static_cast<int32_t>(std::lround(drift));
}

int32_t SimRadio::Noise(const SimAccessPoint& ap, uint64_t nowMs) {
    const double t = static_cast<double>(nowMs % 3600000u) / 1000.0;
    return ap.noise + static_cast<int32_t>(std::lround(std::sin(t * 2 * M_PI / 31.0 + Phase(ap))));
}

// Height 5 dB or less gives 0 and 40 dB or more gives 100; 22 dB gives 17*100/35 = 48.
int32_t SimRadio::Quality(int32_t aboveFloor) { return std::clamp((aboveFloor - 5) * 100 / 35, 0, 100); }

uint32_t SimRadio::TxRate(uint32_t mode, int32_t quality) { return RateAt(mode, RateStep(quality)); }

uint32_t SimRadio::RxRate(uint32_t mode, int32_t quality) {
    const size_t step = RateStep(quality);
    // Receive runs one step better than transmit: quality 45 gives tx 36 but rx 54 in mode g.
    return RateAt(mode, step == 0 ? 0 : step - 1);
}
