/*
 * Relates wireless-mode bits, channel numbers and frequencies in MHz for the 2.4, 5 and 4.9 GHz
 * bands. BandOfMode tests the 5 GHz bits before the public-safety mask, so a mode carrying both
 * counts as 5 GHz, and any other mode falls to 2.4 GHz.
 */
#include "zelcore/common/ChannelPlan.h"

#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfileData.h"

ChannelPlan::Band ChannelPlan::BandOfMode(uint32_t mode) {
    if (mode & (WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_VELA_A)) return Band::B5;
    if (mode & WC_WIRELESS_MODE_PS_MASK) return Band::B49;
    return Band::B24;
}

bool ChannelPlan::IsValidChannel(uint32_t mode, uint32_t channel) {
    switch (BandOfMode(mode)) {
    case Band::B24: return channel >= 1 && channel <= 14;
    case Band::B5: return channel >= 34 && channel <= 165;
    case Band::B49: return channel >= 237 && channel <= 252;  // 4905 .. 4980 MHz
    }
    return false;
}

uint32_t ChannelPlan::FrequencyOf(uint32_t mode, uint32_t channel) {
    switch (BandOfMode(mode)) {
    // Channel 6 gives 2407 + 30 = 2437; channel 14 is off the 5 MHz grid at 2484.
    case Band::B24: return channel == 14 ? 2484 : 2407 + 5 * channel;
    case Band::B5: return 5000 + 5 * channel;
    // Channel 240 gives 5000 - 5 * 16 = 4920, which ChannelOf maps back to 240.
    case Band::B49: return 5000 - 5 * (256 - channel);
    }
    return 0;
}

uint32_t ChannelPlan::ChannelOf(uint32_t f) {
    // 6 GHz channels count again from 5950 MHz.
    if (f > 5925 && f <= 7125) return (f - 5950) / 5;
    if (f > 5000 && f <= 5925) return (f - 5000) / 5;
    if (f == 2484) return 14;
    if (f >= 2412 && f < 2484) return (f - 2407) / 5;
    if (f >= 4900 && f <= 4980) return 256 - (5000 - f) / 5;
    return 0;
}

uint32_t ChannelPlan::ChannelFlags(uint32_t mode) {
    // Only an exact single mode value matches; combined bits, 802.11a and 802.11b give 0.
    switch (mode) {
    case WC_WIRELESS_MODE_G: return WC_CHANNEL_OFDM_24;
    case WC_WIRELESS_MODE_VELA_G: return WC_CHANNEL_OFDM_24 | WC_CHANNEL_TURBO;
    case WC_WIRELESS_MODE_VELA_A: return WC_CHANNEL_TURBO;
    case WC_WIRELESS_MODE_PS_1: return WC_CHANNEL_QUARTER_RATE;
    case WC_WIRELESS_MODE_PS_2: return WC_CHANNEL_HALF_RATE;
    default: return 0;
    }
}

uint32_t ChannelPlan::BandCode(uint32_t f) {
    if (f > 5000) return WC_BAND_5GHZ;
    if (f > 4000) return WC_BAND_49GHZ;
    return WC_BAND_24GHZ;
}
