/*
 * Maps the two switch flags to one radio state: both on, both off, or whichever switch is off.
 */
#include "zelcore/nm/NmRadio.h"

#include "zelcore/WcDriverTypes.h"

uint32_t NmRadio::State() const {
    const bool software = m_software, hardware = m_hardware;
    if (software && hardware) return WC_RADIO_ON;
    if (!software && !hardware) return WC_RADIO_OFF_BOTH;
    return software ? WC_RADIO_OFF_HARDWARE : WC_RADIO_OFF_SOFTWARE;
}
