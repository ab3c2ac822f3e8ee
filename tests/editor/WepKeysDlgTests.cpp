// The static WEP keys dialog driven as a user would: keys typed and cleared in the real masked
// edits, clicks on the mode, size and transmit radios, OK and Cancel, with the message boxes and
// beeps recorded.
#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "KeyDialogSupport.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgWepKeysDlg.h"

namespace {

using Dlg = WgWepKeysDlg;

// Twenty-six hex digits fill a 104-size key (limit 26). Its left(10) and left(13) prefixes serve
// as the shorter keys in the tests below.
const QString kHex26 = QStringLiteral("0123456789ABCDEF0123456789");
// Twenty-six asterisks, expected in the edit of any stored key; a stored 10-character key shows
// the same 26, so the mask does not reveal the key's length.
const QString kPlaceholder(26, QLatin1Char('*'));
// Expected caption of every refusal box.
const QString kCaption = QStringLiteral("Profile Management (Security)");

// Lists the eleven fixed ids, then six per key: label, edit, transmit radio and the three size
// radios.
std::vector<int> AllControlIds() {
    std::vector<int> ids = {
        Dlg::IDC_ENTRY_GROUP,    Dlg::IDC_HEX,        Dlg::IDC_ASCII,         Dlg::IDC_KEYS_GROUP,
        Dlg::IDC_TRANSMIT_LABEL, Dlg::IDC_SIZE_LABEL, Dlg::IDC_SIZE_64_LABEL, Dlg::IDC_SIZE_128_LABEL,
        Dlg::IDC_SIZE_152_LABEL, Dlg::IDOK,           Dlg::IDCANCEL};
    for (int key = 0; key < Dlg::KEY_COUNT; ++key) {
        ids.insert(ids.end(), {Dlg::KeyLabelId(key), Dlg::KeyEditId(key), Dlg::TransmitId(key)});
        for (int column = 0; column < 3; ++column) ids.push_back(Dlg::SizeRadioId(key, column));
    }
    return ids;
}

class WepKeysDialog : public ::testing::Test {
protected:
    // Fills the controls from the m_ members before showing, so assignments made before Open are
    // what the controls show.
    void Open() {
        dlg.OnInitDialog();
        dlg.show();
    }
    WgMaskEdit* Edit(int key) { return dlg.ControlAs<WgMaskEdit>(Dlg::KeyEditId(key)); }
    void Type(int key, const QString& text) { TypeText(Edit(key), text); }
    // Ctrl+A selects everything before Backspace, so a masked stored key is removed whole rather
    // than one character at a time.
    void ClearKey(int key) {
        QTest::keyClick(Edit(key), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Edit(key), Qt::Key_Backspace);
    }
    void Click(int id) { dlg.ControlAs<QAbstractButton>(id)->click(); }
    // Returns the index of the checked transmit radio, or -1 when none is checked. A second
    // checked radio fails the test, and the last one found is returned.
    int CheckedTransmit() {
        int checked = -1;
        for (int key = 0; key < Dlg::KEY_COUNT; ++key) {
            if (!dlg.IsChecked(Dlg::TransmitId(key))) continue;
            EXPECT_EQ(checked, -1) << "two transmit radios checked";
            checked = key;
        }
        return checked;
    }
    // Position k holds the digit k+1 when that key's radio is enabled, else '-'; for example, only
    // keys 1 and 3 filled gives "1-3-".
    QString EnabledTransmit() {
        QString pattern;
        for (int key = 0; key < Dlg::KEY_COUNT; ++key)
            pattern += dlg.IsControlEnabled(Dlg::TransmitId(key)) ? QLatin1Char('1' + key) : QLatin1Char('-');
        return pattern;
    }
    // The message of the one box shown since the last look, with the focus left on the key's edit.
    void ExpectRefusal(const QString& text, int key) {
        // An ASSERT failure here returns from this helper only, so the calling test continues
        // after it.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, text);
        EXPECT_EQ(rec.boxes[0].caption, kCaption);
        EXPECT_EQ(rec.boxes[0].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(rec.boxes[0].buttons, MessageBox::Buttons::Ok);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), Edit(key));
        // Emptying the record means the next check counts only boxes shown after this point.
        rec.boxes.clear();
    }
    void ExpectAccepted() {
        EXPECT_TRUE(rec.boxes.empty());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }

