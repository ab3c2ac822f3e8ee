#pragma once
// Whether a stored profile can be used as it is with the adapter's capabilities: the check behind
// the "not valid with your current driver / in your current location" questions of the profile
// list, the networks list and the main window.
class WcAdapter;
class WcProfile;
class WcUtility;

class WmProfileValidator {
public:
    enum Result : int {
        NO_PROFILE = -1,
        VALID = 0,
        SECURITY_TYPE_INVALID = 1,  // also the editor page to open: Security
        WIRELESS_MODE_INVALID = 2,  // also the editor page to open: Advanced
    };

    // adapter may be null (the first adapter present). A capability query or record that cannot be
    // read counts as valid, and so does an empty infrastructure mode mask (any mode).
    static int ValidateProfile(WcUtility* utility, WcProfile* profile, WcAdapter* adapter);
};
