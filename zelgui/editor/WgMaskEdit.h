#pragma once
// A secret edit with an optional hexadecimal filter (keys, access point addresses). A stored
// secret stays masked as the placeholder; once the user starts a new one it is shown in clear, so
// a key can be checked while it is typed. Refused input beeps and says why, in a message box with
// the caption its dialog chose.
#include "zelgui/editor/WgPasswordEdit.h"
#include "zelgui/monitor/WgStatus.h"

class WgMaskEdit : public WgPasswordEdit {
    Q_OBJECT
public:
    static constexpr unsigned DEFAULT_CAPTION = 4168;  // "Error"

    explicit WgMaskEdit(QWidget* parent = nullptr);

    // Hexadecimal mode; with applyStyle, hexadecimal mode also shows typed letters in upper case
    // and clear mode stops doing so.
    WgStatus EnableHexFormat(bool hex, bool applyStyle);
    bool IsHexFormat() const { return m_hex; }
    bool IsUpperCase() const { return m_upperCase; }

    // True outside hexadecimal mode; else whether text (the real text when text is empty) has only
    // hexadecimal digits. With showMessage, a failure is reported to the user.
    bool IsHexString(bool showMessage, const QString& text = QString());

    // The caption string of this control's messages.
    void SetCaptionId(unsigned id) { m_captionId = id; }
    unsigned GetCaptionId() const { return m_captionId; }

    static bool IsHexDigit(char32_t code);

protected:
    void OnChar(char32_t code) override;
    void OnSetFocus() override;
    void OnPaste(const QString& clipboardText) override;

private:
    void ShowMessage(const QString& text);

    unsigned m_captionId = DEFAULT_CAPTION;
    bool m_hex = false;
    bool m_upperCase = false;
};
