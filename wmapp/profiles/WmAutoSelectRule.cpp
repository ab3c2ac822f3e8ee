/*
 * Computes the box outcome in one of three cases: fewer than two profiles, a forced automatic
 * selection, or the ordinary case. The box's current state is the starting point and carries
 * through unless a case changes it.
 */
#include "wmapp/profiles/WmAutoSelectRule.h"

WmAutoSelectRule::Outcome WmAutoSelectRule::Decide(const Input& in) {
    Outcome out;
    out.boxEnabled = in.boxEnabled;
    out.boxChecked = in.boxChecked;
    const bool hbe = in.activeIsHostBasedEap;
    // Selecting among fewer than two profiles is no selection.
    if (in.autoProfileCount <= 1) {
        if (in.boxChecked) {
            out.boxChecked = false;
            out.runHandler = true;
        }
        out.boxEnabled = false;
        return out;
    }
    // Forced selection locks the box. setAps is set only when the adapter reported selection off:
    // true asks to switch it on, while host-based EAP gives false instead.
    if (in.forceAutoProfile) {
        out.orderDisabled = true;
        out.boxEnabled = false;
        if (!hbe) out.boxChecked = true;
        if (in.apsKnown && !in.aps) out.setAps = !hbe;
        return out;
    }
    // Under host-based EAP the box keeps its given enabled state, and checked follows the adapter
    // only when the adapter answered.
    if (!hbe) out.boxEnabled = true;
    if (in.apsKnown) out.boxChecked = in.aps && !hbe;
    return out;
}
