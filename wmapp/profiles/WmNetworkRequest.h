#pragma once
// What the Available Networks dialog asks the Profile Management page to do once it has closed:
// edit a stored profile on an editor page, or create a profile for a network that has none.
#include <string>

class WcProfile;

struct WmNetworkRequest {
    enum class Kind { None, Modify, NewProfile };
    Kind kind = Kind::None;
    WcProfile* profile = nullptr;  // Modify: the profile (owned by the store)
    int page = 0;                  // Modify: editor page 0 General, 1 Security, 2 Advanced
    std::string ssid;              // NewProfile: the network's name
    int networkType = 1;           // NewProfile: 1 infrastructure, 0 ad hoc
};
