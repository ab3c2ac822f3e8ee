#pragma once
// Which buttons and check boxes of the Profile Management page are usable, worked out without a
// window from what the page read: the adapter, who controls it, the administrator's permissions,
// the automatic selection list and the selected profile.
#include <array>
#include <cstdint>

#include "platform/RegistryTypes.h"

class WmProfileButtonRules {
public:
    struct Input {
        bool hasAdapterConfig = false;
        bool adapterUnavailable = true;
        DWORD vendor = 0;
        DWORD activeSuppType = 0;
        bool forceAutoProfile = false;
        uint32_t autoProfileCount = 0;
        bool activeIsHostBasedEap = false;
        // The Auto Select Profiles box as the automatic selection step left it.
        bool autoSelectEnabled = false;
        bool autoSelectChecked = false;
        bool hasSelection = false;
        bool selectedIsActive = false;
        bool selectedInAutoList = false;
        // The selected profile's record could be read; its owner scope and lock.
        bool selectedRecordRead = false;
        int32_t selectedScope = 0;
        bool selectedLocked = false;
        bool usePrivateProfiles = false;
        // Install options 0 to 4: create, edit, delete, export, import.
        std::array<DWORD, 5> permissions{1, 1, 1, 1, 1};
        DWORD disableOnLan = 0;
    };

    struct States {
        bool newProfile = false;
        bool modify = false;
        bool remove = false;
        bool activate = false;
        bool importProfile = false;
        bool exportProfile = false;
        bool scan = false;
        bool order = false;
        bool autoSelectEnabled = false;
        bool autoSelectChecked = false;
        bool disableOnLanEnabled = false;
        bool disableOnLanChecked = false;
        bool operator==(const States&) const = default;
    };

    // Another vendor's tool leaves the profiles to the system's wireless service: nothing may change.
    static bool IsLocked(DWORD vendor, DWORD activeSuppType) { return vendor == 2 && activeSuppType == 1; }

    static States Decide(const Input& in);
};
