/*
 * Decides what picking a network in the available-networks list leads to. FindProfileForNetwork
 * walks the profile store from GetFirstProfile through GetNextProfile and returns the first
 * profile whose type and SSID list match. ActivateNetwork uses that profile to choose one of three
 * paths: activate it, offer to fix it when invalid, or fill a WmNetworkRequest for the caller to
 * act on after the dialog closes. CanActivate and DoubleClickActivates only decide what the
 * interface allows and change nothing.
 */
#include "wmapp/profiles/WmNetworkActivation.h"

#include "wmapp/profiles/WmProfileContext.h"
#include "wmapp/profiles/WmProfileMessages.h"
#include "wmapp/profiles/WmProfileValidator.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"

namespace {

constexpr DWORD CLIENT_SYSTEM_SERVICE = 1;
constexpr uint32_t ACTIVATE_NORMAL = 0;

// Folds every type value other than ad hoc into infrastructure, so a stored type of 5 and a row
// type of 1 compare equal. Both sides of each comparison go through it.
int TypeOf(int32_t networkType) {
    return networkType == WC_NETWORK_TYPE_ADHOC ? WC_NETWORK_TYPE_ADHOC : WC_NETWORK_TYPE_INFRASTRUCTURE;
}

// Exact, case-sensitive match against every stored SSID slot. Callers must reject an empty ssid
// themselves, since an unused empty slot would match it.
bool HasSsid(const WcProfileData& data, const std::string& ssid) {
    for (const std::string& name : data.ssid)
        if (name == ssid) return true;
    return false;
}

}  // namespace

WcProfile* WmNetworkActivation::FindProfileForNetwork(WcProfileManager* store, const std::string& ssid,
                                                      int networkType) {
    if (!store || ssid.empty()) return nullptr;
    WcProfile* profile = nullptr;
    // The walk ends at the first status other than success or at a null profile. A profile whose
    // data cannot be read is skipped, and the walk goes on.
    for (WcStatus status = store->GetFirstProfile(&profile); status == WC_STATUS_SUCCESS && profile;
         status = store->GetNextProfile(&profile)) {
        WcProfileData data;
        if (profile->GetData(&data) != WC_STATUS_SUCCESS) continue;
        if (TypeOf(data.networkType) == TypeOf(networkType) && HasSsid(data, ssid)) return profile;
    }
    return nullptr;
}

bool WmNetworkActivation::CanActivate(const WmNetworkRow* row, WcProfile* active, DWORD suppType) {
    if (!row || row->ssid.isEmpty() || !active) return false;
    WcProfileData data;
    if (active->GetData(&data) != WC_STATUS_SUCCESS) return false;
    // row->NetworkType() is already 0 or 1, so only the stored side needs folding.
    const bool sameNetwork = TypeOf(data.networkType) == row->NetworkType() && HasSsid(data, row->ssid.toStdString());
    if (sameNetwork) return false;
    // With client software 1, activation is allowed only when the active profile uses host-based
    // EAP; any other suppType allows it.
    return !(suppType == CLIENT_SYSTEM_SERVICE && data.securityType != WC_SECURITY_HOST_BASED_EAP);
}

bool WmNetworkActivation::DoubleClickActivates(DWORD createProfileOption, int column, const WmNetworkRow* row) {
    return createProfileOption != 0 && column == 0 && row && !row->ssid.isEmpty();
}

WmNetworkActivation::Outcome WmNetworkActivation::ActivateNetwork(WmProfileContext& context, const WmNetworkRow& row,
                                                                  const WmNetworkRow::Connection& current,
                                                                  QWidget* parent, WmNetworkRequest& request) {
    // Checked first, so a row that is already connected never touches the store or shows a
    // message.
    if (row.IsCurrent(current)) return Outcome::AlreadyCurrent;
    const std::string ssid = row.ssid.toStdString();
    WcProfile* profile = FindProfileForNetwork(context.ProfileManager(), ssid, row.NetworkType());
    if (!profile) {
        // The request is reset to its defaults before it is filled, so profile and page left from
        // an earlier request do not carry into a new-profile request.
        request = WmNetworkRequest{};
        request.kind = WmNetworkRequest::Kind::NewProfile;
        request.ssid = ssid;
        request.networkType = row.NetworkType();
        return Outcome::Request;
    }
    // The validator's result, when not VALID, is passed on unchanged as the editor page of the
    // modify request.
    const int result = WmProfileValidator::ValidateProfile(context.Utility(), profile, nullptr);
    if (result != WmProfileValidator::VALID) {
        if (!WmProfileMessages::AskToModifyInvalid(parent, result)) return Outcome::Declined;
        request = WmNetworkRequest{};
        request.kind = WmNetworkRequest::Kind::Modify;
        request.profile = profile;
        request.page = result;
        return Outcome::Request;
    }
    // The warning is shown before every activation attempt. Only the result of SetActiveProfile
    // decides between Activated and ActivationFailed.
    WmProfileMessages::WarnOtherClientSoftware(context, parent);
    return context.SetActiveProfile(profile, ACTIVATE_NORMAL) ? Outcome::Activated : Outcome::ActivationFailed;
}
