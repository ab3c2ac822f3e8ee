// The mask edit: the hexadecimal filter with its beep and messages, upper case, and the new secret
// shown in clear once the user starts typing.
#include <QFocusEvent>

#include "EditFixture.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/services/WgResources.h"

namespace {

using MaskFixture = EditFixture<WgMaskEdit>;

// Each case starts from a clear, lower-case hex edit holding "1" and sends one more key; a refused
// printable character leaves "1" and causes exactly one beep and one warning box quoting the
// character.
TEST(MaskEdit, HexFilterRefusesTypedCharactersWithBeepAndMessage) {
    struct Case {
        Qt::Key key;
        char typed;    // typed as this character when not 0
        QString real;  // after typing "1" and then the key
        QString message;
    } cases[] = {
        {Qt::Key_G, 0, QStringLiteral("1"), QStringLiteral("'g' is not a hexadecimal character.")},
        {Qt::Key_Z, 'Z', QStringLiteral("1"), QStringLiteral("'Z' is not a hexadecimal character.")},
        {Qt::Key_Space, 0, QStringLiteral("1"), QStringLiteral("' ' is not a hexadecimal character.")},
        {Qt::Key_A, 0, QStringLiteral("1a"), QString()},
        {Qt::Key_F, 'F', QStringLiteral("1F"), QString()},
        {Qt::Key_9, 0, QStringLiteral("19"), QString()},
        // Control characters always pass the filter.
        {Qt::Key_Backspace, 0, QString(), QString()},
        {Qt::Key_Return, 0, QStringLiteral("1"), QString()},
        {Qt::Key_Escape, 0, QStringLiteral("1"), QString()},
        {Qt::Key_Tab, 0, QStringLiteral("1"), QString()},
    };
    for (const Case& c : cases) {
        MaskFixture f;
        // A null password char turns masking off, so plain typing can be checked through
        // GetRealText.
        f.edit->SetPasswordChar(QChar());
        // Second argument false keeps letters in the case typed, which is why Key_A yields "1a"
        // while a typed 'F' yields "1F".
        f.edit->EnableHexFormat(true, false);
        f.edit->SetCaptionId(4021);
        QTest::keyClick(f.edit, Qt::Key_1);
        // Key_Z alone sends a lower-case 'z'; sending the character 'Z' tests the upper-case
        // letter, which the message quotes as typed.
        if (c.typed) {
            QTest::keyClick(f.edit, c.typed);
        } else {
            QTest::keyClick(f.edit, c.key);
        }
        // Backspace removes the "1", leaving an empty string; Return, Escape and Tab pass the
        // filter but add nothing.
        EXPECT_EQ(f.edit->GetRealText(), c.real) << c.key;
        EXPECT_EQ(f.beeps, c.message.isEmpty() ? 0 : 1) << c.key;
        ASSERT_EQ(f.boxes.size(), c.message.isEmpty() ? 0u : 1u) << c.key;
        if (c.message.isEmpty()) continue;
        EXPECT_EQ(f.boxes[0].text, c.message);
        EXPECT_EQ(f.boxes[0].caption, QStringLiteral("Profile Management (Security)"));
        EXPECT_EQ(f.boxes[0].icon, MessageBox::Icon::Warning);
    }
}

// In upper-case hex mode after typing "ab", a paste with any non-hex character is refused whole:
// "AB" stays, one beep sounds and one Error box appears. An accepted paste is appended
// upper-cased, so "12cd" gives "AB12CD".
TEST(MaskEdit, HexPasteIsAllOrNothing) {
    struct Case {
        QString clipboard;
        QString real;
        bool refused;
    } cases[] = {
        {QStringLiteral("12G4"), QStringLiteral("AB"), true},
        {QStringLiteral("12 4"), QStringLiteral("AB"), true},
        {QStringLiteral("12cd"), QStringLiteral("AB12CD"), false},  // upper-case display
        {QStringLiteral("ef\n"), QStringLiteral("ABEF"), false},    // a trailing line end is not part of it
    };
    for (const Case& c : cases) {
        MaskFixture f;
        f.edit->SetPasswordChar(QChar());
        f.edit->EnableHexFormat(true, true);
        QTest::keyClicks(f.edit, QStringLiteral("ab"));
        f.Paste(c.clipboard);
        EXPECT_EQ(f.edit->GetRealText(), c.real) << c.clipboard.toStdString();
        // With masking off, the shown text equals the real text.
        EXPECT_EQ(f.edit->text(), c.real);
        EXPECT_EQ(f.beeps, c.refused ? 1 : 0);
        ASSERT_EQ(f.boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(f.boxes[0].text, QStringLiteral("Key contains characters which are non-hexadecimal."));
            EXPECT_EQ(f.boxes[0].caption, QStringLiteral("Error"));
        }
    }
}

// A stored 13-character secret shows as 26 asterisks. A paste into the masked field changes
// nothing and raises no box. The first typed key replaces the whole secret, so "0123456789ABC"
// becomes "k1", and the password char becomes null.
TEST(MaskEdit, NewSecretShowsInClearOnceTyped) {
    MaskFixture f;
    f.edit->SetRealText(QStringLiteral("0123456789ABC"));
    EXPECT_EQ(f.edit->text(), QString(26, u'*'));
    f.Paste(QStringLiteral("99"));  // masked: nothing
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("0123456789ABC"));
    EXPECT_EQ(f.boxes.size(), 0u);
    QTest::keyClicks(f.edit, QStringLiteral("k1"));
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("k1"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("k1"));
    EXPECT_TRUE(f.edit->GetPasswordChar().isNull());

