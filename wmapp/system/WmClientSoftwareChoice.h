#pragma once
// What the Select Client Software dialog shows and what its OK means: which choices it offers, which
// one is ticked at opening, whether the "don't show again" box appears, and, on OK, the chosen
// client software and the new ShowFastSwitchDialog setting.
#include "platform/RegistryTypes.h"

class WmClientSoftwareChoice {
public:
    // Client software values (ActiveSuppType).
    static constexpr DWORD THIS_UTILITY = 0;
    static constexpr DWORD SYSTEM_SERVICE = 1;
    static constexpr DWORD THIRD_PARTY = 2;
    // The product variant that offers the choice at start and has no third-party tool.
    static constexpr DWORD VENDOR_TWO_CHOICES = 2;

    enum class Button { None, SystemService, ThisUtility, ThirdParty };

    // current: the client software in control; automatic: offered at start rather than asked for.
    WmClientSoftwareChoice(DWORD current, DWORD vendor, bool automatic);

    DWORD Current() const { return m_current; }
    bool Automatic() const { return m_automatic; }
    bool ShowsThirdParty() const { return m_vendor != VENDOR_TWO_CHOICES; }
    bool ShowsDontShowAgain() const { return m_automatic; }
    // The button ticked at opening (none for a value the dialog does not offer).
    Button Preset() const;

    // OK with the dialog's buttons. A box the dialog does not show counts as unticked, so OK from the
    // menu asks for the dialog at start again.
    void Accept(bool systemService, bool thirdParty, bool dontShowAgain);
    bool Accepted() const { return m_accepted; }
    // After Accept: the chosen client software and the ShowFastSwitchDialog value to store.
    DWORD Value() const { return m_value; }
    DWORD ShowFastSwitchDialog() const { return m_showFastSwitch; }

private:
    DWORD m_current;
    DWORD m_vendor;
    bool m_automatic;
    bool m_accepted = false;
    DWORD m_value = THIS_UTILITY;
    DWORD m_showFastSwitch = 1;
};
