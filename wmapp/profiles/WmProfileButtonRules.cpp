/*
 * Turns one Input snapshot of adapter, profile and policy facts into the enabled and checked
 * states of the Profile Management buttons, returned as a States value.
 */
#include "wmapp/profiles/WmProfileButtonRules.h"

#include "zelcore/WcProfileData.h"

WmProfileButtonRules::States WmProfileButtonRules::Decide(const Input& in) {
    States s;
    s.autoSelectChecked = in.autoSelectChecked;
    // Without an adapter config, with an unavailable adapter or when IsLocked holds, none of the
    // actions below is turned on. Only the disable-on-LAN box can be enabled, and only when a
    // config exists.
    if (!in.hasAdapterConfig || in.adapterUnavailable || IsLocked(in.vendor, in.activeSuppType)) {
        s.disableOnLanEnabled = in.hasAdapterConfig;
    } else {
        s.newProfile = s.scan = s.importProfile = s.exportProfile = s.disableOnLanEnabled = true;
        s.autoSelectEnabled = in.autoSelectEnabled;
        // A forced automatic selection keeps its list once it has one; with at most one profile in
        // it the list can still be built.
        s.order = !(in.forceAutoProfile && in.autoProfileCount > 1) && !in.activeIsHostBasedEap;
        if (in.hasSelection) {
            // A selected profile in the automatic list, while automatic selection is checked, can
            // be neither modified nor removed.
            const bool held = in.selectedInAutoList && in.autoSelectChecked;
            s.modify = !held;
            if (!in.selectedIsActive) {
                s.remove = !held;
                if (in.selectedRecordRead) {
                    if (in.usePrivateProfiles && in.selectedScope == WC_OWNER_SCOPE_ALL_USERS) s.remove = false;
                    if (in.selectedLocked) s.remove = false;
                }
                // Activation is off while automatic selection is checked. It is also off when
                // client software 1 runs with an active profile that is not host-based EAP.
                s.activate = !in.autoSelectChecked && !(in.activeSuppType == 1 && !in.activeIsHostBasedEap);
            }
        }
    }
    // Permission flags apply last and can only turn a state off: index 0 governs new, 1 modify, 2
    // remove, 3 export and 4 import.
    s.newProfile = s.newProfile && in.permissions[0] != 0;
    s.modify = s.modify && in.permissions[1] != 0;
    s.remove = s.remove && in.permissions[2] != 0;
    s.exportProfile = s.exportProfile && in.permissions[3] != 0;
    s.importProfile = s.importProfile && in.permissions[4] != 0;
    s.disableOnLanChecked = in.disableOnLan != 0;
    // Host-based EAP forces ordering and automatic selection off and unchecked, whichever branch
    // ran above.
    if (in.activeIsHostBasedEap) {
        s.order = false;
        s.autoSelectEnabled = false;
        s.autoSelectChecked = false;
    }
    return s;
}
