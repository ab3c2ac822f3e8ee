/*
 * Turns NetworkManager device states and state-change reasons into the client API's adapter states
 * and status events. Each raw state is first folded into an ordered Phase, and AdapterState and
 * Events decide on phases, using the raw state and reason only to tell a failure from a plain
 * disconnect. Events compares the old and new phase: a move forward to authentication or beyond
 * replays each step passed, and any other change reports the failure of the step left and what was
 * lost on the way down.
 */
#include "zelcore/nm/NmStateMap.h"

#include "zelcore/WcAdapterState.h"
#include "zelcore/WcEvents.h"
#include "zelcore/nm/NmDeviceInfo.h"

namespace {

// NMDeviceState values.
constexpr uint32_t kUnavailable = 20;
constexpr uint32_t kDisconnected = 30;
constexpr uint32_t kConfig = 50;
constexpr uint32_t kNeedAuth = 60;
constexpr uint32_t kSecondaries = 90;
constexpr uint32_t kActivated = 100;
constexpr uint32_t kFailed = 120;

// NMDeviceStateReason values that name the failed step.
bool IsAuthFailure(uint32_t reason) {
    switch (reason) {
    case 7:   // no secrets
    case 8:   // the supplicant disconnected
    case 9:   // the supplicant's configuration failed
    case 10:  // the supplicant failed
    case 17:  // 802.1X supplicant disconnected
    case 18:  // 802.1X supplicant configuration failed
    case 19:  // 802.1X supplicant failed
    case 20:  // 802.1X supplicant timed out
        return true;
    default: return false;
    }
}
bool IsAuthTimeout(uint32_t reason) { return reason == 11; }  // the supplicant timed out
bool IsAddressFailure(uint32_t reason) {
    return reason == 5 || reason == 6 || reason == 15 || reason == 16;  // no or expired address, DHCP failed
}

bool IsPskKeyMgmt(const std::string& keyMgmt) {
    return keyMgmt == "wpa-psk" || keyMgmt == "sae" || keyMgmt == "wpa-none";
}

// Checks run in order: timeout first, then, for pre-shared-key networks, missing secrets or a
// supplicant disconnect read as a refused or absent key. For example, reason 8 with sae gives the
// key text, and reason 8 with wpa-eap gives the generic refusal.
const char* AuthFailureText(uint32_t reason, const std::string& keyMgmt) {
    if (IsAuthTimeout(reason)) return "The authentication timed out";
    if (IsPskKeyMgmt(keyMgmt) && (reason == 7 || reason == 8))
        return "The network refused the pre-shared key, or none was given";
    if (reason == 7) return "No secrets were given for the network";
    return "The access point refused the authentication";
}

// WcAuthError of a refused secret.
uint32_t AuthError(const std::string& keyMgmt) {
    return IsPskKeyMgmt(keyMgmt) ? WC_AUTH_ERROR_WPAPSK_KEY : WC_AUTH_ERROR_GENERIC;
}

}  // namespace

// Relies on the constants' ascending order: 40 is above 30 and at most 50, so Associating; 80 is
// above 60 and at most 90, so Addressing; 110 is above 100, so Idle like failed.
NmStateMap::Phase NmStateMap::PhaseOf(uint32_t s) {
    if (s <= kUnavailable) return Phase::Off;
    if (s == kDisconnected || s > kActivated) return Phase::Idle;  // deactivating, failed
    if (s <= kConfig) return Phase::Associating;
    if (s == kNeedAuth) return Phase::Authenticating;
    if (s <= kSecondaries) return Phase::Addressing;
    return Phase::Connected;
}

// IPv4 wins when both are set; with neither, the address stays empty.
NmStateMap::Link NmStateMap::LinkOf(const NmDeviceInfo& info) {
    Link link{info.connection, info.keyMgmt, {}};
    if (!info.ip4.IsEmpty()) link.address = info.ip4.ToString();
    else if (!info.ip6.IsEmpty()) link.address = info.ip6.ToString();
    return link;
}

