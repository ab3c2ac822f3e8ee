/*
 * Implements the WcUtility services for the NetworkManager build by passing each test and
 * conversion to the shared UtilityConversions functions. The band, flag, mode and reserved
 * arguments those functions don't take are dropped. The reference count is bookkeeping only:
 * AddRef raises it and Release lowers it, but neither frees the object.
 */
#include "zelcore/nm/NmUtility.h"

#include "zelcore/common/UtilityConversions.h"

uint32_t NmUtility::AddRef() { return ++m_refs; }

uint32_t NmUtility::Release() {
    // Lowers the count with a compare-and-swap loop that stops at 1, so extra Releases return 1
    // instead of wrapping around; a failed exchange reloads refs and tries again. Example: at 3 it
    // returns 2; at 1 it returns 1.
    uint32_t refs = m_refs.load();
    while (refs > 1 && !m_refs.compare_exchange_weak(refs, refs - 1)) {
    }
    return refs > 1 ? refs - 1 : 1;
}

// The supported modes, ciphers and power limits come from the kernel's wireless interface
// (nl80211) in a later step; no record is made up until then.
WcStatus NmUtility::GetAdapterCapabilities(WcAdapter*, WcAdapterCapabilities* caps) {
    // A null record is rejected before the not-supported answer.
    if (!caps) return WC_STATUS_INVALID_ARGUMENT;
    return WC_STATUS_NOT_SUPPORTED;
}

bool NmUtility::HasVelaMode(uint32_t c) { return UtilityConversions::HasVelaMode(c); }
bool NmUtility::HasExtendedRange(uint32_t c) { return UtilityConversions::HasExtendedRange(c); }
bool NmUtility::IsQosCapable(uint32_t c) { return UtilityConversions::IsQosCapable(c); }
bool NmUtility::IsWpa2Supported(uint32_t c) { return UtilityConversions::IsWpa2Supported(c); }
bool NmUtility::IsWpa2PskSupported(uint32_t c) { return UtilityConversions::IsWpa2PskSupported(c); }
bool NmUtility::HasVelaA(uint32_t m) { return UtilityConversions::HasVelaA(m); }
bool NmUtility::HasVelaG(uint32_t m) { return UtilityConversions::HasVelaG(m); }
bool NmUtility::IsBOnlyAdHoc(uint32_t m) { return UtilityConversions::IsBOnlyAdHoc(m); }
bool NmUtility::HasPublicSafety(uint32_t m) { return UtilityConversions::HasPublicSafety(m); }
bool NmUtility::Is80211aSupported(uint32_t m) { return UtilityConversions::Is80211aSupported(m); }
bool NmUtility::Is80211bSupported(uint32_t m) { return UtilityConversions::Is80211bSupported(m); }
bool NmUtility::Is80211gSupported(uint32_t m) { return UtilityConversions::Is80211gSupported(m); }

WcStatus NmUtility::ConvertPower(uint32_t raw, uint32_t unit, double* value) {
    return UtilityConversions::ConvertPower(raw, unit, value);
}
WcStatus NmUtility::GetPowerLevel(uint32_t value, uint32_t code, uint32_t* level) {
    return UtilityConversions::GetPowerLevel(value, code, level);
}
// Band and flags are ignored: the channel comes from the frequency alone.
WcStatus NmUtility::FrequencyToChannel(uint32_t frequency, uint32_t, uint32_t, uint32_t* channel) {
    return UtilityConversions::FrequencyToChannel(frequency, channel);
}
WcStatus NmUtility::ChannelToFrequency(uint32_t channel, uint32_t band, uint32_t* frequency) {
    return UtilityConversions::ChannelToFrequency(channel, band, frequency);
}
// The mode argument is ignored here and in PositionToChannel.
WcStatus NmUtility::ChannelToPosition(uint32_t channel, uint32_t, uint32_t* position) {
    return UtilityConversions::ChannelToPosition(channel, position);
}
WcStatus NmUtility::PositionToChannel(uint32_t position, uint32_t, uint32_t* channel) {
    return UtilityConversions::PositionToChannel(position, channel);
}
WcStatus NmUtility::GetSupportedEapTypes(std::vector<uint32_t>* types, uint32_t, uint32_t) {
    return UtilityConversions::GetSupportedEapTypes(types);
}
