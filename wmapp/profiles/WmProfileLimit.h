#pragma once
// How many profiles the store may hold before New and Import refuse another one, and the message
// that says so.
#include <cstdint>

class WmProfileLimit {
public:
    static constexpr uint32_t MAX_PROFILE_COUNT = 16;
    static constexpr unsigned IDS_LIMIT_REACHED = 158;   // exactly at the limit
    static constexpr unsigned IDS_LIMIT_CROSSED = 2517;  // past it (profiles imported elsewhere)

    // The message for a store count; 0 while another profile fits or the count is unknown.
    static unsigned MessageId(bool countKnown, uint32_t count) {
        if (!countKnown || count < MAX_PROFILE_COUNT) return 0;
        return count == MAX_PROFILE_COUNT ? IDS_LIMIT_REACHED : IDS_LIMIT_CROSSED;
    }
};
