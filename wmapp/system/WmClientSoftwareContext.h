#pragma once
// What the client software selection asks of the program: the settings it reads and writes, the
// switch request to the adapter and the two dialogs. The program implements it over its adapter
// context (WmClientSoftwareConfig); tests hand in their own.
#include "platform/RegistryTypes.h"

class WmClientSoftwareChoice;

class WmClientSoftwareContext {
public:
    virtual ~WmClientSoftwareContext();

    // The product variant (Vendor).
    virtual DWORD GetVendor() = 0;
    // The client software in control (ActiveSuppType), read afresh.
    virtual DWORD GetActiveSuppType() = 0;
    virtual DWORD GetShowFastSwitchDialog() = 0;
    virtual bool SetShowFastSwitchDialog(DWORD value) = 0;
    // Runs the Select Client Software dialog over the choice; true on OK (the choice holds the answer).
    virtual bool RunSelectDialog(WmClientSoftwareChoice& choice) = 0;
    // Asks the adapter to hand itself to the client software; false when refused or without adapter.
    virtual bool SetActiveSupplicant(DWORD value) = 0;
    // Runs the progress dialog until the user closes it.
    virtual void RunProgressDialog(DWORD value, bool requested) = 0;
};
