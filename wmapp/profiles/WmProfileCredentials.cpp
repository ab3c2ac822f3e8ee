/*
 * Decides whether a profile's cached supplicant logins must be cleared: only for LEAP and
 * EAP-FAST, and only when a credential field changed.
 */
#include "wmapp/profiles/WmProfileCredentials.h"

#include <tuple>

#include "zelcore/WcProfileData.h"

bool WmProfileCredentials::AreCached(int securityType) {
    return securityType == WC_SECURITY_LEAP || securityType == WC_SECURITY_EAP_FAST;
}

bool WmProfileCredentials::Changed(const WcProfileData& before, const WcProfileData& after) {
    // std::tie builds tuples of references, so the comparison checks all eleven fields without
    // copying them.
    const auto fields = [](const WcProfileData& r) {
        return std::tie(r.loginName, r.loginPassword, r.loginPasswordBits, r.domain, r.useWindowsLogon, r.autoPrompt,
                        r.manualPrompt, r.noNetworkUntilLogon, r.includeLogonDomain, r.leapTimeout, r.resumeSession);
    };
    return fields(before) != fields(after);
}
