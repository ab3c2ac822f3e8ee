#pragma once
// The login credentials the supplicant may have cached for a LEAP or EAP-FAST profile: when the
// editor changes any of them, the cached ones must go, or the old login would still be used.
struct WcProfileData;

class WmProfileCredentials {
public:
    // The security types whose logins the supplicant caches (LEAP, EAP-FAST).
    static bool AreCached(int securityType);
    // Whether any of the credential fields (user name, password, domain and the login options)
    // differs between the two records.
    static bool Changed(const WcProfileData& before, const WcProfileData& after);
};
