/*
 * Wraps the message box service with the application caption for the profile pages. It covers
 * plain notices, yes/no questions, the other-client warning and the invalid-profile question.
 */
#include "wmapp/profiles/WmProfileMessages.h"

#include "wmapp/profiles/WmProfileContext.h"
#include "wmapp/profiles/WmProfileValidator.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

namespace {
constexpr unsigned IDS_MAIN_CAPTION = 8102;
}

void WmProfileMessages::Show(QWidget* parent, unsigned textId) {
    WgHelper::ShowMessageBox(parent, textId, IDS_MAIN_CAPTION, WgMessageBoxStyle::MB_OK);
}

bool WmProfileMessages::Ask(QWidget* parent, unsigned textId) {
    // Only an explicit Yes counts; No or any other box result gives false.
    return WgHelper::ShowMessageBox(parent, textId, IDS_MAIN_CAPTION, WgMessageBoxStyle::MB_YESNO) == WgMessageBoxStyle::IDYES;
}

void WmProfileMessages::WarnOtherClientSoftware(WmProfileContext& context, QWidget* parent) {
    switch (context.GetActiveSuppType()) {
    // Client software 0, this program, and any other value show nothing.
    case 1: Show(parent, IDS_ZERO_CONFIG_CONTROLS); break;
    case 2: Show(parent, IDS_THIRD_PARTY_CONTROLS); break;
    default: break;
    }
}

// Results other than the two invalid codes, VALID and NO_PROFILE included, show no box and return
// false.
bool WmProfileMessages::AskToModifyInvalid(QWidget* parent, int validateResult) {
    switch (validateResult) {
    case WmProfileValidator::SECURITY_TYPE_INVALID: return Ask(parent, IDS_SECURITY_TYPE_INVALID);
    case WmProfileValidator::WIRELESS_MODE_INVALID: return Ask(parent, IDS_WIRELESS_MODE_INVALID);
    default: return false;
    }
}
