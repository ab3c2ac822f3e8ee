#pragma once
// How NetworkManager's device states read in the client API: the adapter state of a device
// state, and the status events one state change gives, in the order a connection takes its
// steps (association, authentication, address, connection) or drops them.
//   unknown, unmanaged, unavailable            -> disabled (the radio is off or the device unusable)
//   disconnected, deactivating, failed         -> disconnected (failed: the step that failed)
//   prepare, config                            -> disconnected, associating
//   need-auth                                  -> authenticating
//   ip-config, ip-check, secondaries           -> getting an address
//   activated                                  -> connected
#include <cstdint>
#include <string>
#include <vector>

#include "zelcore/nm/NmStatusEvent.h"

class NmStateMap {
public:
    // WcAdapterState of a device state and the reason of the change into it.
    static uint32_t AdapterState(uint32_t deviceState, uint32_t reason);
    // The events of a change from oldState to newState; connection names the active connection.
    static std::vector<NmStatusEvent> Events(uint32_t oldState, uint32_t newState, uint32_t reason,
                                             const std::string& connection);

private:
    enum class Phase { Off, Idle, Associating, Authenticating, Addressing, Connected };
    static Phase PhaseOf(uint32_t deviceState);
};
