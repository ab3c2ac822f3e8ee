/*
 * Runs the switch wait as a small state machine: the constructor may end it at once, each Tick
 * either checks or finishes, and TextId reports the phase.
 */
#include "wmapp/system/WmClientSoftwareProgress.h"

WmClientSoftwareProgress::WmClientSoftwareProgress(DWORD value, bool requested)
    : m_value(value), m_requested(requested && value < NO_SWITCH) {
    if (!m_requested) Finish();
}

void WmClientSoftwareProgress::Tick(const std::function<DWORD()>& readActive) {
    if (m_finished) return;
    // A match still costs one more tick, which lands here with m_success set and finishes at 25.
    // Checks move the bar through 5, 10, 15, 20 and 25, and a sixth tick ends a wait that never
    // matched.
    if (!m_success && m_checks < MAX_CHECKS) {
        ++m_checks;
        m_position = STEP * m_checks;
        m_success = readActive && readActive() == m_value;
        return;
    }
    Finish();
}

void WmClientSoftwareProgress::Finish() {
    m_finished = true;
    m_position = RANGE_MAX;
}

unsigned WmClientSoftwareProgress::TextId() const {
    if (!m_finished) return IDS_IN_PROGRESS;
    return m_success ? IDS_SUCCESSFUL : IDS_FAILED;
}
