#pragma once
// The question to take the adapter from the system's wireless service, asked when the installation
// chose this program but the service still controls the adapter. A user who may control the
// service gets the Yes/No dialog; anyone else only a notice, since they could not act on a Yes.
#include <QString>

class QWidget;
class WmZeroConfigPromptContext;

class WmZeroConfigPrompt {
public:
    static constexpr unsigned IDS_NOTICE = 2194;
    static constexpr unsigned IDS_QUESTION = 2196;
    static constexpr unsigned IDS_TAKE_FAILED = 2764;
    // The device's name, from the OEM resource library.
    static constexpr unsigned IDS_DEVICE_NAME = 8002;

    explicit WmZeroConfigPrompt(WmZeroConfigPromptContext& context);

    // Asks the user: the dialog with Yes and No when this user can control the service, else a
    // plain message. True when the user said Yes and the adapter was taken from the service.
    static bool Ask(QWidget* owner);
    bool Ask();
    // Runs the Yes/No dialog; its result (QDialog::Accepted after Yes and a successful take-over).
    int AskDisableZeroConfig();

    // The dialog's text and the notice's, naming the device.
    static QString QuestionText();
    static QString NoticeText();

    // The dialog's answer with its check box. Either answer stores "don't ask again" when ticked; Yes
    // then takes the adapter, and a refusal is told to the user. True when the dialog is to close
    // with OK: Yes, and the adapter taken.
    bool OnAnswer(bool yes, bool dontAskAgain);

private:
    WmZeroConfigPromptContext& m_context;
};
