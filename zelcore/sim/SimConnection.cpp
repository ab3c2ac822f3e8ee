/*
 * Moves one simulated adapter through association, authentication, address assignment and
 * connection against the access points of a simulated world, appending the events each change
 * produces to a caller's vector. Activate and StartAutoWalk start an attempt, Step advances it one
 * phase at a time, and Drop and LoseLink tear the link down. All progress lives in
 * SimAdapterState: the phase, the time nextStepMs before which Step does not advance, the linked
 * BSSID, and the remaining auto-walk candidates. Step must be called again as the clock moves,
 * since each transition only schedules the next one.
 */
#include "zelcore/sim/SimConnection.h"

#include "zelcore/WcDriverTypes.h"
#include "zelcore/WcEvents.h"
#include "zelcore/sim/SimProfileMatch.h"
#include "zelcore/sim/SimRadio.h"

namespace {

constexpr uint64_t kSearchRetryMs = 1000;  // looking again for a missing network
constexpr uint64_t kRadioWaitMs = 500;     // waiting for the radio or the adapter to come back
constexpr uint64_t kAutoRetryMs = 5000;    // starting the automatic list over after a full failed walk

// Events are appended in call order, so the order of Emit calls below is the order in which the
// events are queued.
void Emit(std::vector<SimEvent>& out, uint32_t type, uint32_t status) { out.push_back(SimEvent{type, status, {}}); }
void Emit(std::vector<SimEvent>& out, uint32_t type, uint32_t status, std::string extra) {
    out.push_back(SimEvent{type, status, std::move(extra)});
}

// Codes without their own text fall to the general refusal message, which is sent with the
// failed-auth event.
const char* AuthErrorText(uint32_t error) {
    switch (error) {
    case WC_AUTH_ERROR_WPAPSK_KEY: return "The pre-shared key does not match the network's";
    case WC_AUTH_ERROR_USERNAME_PASSWORD: return "The server refused the user name or password";
    case WC_AUTH_ERROR_CLIENT_IDENTITY: return "No user name was given";
    case WC_AUTH_ERROR_CLIENT_CERTIFICATE: return "No client certificate was given";
    default: return "The access point refused the authentication";
    }
}

WuIpAddress AddressFor(const SimAdapterState& st, const SimAccessPoint& ap) {
    WuIpAddress ip;
    if (!ap.subnet.empty() && WuIpAddress::Parse(ap.subnet + "." + std::to_string(100 + st.index % 100), &ip))
        return ip;
    const uint8_t* mac = st.desc.mac.Bytes();  // link-local, as an ad hoc cell without a server gives
    return WuIpAddress(169, 254, mac[4] ? mac[4] : 1, mac[5] ? mac[5] : 1);
}

}  // namespace

// Only an AP still in range counts, so one that drifts out of range looks the same as one that is
// gone. The pointer points into world.accessPoints.
const SimAccessPoint* SimConnection::CurrentAp(const SimAdapterState& st, const SimWorld& world) {
    for (const auto& ap : world.accessPoints)
        if (ap.bssid == st.apBssid && ap.inRange) return &ap;
    return nullptr;
}

// Picks the strongest signal at nowMs among in-range APs the profile fits. The strict comparison
// keeps the first in list order on a tie. bestRssi's starting 0 is never compared, because best is
// still null then.
const SimAccessPoint* SimConnection::BestAp(const SimAdapterState& st, const SimWorld& world,
                                            const WcProfileData& profile, uint64_t nowMs) {
    const SimAccessPoint* best = nullptr;
    int32_t bestRssi = 0;
    for (const auto& ap : world.accessPoints) {
        if (!ap.inRange || !SimProfileMatch::Fits(profile, ap, st.desc)) continue;
        const int32_t rssi = SimRadio::Rssi(ap, nowMs);
        if (!best || rssi > bestRssi) {
            best = &ap;
            bestRssi = rssi;
        }
    }
    return best;
}

// Association loss is reported only when the media was up, and connection loss only from
// Connected, so a link that never got an address reports just the first. The profile is kept. The
// adapter state is left alone when the adapter is removed or disabled.
void SimConnection::Drop(SimAdapterState& st, std::vector<SimEvent>& out) {
    if (st.MediaConnected()) {
        Emit(out, WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED);
        if (st.phase == SimAdapterState::Phase::Connected)
            Emit(out, WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED);
    }
    st.phase = SimAdapterState::Phase::Idle;
    st.ip = {};
    st.apBssid = {};
    if (!st.removed && st.desc.enabled) st.state = WC_ADAPTER_STATE_DISCONNECTED;
}

void SimConnection::LoseLink(SimAdapterState& st, uint64_t nowMs, std::vector<SimEvent>& out) {
    Drop(st, out);
    // Keep the profile: the adapter goes on looking for its network.
    st.phase = SimAdapterState::Phase::Associating;
    // Drop left the phase Idle, so Associating is set after it. reportedMissing is cleared so the
    // first failed search reports again, and the retry waits kSearchRetryMs rather than
    // world.stepMs.
    st.reportedMissing = false;
    st.nextStepMs = nowMs + kSearchRetryMs;
}

