#pragma once
// LAN monitoring's context over the program's adapter context, looked up at each call: the
// adapter may come and go while monitoring runs. Without an adapter context the option reads 0
// and the radio cannot be read or set.
#include "wmapp/system/WmLanContext.h"

class WmLanContextConfig : public WmLanContext {
public:
    DWORD GetDisableOnLAN() override;
    void SetDisableOnLAN(DWORD value) override;
    bool GetRadioState(uint32_t& state) override;
    bool SetRadioState(uint32_t state) override;
    bool IsZeroConfigEnabled() override;
};
