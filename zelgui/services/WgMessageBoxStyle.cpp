/*
 * Translates the dialogs' message box style bits into the service's request and the service's
 * answer back into a pressed-button id. The same flags must be passed to both Request and Result,
 * since the button type decides which id an answer maps to.
 */
#include "zelgui/services/WgMessageBoxStyle.h"

MessageBox::Request WgMessageBoxStyle::Request(const QString& caption, const QString& text, unsigned flags) {
    MessageBox::Request request;
    request.caption = caption;
    request.text = text;
    // Only the low four bits choose the buttons: types 2, 5 and 6 all become a Retry/Cancel box,
    // and MB_OK or any unknown type a plain OK box.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: request.buttons = MessageBox::Buttons::OkCancel; break;
    case MB_ABORTRETRYIGNORE:
    case MB_CANCELTRYCONTINUE:
    case MB_RETRYCANCEL: request.buttons = MessageBox::Buttons::RetryCancel; break;
    case MB_YESNOCANCEL: request.buttons = MessageBox::Buttons::YesNoCancel; break;
    case MB_YESNO: request.buttons = MessageBox::Buttons::YesNo; break;
    default: request.buttons = MessageBox::Buttons::Ok; break;
    }
    // The icon is the second nibble; e.g. flags 0x34 give a warning icon (0x30) with Yes/No
    // buttons (0x4).
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: request.icon = MessageBox::Icon::Error; break;
    case MB_ICONQUESTION: request.icon = MessageBox::Icon::Question; break;
    case MB_ICONWARNING: request.icon = MessageBox::Icon::Warning; break;
    case MB_ICONINFORMATION: request.icon = MessageBox::Icon::Information; break;
    default: request.icon = MessageBox::Icon::None; break;
    }
    // The service counts a position past the box's buttons as the first button.
    request.defaultButton = static_cast<int>((flags & MB_DEFMASK) >> 8);
    return request;
}

int WgMessageBoxStyle::Result(MessageBox::Answer answer, unsigned flags) {
    const unsigned type = flags & MB_TYPEMASK;
    switch (answer) {
    case MessageBox::Answer::Ok: return IDOK;
    case MessageBox::Answer::Yes: return IDYES;
    case MessageBox::Answer::No: return IDNO;
    // Retry becomes IDTRYAGAIN (10) only for a cancel/try/continue box; every other box answers
    // IDRETRY (4).
    case MessageBox::Answer::Retry: return type == MB_CANCELTRYCONTINUE ? IDTRYAGAIN : IDRETRY;
    // In an abort/retry/ignore box Cancel stands for abort, so it answers IDABORT (3); IDIGNORE is
    // never returned.
    case MessageBox::Answer::Cancel: return type == MB_ABORTRETRYIGNORE ? IDABORT : IDCANCEL;
    }
    // Any answer outside the cases above counts as cancel.
    return IDCANCEL;
}
