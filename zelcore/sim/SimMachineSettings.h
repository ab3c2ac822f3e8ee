#pragma once
// What the simulated machine keeps in its registry on the adapter's behalf: the client software in
// control ("ActiveSuppType" in the machine's settings key) and whether the system's wireless
// service controls an interface (its per-interface settings, laid out by operating-system level).
#include <cstdint>
#include <string>

#include "zelcore/WcStatus.h"

class SimMachineSettings {
public:
    static WcStatus WriteActiveSuppType(uint32_t supplicant);
    static WcStatus WriteZeroConfigControl(uint32_t osLevel, const std::string& interfaceId, bool enabled);
};
