/*
 * Implements the utility interface over the simulated environment. Every public call is named to
 * SimControl, either through Enter, which may return a failure before any work, or through Answer,
 * which receives the computed value. Most answers come straight from UtilityConversions; only
 * adapter capabilities read the environment, under its mutex. The reference count is shared by
 * AddRef, Retain and Release on the environment's single utility object.
 */
#include "zelcore/sim/SimUtility.h"

#include "zelcore/common/UtilityConversions.h"
#include "zelcore/sim/SimAdapter.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDriverData.h"
#include "zelcore/sim/SimEnvironment.h"

// AddRef counts the reference through Retain and then passes the new count through
// SimControl::Answer.
uint32_t SimUtility::AddRef() { return SimControl::Answer("WcUtility::AddRef", Retain()); }

// Retain raises the count without going through SimControl, for handing the object out internally.
uint32_t SimUtility::Retain() { return ++m_refs; }

uint32_t SimUtility::Release() {
    uint32_t refs = m_refs.load();
    // Lowers the count only while it is above 1, retrying when another thread changed it between
    // the load and the exchange; at 1 the count stays put.
    while (refs > 1 && !m_refs.compare_exchange_weak(refs, refs - 1)) {
    }
    // A count of 3 reports 2; a count of 1 reports 1 and leaves the object alive.
    return SimControl::Answer("WcUtility::Release", refs > 1 ? refs - 1 : 1);
}

WcStatus SimUtility::GetAdapterCapabilities(WcAdapter* adapter, WcAdapterCapabilities* caps) {
    if (WcStatus injected = SimControl::Enter("WcUtility::GetAdapterCapabilities")) return injected;
    if (!caps) return WC_STATUS_INVALID_ARGUMENT;
    auto& env = SimEnvironment::Instance();
    // The adapter list is read under the environment's mutex, so it cannot change while its
    // capabilities are copied.
    std::lock_guard lock(env.Mutex());
    const SimAdapter* chosen = nullptr;
    if (adapter) {
        // The caller's pointer is used only after it is found in the environment's list, so an
        // unknown pointer gives NOT_FOUND instead of being read.
        for (SimAdapter* a : env.Adapters())
            if (a == adapter) chosen = a;
    } else if (!env.Adapters().empty()) {
        // A null adapter selects the first adapter in the environment.
        chosen = env.Adapters().front();
    }
    // Also reached when no adapter was given and the environment has none.
    if (!chosen) return WC_STATUS_NOT_FOUND;
    const SimAdapterSpec& desc = chosen->State().desc;
    *caps = WcAdapterCapabilities{};
    caps->maxSsids = desc.maxSsids;
    caps->infraModeCaps = desc.infraModes;
    caps->adHocModeCaps = desc.adHocModes;
    caps->maxTxPowerDbm = desc.txPowerDbm;
    caps->macAddress = desc.mac;
    caps->securityCaps = desc.securityCaps;
    // The spec keeps the country as text; the driver word is built from it by SimDriverData.
    caps->countryCode = SimDriverData::CountryWord(desc.country);
    return WC_STATUS_SUCCESS;
}

