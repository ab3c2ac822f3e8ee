#pragma once
// The real text behind a secret edit field and the rules that change it, apart from any window.
// While masked, the window shows only mask characters: a stored secret shows as a fixed-length
// placeholder that tells neither the secret nor its length, and any edit that does not simply
// extend a secret typed here starts a new one, so no part of a stored secret can be edited blind.
#include <QString>

class WgSecretText {
public:
    static constexpr int PLACEHOLDER_LENGTH = 26;
    static constexpr char16_t BLACK_CIRCLE = u'\u25CF';

    // Where the caret and selection stood in the window before an edit.
    struct Caret {
        int selectionStart = -1;  // -1: no selection
        int selectionLength = 0;
        int cursor = 0;
        bool HasSelection() const { return selectionStart >= 0 && selectionLength > 0; }
    };

    const QString& Text() const { return m_text; }
    // True while the window shows the placeholder of a stored secret.
    bool PlaceholderShown() const { return m_placeholder; }

    // A stored secret: masked, a non-empty one shows as the placeholder.
    void Load(const QString& text, bool masked);
    // Takes the window text as the real text (unmasked fields edited by the window itself).
    void Adopt(const QString& windowText);
    void Clear();

    // Each returns the caret position after the edit, in the window text that Shown gives.
    // A character typed at the caret; it is dropped when the text already has limit characters.
    int Type(const QString& character, const Caret& caret, bool masked, int limit);
    // Backspace: masked, it empties the whole secret (unless there is nothing before the caret).
    int Backspace(const Caret& caret, bool masked);
    // Delete: masked, it empties the whole secret.
    int Delete(const Caret& caret, bool masked);
    // Shortens the real text to at most limit characters, never splitting a character.
    void Truncate(int limit);

    // What the window shows: the text itself when mask is 0, else the placeholder or one mask
    // character per real character.
    QString Shown(QChar mask) const;
    // The placeholder uses '*' when the mask is a black circle.
    static QChar PlaceholderChar(QChar mask);

private:
    int RemoveSelection(const Caret& caret);

    QString m_text;
    bool m_placeholder = false;
};
