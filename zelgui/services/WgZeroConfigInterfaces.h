#pragma once
// Where and how the system's wireless configuration service keeps its per-interface settings:
// the interface key path by operating-system level, and the key the service makes for an adapter
// it sees for the first time (it takes control of new adapters). Used by the simulated service
// manager when that service starts.
#include <cstdint>
#include <string>

class Zelcore;

class WgZeroConfigInterfaces {
public:
    static constexpr const char* INTERFACES_PATH = "SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces\\";
    // The older system (level 5) keeps them with its EAPOL settings, as binary records.
    static constexpr const char* EAPOL_INTERFACES_PATH = "SOFTWARE\\Microsoft\\EAPOL\\Parameters\\Interfaces\\";
    static constexpr const char* CONTROL_FLAGS = "ControlFlags";
    static constexpr uint32_t CONTROL_FLAG_ENABLED = 0x8000;
    // Binary records of level 5: the control state is the byte at this index.
    static constexpr uint32_t RECORD_MIN_SIZE = 12;
    static constexpr uint32_t RECORD_STATE_INDEX = 11;
    static constexpr uint8_t RECORD_CONTROLLED = 0xC0;
    static constexpr uint8_t RECORD_NOT_CONTROLLED = 0x40;

    // The client root's level, or 6 without a root.
    static uint32_t OSLevel(Zelcore* root);
    static const char* InterfacesPath(uint32_t osLevel);
    static bool IsZeroConfigService(const std::string& name);
    // Creates the interface key of every adapter the client library reports that has an interface
    // identifier, unless it exists, with the service in control. Returns how many were created.
    static int CreateKeys(Zelcore* root);
};
