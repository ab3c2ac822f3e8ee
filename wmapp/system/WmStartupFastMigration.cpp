#include "wmapp/system/WmStartupFastMigration.h"

#include "wmapp/app/WmTrace.h"
#include "wmapp/system/WmStartupProfiles.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"

#include <QString>

bool WmStartupFastMigration::Repair(WcProfileData& record) {
    if (record.securityType != WC_SECURITY_EAP_FAST) return false;
    bool changed = false;
    if (record.userName.empty() && !record.loginName.empty()) {
        record.userName = record.loginName;
        changed = true;
    }
    if (record.password.empty() && !record.loginPassword.empty()) {
        record.password = record.loginPassword;
        record.passwordBits = 8 * static_cast<uint32_t>(QString::fromStdString(record.password).size());
        changed = true;
    }
    if (!record.fastAutoProvisioning && record.fastAuthorities.empty() && !record.fastOldAuthority.empty()) {
        const size_t blank = record.fastOldAuthority.rfind(' ');
        const std::string last =
            blank == std::string::npos ? record.fastOldAuthority : record.fastOldAuthority.substr(blank + 1);
        // A text ending in a blank names no authority: it is kept as it is.
        if (!last.empty()) {
            record.fastAuthorities.push_back(last);
            record.fastOldAuthority.clear();
            changed = true;
        }
    }
    return changed;
}

void WmStartupFastMigration::MigrateFastProfiles(WcProfileManager* profiles) {
    if (!profiles) return;
    bool walked = false;
    const std::vector<std::string> names = WmStartupProfiles::Names(profiles, &walked);
    if (!walked) TracePrint("WmAppPropSheet::CheckForProfiles(): GetFirstProfile failed\n");
    for (const std::string& name : names) {
        WcProfile* profile = nullptr;
        WcProfileData record;
        if (profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile ||
            profile->GetData(&record) != WC_STATUS_SUCCESS || !Repair(record))
            continue;
        if (profile->SetData(&record) != WC_STATUS_SUCCESS)
            TracePrint("WmAppPropSheet::MigrateFastProfiles(): could not store %s\n", name.c_str());
    }
}
