#pragma once
// The signal scale of the client API: a signal counts in dB above the noise floor, and the driver
// sorts it into five levels, from 0 (no usable link) to 4 (excellent). Both client libraries use
// the same steps, so a bar shows the same level whichever library serves the adapter.
#include <cstdint>

class SignalScale {
public:
    // 0..4 for a signal aboveFloor dB over the noise floor.
    static uint32_t Level(int32_t aboveFloor);
};