    // Declared before dlg, so the recorder is constructed first and destroyed last, around the
    // dialog's whole life.
    BoxRecorder rec;
    Dlg dlg;
};

}  // namespace

// The stored sizes map to radio columns and limits: 104 gives column 1 and limit 26, 40 gives
// column 0 and limit 10, 128 gives column 2 and limit 32. The unknown 999 falls to column 0.
TEST_F(WepKeysDialog, OpensWithStoredKeysMaskedAndReturnsThemUnchanged) {
    dlg.m_keys = {kHex26, QString(), QStringLiteral("abcdef0123"), QString()};
    dlg.m_keySizes = {104, 40, 999, 128};
    dlg.m_hex = true;
    // -1 means no transmit key is stored.
    dlg.m_txKey = -1;
    Open();

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configure Pre-Shared Keys (Static WEP)"));
    EXPECT_EQ(dlg.ControlText(Dlg::IDC_HEX), QStringLiteral("Hexadecimal (0-9, A-F)"));
    EXPECT_EQ(dlg.ControlText(Dlg::IDC_SIZE_152_LABEL), QStringLiteral("152"));
    EXPECT_EQ(dlg.ControlText(Dlg::KeyLabelId(3)), QStringLiteral("WEP Key 4:"));
    EXPECT_TRUE(dlg.IsChecked(Dlg::IDC_HEX));
    EXPECT_FALSE(dlg.IsChecked(Dlg::IDC_ASCII));

    const struct {
        QString shown;
        int column;
        int limit;
    } keys[] = {{kPlaceholder, 1, 26}, {QString(), 0, 10}, {kPlaceholder, 0, 10}, {QString(), 2, 32}};
    for (int key = 0; key < Dlg::KEY_COUNT; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Edit(key)->text(), keys[key].shown);
        EXPECT_EQ(Edit(key)->GetLimitText(), keys[key].limit);
        EXPECT_TRUE(Edit(key)->IsHexFormat());
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(dlg.IsChecked(Dlg::SizeRadioId(key, column)), column == keys[key].column) << column;
    }
    // No transmit key was set: the first filled key is; only filled keys can be chosen.
    EXPECT_EQ(CheckedTransmit(), 0);
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("1-3-"));

    dlg.OnOK();
    ExpectAccepted();
    const std::array<QString, 4> sameKeys = {kHex26, QString(), QStringLiteral("abcdef0123"), QString()};
    EXPECT_EQ(dlg.m_keys, sameKeys);
    // The 999 comes back as 40 because its key was shown, and saved, in column 0.
    EXPECT_EQ(dlg.m_keySizes, (std::array<uint32_t, 4>{104, 40, 40, 128}));
    EXPECT_TRUE(dlg.m_hex);
    EXPECT_EQ(dlg.m_txKey, 0);

    // Opened again without changes, the same comes back.
    Open();
    EXPECT_EQ(Edit(0)->text(), kPlaceholder);
    dlg.OnOK();
    ExpectAccepted();
    EXPECT_EQ(dlg.m_keys, sameKeys);
    EXPECT_EQ(dlg.m_txKey, 0);
}

TEST_F(WepKeysDialog, ShortHexadecimalKeyIsRefusedWithItsNumberLengthAndMissingCount) {
    Open();
    Type(0, QStringLiteral("12345"));
    dlg.OnOK();
    // Five of the ten characters were typed, so five more are asked for.
    ExpectRefusal(QStringLiteral("WEP Key 1 must be 10 characters long. Please enter 5 more characters."), 0);
    EXPECT_EQ(dlg.m_keys[0], QString());  // nothing taken from a refused save

    // Moves the cursor to the end without selecting, so the next typing appends to "12345".
    Edit(0)->end(false);
    Type(0, QStringLiteral("6789a"));
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("123456789A"));  // hexadecimal shows in upper case
    // accept() is expected to check and save the keys as OnOK does.
    dlg.accept();
    ExpectAccepted();
    EXPECT_EQ(dlg.m_keys[0], QStringLiteral("123456789A"));
    EXPECT_EQ(dlg.m_txKey, 0);
}

