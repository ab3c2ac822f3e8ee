/*
 * Implements the adapter-independent helpers of the client API: bit tests on capability and
 * wireless-mode words, power and channel conversions, and a fixed list of EAP methods. The bit
 * tests only mask their argument. Each conversion checks its output pointer and its input, and on
 * failure returns WC_STATUS_INVALID_ARGUMENT without writing the output. Channel and frequency
 * work goes to ChannelPlan, and power levels come from two fixed tables.
 */
#include "zelcore/common/UtilityConversions.h"

#include <cmath>

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcUtility.h"
#include "zelcore/common/ChannelPlan.h"

namespace {

// Power values of the profile editor's lists and their level numbers.
struct PowerLevel {
    uint32_t value;
    uint32_t level;
};
// Looked up by exact value only: a power that is not listed, such as 33 in the a list, has no
// level.
constexpr PowerLevel kLevelsA[] = {
    // code 1: the 802.11a list
    {34, 1},  {32, 2},  {28, 3},  {26, 4},  {22, 6},  {20, 7}, {19, 10}, {18, 11},
    {17, 12}, {16, 13}, {14, 14}, {12, 15}, {10, 16}, {6, 17}, {0, 18},
};
constexpr PowerLevel kLevelsBG[] = {
    // code 0: the 802.11b/g list
    {40, 1},  {36, 3},  {34, 5},  {30, 7},  {26, 8},  {20, 9}, {19, 10}, {18, 11},
    {17, 12}, {16, 13}, {14, 14}, {12, 15}, {10, 16}, {6, 17}, {0, 18},
};

constexpr uint32_t kLastAdHocPosition = 14;  // "Auto", then channels 1..14

}  // namespace

bool UtilityConversions::HasVelaMode(uint32_t c) { return (c & WC_SECCAP_VELA) != 0; }
bool UtilityConversions::HasExtendedRange(uint32_t c) { return (c & WC_SECCAP_EXTENDED_RANGE) != 0; }
bool UtilityConversions::IsQosCapable(uint32_t c) { return (c & WC_SECCAP_QOS) != 0; }
bool UtilityConversions::IsWpa2Supported(uint32_t c) { return (c & WC_SECCAP_WPA2) != 0; }
bool UtilityConversions::IsWpa2PskSupported(uint32_t c) { return (c & WC_SECCAP_WPA2_PSK) != 0; }
bool UtilityConversions::HasVelaA(uint32_t m) { return (m & WC_WIRELESS_MODE_VELA_A) != 0; }
bool UtilityConversions::HasVelaG(uint32_t m) { return (m & WC_WIRELESS_MODE_VELA_G) != 0; }
// True when B is set and neither G nor VELA_G is, whatever other bits are present; a word with
// only A gives false.
bool UtilityConversions::IsBOnlyAdHoc(uint32_t m) {
    return (m & WC_WIRELESS_MODE_B) && !(m & (WC_WIRELESS_MODE_G | WC_WIRELESS_MODE_VELA_G));
}
bool UtilityConversions::HasPublicSafety(uint32_t m) { return (m & WC_WIRELESS_MODE_PS_MASK) != 0; }
bool UtilityConversions::Is80211aSupported(uint32_t m) {
    return (m & (WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_VELA_A)) != 0;
}
bool UtilityConversions::Is80211bSupported(uint32_t m) { return (m & WC_WIRELESS_MODE_B) != 0; }
bool UtilityConversions::Is80211gSupported(uint32_t m) {
    return (m & (WC_WIRELESS_MODE_G | WC_WIRELESS_MODE_VELA_G)) != 0;
}

WcStatus UtilityConversions::ConvertPower(uint32_t raw, uint32_t unit, double* value) {
    // Raw values above 60 are refused for every unit. For milliwatts the raw value is read as dBm:
    // 20 gives 10^2 = 100 mW, and 0 gives 1 mW.
    if (!value || raw > 60) return WC_STATUS_INVALID_ARGUMENT;
    switch (unit) {
    case WC_POWER_RAW:
    case WC_POWER_DBM: *value = raw; return WC_STATUS_SUCCESS;
    case WC_POWER_MILLIWATT: *value = std::pow(10.0, raw / 10.0); return WC_STATUS_SUCCESS;
    default: return WC_STATUS_INVALID_ARGUMENT;
    }
}

