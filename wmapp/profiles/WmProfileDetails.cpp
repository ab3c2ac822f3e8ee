/*
 * Fills the Details group's texts from one profile record. Fixed labels come from the resource
 * chain and other authentication names come from the GUI helper.
 */
#include "wmapp/profiles/WmProfileDetails.h"

#include "platform/ResourceChain.h"
#include "zelcore/WcProfileData.h"
#include "zelgui/services/WgHelper.h"

namespace {

// An empty network name shows the string table's empty text instead of a blank field.
QString OrEmpty(const std::string& text) {
    return text.empty() ? ResourceChain::Instance().LoadString(WmProfileDetails::IDS_EMPTY)
                        : QString::fromStdString(text);
}

}  // namespace

WmProfileDetails WmProfileDetails::Describe(const WcProfileData& record) {
    const ResourceChain& chain = ResourceChain::Instance();
    WmProfileDetails d;
    d.ssid1 = OrEmpty(record.ssid[0]);
    // Ad Hoc records leave ssid2, ssid3 and showMoreSsids as Empty() has them.
    if (record.networkType != WC_NETWORK_TYPE_ADHOC) {
        d.networkType = chain.LoadString(IDS_INFRASTRUCTURE);
        d.ssid2 = OrEmpty(record.ssid[1]);
        d.ssid3 = OrEmpty(record.ssid[2]);
        d.showMoreSsids = true;
    } else {
        d.networkType = chain.LoadString(IDS_AD_HOC);
    }
    if (record.securityType == WC_SECURITY_PSK)
        d.securityMode = chain.LoadString(record.wpaMode ? IDS_WPA_PASSPHRASE : IDS_PRE_SHARED_KEY);
    else WgHelper::GetAuthenticationTypeString(record.securityType, &d.securityMode);
    d.modifyTextId = record.locked ? IDS_VIEW : IDS_MODIFY;
    return d;
}