TEST_F(WepKeysDialog, EntryModeSwitchCutsKeysAndChangesTheFilter) {
    dlg.m_keys = {kHex26, QStringLiteral("abcdef0123"), QString(), QString()};
    dlg.m_keySizes = {104, 40, 40, 40};
    Open();

    // ASCII needs half as many characters: the limit of 26 becomes 13 and the limit of 10 becomes
    // 5, and longer keys are cut to fit.
    Click(Dlg::IDC_ASCII);
    EXPECT_EQ(Edit(0)->GetRealText(), kHex26.left(13));
    EXPECT_EQ(Edit(1)->GetRealText(), QStringLiteral("abcde"));
    EXPECT_EQ(Edit(0)->GetLimitText(), 13);
    EXPECT_EQ(Edit(1)->GetLimitText(), 5);
    EXPECT_EQ(Edit(0)->text(), kPlaceholder);  // still the stored key, still masked
    Type(2, QStringLiteral("k y!z"));          // any printable character in ASCII mode
    EXPECT_EQ(rec.beeps, 0);
    EXPECT_EQ(Edit(2)->text(), QStringLiteral("k y!z"));

    // Back to hexadecimal: the limits grow again, the cut characters stay gone.
    Click(Dlg::IDC_HEX);
    EXPECT_EQ(Edit(0)->GetLimitText(), 26);
    EXPECT_EQ(Edit(0)->GetRealText(), kHex26.left(13));
    // 'g' is refused while typing, with both a beep and a box.
    Type(3, QStringLiteral("g"));
    EXPECT_EQ(rec.beeps, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("'g' is not a hexadecimal character."));
    rec.boxes.clear();
    dlg.OnOK();
    // The key was cut to 13 characters and the hex limit is 26 again, so 13 more are missing.
    ExpectRefusal(QStringLiteral("WEP Key 1 must be 26 characters long. Please enter 13 more characters."), 0);

    // In ASCII the 13 characters exactly fill the limit, so the save goes through.
    Click(Dlg::IDC_ASCII);
    dlg.OnOK();
    ExpectAccepted();
    EXPECT_FALSE(dlg.m_hex);
    EXPECT_EQ(dlg.m_keys,
              (std::array<QString, 4>{kHex26.left(13), QStringLiteral("abcde"), QStringLiteral("k y!z"), QString()}));
    // Changing the entry mode leaves the key sizes as they were.
    EXPECT_EQ(dlg.m_keySizes, (std::array<uint32_t, 4>{104, 40, 40, 40}));
}

TEST_F(WepKeysDialog, SizeRadiosSetTheLimitAndCutTheKey) {
    dlg.m_keys = {kHex26, QString(), QString(), QString()};
    dlg.m_keySizes = {104, 40, 40, 40};
    Open();
    const struct {
        int column;
        int limit;
        int length;
    } steps[] = {{0, 10, 10}, {2, 32, 10}, {1, 26, 10}};
    for (const auto& s : steps) {
        Click(Dlg::SizeRadioId(0, s.column));
        EXPECT_EQ(Edit(0)->GetLimitText(), s.limit) << s.column;
        EXPECT_EQ(Edit(0)->GetRealText(), kHex26.left(s.length)) << s.column;
    }
    dlg.OnOK();
    // The remaining 10 characters against a limit of 26 leave 16 missing.
    ExpectRefusal(QStringLiteral("WEP Key 1 must be 26 characters long. Please enter 16 more characters."), 0);

    // Typing stops at the limit of the key's size.
    ClearKey(0);
    Click(Dlg::SizeRadioId(0, 0));
    Type(0, kHex26);
    EXPECT_EQ(Edit(0)->GetRealText(), kHex26.left(10));
    dlg.OnOK();
    ExpectAccepted();
    EXPECT_EQ(dlg.m_keys[0], kHex26.left(10));
    EXPECT_EQ(dlg.m_keySizes[0], 40u);
}

