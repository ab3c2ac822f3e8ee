#pragma once
// Channel arithmetic of the wireless bands: which channels a wireless mode has, their
// frequencies, and the channel and band a frequency stands for.
#include <cstdint>

class ChannelPlan {
public:
    enum class Band { B24, B5, B49 };

    static Band BandOfMode(uint32_t wirelessMode);
    // True when the channel exists in that mode's band.
    static bool IsValidChannel(uint32_t wirelessMode, uint32_t channel);
    // MHz of a valid channel.
    static uint32_t FrequencyOf(uint32_t wirelessMode, uint32_t channel);
    // The channel a frequency stands for, in the rule the adapter monitor uses (4.9 GHz
    // channels are 256 - (5000 - f) / 5). Returns 0 for a frequency outside every band.
    static uint32_t ChannelOf(uint32_t frequency);
    // Channel flags of the diagnostic record for a mode.
    static uint32_t ChannelFlags(uint32_t wirelessMode);
    // The band code WcUtility::FrequencyToChannel takes for a frequency.
    static uint32_t BandCode(uint32_t frequency);
};
