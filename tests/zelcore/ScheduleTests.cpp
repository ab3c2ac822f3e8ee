// When the library's thread has work for an adapter: it sleeps otherwise, so a step it misses
// here never happens, and a moment it names needlessly costs a wake-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zelcore/sim/SimSchedule.h"

namespace {

using Phase = SimAdapterState::Phase;
// The answer NextDueMs gives when the adapter needs no wake-up at all.
constexpr uint64_t kNever = SimSchedule::kNever;

// An enabled adapter whose next step is due at 700 and whose list retry is due at 900. The two
// moments differ, so each expected answer shows which one was chosen.
SimAdapterState Base() {
    SimAdapterState st;
    st.desc.enabled = true;
    st.nextStepMs = 700;
    st.apsRetryAtMs = 900;
    return st;
}

// Turns on the automatic list with two entries, so an idle adapter becomes due at the retry
// moment.
void WithAutoList(SimAdapterState& st) {
    st.aps = true;
    st.autoList = {"Home", "Work"};
}

}  // namespace

TEST(ScheduleTest, NextDueMomentFollowsThePhaseTheRadioAndTheAutomaticList) {
    struct Case {
        const char* name;
        std::function<void(SimAdapterState&)> set;
        uint64_t due;
    };
    const Case cases[] = {
        {"idle, nothing to do", [](SimAdapterState&) {}, kNever},
        {"connected link waits for the world", [](SimAdapterState& st) { st.phase = Phase::Connected; }, kNever},
        {"refused stays refused", [](SimAdapterState& st) { st.phase = Phase::AuthFailed; }, kNever},
        {"no address stays so", [](SimAdapterState& st) { st.phase = Phase::NoAddress; }, kNever},
        {"associating steps at its time", [](SimAdapterState& st) { st.phase = Phase::Associating; }, 700},
        {"authenticating steps at its time", [](SimAdapterState& st) { st.phase = Phase::Authenticating; }, 700},
        {"addressing steps at its time", [](SimAdapterState& st) { st.phase = Phase::Addressing; }, 700},
        {"a search without radio waits for the radio",
         [](SimAdapterState& st) {
             st.phase = Phase::Associating;
             st.softRadioOff = true;
         },
         kNever},
        {"a link without radio drops at once",
         [](SimAdapterState& st) {
             // The radio is switched off in hardware while a link is up, so the link is due to
             // drop now, at moment 0.
             st.phase = Phase::Connected;
             st.desc.hardwareRadioOff = true;
         },
         0},
        {"a disabled adapter drops its link at once",
         [](SimAdapterState& st) {
             st.phase = Phase::Authenticating;
             st.desc.enabled = false;
         },
         0},
        {"a removed adapter never steps",
         [](SimAdapterState& st) {
             st.phase = Phase::Associating;
             st.removed = true;
         },
         kNever},
        {"a remembered profile is looked up at once", [](SimAdapterState& st) { st.resolvePending = true; }, 0},
        {"a remembered profile waits for the radio",
         [](SimAdapterState& st) {
             st.resolvePending = true;
             st.softRadioOff = true;
         },
         kNever},
        {"idle with an automatic list retries", WithAutoList, 900},
        {"automatic list switched off",
         [](SimAdapterState& st) {
             WithAutoList(st);
             st.aps = false;
         },
         kNever},
        {"automatic list empty",
         [](SimAdapterState& st) {
             WithAutoList(st);
             st.autoList.clear();
         },
         kNever},
        {"a walk in progress steps, not restarts",
         [](SimAdapterState& st) {
             WithAutoList(st);
             st.apsWalking = true;
             st.phase = Phase::Authenticating;
         },
         700},
        {"a connected link keeps its profile",
         [](SimAdapterState& st) {
             WithAutoList(st);
             st.phase = Phase::Connected;
         },
         kNever},
        {"a missing network: the sooner of search and list",
         [](SimAdapterState& st) {
             // The network was reported missing, so the list retry at 300 competes with the search
             // step at 700, and the sooner moment, 300, wins.
             WithAutoList(st);
             st.phase = Phase::Associating;
             st.reportedMissing = true;
             st.apsRetryAtMs = 300;
         },
         300},
        {"a search not yet reported missing keeps searching",
         [](SimAdapterState& st) {
             // Without a missing report, the retry at 300 is ignored and only the search step at
             // 700 counts.
             WithAutoList(st);
             st.phase = Phase::Associating;
             st.apsRetryAtMs = 300;
         },
         700},
    };
    // Each case starts from a fresh Base state, so no setting carries over from one case to the
    // next.
    for (const auto& c : cases) {
        SimAdapterState st = Base();
        c.set(st);
        EXPECT_EQ(SimSchedule::NextDueMs(st), c.due) << c.name;
    }
}

TEST(ScheduleTest, AutomaticListIsWantedFromItsRetryMomentOn) {
    SimAdapterState st = Base();
    WithAutoList(st);
    // The walk is wanted from the retry moment itself: 899 is too early, and 900 is on time.
    EXPECT_FALSE(SimSchedule::WantsAutoWalk(st, 899));
    EXPECT_TRUE(SimSchedule::WantsAutoWalk(st, 900));
    // Every moment it is wanted is one the schedule names.
    EXPECT_LE(SimSchedule::NextDueMs(st), 900u);
    // A disabled adapter never wants the walk, however far past its retry moment it is.
    st.desc.enabled = false;
    EXPECT_FALSE(SimSchedule::WantsAutoWalk(st, 5000));
}
