#pragma once
// The EAP-FAST settings dialog as the Security page fills and reads it. Its settings are plain
// values in the shape of the profile record: the EAP-FAST fields and the credential fields it
// shares with the other methods.
#include "zelcore/WcProfileData.h"
#include "zelgui/editor/WgSecurityMethodDialog.h"

struct WgVirtualAdapter;

class WgSecurityMethodFast : public WgSecurityMethodDialog {
public:
    virtual void SetAdapter(const WgVirtualAdapter* adapter, WgInvoker invoker) = 0;
    virtual WcProfileData& FastValues() = 0;
    virtual void SetSingleSignOn(bool offered) = 0;
};
