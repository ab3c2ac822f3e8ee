/*
 * Turns the client software in control, the vendor and the way the dialog was opened into the
 * button preset at opening. On OK it turns the ticked buttons into the value and the
 * ShowFastSwitchDialog setting to store.
 */
#include "wmapp/system/WmClientSoftwareChoice.h"

WmClientSoftwareChoice::WmClientSoftwareChoice(DWORD current, DWORD vendor, bool automatic)
    : m_current(current), m_vendor(vendor), m_automatic(automatic) {}

WmClientSoftwareChoice::Button WmClientSoftwareChoice::Preset() const {
    switch (m_current) {
    case SYSTEM_SERVICE: return Button::SystemService;
    case THIS_UTILITY: return Button::ThisUtility;
    // In the two-choice variant a current third-party value has no button, so none is ticked.
    case THIRD_PARTY: return ShowsThirdParty() ? Button::ThirdParty : Button::None;
    default: return Button::None;
    }
}

void WmClientSoftwareChoice::Accept(bool systemService, bool thirdParty, bool dontShowAgain) {
    m_accepted = true;
    // System service wins when ticked; third party counts only where it is shown, so with vendor 2
    // a ticked third party gives THIS_UTILITY.
    if (systemService) m_value = SYSTEM_SERVICE;
    else if (thirdParty && ShowsThirdParty()) m_value = THIRD_PARTY;
    else m_value = THIS_UTILITY;
    // 0 only when the box is both shown and ticked: an automatic dialog with the box ticked gives
    // 0, while the same OK from the menu gives 1.
    m_showFastSwitch = dontShowAgain && ShowsDontShowAgain() ? 0 : 1;
}
