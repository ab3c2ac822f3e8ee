#pragma once
// A profile record as one NetworkManager connection of type wifi, and back. The fields
// NetworkManager knows go to its settings (connection, 802-11-wireless, 802-11-wireless-security,
// 802-1x; NmSecurityMap for the security part); every other field whose value the settings do
// not already give is kept in the `user` setting under "zelvo.<field>" (list indices as
// ".<n>": "zelvo.ssid.1", "zelvo.wepKey.2.size"), so that every field survives a store and a
// reload. Secrets never go to the `user` setting. Settings and `user` keys that are not Zelvo's
// stay as they are, and so does every part of a connection whose fields the record did not
// change. The table of every field is docs/nm-profile-mapping.md.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelcore/WcProfileData.h"
#include "zelcore/nm/NmSecurityMap.h"

struct NmConnectionUnref {
    void operator()(NMConnection* connection) const;
};
using NmConnectionPtr = std::unique_ptr<NMConnection, NmConnectionUnref>;

class NmProfileMap {
public:
    static constexpr std::string_view kUserKeyPrefix = "zelvo.";

    // Where the connection stands among the others: the store decides.
    struct Order {
        bool autoconnect = true;
        int32_t priority = 0;
    };

    struct Result {
        NmConnectionPtr connection;  // null when the record cannot be expressed
        std::string error;           // why not, for the trace (never holds a secret)
        // Fields with a value NetworkManager does not act on: kept in the `user` setting for
        // Zelvo, but without effect on the connection (the reserved fields are not listed).
        std::vector<std::string> notUsed;
        // Fields the connection does not keep at all, each with the reason.
        std::vector<std::string> dropped;
    };

    // The connection for the record. With `existing`, a copy of it with the record's changes
    // (its uuid kept, `uuid` ignored); `existing` itself is not changed. Without, a new
    // connection with `uuid`. The result has passed nm_connection_verify and, for the secrets it
    // saves, nm_connection_verify_secrets. Hand `existing` in with its secrets (GetSecrets): a
    // part is left alone only when it says what the record says, secrets included, so without
    // them the security part is written anew from the record.
    static Result ToConnection(const WcProfileData& record, NMConnection* existing, const std::string& uuid,
                               const Order& order, NmCertificateFiles* certificates);

    // The record a connection carries; fields it lacks take the default record's values.
    // `notes` (may be null) receives what could not be read: `user` keys of ours with a bad value,
    // a name shortened to fit.
    static WcProfileData FromConnection(NMConnection* connection, std::vector<std::string>* notes = nullptr);
};