bool SimUtility::HasVelaMode(uint32_t c) {
    // These checks take wireless-mode or capability bits and report the UtilityConversions answer
    // through SimControl::Answer under each operation's name.
    return SimControl::Answer("WcUtility::HasVelaMode", UtilityConversions::HasVelaMode(c));
}
bool SimUtility::HasExtendedRange(uint32_t c) {
    return SimControl::Answer("WcUtility::HasExtendedRange", UtilityConversions::HasExtendedRange(c));
}
bool SimUtility::IsQosCapable(uint32_t c) {
    return SimControl::Answer("WcUtility::IsQosCapable", UtilityConversions::IsQosCapable(c));
}
bool SimUtility::IsWpa2Supported(uint32_t c) {
    return SimControl::Answer("WcUtility::IsWpa2Supported", UtilityConversions::IsWpa2Supported(c));
}
bool SimUtility::IsWpa2PskSupported(uint32_t c) {
    return SimControl::Answer("WcUtility::IsWpa2PskSupported", UtilityConversions::IsWpa2PskSupported(c));
}
bool SimUtility::HasVelaA(uint32_t m) {
    return SimControl::Answer("WcUtility::HasVelaA", UtilityConversions::HasVelaA(m));
}
bool SimUtility::HasVelaG(uint32_t m) {
    return SimControl::Answer("WcUtility::HasVelaG", UtilityConversions::HasVelaG(m));
}
bool SimUtility::IsBOnlyAdHoc(uint32_t m) {
    return SimControl::Answer("WcUtility::IsBOnlyAdHoc", UtilityConversions::IsBOnlyAdHoc(m));
}
bool SimUtility::HasPublicSafety(uint32_t m) {
    return SimControl::Answer("WcUtility::HasPublicSafety", UtilityConversions::HasPublicSafety(m));
}
bool SimUtility::Is80211aSupported(uint32_t m) {
    return SimControl::Answer("WcUtility::Is80211aSupported", UtilityConversions::Is80211aSupported(m));
}
bool SimUtility::Is80211bSupported(uint32_t m) {
    return SimControl::Answer("WcUtility::Is80211bSupported", UtilityConversions::Is80211bSupported(m));
}
bool SimUtility::Is80211gSupported(uint32_t m) {
    return SimControl::Answer("WcUtility::Is80211gSupported", UtilityConversions::Is80211gSupported(m));
}

WcStatus SimUtility::ConvertPower(uint32_t raw, uint32_t unit, double* value) {
    if (WcStatus injected = SimControl::Enter("WcUtility::ConvertPower")) return injected;
    // Argument checks and the conversion itself are left to UtilityConversions; only the failure
    // gate is added here.
    return UtilityConversions::ConvertPower(raw, unit, value);
}

WcStatus SimUtility::GetPowerLevel(uint32_t value, uint32_t code, uint32_t* level) {
    if (WcStatus injected = SimControl::Enter("WcUtility::GetPowerLevel")) return injected;
    return UtilityConversions::GetPowerLevel(value, code, level);
}

// The two unnamed parameters are not used; the channel is derived from the frequency alone.
WcStatus SimUtility::FrequencyToChannel(uint32_t frequency, uint32_t, uint32_t, uint32_t* channel) {
    if (WcStatus injected = SimControl::Enter("WcUtility::FrequencyToChannel")) return injected;
    return UtilityConversions::FrequencyToChannel(frequency, channel);
}

// Only this direction passes a band on; the other channel and position conversions ignore their
// extra argument.
WcStatus SimUtility::ChannelToFrequency(uint32_t channel, uint32_t band, uint32_t* frequency) {
    if (WcStatus injected = SimControl::Enter("WcUtility::ChannelToFrequency")) return injected;
    return UtilityConversions::ChannelToFrequency(channel, band, frequency);
}

WcStatus SimUtility::ChannelToPosition(uint32_t channel, uint32_t, uint32_t* position) {
    if (WcStatus injected = SimControl::Enter("WcUtility::ChannelToPosition")) return injected;
    return UtilityConversions::ChannelToPosition(channel, position);
}

WcStatus SimUtility::PositionToChannel(uint32_t position, uint32_t, uint32_t* channel) {
    if (WcStatus injected = SimControl::Enter("WcUtility::PositionToChannel")) return injected;
    return UtilityConversions::PositionToChannel(position, channel);
}

// Both extra arguments are ignored, so the list does not depend on them.
WcStatus SimUtility::GetSupportedEapTypes(std::vector<uint32_t>* types, uint32_t, uint32_t) {
    if (WcStatus injected = SimControl::Enter("WcUtility::GetSupportedEapTypes")) return injected;
    return UtilityConversions::GetSupportedEapTypes(types);
}
