#include "wmapp/profiles/WmProfileValidator.h"

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcUtility.h"

int WmProfileValidator::ValidateProfile(WcUtility* utility, WcProfile* profile, WcAdapter* adapter) {
    if (!profile) return NO_PROFILE;
    WcAdapterCapabilities caps{};
    WcProfileData data;
    if (!utility || utility->GetAdapterCapabilities(adapter, &caps) != WC_STATUS_SUCCESS ||
        profile->GetData(&data) != WC_STATUS_SUCCESS)
        return VALID;
    int result = VALID;
    // An empty mode mask asks for no particular mode: the client library uses whatever the access
    // point offers.
    if (data.wirelessModes != 0 && (caps.infraModeCaps & data.wirelessModes) == 0) result = WIRELESS_MODE_INVALID;
    if (data.networkType == WC_NETWORK_TYPE_ADHOC && (data.adHocMode & ~caps.adHocModeCaps) != 0)
        result = WIRELESS_MODE_INVALID;
    // The security test comes last and wins.
    if (!utility->IsWpa2Supported(caps.securityCaps) && data.wpaMode == 1) result = SECURITY_TYPE_INVALID;
    return result;
}
