/*
 * Builds the starting profile: named "Default", for all users, infrastructure, modes A, B and G,
 * security off and open authentication. Any field not set here keeps the value WcProfileData gives
 * it.
 */
#include "zelcore/common/ProfileDefaults.h"

WcProfileData ProfileDefaults::Record() {
    WcProfileData d;
    d.profileName = "Default";
    d.ownerScope = WC_OWNER_SCOPE_ALL_USERS;
    d.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    d.powerSaveMode = WC_PWR_MGMT_OFF;
    d.txPowerBG = 34;  // the highest level both power lists offer
    d.txPowerA = 34;
    d.wirelessModes = WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;
    d.adHocMode = WC_WIRELESS_MODE_B;
    d.adHocChannel = 0;  // automatic
    d.preambleShortLong = 1;
    d.qosEnabled = 1;
    d.mixedCells = 0;
    d.txKeyIndex = 1;
    // Every WEP key slot gets size 40.
    for (WcWepKey& key : d.wepKey) key.size = 40;
    d.securityType = WC_SECURITY_DISABLED;
    d.leapTimeout = 90;
    d.validateServer = 1;
    d.authMode80211 = WC_AUTH_MODE_OPEN;
    d.dcTimeLimit = 60;
    d.roamingPolicy = 0;
    return d;
}
