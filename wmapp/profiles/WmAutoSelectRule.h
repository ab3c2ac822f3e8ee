#pragma once
// The Auto Select Profiles box of the Profile Management page, worked out without a window: whether
// it can be used and checked, whether the adapter's automatic selection must be switched on, and
// whether the box's own handler must run because it was unchecked.
#include <cstdint>
#include <optional>

class WmAutoSelectRule {
public:
    struct Input {
        uint32_t autoProfileCount = 0;
        bool apsKnown = false;  // the adapter answered whether automatic selection is on
        bool aps = false;
        bool forceAutoProfile = false;
        bool activeIsHostBasedEap = false;
        // The box as it is now.
        bool boxEnabled = false;
        bool boxChecked = false;
    };

    struct Outcome {
        bool boxEnabled = false;
        bool boxChecked = false;
        // The box was unchecked here: run its handler as a click would.
        bool runHandler = false;
        // Order Profiles must be disabled (a forced selection keeps its list).
        bool orderDisabled = false;
        // Switch the adapter's automatic selection on or off.
        std::optional<bool> setAps;
        bool operator==(const Outcome&) const = default;
    };

    static Outcome Decide(const Input& in);
};
