// The rules behind the key dialogs, without a window: key limits per size and mode, the transmit
// key at opening and as keys are typed and cleared, the checks of OK in their order, and the
// passphrase rules.
#include <gtest/gtest.h>

#include <string>

#include "platform/ResourceChain.h"
#include "zelgui/editor/WgPassphraseModel.h"
#include "zelgui/editor/WgWepKeysModel.h"

namespace {

using Model = WgWepKeysModel;

// Keys from a pattern: '-' an empty key, any other letter a key of that letter.
Model::Keys Pattern(const char* pattern) {
    Model::Keys keys;
    for (int i = 0; i < Model::KEY_COUNT; ++i)
        if (pattern[i] != '-') keys[i] = QString(5, QLatin1Char(pattern[i]));
    return keys;
}

Model::Keys K(QString k1 = {}, QString k2 = {}, QString k3 = {}, QString k4 = {}) { return {k1, k2, k3, k4}; }

}  // namespace

TEST(WepKeysModel, LimitFollowsSizeAndMode) {
    const struct {
        uint32_t bits;
        int column;
        int hex;
        int ascii;
    } cases[] = {
        {40, 0, 10, 5},
        {104, 1, 26, 13},
        {128, 2, 32, 16},
        // Sizes the dialog does not offer read as the smallest, as the "64" radio shows them.
        {0, 0, 10, 5},
        {64, 0, 10, 5},
        {152, 0, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(Model::SizeColumn(c.bits), c.column);
        EXPECT_EQ(Model::CharacterLimit(c.bits, true), c.hex);
        EXPECT_EQ(Model::CharacterLimit(c.bits, false), c.ascii);
        EXPECT_EQ(Model::NormalizedSize(c.bits), Model::ColumnSize(c.column));
    }
}

TEST(WepKeysModel, TransmitKeyAtOpening) {
    const struct {
        const char* keys;
        int stored;
        int checked;
    } cases[] = {
        {"----", -1, -1},  // nothing to transmit with
        {"----", 0, -1},   // a radio of an empty key is never checked
        {"--c-", -1, 2},   // not set: the first filled key
        {"-bc-", 0, 1},    // key 1 empty: the first filled key
        {"ab--", 0, 0},   {"a-c-", 2, 2},
        {"a-cd", 3, 3},   {"a---", 3, 0},  // the stored key is empty: the first filled key
        {"-b--", 7, 1},                    // out of range
        {"-b--", -5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " stored " << c.stored);
        Model model;
        model.Open(Pattern(c.keys), {40, 40, 40, 40}, true, c.stored);
        EXPECT_EQ(model.CheckedTransmitKey(), c.checked);
        EXPECT_EQ(model.SavedTransmitKey(), c.checked);
        for (int i = 0; i < Model::KEY_COUNT; ++i) EXPECT_EQ(model.IsTransmitEnabled(i), c.keys[i] != '-') << i;
    }
}

TEST(WepKeysModel, TransmitKeyFollowsTypingAndFallsBackOnSave) {
    enum Kind { Type, Clear, Click };
    const struct {
        Kind kind;
        int key;
        int checked;
        int saved;
        const char* enabled;
    } steps[] = {
        {Type, 2, 2, 2, "a-c-"},   // typing into an empty key makes it the transmit key
        {Click, 1, 2, 2, "a-c-"},  // an empty key's radio cannot be chosen
        {Click, 0, 0, 0, "a-c-"},
        {Type, 2, 2, 2, "a-c-"},     // every change of a key's text makes it the transmit key again
        {Clear, 0, 2, 2, "--c-"},    // clearing another key leaves the transmit key
        {Clear, 2, -1, -1, "----"},  // nothing checked, nothing to save
        {Type, 3, 3, 3, "---d"},
        {Type, 1, 1, 1, "-b-d"},
        {Clear, 1, -1, 3, "---d"},  // the transmit key cleared: saved is the first filled key
    };
    Model model;
    model.Open(Pattern("a---"), {40, 40, 40, 40}, true, 0);
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        if (s.kind == Click) model.SelectTransmitKey(s.key);
        else model.OnKeyTextChanged(s.key, s.kind == Type);
        EXPECT_EQ(model.CheckedTransmitKey(), s.checked);
        EXPECT_EQ(model.SavedTransmitKey(), s.saved);
        for (int i = 0; i < Model::KEY_COUNT; ++i) EXPECT_EQ(model.IsTransmitEnabled(i), s.enabled[i] != '-') << i;
    }
}

