#pragma once
// The message box style bits the dialogs pass (buttons, icon, default button) and the pressed
// button's id they get back, translated to and from the message box service's request.
#include "platform/MessageBox.h"

class WgMessageBoxStyle {
public:
    // Buttons (low four bits).
    static constexpr unsigned MB_OK = 0x0;
    static constexpr unsigned MB_OKCANCEL = 0x1;
    static constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
    static constexpr unsigned MB_YESNOCANCEL = 0x3;
    static constexpr unsigned MB_YESNO = 0x4;
    static constexpr unsigned MB_RETRYCANCEL = 0x5;
    static constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
    static constexpr unsigned MB_TYPEMASK = 0xF;
    // Icon.
    static constexpr unsigned MB_ICONERROR = 0x10;
    static constexpr unsigned MB_ICONQUESTION = 0x20;
    static constexpr unsigned MB_ICONWARNING = 0x30;
    static constexpr unsigned MB_ICONINFORMATION = 0x40;
    static constexpr unsigned MB_ICONMASK = 0xF0;
    // Default button.
    static constexpr unsigned MB_DEFBUTTON1 = 0x000;
    static constexpr unsigned MB_DEFBUTTON2 = 0x100;
    static constexpr unsigned MB_DEFBUTTON3 = 0x200;
    static constexpr unsigned MB_DEFBUTTON4 = 0x300;
    static constexpr unsigned MB_DEFMASK = 0xF00;

    // Pressed button ids.
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDABORT = 3;
    static constexpr int IDRETRY = 4;
    static constexpr int IDIGNORE = 5;
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int IDTRYAGAIN = 10;

    // The service's request for a box with these style bits. The service has no three-way
    // abort/retry/ignore box: those boxes offer Retry and Cancel, Cancel standing for abort.
    // Unknown button or icon bits show a plain OK box without icon.
    static MessageBox::Request Request(const QString& caption, const QString& text, unsigned flags);
    // The id of the pressed button for a box of these style bits.
    static int Result(MessageBox::Answer answer, unsigned flags);
};
