#include "zelgui/editor/WgWepKeysModel.h"

#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/services/WgResources.h"

namespace {

// Lengths as the user counts them: a character outside the basic plane is one.
int Characters(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

}  // namespace

uint32_t WgWepKeysModel::NormalizedSize(uint32_t bits) { return bits == SIZE_128 || bits == SIZE_152 ? bits : SIZE_64; }

int WgWepKeysModel::SizeColumn(uint32_t bits) {
    switch (NormalizedSize(bits)) {
    case SIZE_128: return 1;
    case SIZE_152: return 2;
    default: return 0;
    }
}

uint32_t WgWepKeysModel::ColumnSize(int column) {
    switch (column) {
    case 1: return SIZE_128;
    case 2: return SIZE_152;
    default: return SIZE_64;
    }
}

int WgWepKeysModel::CharacterLimit(uint32_t bits, bool hex) {
    return static_cast<int>(NormalizedSize(bits) / (hex ? 4 : 8));
}

bool WgWepKeysModel::IsPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

bool WgWepKeysModel::IsHex(const QString& text) {
    for (QChar c : text)
        if (!WgMaskEdit::IsHexDigit(c.unicode())) return false;
    return true;
}

void WgWepKeysModel::Open(const Keys& keys, const Sizes& sizes, bool hex, int txKey) {
    m_hex = hex;
    for (int i = 0; i < KEY_COUNT; ++i) {
        m_sizes[i] = NormalizedSize(sizes[i]);
        m_filled[i] = !keys[i].isEmpty();
    }
    // A stored position that names no key (or an empty one) must not leave a checked radio on an
    // empty key, nor be saved back as a transmit key without key material.
    m_txKey = Valid(txKey) && m_filled[txKey] ? txKey : FirstFilled();
}

uint32_t WgWepKeysModel::Size(int key) const { return Valid(key) ? m_sizes[key] : SIZE_64; }

void WgWepKeysModel::SetSize(int key, uint32_t bits) {
    if (Valid(key)) m_sizes[key] = NormalizedSize(bits);
}

int WgWepKeysModel::Limit(int key) const { return CharacterLimit(Size(key), m_hex); }

bool WgWepKeysModel::IsFilled(int key) const { return Valid(key) && m_filled[key]; }

void WgWepKeysModel::OnKeyTextChanged(int key, bool filled) {
    if (!Valid(key)) return;
    m_filled[key] = filled;
    if (filled) {
        m_txKey = key;
    } else if (m_txKey == key) {
        m_txKey = -1;
    }
}

void WgWepKeysModel::SelectTransmitKey(int key) {
    if (IsFilled(key)) m_txKey = key;
}

int WgWepKeysModel::FirstFilled() const {
    for (int i = 0; i < KEY_COUNT; ++i)
        if (m_filled[i]) return i;
    return -1;
}

int WgWepKeysModel::SavedTransmitKey() const { return IsFilled(m_txKey) ? m_txKey : FirstFilled(); }

WgWepKeysModel::Refusal WgWepKeysModel::Check(const Keys& keys) const {
    for (int i = 0; i < KEY_COUNT; ++i) {
        const QString& key = keys[i];
        const int number = i + 1;
        if (m_hex && !IsHex(key)) return {i, IDS_KEY_NOT_HEX, WgResources::LoadString(IDS_KEY_NOT_HEX)};
        // An ASCII key is its characters' bytes: anything else has no single byte, and would change
        // the key's length on the air.
        if (!m_hex && !IsPrintableAscii(key))
            return {i, IDS_KEY_NOT_ASCII, WgResources::FormatString(IDS_KEY_NOT_ASCII, {number})};
        const int limit = Limit(i);
        const int length = Characters(key);
        if (length == 0 || length == limit) continue;
        if (length < limit) {
            // Checked against the numbers: a replacement text that cannot take them gives way to ours.
            return {i, IDS_KEY_LENGTH, WgResources::FormatString(IDS_KEY_LENGTH, {number, limit, limit - length})};
        }
        // Longer than the limit only when put in from outside; "enter -3 more characters" makes no sense.
        return {i, IDS_KEY_N_TOO_LONG, WgResources::FormatString(IDS_KEY_N_TOO_LONG, {number, limit, length - limit})};
    }
    for (const QString& key : keys)
        if (!key.isEmpty()) return {};
    return {0, IDS_NO_KEY, WgResources::LoadString(IDS_NO_KEY)};
}
