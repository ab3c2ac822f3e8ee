#pragma once
// Whether NetworkManager would let the user the process runs as use a connection on a device:
// the connection's user permissions, the interface and hardware address it is bound to, and the
// band it asks for against the device's capabilities.
#include <string>

#include "zelcore/nm/NmDeviceInfo.h"
#include "zelcore/nm/NmProfileMap.h"

class NmProfileFit {
public:
    // Empty when the connection may be used; otherwise why not, for the trace.
    static std::string WhyNot(NMConnection* connection, const NmDeviceInfo& device, const std::string& loginName);
};
