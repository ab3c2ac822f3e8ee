/*
 * Decides whether a record's EAP-FAST settings can connect. Holds first requires a PAC source,
 * then runs Usable on the main credentials and, when automatic provisioning has a method of its
 * own, on the provisioning credentials too.
 */
#include "zelgui/editor/WgConfigSecurityFastRule.h"

#include "zelcore/WcProfileData.h"

bool WgConfigSecurityFastRule::Usable(const Credentials& set) {
    switch (set.method) {
    case METHOD_MSCHAPV2:
        return set.useWindows || set.manualPrompt || set.autoPrompt || (!set.userName.empty() && !set.password.empty());
    case METHOD_CERTIFICATE: return !set.certificate.empty();
    case METHOD_GTC: return !set.userName.empty();
    default: return false;
    }
}

bool WgConfigSecurityFastRule::Holds(const WcProfileData& r) {
    const bool base = r.fastAutoProvisioning || !r.fastOldAuthority.empty() || !r.fastAuthorities.empty();
    if (!base) return false;
    if (!Usable({r.innerMethod, r.useWindowsLogon != 0, r.manualPrompt != 0, r.autoPrompt != 0, r.userName, r.password,
                 r.fastCertificate}))
        return false;
    // When provisioning is off or fastProvSameMethod is set, the main check above decides alone.
    if (r.fastAutoProvisioning && !r.fastProvSameMethod) {
        return Usable({r.fastProvMethod, r.fastProvUseWindowsLogon != 0, r.fastProvManualPrompt != 0,
                       r.fastProvAutoPrompt != 0, r.fastProvUserName, r.fastProvPassword, r.fastProvCertificate});
    }
    return true;
}