uint32_t NmStateMap::AdapterState(uint32_t deviceState, uint32_t reason, bool secured) {
    switch (PhaseOf(deviceState)) {
    case Phase::Off: return WC_ADAPTER_STATE_DISABLED;
    case Phase::Idle:
        // Only a failed state has a reason worth reporting; disconnected and deactivating read as
        // disconnected.
        if (deviceState == kFailed) {
            if (IsAuthTimeout(reason)) return WC_ADAPTER_STATE_AUTH_TIMEOUT;
            if (IsAuthFailure(reason)) return WC_ADAPTER_STATE_AUTH_FAILED;
            if (IsAddressFailure(reason)) return WC_ADAPTER_STATE_DHCP_FAILED;
        }
        return WC_ADAPTER_STATE_DISCONNECTED;
    case Phase::Associating: return WC_ADAPTER_STATE_DISCONNECTED;
    case Phase::Authenticating: return WC_ADAPTER_STATE_AUTH_IN_PROGRESS;
    case Phase::Addressing: return WC_ADAPTER_STATE_DHCP_START;
    case Phase::Connected: return secured ? WC_ADAPTER_STATE_DHCP_SUCCESS : WC_ADAPTER_STATE_CONNECTED;
    }
    return WC_ADAPTER_STATE_DISCONNECTED;
}

std::vector<NmStatusEvent> NmStateMap::Events(uint32_t oldState, uint32_t newState, uint32_t reason,
                                              const Link& link) {
    std::vector<NmStatusEvent> out;
    const Phase from = PhaseOf(oldState), to = PhaseOf(newState);
    // Changes within one phase, such as ip-config to ip-check, give no events.
    if (from == to) return out;
    auto emit = [&](uint32_t type, uint32_t status) { out.push_back({type, status, {}}); };
    auto emitText = [&](uint32_t type, uint32_t status, std::string text) {
        out.push_back({type, status, std::move(text)});
    };
    if (from == Phase::Off) emit(WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_ENABLED);

    // Phases compare by their order in the enum. A forward move that stops short of
    // Authenticating, such as disconnected to prepare, falls through to the code below, where it
    // reports nothing except leaving Off.
    if (to > from && to >= Phase::Authenticating) {
        // Forward: each step passed on the way is reported, even when NetworkManager skipped one.
        const bool secured = !link.keyMgmt.empty();
        // Example: config to activated on wpa-psk gives associate connected, auth in progress,
        // auth success, DHCP start, DHCP success with the address, and connection connected with
        // the name; an open network skips both auth events.
        if (from < Phase::Authenticating) emit(WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED);
        // Authenticated within the config step: reported on the way past it.
        if (to == Phase::Authenticating || (from < Phase::Authenticating && secured))
            emit(WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS);
        if (to > Phase::Authenticating && (from == Phase::Authenticating || (from < Phase::Authenticating && secured)))
            emit(WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_SUCCESS);
        if (from < Phase::Addressing && to >= Phase::Addressing) emit(WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START);
        if (to == Phase::Connected) {
            if (link.address.empty()) emit(WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS);
            else emitText(WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS, link.address);
            if (link.connection.empty()) emit(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED);
            else emitText(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED, link.connection);
        }
        return out;
    }

    // Back: the step in progress failed or the link went away.
    const bool failed = newState == kFailed;
    // A timeout counts as an authentication failure when choosing what to report, but gets the
    // timeout status and no auth error event.
    const bool authFailed = failed && (IsAuthFailure(reason) || IsAuthTimeout(reason));
    // Failing from Associating counts only with an authentication reason; failing from need-auth
    // reports it whatever the reason. Example: need-auth to failed, reason 7, wpa-psk gives auth
    // failed with the key text, then an auth error WPAPSK_KEY naming the connection, then
    // associate disconnected.
    if ((from == Phase::Authenticating && failed) || (from == Phase::Associating && authFailed)) {
        emitText(WC_EVENT_AUTH_STATUS, IsAuthTimeout(reason) ? WC_AUTH_STATUS_TIMEOUT : WC_AUTH_STATUS_FAILED,
                 AuthFailureText(reason, link.keyMgmt));
        // The connection whose secret was refused, as the client API names it.
        if (authFailed && !IsAuthTimeout(reason) && !link.connection.empty())
            emitText(WC_EVENT_AUTH_ERROR, AuthError(link.keyMgmt), link.connection);
    }
    if (from == Phase::Addressing && failed && IsAddressFailure(reason))
        emit(WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_FAILED);
    // From Connected, this comes before connection disconnected, and a drop to Off ends with
    // adapter disabled.
    if (from >= Phase::Authenticating && to < Phase::Authenticating)
        emit(WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED);
    if (from == Phase::Connected) emit(WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED);
    if (to == Phase::Off) emit(WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_DISABLED);
    return out;
}
