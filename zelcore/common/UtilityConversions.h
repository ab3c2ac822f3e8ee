#pragma once
// The parts of the client API's helper services that depend on no adapter: the capability
// tests, power and channel conversions and the EAP methods the supplicant offers. Each client
// library's WcUtility answers through these, so both give the same results.
#include <cstdint>
#include <vector>

#include "zelcore/WcStatus.h"

class UtilityConversions {
public:
    // Tests on the capability record's securityCaps.
    static bool HasVelaMode(uint32_t securityCaps);
    static bool HasExtendedRange(uint32_t securityCaps);
    static bool IsQosCapable(uint32_t securityCaps);
    static bool IsWpa2Supported(uint32_t securityCaps);
    static bool IsWpa2PskSupported(uint32_t securityCaps);
    // Tests on a wireless-mode word.
    static bool HasVelaA(uint32_t modes);
    static bool HasVelaG(uint32_t modes);
    static bool IsBOnlyAdHoc(uint32_t modes);
    static bool HasPublicSafety(uint32_t modes);
    static bool Is80211aSupported(uint32_t modes);
    static bool Is80211bSupported(uint32_t modes);
    static bool Is80211gSupported(uint32_t modes);

    static WcStatus ConvertPower(uint32_t raw, uint32_t unit, double* value);
    static WcStatus GetPowerLevel(uint32_t value, uint32_t code, uint32_t* level);
    static WcStatus FrequencyToChannel(uint32_t frequency, uint32_t* channel);
    static WcStatus ChannelToFrequency(uint32_t channel, uint32_t band, uint32_t* frequency);
    static WcStatus ChannelToPosition(uint32_t channel, uint32_t* position);
    static WcStatus PositionToChannel(uint32_t position, uint32_t* channel);
    static WcStatus GetSupportedEapTypes(std::vector<uint32_t>* types);
};