    // Backspace over the placeholder empties the secret; what is typed next shows in clear.
    MaskFixture g;
    g.edit->SetRealText(QStringLiteral("stored secret"));
    QTest::keyClick(g.edit, Qt::Key_Backspace);
    EXPECT_EQ(g.edit->GetRealText(), QString());
    QTest::keyClicks(g.edit, QStringLiteral("xyz"));
    EXPECT_EQ(g.edit->text(), QStringLiteral("xyz"));
}

// Focus-in clears the password char only when the real text is empty; a stored secret stays
// masked.
TEST(MaskEdit, FocusOnAnEmptyFieldUnmasksIt) {
    for (bool stored : {false, true}) {
        MaskFixture f;
        f.edit->SetRealText(stored ? QStringLiteral("secret") : QString());
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.edit, &focus);
        EXPECT_EQ(f.edit->GetPasswordChar().isNull(), !stored);
    }
}

// IsHexString checks the given text when one is passed, else the real text; with hex off it
// returns true, so "xyz" passes. Its first argument decides whether a failure raises a box: false
// never does, true raises one per failed check. For example, real "zz" with given "12" passes
// because only "12" is checked.
TEST(MaskEdit, IsHexStringChecksTheGivenOrTheRealText) {
    struct Case {
        bool hex;
        QString real;
        QString given;
        bool result;
    } cases[] = {
        {false, QStringLiteral("xyz"), QString(), true},
        {true, QStringLiteral("09afAF"), QString(), true},
        {true, QStringLiteral("09afAG"), QString(), false},
        {true, QStringLiteral("zz"), QStringLiteral("12"), true},
        {true, QStringLiteral("12"), QStringLiteral("1-2"), false},
        {true, QString(), QString(), true},
    };
    for (const Case& c : cases) {
        MaskFixture f;
        f.edit->EnableHexFormat(c.hex, false);
        f.edit->SetRealText(c.real);
        EXPECT_EQ(f.edit->IsHexString(false, c.given), c.result) << c.real.toStdString();
        EXPECT_TRUE(f.boxes.empty());
        EXPECT_EQ(f.edit->IsHexString(true, c.given), c.result);
        EXPECT_EQ(f.boxes.size(), c.result ? 0u : 1u);
    }
}

// EnableHexFormat returns WG_SUCCESS. Traced through the calls: (true, false) leaves lower case,
// (true, true) sets upper case, (false, false) keeps it, and (false, true) clears it.
TEST(MaskEdit, HexFormatStyleFollowsTheSecondArgument) {
    MaskFixture f;
    EXPECT_EQ(f.edit->EnableHexFormat(true, false), WG_SUCCESS);
    EXPECT_FALSE(f.edit->IsUpperCase());
    f.edit->EnableHexFormat(true, true);
    EXPECT_TRUE(f.edit->IsUpperCase());
    f.edit->EnableHexFormat(false, false);  // clear mode without the style keeps upper case
    EXPECT_TRUE(f.edit->IsUpperCase());
    f.edit->EnableHexFormat(false, true);
    EXPECT_FALSE(f.edit->IsUpperCase());
    f.edit->SetPasswordChar(QChar());
    // With hex off, "g" passes unfiltered and without a beep, and stays lower case because the
    // last call cleared upper case.
    QTest::keyClicks(f.edit, QStringLiteral("ag"));
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("ag"));
    EXPECT_EQ(f.beeps, 0);
}

}  // namespace
