#pragma once
// Whether a record's EAP-FAST settings are complete enough to connect: a PAC source (automatic
// provisioning, an authority of the older layout or selected authorities) and a usable
// authentication method, and, when provisioning uses a method of its own, a usable provisioning
// method too. The Security page refuses to be left with an incomplete EAP-FAST profile.
#include <cstdint>
#include <string>

struct WcProfileData;

class WgConfigSecurityFastRule {
public:
    // Inner method codes of EAP-FAST.
    static constexpr int32_t METHOD_MSCHAPV2 = 0;
    static constexpr int32_t METHOD_CERTIFICATE = 1;
    static constexpr int32_t METHOD_GTC = 2;

    static bool Holds(const WcProfileData& record);

    // One credential set: usable when its method has what it needs.
    struct Credentials {
        int32_t method;
        bool useWindows, manualPrompt, autoPrompt;
        const std::string& userName;
        const std::string& password;
        const std::string& certificate;
    };
    static bool Usable(const Credentials& set);
};
