#pragma once
// How NetworkManager's device states read in the client API: the adapter state of a device
// state, and the status events one state change gives, in the order a connection takes its
// steps (association, authentication, address, connection) or drops them.
//   unknown, unmanaged, unavailable            -> disabled (the radio is off or the device unusable)
//   disconnected, deactivating, failed         -> disconnected (failed: the step that failed)
//   prepare, config                            -> disconnected, associating
//   need-auth                                  -> authenticating
//   ip-config, ip-check, secondaries           -> getting an address
//   activated                                  -> connected (secured: address obtained after authentication)
// A secured connection authenticates within NetworkManager's config step unless NetworkManager
// has to ask for a secret (need-auth): passing config reports the authentication as well, and a
// refused secret names the connection in an authentication error, as the steps of the client API
// have it.
#include <cstdint>
#include <string>
#include <vector>

#include "zelcore/nm/NmStatusEvent.h"

struct NmDeviceInfo;

class NmStateMap {
public:
    // What the events of a change say besides the states.
    struct Link {
        std::string connection;  // the active connection's name; empty without one
        std::string keyMgmt;     // its key management; empty for an open network
        std::string address;     // the device's address as text; empty without one
    };
    static Link LinkOf(const NmDeviceInfo& info);

    // WcAdapterState of a device state and the reason of the change into it.
    static uint32_t AdapterState(uint32_t deviceState, uint32_t reason, bool secured = false);
    // The events of a change from oldState to newState.
    static std::vector<NmStatusEvent> Events(uint32_t oldState, uint32_t newState, uint32_t reason, const Link& link);

private:
    enum class Phase { Off, Idle, Associating, Authenticating, Addressing, Connected };
    static Phase PhaseOf(uint32_t deviceState);
};
