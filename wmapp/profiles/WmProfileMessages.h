#pragma once
// The message boxes of the profile list and the networks list: the string table's text under the
// application title, through the message box service.
class QWidget;
class WmProfileContext;

class WmProfileMessages {
public:
    static constexpr unsigned IDS_ZERO_CONFIG_CONTROLS = 146;
    static constexpr unsigned IDS_THIRD_PARTY_CONTROLS = 2531;
    static constexpr unsigned IDS_SECURITY_TYPE_INVALID = 143;
    static constexpr unsigned IDS_WIRELESS_MODE_INVALID = 144;

    // Shows text textId with OK.
    static void Show(QWidget* parent, unsigned textId);
    // Asks text textId with Yes and No; true for Yes.
    static bool Ask(QWidget* parent, unsigned textId);
    // The warning that other client software may override the profile: 146 while the system's
    // wireless service is in control (client software 1), 2531 for another tool (2), else nothing.
    static void WarnOtherClientSoftware(WmProfileContext& context, QWidget* parent);
    // The question for a ValidateProfile result of 1 or 2 (143 or 144); true for Yes, false for No
    // and for any other result.
    static bool AskToModifyInvalid(QWidget* parent, int validateResult);
};
