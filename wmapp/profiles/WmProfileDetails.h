#pragma once
// The Details group of the Profile Management page for one profile record, worked out without a
// window: network type, security mode and the network names, whether the second and third names
// are shown, and the text of the Modify button (View for a locked profile).
#include <QString>

struct WcProfileData;

class WmProfileDetails {
public:
    static constexpr unsigned IDS_INFRASTRUCTURE = 54;
    static constexpr unsigned IDS_AD_HOC = 55;
    static constexpr unsigned IDS_EMPTY = 148;
    static constexpr unsigned IDS_WPA_PASSPHRASE = 149;
    static constexpr unsigned IDS_PRE_SHARED_KEY = 150;
    static constexpr unsigned IDS_MODIFY = 2299;
    static constexpr unsigned IDS_VIEW = 2306;

    QString networkType;
    QString securityMode;
    QString ssid1;
    QString ssid2;
    QString ssid3;
    // The second and third network names belong to Infrastructure profiles only.
    bool showMoreSsids = false;
    unsigned modifyTextId = IDS_MODIFY;

    // Nothing selected or nothing readable: every value empty.
    static WmProfileDetails Empty() { return WmProfileDetails(); }
    static WmProfileDetails Describe(const WcProfileData& record);
};
