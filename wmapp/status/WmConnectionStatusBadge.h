#pragma once
// The band badge of the Connection Status dialog: which of the twelve pictures names the bands
// and modes an adapter supports, and the words that say the same to assistive tools.
#include <QString>

#include <cstdint>

class WmConnectionStatusBadge {
public:
    static constexpr unsigned NONE = 0;
    static constexpr unsigned FIRST = 167;
    static constexpr unsigned LAST = 178;

    // What the choice is made from; a failed read leaves its fields zero.
    struct Facts {
        bool adapter = false;  // the session has an adapter
        bool qx = false;       // the client library's extended range test on securityCaps
        bool vela = false;     // its double-rate test on securityCaps
        bool a = false;        // its 802.11a, b and g tests on the device's mode word
        bool b = false;
        bool g = false;
        uint32_t modeWord = 0;       // the driver's device information
        uint32_t infraModeCaps = 0;  // the capability record
    };

    // The badge bitmap for facts: NONE without an adapter, current when no badge fits.
    static unsigned Choose(const Facts& facts, unsigned current);

    // The badge's words ("Vela A/G with QX"); empty for NONE or an unknown number.
    static QString Text(unsigned bitmap);
    // The picture's accessible name: what it shows, with the badge's words when there is one.
    static QString AccessibleName(unsigned bitmap);

    // String numbers of the badge words, in bitmap order, and of the accessible names.
    static constexpr unsigned IDS_FIRST_TEXT = 2752;
    static constexpr unsigned IDS_PICTURE = 2750;
    static constexpr unsigned IDS_PICTURE_WITH_BADGE = 2751;
};