TEST_F(WepKeysDialog, TransmitRadioFollowsTypingAndFallsBackWhenItsKeyIsCleared) {
    dlg.m_keys = {QString(), kHex26.left(10), QString(), QString()};
    dlg.m_txKey = 1;
    Open();
    EXPECT_EQ(CheckedTransmit(), 1);
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("-2--"));

    // An empty key's radio cannot be chosen.
    Click(Dlg::TransmitId(0));
    EXPECT_EQ(CheckedTransmit(), 1);

    // Typing into an empty key moves the transmit choice to it.
    Type(2, QStringLiteral("1"));
    EXPECT_EQ(CheckedTransmit(), 2);
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("-23-"));
    // Clearing the transmitting key leaves no radio checked, rather than returning to key 2.
    ClearKey(2);
    EXPECT_EQ(CheckedTransmit(), -1);
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("-2--"));

    Type(3, kHex26.left(10));
    // Key 2 was still filled, so its radio can be chosen again.
    Click(Dlg::TransmitId(1));
    EXPECT_EQ(CheckedTransmit(), 1);
    ClearKey(1);  // the stored key, still masked
    EXPECT_EQ(Edit(1)->GetRealText(), QString());
    EXPECT_EQ(CheckedTransmit(), -1);
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("---4"));

    // With no radio checked the first filled key transmits, so the saved key is always a real one.
    dlg.OnOK();
    ExpectAccepted();
    // Key 4 is the first filled key, and the cleared key 2 is saved as empty.
    EXPECT_EQ(dlg.m_txKey, 3);
    EXPECT_EQ(dlg.m_keys, (std::array<QString, 4>{QString(), QString(), QString(), kHex26.left(10)}));
}

TEST_F(WepKeysDialog, SaveChecksKeysOneToFourInOrderThenAtLeastOne) {
    // Key 2 fails on its characters, not its length, and key 3 is one character short.
    dlg.m_keys = {QString(), QStringLiteral("XYZ"), QStringLiteral("ABCDEF012"), QString()};
    Open();
    Type(0, QStringLiteral("123"));

    const QString messages[] = {
        QStringLiteral("WEP Key 1 must be 10 characters long. Please enter 7 more characters."),
        QStringLiteral("Key contains characters which are non-hexadecimal."),
        QStringLiteral("WEP Key 3 must be 10 characters long. Please enter 1 more characters."),
        QStringLiteral("Please enter at least one Pre-Shared Key."),
    };
    // Each refusal names the first key at fault; mending it (here: clearing it) brings the next.
    for (int key = 0; key < Dlg::KEY_COUNT; ++key) {
        SCOPED_TRACE(key);
        dlg.OnOK();
        // The last refusal, with every key empty, puts the focus on key 1's edit.
        ExpectRefusal(messages[key], key == 3 ? 0 : key);
        ClearKey(key);
    }
    EXPECT_EQ(CheckedTransmit(), -1);
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("----"));
    // Refused saves leave the members as they were loaded.
    EXPECT_EQ(dlg.m_keys,
              (std::array<QString, 4>{QString(), QStringLiteral("XYZ"), QStringLiteral("ABCDEF012"), QString()}));

    Type(1, QStringLiteral("abcdefabcd"));
    dlg.OnOK();
    ExpectAccepted();
    // Typed lowercase is saved as uppercase, and the transmit key moves to the only filled key.
    EXPECT_EQ(dlg.m_keys, (std::array<QString, 4>{QString(), QStringLiteral("ABCDEFABCD"), QString(), QString()}));
    EXPECT_EQ(dlg.m_txKey, 1);
}

TEST_F(WepKeysDialog, AsciiKeysMustBePrintableAscii) {
    dlg.m_hex = false;
    dlg.m_keys = {QString(), QString(), QString(), QStringLiteral("ab\tcd")};  // stored from outside
    Open();
    EXPECT_TRUE(dlg.IsChecked(Dlg::IDC_ASCII));
    EXPECT_FALSE(Edit(0)->IsHexFormat());

    // Five characters, six bytes: the key would not have the size it claims.
    Type(0, QString::fromUtf8("abc\xc3\xa9"
                              "d"));
    EXPECT_EQ(Edit(0)->GetRealText().size(), 5);
    dlg.OnOK();
    ExpectRefusal(
        QStringLiteral("WEP Key 1 may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation)."), 0);

    ClearKey(0);
    // Tilde, space and braces are printable ASCII and pass; the next refusal comes from key 4's
    // stored tab.
    Type(0, QStringLiteral("a~ {Z"));
    dlg.OnOK();
    ExpectRefusal(
        QStringLiteral("WEP Key 4 may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation)."), 3);

    // Clearing key 4 removes the last fault.
    ClearKey(3);
    dlg.OnOK();
    ExpectAccepted();
    EXPECT_EQ(dlg.m_keys[0], QStringLiteral("a~ {Z"));
    EXPECT_FALSE(dlg.m_hex);
}

