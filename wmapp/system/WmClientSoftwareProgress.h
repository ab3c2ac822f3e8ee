#pragma once
// The wait for another client software to take the adapter over. The bar starts at 5 of 1..25; each
// tick of the dialog's timer moves it on by 5 and compares the client software in control with the
// one asked for, up to five times. The tick after the match, or the sixth, ends the wait at 25 with
// the outcome. A switch the library refused is over at once: there is nothing to wait for.
#include <functional>

#include "platform/RegistryTypes.h"

class WmClientSoftwareProgress {
public:
    static constexpr int RANGE_MIN = 1;
    static constexpr int RANGE_MAX = 25;
    static constexpr int START_POSITION = 5;
    static constexpr int STEP = 5;
    static constexpr int MAX_CHECKS = 5;
    // The value for "no switch asked for".
    static constexpr DWORD NO_SWITCH = 3;
    static constexpr unsigned IDS_IN_PROGRESS = 2528;
    static constexpr unsigned IDS_SUCCESSFUL = 2529;
    static constexpr unsigned IDS_FAILED = 2530;

    // value: the client software asked for; requested: whether the library took the request.
    WmClientSoftwareProgress(DWORD value, bool requested);

    // One tick; readActive gives the client software now in control (read only while checking).
    // Nothing happens once the wait is over.
    void Tick(const std::function<DWORD()>& readActive);

    int Position() const { return m_position; }
    int Checks() const { return m_checks; }
    bool Finished() const { return m_finished; }
    bool Succeeded() const { return m_success; }
    // The text to show now.
    unsigned TextId() const;

private:
    void Finish();

    DWORD m_value;
    bool m_requested;
    int m_position = START_POSITION;
    int m_checks = 0;
    bool m_success = false;
    bool m_finished = false;
};