WcStatus UtilityConversions::GetPowerLevel(uint32_t value, uint32_t code, uint32_t* level) {
    if (!level || code > 1) return WC_STATUS_INVALID_ARGUMENT;
    // Codes above 1 were refused above; 1 selects the 802.11a list and 0 the b/g list.
    const auto& table = code == 1 ? kLevelsA : kLevelsBG;
    for (const auto& row : table)
        if (row.value == value) {
            *level = row.level;
            return WC_STATUS_SUCCESS;
        }
    return WC_STATUS_INVALID_ARGUMENT;
}

WcStatus UtilityConversions::FrequencyToChannel(uint32_t frequency, uint32_t* channel) {
    if (!channel) return WC_STATUS_INVALID_ARGUMENT;
    // ChannelPlan answers 0 for a frequency it does not know, and that becomes an error here, not
    // channel 0.
    const uint32_t c = ChannelPlan::ChannelOf(frequency);
    if (c == 0) return WC_STATUS_INVALID_ARGUMENT;
    *channel = c;
    return WC_STATUS_SUCCESS;
}

WcStatus UtilityConversions::ChannelToFrequency(uint32_t channel, uint32_t band, uint32_t* frequency) {
    if (!frequency) return WC_STATUS_INVALID_ARGUMENT;
    uint32_t mode = 0;
    // The band only picks a mode that ChannelPlan understands: G for 2.4 GHz, A for 5 GHz and PS_3
    // for 4.9 GHz; any other band is refused.
    switch (band) {
    case WC_BAND_24GHZ: mode = WC_WIRELESS_MODE_G; break;
    case WC_BAND_5GHZ: mode = WC_WIRELESS_MODE_A; break;
    case WC_BAND_49GHZ: mode = WC_WIRELESS_MODE_PS_3; break;
    default: return WC_STATUS_INVALID_ARGUMENT;
    }
    // The channel is checked against that mode first, so FrequencyOf is asked only about channels
    // the plan accepts.
    if (!ChannelPlan::IsValidChannel(mode, channel)) return WC_STATUS_INVALID_ARGUMENT;
    *frequency = ChannelPlan::FrequencyOf(mode, channel);
    return WC_STATUS_SUCCESS;
}

// The ad hoc channel is stored as its number (0 for "Auto"), so a position is the number itself.
WcStatus UtilityConversions::ChannelToPosition(uint32_t channel, uint32_t* position) {
    // Positions and channels 0 to 14 map to themselves in both directions; 15 or more is refused.
    if (!position || channel > kLastAdHocPosition) return WC_STATUS_INVALID_ARGUMENT;
    *position = channel;
    return WC_STATUS_SUCCESS;
}

WcStatus UtilityConversions::PositionToChannel(uint32_t position, uint32_t* channel) {
    if (!channel || position > kLastAdHocPosition) return WC_STATUS_INVALID_ARGUMENT;
    *channel = position;
    return WC_STATUS_SUCCESS;
}

WcStatus UtilityConversions::GetSupportedEapTypes(std::vector<uint32_t>* types) {
    // The list is fixed and replaces whatever the vector held.
    if (!types) return WC_STATUS_INVALID_ARGUMENT;
    *types = {WC_SECURITY_LEAP,          WC_SECURITY_EAP_FAST,       WC_SECURITY_PEAP_GTC,
              WC_SECURITY_PEAP_MSCHAPV2, WC_SECURITY_EAP_TLS,        WC_SECURITY_EAP_TTLS,
              WC_SECURITY_EAP_MD5,       WC_SECURITY_HOST_BASED_EAP, WC_SECURITY_EAP_SIM};
    return WC_STATUS_SUCCESS;
}