void SimConnection::Activate(SimAdapterState& st, const SimWorld& world, const WcProfileData& profile, uint32_t mode,
                             uint64_t nowMs, std::vector<SimEvent>& out) {
    // This compares with the profile held before this call, so it must be read before st.profile
    // is replaced below.
    const bool sameProfile = st.profile.profileName == profile.profileName;
    st.activeProfile = profile.profileName;
    // Reauthentication keeps the association, so no association-loss event is sent. It applies
    // only when the same profile is still linked and its current AP still fits and authenticates.
    // Any other case falls through to a full drop and a fresh association.
    if (mode == WC_ACTIVATE_REAUTHENTICATE && sameProfile && st.MediaConnected()) {
        const SimAccessPoint* ap = CurrentAp(st, world);
        if (ap && SimProfileMatch::Fits(profile, *ap, st.desc) && SimProfileMatch::Authenticates(*ap)) {
            st.profile = profile;
            if (st.phase == SimAdapterState::Phase::Connected)
                Emit(out, WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED);
            st.ip = {};
            st.phase = SimAdapterState::Phase::Authenticating;
            st.state = WC_ADAPTER_STATE_AUTH_IN_PROGRESS;
            Emit(out, WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS);
            st.nextStepMs = nowMs + world.stepMs;
            return;
        }
    }
    // The first Step for the new profile comes a world.stepMs later, not at once.
    Drop(st, out);
    st.profile = profile;
    st.phase = SimAdapterState::Phase::Associating;
    st.reportedMissing = false;
    st.nextStepMs = nowMs + world.stepMs;
}

// The candidates are moved in and the first is activated immediately. An empty list ends the walk
// at once and schedules the automatic retry.
void SimConnection::StartAutoWalk(SimAdapterState& st, const SimWorld& world, std::vector<WcProfileData> candidates,
                                  uint64_t nowMs, std::vector<SimEvent>& out) {
    st.apsCandidates = std::move(candidates);
    st.apsWalking = true;
    NextCandidate(st, world, nowMs, out);
}

// Candidates are taken from the front, in the order given. With none left, the walk ends and
// apsRetryAtMs is set kAutoRetryMs ahead. Only Associating falls back to Idle, so an AuthFailed
// phase stays visible.
void SimConnection::NextCandidate(SimAdapterState& st, const SimWorld& world, uint64_t nowMs,
                                  std::vector<SimEvent>& out) {
    if (st.apsCandidates.empty()) {
        st.apsWalking = false;
        st.apsRetryAtMs = nowMs + kAutoRetryMs;
        if (st.phase == SimAdapterState::Phase::Associating) st.phase = SimAdapterState::Phase::Idle;
        return;
    }
    WcProfileData next = std::move(st.apsCandidates.front());
    st.apsCandidates.erase(st.apsCandidates.begin());
    Emit(out, WC_EVENT_APS_STATUS, WC_APS_STATUS_ACTIVATE_PROFILE, next.profileName);
    Activate(st, world, next, WC_ACTIVATE_NORMAL, nowMs, out);
}

