#include "zelcore/sim/SimSchedule.h"

#include <algorithm>

namespace {

using Phase = SimAdapterState::Phase;

// The phases from which the automatic list may start (time aside).
bool AutoWalkCandidate(const SimAdapterState& st) {
    if (!st.aps || st.autoList.empty() || !st.Usable() || st.apsWalking) return false;
    return st.phase == Phase::Idle || st.phase == Phase::AuthFailed || st.phase == Phase::NoAddress ||
           (st.phase == Phase::Associating && st.reportedMissing);
}

}  // namespace

bool SimSchedule::WantsAutoWalk(const SimAdapterState& st, uint64_t nowMs) {
    return AutoWalkCandidate(st) && nowMs >= st.apsRetryAtMs;
}

uint64_t SimSchedule::NextDueMs(const SimAdapterState& st) {
    if (st.removed) return kNever;
    const uint64_t handover = st.supplicantPending ? st.supplicantDueMs : kNever;
    return std::min(handover, NextStepDueMs(st));
}

uint64_t SimSchedule::NextStepDueMs(const SimAdapterState& st) {
    // A link without a usable radio is dropped at once; a search waits for the radio to return,
    // which only a caller or the world does, and both step the adapter themselves.
    if (!st.Usable()) return st.MediaConnected() ? 0 : kNever;
    if (st.resolvePending) return 0;
    uint64_t due = kNever;
    if (st.phase == Phase::Associating || st.phase == Phase::Authenticating || st.phase == Phase::Addressing)
        due = st.nextStepMs;
    if (AutoWalkCandidate(st)) due = std::min(due, st.apsRetryAtMs);
    return due;
}
