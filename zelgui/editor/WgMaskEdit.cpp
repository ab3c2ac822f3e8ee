#include "zelgui/editor/WgMaskEdit.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "zelgui/services/WgResources.h"

namespace {

constexpr unsigned IDS_NOT_HEX_CHARACTER = 4169;  // "'%c' is not a hexadecimal character."
constexpr unsigned IDS_NOT_HEX_KEY = 4170;        // "Key contains characters which are non-hexadecimal."

}  // namespace

WgMaskEdit::WgMaskEdit(QWidget* parent) : WgPasswordEdit(parent) {}

bool WgMaskEdit::IsHexDigit(char32_t code) {
    return (code >= U'0' && code <= U'9') || (code >= U'a' && code <= U'f') || (code >= U'A' && code <= U'F');
}

WgStatus WgMaskEdit::EnableHexFormat(bool hex, bool applyStyle) {
    m_hex = hex;
    if (applyStyle) m_upperCase = hex;
    return WG_SUCCESS;
}

bool WgMaskEdit::IsHexString(bool showMessage, const QString& text) {
    if (!m_hex) return true;
    const QString& checked = text.isEmpty() ? GetRealText() : text;
    for (char32_t code : checked.toUcs4()) {
        if (!IsHexDigit(code)) {
            if (showMessage) ShowMessage(WgResources::LoadString(IDS_NOT_HEX_KEY));
            return false;
        }
    }
    return true;
}

void WgMaskEdit::ShowMessage(const QString& text) {
    MessageBox::Show(WgResources::LoadString(m_captionId), text, MessageBox::Buttons::Ok, MessageBox::Icon::Warning,
                     window());
}

void WgMaskEdit::OnChar(char32_t code) {
    // Control characters (Backspace, Enter, Escape) are never the key's content and always pass.
    if (m_hex && code >= 0x20 && !IsHexDigit(code)) {
        Beep::Error();
        ShowMessage(WgResources::FormatString(IDS_NOT_HEX_CHARACTER, {static_cast<unsigned>(code)}));
        return;
    }
    if (m_upperCase && code < 0x80) code = QChar::toUpper(code);
    // Typing over a stored secret, over the whole text or into an almost empty field starts a new
    // secret, which the user sees as it is typed.
    const bool startsNew = IsMasked() && (Secret().PlaceholderShown() || hasSelectedText() || text().size() < 2);
    WgPasswordEdit::OnChar(code);
    if (startsNew) SetPasswordChar(QChar());
}

void WgMaskEdit::OnSetFocus() {
    if (GetRealText().isEmpty() && IsMasked()) SetPasswordChar(QChar());
}

void WgMaskEdit::OnPaste(const QString& clipboardText) {
    if (IsMasked()) return;
    const QString pasted = OneLine(clipboardText);
    if (!IsHexString(true, pasted.isEmpty() ? QStringLiteral("0") : pasted)) {
        Beep::Error();
        return;
    }
    InsertTyped(pasted);
}
