#pragma once
// What happens when the user picks a network in the list of networks, without a window: finding
// the stored profile for it, whether Activate may be pressed, and the activation itself (activate
// the profile, offer to fix an invalid one, or ask for a new profile).
#include <string>

#include "platform/RegistryTypes.h"
#include "wmapp/profiles/WmNetworkRequest.h"
#include "wmapp/profiles/WmNetworkRow.h"

class QWidget;
class WcProfile;
class WcProfileManager;
class WmProfileContext;

class WmNetworkActivation {
public:
    enum class Outcome {
        AlreadyCurrent,    // the adapter is connected to that network already
        Activated,         // the stored profile was activated
        ActivationFailed,  // the client API refused the activation
        Declined,          // an invalid profile, and the user did not want to fix it
        Request,           // the dialog closes with the request for the Profile Management page
    };

    // The first profile of the store whose network type (0 ad hoc, anything else infrastructure)
    // is the network's and one of whose three SSIDs is the network's exactly. Null for none, for
    // no store, and for an empty SSID (an unused SSID field is empty too, not a network name).
    static WcProfile* FindProfileForNetwork(WcProfileManager* store, const std::string& ssid, int networkType);

    // Whether Activate may be pressed for the selected row (null: none): the row has an SSID, an
    // active profile exists and can be read, the row is not that profile's network, and the
    // system's wireless service (client software 1) does not control the adapter unless the
    // active profile leaves authentication to the host.
    static bool CanActivate(const WmNetworkRow* row, WcProfile* active, DWORD suppType);

    // Whether a double-click on a cell activates its row's network: only with the administrator's
    // leave to create profiles, only on the network's name (the first column), and only for a
    // network that has a name (a hidden one can be neither matched to a profile nor made into one).
    static bool DoubleClickActivates(DWORD createProfileOption, int column, const WmNetworkRow* row);

    // Activates the stored profile for the row's network. An invalid profile asks whether to fix
    // it; Yes sets a modify request. Without a profile it sets a new-profile request. Request
    // means the dialog closes.
    static Outcome ActivateNetwork(WmProfileContext& context, const WmNetworkRow& row,
                                   const WmNetworkRow::Connection& current, QWidget* parent, WmNetworkRequest& request);
};
