#pragma once
// Choosing the client software that controls the adapter: the Select Client Software dialog (from
// the Options menu, or offered by itself at start in the product variant that asks for it), the
// tray's two quick choices, and the switch itself, which the library carries out while a progress
// window waits for the outcome. Only one selection or switch runs at a time in the process: the
// tray stays usable while a dialog is open, and a second one would only race the first.
#include "platform/RegistryTypes.h"

class WmClientSoftwareContext;

class WmClientSoftware {
public:
    // The product variant that offers the choice at start.
    static constexpr DWORD VENDOR_OFFERS_CHOICE = 2;

    explicit WmClientSoftware(WmClientSoftwareContext& context);

    // True in the variant that offers the choice; with open set and ShowFastSwitchDialog not 0 the
    // dialog is then opened as well.
    bool ShowClientSoftwarePrompt(bool open);
    // The dialog (automatic: offered by itself, with the box to stop offering it). OK stores
    // ShowFastSwitchDialog and switches when the choice differs from the client software in
    // control. False when another selection or switch was still running (nothing done then).
    bool SelectClientSoftware(bool automatic);
    // Asks the adapter to switch (values below 3) and waits in the progress window.
    void SwitchClientSoftware(DWORD value);
    // A tray choice: nothing when the value is already in control or a selection is running.
    bool OnTrayClientSoftware(DWORD value);

    // Whether a selection or switch is running anywhere in the process.
    static bool Busy();

private:
    WmClientSoftwareContext& m_context;
};
