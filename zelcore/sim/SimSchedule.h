#pragma once
// When the library's thread next has work for an adapter. The thread sleeps until the earliest
// such moment, or until a caller, the profile store or the world file wakes it; what changes
// smoothly with time (signal drift, counters, up time) is computed from the clock when read.
#include <cstdint>
#include <limits>

#include "zelcore/sim/SimAdapterState.h"

class SimSchedule {
public:
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

    // True when the automatic profile list is to be walked at nowMs.
    static bool WantsAutoWalk(const SimAdapterState& st, uint64_t nowMs);
    // The simulated time of the adapter's next connection step, automatic list retry or profile
    // lookup; kNever when only a caller or a change of the world can move it on.
    static uint64_t NextDueMs(const SimAdapterState& st);

private:
    static uint64_t NextStepDueMs(const SimAdapterState& st);
};
