#pragma once
// The rules of the static WEP keys dialog, apart from any window: the character limit of each key
// from its size and the entry mode, which transmit radio is enabled and which is checked as keys are
// typed and cleared, and the checks on OK with their order and messages.
//
// A key's size is the number of bits of key material: 40, 104 or 128 (shown as "64", "128" and
// "152", the size with the 24-bit initialisation vector). A hexadecimal digit carries 4 bits, an
// ASCII character 8, so the limit is size / 4 or size / 8 characters, and a key must have exactly
// that many.
#include <QString>

#include <array>
#include <cstdint>

class WgWepKeysModel {
public:
    static constexpr int KEY_COUNT = 4;
    static constexpr int SIZE_COUNT = 3;
    static constexpr uint32_t SIZE_64 = 40;
    static constexpr uint32_t SIZE_128 = 104;
    static constexpr uint32_t SIZE_152 = 128;

    static constexpr unsigned IDS_NO_KEY = 44;            // "Please enter at least one Pre-Shared Key."
    static constexpr unsigned IDS_KEY_LENGTH = 4011;      // "WEP Key %d must be %d characters long. ..."
    static constexpr unsigned IDS_KEY_NOT_HEX = 4170;     // "Key contains characters which are non-hexadecimal."
    static constexpr unsigned IDS_KEY_NOT_ASCII = 5705;   // "WEP Key %d may contain only ASCII characters ..."
    static constexpr unsigned IDS_KEY_N_TOO_LONG = 5702;  // "Key %d must be %d characters long. Please remove ..."

    using Keys = std::array<QString, KEY_COUNT>;
    using Sizes = std::array<uint32_t, KEY_COUNT>;

    // The first key OK refuses, with the message to show; key -1 when every key was accepted.
    struct Refusal {
        int key = -1;
        unsigned messageId = 0;
        QString text;
        bool Refused() const { return key >= 0; }
    };

    // A size as the dialog offers it: 104 and 128 are themselves, anything else is 40.
    static uint32_t NormalizedSize(uint32_t bits);
    // The size radio of a size (0 "64", 1 "128", 2 "152") and back; an unknown column is 40 bits.
    static int SizeColumn(uint32_t bits);
    static uint32_t ColumnSize(int column);
    static int CharacterLimit(uint32_t bits, bool hex);
    // Printable ASCII, codes 32 to 126: the characters whose bytes a key or passphrase is made of.
    static bool IsPrintableAscii(const QString& text);
    static bool IsHex(const QString& text);

    // The dialog's state at opening. txKey is the stored transmit position 0..3 (-1: not set); when
    // it names no filled key, the first filled key becomes the transmit key.
    void Open(const Keys& keys, const Sizes& sizes, bool hex, int txKey);

    bool IsHexMode() const { return m_hex; }
    void SetHexMode(bool hex) { m_hex = hex; }
    uint32_t Size(int key) const;
    void SetSize(int key, uint32_t bits);
    const Sizes& GetSizes() const { return m_sizes; }
    int Limit(int key) const;

    // A key's text changed by the user: a key that becomes empty loses its transmit radio (enabled
    // and checked); a key that holds text becomes the transmit key.
    void OnKeyTextChanged(int key, bool filled);
    // A click on a transmit radio; a radio of an empty key cannot be chosen.
    void SelectTransmitKey(int key);
    bool IsFilled(int key) const;
    bool IsTransmitEnabled(int key) const { return IsFilled(key); }
    // The checked transmit radio, -1 for none.
    int CheckedTransmitKey() const { return m_txKey; }
    // The transmit key OK stores: the checked radio, else the first filled key (-1 when all are empty).
    int SavedTransmitKey() const;

    // The checks of OK on the keys' real texts, keys 1 to 4 in order: in hexadecimal mode only
    // hexadecimal digits, in ASCII mode only printable ASCII, a filled key exactly its limit long;
    // then at least one key.
    Refusal Check(const Keys& keys) const;

private:
    int FirstFilled() const;
    static bool Valid(int key) { return key >= 0 && key < KEY_COUNT; }

    Sizes m_sizes{SIZE_64, SIZE_64, SIZE_64, SIZE_64};
    std::array<bool, KEY_COUNT> m_filled{};
    bool m_hex = true;
    int m_txKey = -1;
};
