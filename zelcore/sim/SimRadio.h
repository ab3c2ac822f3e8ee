#pragma once
// Radio values of the simulated driver: the live values (drifting signal and noise, quality,
// rates) derived from an access point and the clock. Channels and bands: ChannelPlan.
#include <cstdint>

struct SimAccessPoint;

class SimRadio {
public:
    // True when the wireless-mode bit names one mode (a, Vela A, b, g, Vela G, 4.9 GHz x3).
    static bool IsSingleMode(uint32_t wirelessMode);

    // Signal and noise at a moment: the world's values with a slow, repeatable drift.
    static int32_t Rssi(const SimAccessPoint& ap, uint64_t nowMs);
    static int32_t Noise(const SimAccessPoint& ap, uint64_t nowMs);
    // 0..100 from the signal's height above the noise floor, in dB.
    static int32_t Quality(int32_t aboveFloor);
    // Rates in the driver encoding (Mbps, 5 meaning 5.5; bit 31 set: Kbps) for a mode and quality.
    static uint32_t TxRate(uint32_t wirelessMode, int32_t quality);
    static uint32_t RxRate(uint32_t wirelessMode, int32_t quality);
};