// The order of checks matters. Removed adapters are ignored, an unusable adapter is held, and a
// live link is tested against the world on every call. Only then does the nextStepMs gate decide
// whether the phase advances.
void SimConnection::Step(SimAdapterState& st, const SimWorld& world, uint64_t nowMs, std::vector<SimEvent>& out) {
    using Phase = SimAdapterState::Phase;
    if (st.removed) return;

    if (!st.Usable()) {
        // A connected link is dropped but set back to Associating, so it reconnects once the
        // adapter is usable again. While Associating, it polls every kRadioWaitMs.
        if (st.MediaConnected()) {
            Drop(st, out);
            st.phase = Phase::Associating;
            st.reportedMissing = false;
        }
        if (st.phase == Phase::Associating) st.nextStepMs = nowMs + kRadioWaitMs;
        return;
    }

    // A live link follows the world at once: the network leaving, or its secret changing.
    if (st.phase == Phase::Connected || st.phase == Phase::NoAddress || st.phase == Phase::Addressing ||
        st.phase == Phase::Authenticating) {
        // These checks run before the time gate, so a vanished AP, or one whose settings no longer
        // fit the profile, ends the link in the same call.
        const SimAccessPoint* ap = CurrentAp(st, world);
        if (!ap || !SimProfileMatch::Fits(st.profile, *ap, st.desc)) {
            LoseLink(st, nowMs, out);
            return;
        }
        // apSecretSeen is recorded when authentication and addressing succeed. A differing secret
        // later restarts authentication on the same association.
        if (st.phase == Phase::Connected && SimProfileMatch::Authenticates(*ap) && ap->secret != st.apSecretSeen) {
            Emit(out, WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED);
            st.ip = {};
            st.phase = Phase::Authenticating;
            st.state = WC_ADAPTER_STATE_AUTH_IN_PROGRESS;
            Emit(out, WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS);
            st.nextStepMs = nowMs + world.stepMs;
            return;
        }
    }

    if (nowMs < st.nextStepMs) return;

    switch (st.phase) {
    // These are resting phases. Only Activate, LoseLink or the live-link checks above move the
    // adapter out of them.
    case Phase::Idle:
    case Phase::Connected:
    case Phase::AuthFailed:
    case Phase::NoAddress: return;

    case Phase::Associating: {
        const SimAccessPoint* ap = BestAp(st, world, st.profile, nowMs);
        if (!ap) {
            // The missing network is reported once per search, not at every retry. The name is the
            // first SSID, or the profile name when that SSID is empty.
            if (!st.reportedMissing) {
                const std::string& name = st.profile.ssid[0].empty() ? st.profile.profileName : st.profile.ssid[0];
                Emit(out, WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED,
                     name + ": no matching network in range");
                st.reportedMissing = true;
            }
            st.state = WC_ADAPTER_STATE_DISCONNECTED;
            // During a walk, a missing network moves on to the next candidate at once instead of
            // retrying.
            if (st.apsWalking) {
                NextCandidate(st, world, nowMs, out);
                return;
            }
            st.nextStepMs = nowMs + kSearchRetryMs;
            return;
        }
        st.apBssid = ap->bssid;
        // associatedAtMs is the point the driver's up time counts from.
        st.associatedAtMs = nowMs;
        Emit(out, WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED);
        // Networks that authenticate go through Authenticating. Open ones go straight to
        // Addressing with the adapter state already CONNECTED.
        if (SimProfileMatch::Authenticates(*ap)) {
            st.state = WC_ADAPTER_STATE_AUTH_IN_PROGRESS;
            st.phase = Phase::Authenticating;
            Emit(out, WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS);
        } else {
            st.state = WC_ADAPTER_STATE_CONNECTED;
            st.phase = Phase::Addressing;
            Emit(out, WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START);
        }
        st.nextStepMs = nowMs + world.stepMs;
        return;
    }

    case Phase::Authenticating: {
        // The live-link check earlier in this call returns unless CurrentAp finds the AP, so ap is
        // not null here.
        const SimAccessPoint* ap = CurrentAp(st, world);
        const auto result = SimProfileMatch::Authenticate(st.profile, *ap);
        if (result.outcome == SimProfileMatch::Outcome::Reject) {
            Emit(out, WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_FAILED, AuthErrorText(result.authError));
            Emit(out, WC_EVENT_AUTH_ERROR, result.authError, st.profile.profileName);
            // Drop resets the phase to Idle, so AuthFailed is set after it.
            Drop(st, out);
            st.phase = Phase::AuthFailed;
            st.state = WC_ADAPTER_STATE_AUTH_FAILED;
            if (st.apsWalking) NextCandidate(st, world, nowMs, out);
            return;
        }
        // Any outcome other than Reject continues to addressing.
        st.apSecretSeen = ap->secret;
        Emit(out, WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_SUCCESS);
        Emit(out, WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START);
        st.state = WC_ADAPTER_STATE_DHCP_START;
        st.phase = Phase::Addressing;
        st.nextStepMs = nowMs + world.stepMs;
        return;
    }

    case Phase::Addressing: {
        // As in Authenticating, ap was found by the live-link check in this call.
        const SimAccessPoint* ap = CurrentAp(st, world);
        if (SimProfileMatch::Authenticate(st.profile, *ap).outcome == SimProfileMatch::Outcome::NoTraffic) {
            Emit(out, WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_FAILED);
            st.state = WC_ADAPTER_STATE_DHCP_FAILED;
            // Outside a walk, the association is kept in NoAddress. During a walk, it is dropped
            // before the next candidate is tried.
            st.phase = Phase::NoAddress;
            if (st.apsWalking) {
                Drop(st, out);
                NextCandidate(st, world, nowMs, out);
            }
            return;
        }
        st.apSecretSeen = ap->secret;
        st.ip = AddressFor(st, *ap);
        Emit(out, WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS, st.ip.ToString());
        // Authenticated networks end in DHCP_SUCCESS, while open ones stay CONNECTED.
        st.state = SimProfileMatch::Authenticates(*ap) ? WC_ADAPTER_STATE_DHCP_SUCCESS : WC_ADAPTER_STATE_CONNECTED;
        st.phase = Phase::Connected;
        // A successful connection ends the walk and discards the candidates left.
        st.apsWalking = false;
        st.apsCandidates.clear();
        Emit(out, WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED, st.profile.profileName);
        return;
    }
    }
}
