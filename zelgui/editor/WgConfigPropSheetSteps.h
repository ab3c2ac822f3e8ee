#pragma once
// The parts of storing a profile that belong to the editor sheet rather than to one page. The sheet
// runs them around the pages' own stores: before the Security page's, before the Advanced page's,
// and once all pages have stored, so the record follows the profile rules whichever pages were
// visited or made.
#include "zelcore/WcProfileData.h"

class WgConfigPropSheetSteps {
public:
    // Encryption and EAP flags as the security type implies them: type 0 neither, PSK and Host
    // Based EAP encryption only, every other type both.
    static bool EncryptionOn(int32_t securityType) { return securityType != WC_SECURITY_DISABLED; }
    static bool EapOn(int32_t securityType);

    // A passphrase belongs to one network: SSID2 and SSID3 go. Then the flags follow the type.
    static void BeforeSecurityStore(WcProfileData& record);
    // An Ad Hoc profile names one cell: SSID2 and SSID3 go.
    static void BeforeAdvancedStore(WcProfileData& record);
    // The record rules once every page has stored: no gaps among the network names, one network
    // name for a passphrase or Ad Hoc profile, the flags of the type, and Open authentication when
    // there is no WEP key to share.
    static void AfterStore(WcProfileData& record);
};