TEST(WepKeysModel, ChecksOfOkInOrderWithTheirMessages) {
    const QString hex10 = QStringLiteral("0123456789");
    const QString hex26 = QStringLiteral("0123456789abcdefABCDEF0123");
    const struct {
        const char* what;
        bool hex;
        Model::Sizes sizes;
        Model::Keys keys;
        int key;  // -1 accepted
        unsigned messageId;
        QString text;
    } cases[] = {
        {"one key of its length", true, {40, 104, 40, 40}, K(QString(), hex26), -1, 0, {}},
        {"four keys", true, {40, 104, 40, 40}, K(hex10, hex26, hex10, hex10), -1, 0, {}},
        {"five digits for 64 bits",
         true,
         {40, 40, 40, 40},
         K(QStringLiteral("12345")),
         0,
         4011,
         QStringLiteral("WEP Key 1 must be 10 characters long. Please enter 5 more characters.")},
        {"ASCII 128",
         false,
         {40, 40, 104, 40},
         K(QString(), QString(), QStringLiteral("abc")),
         2,
         4011,
         QStringLiteral("WEP Key 3 must be 13 characters long. Please enter 10 more characters.")},
        {"longer than its limit",
         true,
         {40, 40, 40, 40},
         K(QString(), hex10 + QLatin1Char('0')),
         1,
         5702,
         QStringLiteral("Key 2 must be 10 characters long. Please remove 1 characters.")},
        {"not hexadecimal",
         true,
         {40, 40, 40, 40},
         K(QString(), QString(), QString(), QStringLiteral("012345678g")),
         3,
         4170,
         QStringLiteral("Key contains characters which are non-hexadecimal.")},
        {"a short key refused before a later key's characters",
         true,
         {40, 40, 40, 40},
         K(QString(), QStringLiteral("1"), QStringLiteral("xyz")),
         1,
         4011,
         QStringLiteral("WEP Key 2 must be 10 characters long. Please enter 9 more characters.")},
        {"characters before length within a key",
         true,
         {40, 40, 40, 40},
         K(QStringLiteral("zz")),
         0,
         4170,
         QStringLiteral("Key contains characters which are non-hexadecimal.")},
        {"ASCII with every printable character",
         false,
         {128, 128, 128, 40},
         K(QStringLiteral(" !\"#$%&'()*+,-./"), QStringLiteral("0189:;<=>?@ABZ[\\"),
           QStringLiteral("]^_`az{|}~ab cd ")),
         -1,
         0,
         {}},
        {"ASCII with a letter outside ASCII, of the right length",
         false,
         {40, 40, 40, 40},
         K(QString(), QString::fromUtf8("abcd\xc3\xa9")),
         1,
         5705,
         QStringLiteral("WEP Key 2 may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation).")},
        {"ASCII with a tab",
         false,
         {40, 40, 40, 40},
         K(QStringLiteral("ab\tcd")),
         0,
         5705,
         QStringLiteral("WEP Key 1 may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation).")},
        {"ASCII with DEL",
         false,
         {40, 40, 40, 40},
         K(QStringLiteral("abcd\x7f")),
         0,
         5705,
         QStringLiteral("WEP Key 1 may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation).")},
        {"hexadecimal digits in ASCII mode are text",
         false,
         {40, 40, 40, 40},
         K(hex10),
         0,
         5702,
         QStringLiteral("Key 1 must be 5 characters long. Please remove 5 characters.")},
        {"no key at all",
         true,
         {40, 40, 40, 40},
         K(),
         0,
         44,
         QStringLiteral("Please enter at least one Pre-Shared Key.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model model;
        model.Open(c.keys, c.sizes, c.hex, -1);
        const Model::Refusal refusal = model.Check(c.keys);
        EXPECT_EQ(refusal.Refused(), c.key >= 0);
        EXPECT_EQ(refusal.key, c.key);
        EXPECT_EQ(refusal.messageId, c.messageId);
        EXPECT_EQ(refusal.text, c.text);
    }
}

TEST(WepKeysModel, ReplacedMessageFormatsAreUsedOnlyWhenTheyFitTheirNumbers) {
    std::string error;
    ResourceLibrary* texts = ResourceChain::Instance().Load(ZELVO_TEST_FIXTURES "/testkeytexts.so", &error);
    ASSERT_NE(texts, nullptr) << error;
    const Model::Keys shortKey = K(QString(), QStringLiteral("abc"));
    const Model::Keys badAscii = K(QString(), QString(), QStringLiteral("\tabcd"));
    Model hex;
    hex.Open(shortKey, {40, 40, 40, 40}, true, -1);
    Model ascii;
    ascii.Open(badAscii, {40, 40, 40, 40}, false, -1);

    // "%s: %d, %d" would read a text where a number is given: the library's own text stands in.
    EXPECT_EQ(hex.Check(shortKey).text,
              QStringLiteral("WEP Key 2 must be 10 characters long. Please enter 7 more characters."));
    EXPECT_EQ(ascii.Check(badAscii).text, QString::fromUtf8("Nur ASCII in Schl\xc3\xbcssel 3."));
    ResourceChain::Instance().Unload(texts);
    EXPECT_EQ(ascii.Check(badAscii).text,
              QStringLiteral("WEP Key 3 may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation)."));
}

TEST(PassphraseModel, LengthHexadecimalAndAsciiRules) {
    const QString hex64 =
        QString(16, QLatin1Char('0')) + QStringLiteral("0123456789abcdefABCDEF") + QString(26, QLatin1Char('f'));
    ASSERT_EQ(hex64.size(), 64);
    QString oneG = hex64;
    oneG[40] = QLatin1Char('g');
    const struct {
        const char* what;
        QString text;
        unsigned messageId;
    } cases[] = {
        {"empty", {}, 4098},
        {"7", QStringLiteral("1234567"), 4028},
        {"8", QStringLiteral("12345678"), 0},
        {"8 blanks", QString(8, QLatin1Char(' ')), 0},
        {"63 ASCII", QString(63, QLatin1Char('~')), 0},
        {"64 hexadecimal", hex64, 0},
        {"64 with a g", oneG, 4029},
        {"64 ASCII letters", QString(64, QLatin1Char('x')), 4029},
        {"65 hexadecimal, stored from outside", hex64 + QLatin1Char('0'), 4028},
        {"20 with a letter outside ASCII", QString::fromUtf8("passphrase-with-\xc3\xa4-ok"), 5706},
        {"20 with a line break", QStringLiteral("passphrase\nwith-a-nl"), 5706},
        // Counted as characters: 62 characters are not "64" even though one takes two code units.
        {"62 characters, one outside the basic plane",
         QString(61, QLatin1Char('a')) + QString::fromUtf8("\xf0\x9f\x94\x91"), 5706},
        {"7 characters in 8 code units", QStringLiteral("abcdef") + QString::fromUtf8("\xf0\x9f\x94\x91"), 4028},
    };
    for (const auto& c : cases) EXPECT_EQ(WgPassphraseModel::Check(c.text), c.messageId) << c.what;
}