TEST_F(WepKeysDialog, LockedProfileOffersOnlyCancel) {
    const std::array<QString, 4> keys = {kHex26.left(10), QString(), QString(), QString()};
    dlg.m_keys = keys;
    dlg.m_txKey = 0;
    dlg.m_locked = true;
    Open();
    // Every control except Cancel is disabled.
    for (int id : AllControlIds()) EXPECT_EQ(dlg.IsControlEnabled(id), id == Dlg::IDCANCEL) << id;
    EXPECT_EQ(CheckedTransmit(), 0);

    // OnOK on a locked profile neither closes the dialog nor shows a box.
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(rec.boxes.empty());
    dlg.ControlAs<QAbstractButton>(Dlg::IDCANCEL)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.m_keys, keys);

    // The same dialog opened for a profile that is not locked is usable again.
    dlg.m_locked = false;
    Open();
    EXPECT_TRUE(dlg.IsControlEnabled(Dlg::IDOK));
    EXPECT_TRUE(dlg.IsControlEnabled(Dlg::KeyEditId(2)));
    // Only key 1 holds a key after reopening, so only its transmit radio is enabled.
    EXPECT_EQ(EnabledTransmit(), QStringLiteral("1---"));
}

TEST_F(WepKeysDialog, CancelKeepsTheMembersAndTheNextOpeningShowsThem) {
    dlg.m_keys = {kHex26, QString(), QString(), QString()};
    dlg.m_keySizes = {104, 40, 40, 40};
    dlg.m_txKey = 0;
    Open();
    // Every change below happens only in the controls; reject() must drop it all.
    Type(0, QStringLiteral("ab"));
    Click(Dlg::IDC_ASCII);
    Click(Dlg::SizeRadioId(1, 2));
    Type(1, QStringLiteral("new"));
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.m_keys, (std::array<QString, 4>{kHex26, QString(), QString(), QString()}));
    EXPECT_EQ(dlg.m_keySizes, (std::array<uint32_t, 4>{104, 40, 40, 40}));
    EXPECT_TRUE(dlg.m_hex);
    EXPECT_EQ(dlg.m_txKey, 0);

    dlg.show();  // opening again runs the initialisation itself
    EXPECT_TRUE(dlg.IsChecked(Dlg::IDC_HEX));
    EXPECT_EQ(Edit(0)->text(), kPlaceholder);
    EXPECT_EQ(Edit(0)->GetRealText(), kHex26);
    EXPECT_EQ(Edit(1)->text(), QString());
    // The stored size 40 puts key 2 back in column 0, undoing the click on column 2.
    EXPECT_TRUE(dlg.IsChecked(Dlg::SizeRadioId(1, 0)));
    EXPECT_EQ(CheckedTransmit(), 0);
}

TEST_F(WepKeysDialog, EveryControlHasAnAccessibleName) {
    Open();
    for (int id : AllControlIds()) {
        // Every control must expose an accessible interface whose name is not empty.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(dlg.Control(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << id;
    }
    const struct {
        int id;
        QString name;
    } named[] = {
        {Dlg::KeyEditId(1), QStringLiteral("WEP Key 2:")},
        {Dlg::TransmitId(2), QStringLiteral("Transmit Key for WEP Key 3")},
        {Dlg::SizeRadioId(3, 2), QStringLiteral("WEP Key Size 152 for WEP Key 4")},
        {Dlg::IDC_ASCII, QStringLiteral("ASCII Text (all keyboard characters)")},
    };
    // Radios take their name from the label plus the key they belong to, for example "Transmit Key
    // for WEP Key 3".
    for (const auto& n : named)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(dlg.Control(n.id))->text(QAccessible::Name), n.name) << n.id;
}
