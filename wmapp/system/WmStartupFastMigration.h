#pragma once
// Repairs EAP-FAST profiles stored in an older layout: the inner credentials fall back to the
// login credentials, and the single authority of the old layout (the last word of its text)
// moves into the authority list.
#include <string>

class WcProfileManager;
struct WcProfileData;

class WmStartupFastMigration {
public:
    // Repairs one record; true when it changed. Records of other security types never change.
    static bool Repair(WcProfileData& record);
    // Repairs every stored EAP-FAST profile and stores those that changed.
    static void MigrateFastProfiles(WcProfileManager* profiles);
};
