/*
 * Sets record fields that follow from other record fields; the sheet runs these between and after
 * the pages' stores.
 */
#include "zelgui/editor/WgConfigPropSheetSteps.h"

#include <algorithm>

#include "zelgui/editor/WgConfigGeneralModel.h"

namespace {

void DropExtraSsids(WcProfileData& record) {
    record.ssid[1].clear();
    record.ssid[2].clear();
}

}  // namespace

bool WgConfigPropSheetSteps::EapOn(int32_t securityType) {
    switch (securityType) {
    case WC_SECURITY_DISABLED:
    case WC_SECURITY_PSK:
    case WC_SECURITY_HOST_BASED_EAP: return false;
    // Any type not listed, unknown values included, counts as EAP.
    default: return true;
    }
}

void WgConfigPropSheetSteps::BeforeSecurityStore(WcProfileData& record) {
    // Uses the security type the record holds before the Security page stores.
    if (WgConfigGeneralModel::IsPassphrase(record)) DropExtraSsids(record);
    record.encryptionOn = EncryptionOn(record.securityType) ? 1 : 0;
    record.eapOn = EapOn(record.securityType) ? 1 : 0;
}

void WgConfigPropSheetSteps::BeforeAdvancedStore(WcProfileData& record) {
    if (WgConfigGeneralModel::IsAdHoc(record)) DropExtraSsids(record);
}

void WgConfigPropSheetSteps::AfterStore(WcProfileData& record) {
    WgConfigGeneralModel::CompactSsids(record.ssid);
    // Compacting first keeps the first name present: "", "b", "c" becomes "b", "c", "", then "b",
    // "", "".
    if (WgConfigGeneralModel::IsPassphrase(record) || WgConfigGeneralModel::IsAdHoc(record)) DropExtraSsids(record);
    record.encryptionOn = EncryptionOn(record.securityType) ? 1 : 0;
    record.eapOn = EapOn(record.securityType) ? 1 : 0;
    const bool noKey =
        std::all_of(record.wepKey.begin(), record.wepKey.end(), [](const WcWepKey& key) { return key.key.empty(); });
    if (noKey) record.authMode80211 = WC_AUTH_MODE_OPEN;
}
