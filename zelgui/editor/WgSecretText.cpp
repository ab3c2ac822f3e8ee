/*
 * Keeps the real text behind a secret field and applies each window edit to it, returning where
 * the caret should land in the text that Shown produces. Load, Adopt and Clear set the text and
 * the placeholder flag outright. Type, Backspace and Delete take the caret as it stood before the
 * key. When masked, they replace a stored secret or a selection of mask characters instead of
 * editing it. RemoveSelection is the shared step for unmasked selections, and Truncate and Shown
 * trim or render that same text.
 */
#include "zelgui/editor/WgSecretText.h"

#include <algorithm>

void WgSecretText::Load(const QString& text, bool masked) {
    m_text = text;
    // An empty stored secret has nothing to hide, so it shows as no characters rather than the
    // placeholder.
    m_placeholder = masked && !text.isEmpty();
}

void WgSecretText::Adopt(const QString& windowText) {
    m_text = windowText;
    m_placeholder = false;
}

void WgSecretText::Clear() {
    m_text.clear();
    m_placeholder = false;
}

int WgSecretText::RemoveSelection(const Caret& caret) {
    // Bounded by the real text: the window may show more characters than the text has.
    int start = std::clamp(caret.selectionStart, 0, int(m_text.size()));
    // The end is clamped from start, so a selection running past the text removes only what
    // exists; e.g. start 3, length 10 on a 5-character text removes characters 3 and 4.
    int end = std::clamp(caret.selectionStart + caret.selectionLength, start, int(m_text.size()));
    m_text.remove(start, end - start);
    return start;
}

int WgSecretText::Type(const QString& character, const Caret& caret, bool masked, int limit) {
    int pos = caret.cursor;
    if (masked && (m_placeholder || caret.HasSelection())) {
        // Typing over a stored secret or over a selection of mask characters starts a new secret.
        Clear();
        pos = 0;
    } else if (caret.HasSelection()) {
        pos = RemoveSelection(caret);
    }
    // After any typing the window shows one mask character per real character again, even when the
    // character is then dropped by the limit.
    m_placeholder = false;
    pos = std::clamp(pos, 0, int(m_text.size()));
    // The limit counts UTF-16 units: with limit 8 and 7 stored, a two-unit character is dropped
    // and the caret stays where it was.
    if (m_text.size() + character.size() <= limit) {
        m_text.insert(pos, character);
        pos += character.size();
    }
    return pos;
}

int WgSecretText::Backspace(const Caret& caret, bool masked) {
    if (caret.HasSelection()) {
        if (masked) {
            Clear();
            return 0;
        }
        return RemoveSelection(caret);
    }
    // With nothing before the caret there is nothing to remove, so even a masked secret is kept.
    if (caret.cursor <= 0) return 0;
    if (masked) {
        Clear();
        return 0;
    }
    int pos = std::min(caret.cursor, int(m_text.size()));
    // A surrogate pair before the caret is removed whole; e.g. cursor 3 after a pair at units 1
    // and 2 removes both and returns 1.
    int width = pos >= 2 && m_text[pos - 1].isLowSurrogate() && m_text[pos - 2].isHighSurrogate() ? 2 : 1;
    m_text.remove(pos - width, width);
    return pos - width;
}

int WgSecretText::Delete(const Caret& caret, bool masked) {
    if (masked) {
        Clear();
        return 0;
    }
    if (caret.HasSelection()) return RemoveSelection(caret);
    int pos = std::clamp(caret.cursor, 0, int(m_text.size()));
    if (pos < m_text.size()) {
        // A high surrogate with a following unit starts a pair, so both units go; a lone one at
        // the very end is removed alone.
        int width = m_text[pos].isHighSurrogate() && pos + 1 < m_text.size() ? 2 : 1;
        m_text.remove(pos, width);
    }
    return pos;
}

void WgSecretText::Truncate(int limit) {
    if (limit < 0 || m_text.size() <= limit) return;
    int keep = limit;
    // Stepping back one when the last kept unit is a high surrogate keeps a pair from being split;
    // e.g. limit 4 over a pair at units 3 and 4 keeps 3 units.
    if (keep > 0 && m_text[keep - 1].isHighSurrogate()) --keep;
    m_text.truncate(keep);
}

QChar WgSecretText::PlaceholderChar(QChar mask) { return mask == QChar(BLACK_CIRCLE) ? QChar(u'*') : mask; }

QString WgSecretText::Shown(QChar mask) const {
    if (mask.isNull()) return m_text;
    if (m_placeholder) return QString(PLACEHOLDER_LENGTH, PlaceholderChar(mask));
    return QString(m_text.size(), mask);
}
