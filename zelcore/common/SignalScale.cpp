/*
 * Thresholds of 30, 20, 10 and 5 dB give levels 4 to 1; anything lower gives 0.
 */
#include "zelcore/common/SignalScale.h"

uint32_t SignalScale::Level(int32_t aboveFloor) {
    if (aboveFloor >= 30) return 4;
    if (aboveFloor >= 20) return 3;
    if (aboveFloor >= 10) return 2;
    if (aboveFloor >= 5) return 1;
    return 0;
}
