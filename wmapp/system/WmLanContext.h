#pragma once
// What LAN monitoring asks of the adapter context: the disable-on-LAN option, the radio, and
// whether the system's wireless service controls the adapter. The program implements it over its
// adapter context (WmLanContextConfig); tests hand in their own.
#include "platform/RegistryTypes.h"

#include <cstdint>

class WmLanContext {
public:
    virtual ~WmLanContext();

    // The disable-on-LAN option (install option 13) as the program holds it.
    virtual DWORD GetDisableOnLAN() = 0;
    // Stores the option and writes it to the user's settings.
    virtual void SetDisableOnLAN(DWORD value) = 0;
    // WcDriverRadioState of the chosen adapter; false when it cannot be read.
    virtual bool GetRadioState(uint32_t& state) = 0;
    virtual bool SetRadioState(uint32_t state) = 0;
    virtual bool IsZeroConfigEnabled() = 0;
};
