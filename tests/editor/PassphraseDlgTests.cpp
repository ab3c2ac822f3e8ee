// The WPA/WPA2 passphrase dialog driven as a user would: the passphrase typed into the real masked
// edit, OK and Cancel, with the message boxes recorded.
#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include "KeyDialogSupport.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPassphraseDlg.h"

namespace {

using Dlg = WgPassphraseDlg;

// Sixty-four hexadecimal digits in both letter cases, so the length limit and the hexadecimal rule
// are checked together.
const QString kHex64 = QStringLiteral("0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdef0123");

class PassphraseDialog : public ::testing::Test {
protected:
    // OnInitDialog is called by hand before each show and loads m_passphrase into the edit, so
    // each Open starts from the stored value.
    void Open() {
        dlg.OnInitDialog();
        dlg.show();
    }
    WgMaskEdit* Edit() { return dlg.ControlAs<WgMaskEdit>(Dlg::IDC_PASSPHRASE); }

    // Records message boxes, so each case can count and read them instead of a window appearing.
    BoxRecorder rec;
    Dlg dlg;
};

}  // namespace

TEST_F(PassphraseDialog, TypedPassphrasesAreRefusedOrTaken) {
    // The cases built from kHex64 rely on this length.
    ASSERT_EQ(kHex64.size(), 64);
    QString oneG = kHex64;
    // Changing only the last character keeps 64 characters but breaks the hexadecimal rule.
    oneG[63] = QLatin1Char('g');
    const struct {
        const char* what;
        QString typed;
        QString message;  // empty: accepted
    } cases[] = {
        {"nothing", {}, QStringLiteral("Please enter a Passphrase.")},
        {"7", QStringLiteral("1234567"), QStringLiteral("The Passphrase must be between 8 and 64 characters.")},
        {"8", QStringLiteral("12345678"), {}},
        {"63 with blanks and punctuation", QStringLiteral("a b~") + QString(59, QLatin1Char('!')), {}},
        {"64 hexadecimal", kHex64, {}},
        {"64 with a g", oneG,
         QStringLiteral(
             "A 64 character Passphrase must be hexadecimal, but the Passphrase contains non-hexadecimal "
             "characters.  If you want to enter ASCII characters choose a length of 63 characters or less.")},
        {"a letter outside ASCII",
         QString::fromUtf8("gr\xc3\xbc"
                           "ner-tee"),
         QStringLiteral("The Passphrase may contain only ASCII characters (A-Z, a-z, 0-9, spaces and punctuation).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same dialog serves every case, so the recorded boxes and the stored passphrase are
        // cleared first.
        rec.boxes.clear();
        dlg.m_passphrase.clear();
        Open();
        TypeText(Edit(), c.typed);
        // Confirms the typed text reached the edit whole, so a refusal below comes from OnOK and
        // not from typing.
        ASSERT_EQ(Edit()->GetRealText(), c.typed);
        dlg.OnOK();
        if (c.message.isEmpty()) {
            // Accepted: no box, the dialog closes and the typed text becomes the passphrase.
            EXPECT_TRUE(rec.boxes.empty());
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.m_passphrase, c.typed);
            continue;
        }
        // Refused: exactly one warning box with the security caption, the dialog stays open with
        // the focus back on the edit, and the passphrase stays empty.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.message);
        EXPECT_EQ(rec.boxes[0].caption, QStringLiteral("Profile Management (Security)"));
        EXPECT_EQ(rec.boxes[0].icon, MessageBox::Icon::Warning);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), Edit());
        EXPECT_EQ(dlg.m_passphrase, QString());
        // Closed so the next case opens a hidden dialog.
        dlg.reject();
    }
}

TEST_F(PassphraseDialog, StoredPassphraseShowsMaskedAndComesBackUnchanged) {
    dlg.m_passphrase = QStringLiteral("correct horse");
    Open();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configure WPA/WPA2 Passphrase"));
    EXPECT_EQ(dlg.ControlText(Dlg::IDC_PROMPT),
              QStringLiteral("Enter a WPA/WPA2 passphrase (8 to 63 ASCII or 64 hexadecimal characters)"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Edit())->text(QAccessible::Name), dlg.ControlText(Dlg::IDC_PROMPT));
    // The edit shows 26 stars whatever the stored length; e.g. this 13-character passphrase still
    // shows 26.
    EXPECT_EQ(Edit()->text(), QString(26, QLatin1Char('*')));
    EXPECT_EQ(Edit()->GetLimitText(), 64);
    EXPECT_FALSE(Edit()->IsHexFormat());
    // OK with the placeholder untouched hands back the stored passphrase itself, not the stars.
    dlg.OnOK();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_passphrase, QStringLiteral("correct horse"));

    // Typing over it starts a new passphrase, shown as it is typed and cut at 64 characters.
    Open();
    // Sixty-eight characters are typed; the limit of 64 keeps only kHex64, shown in clear as
    // typed.
    TypeText(Edit(), kHex64 + QStringLiteral("0123"));
    EXPECT_EQ(Edit()->text(), kHex64);
    EXPECT_EQ(Edit()->GetRealText(), kHex64);
    dlg.OnOK();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(dlg.m_passphrase, kHex64);

    // Cancel changes nothing.
    Open();
    TypeText(Edit(), QStringLiteral("another one"));
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Reject keeps the passphrase from the last OK, not the text typed since.
    EXPECT_EQ(dlg.m_passphrase, kHex64);
}

TEST_F(PassphraseDialog, StoredPassphraseTooLongIsRefusedNotCut) {
    // Sixty-six characters, more than the edit lets anyone type.
    dlg.m_passphrase = kHex64 + QStringLiteral("00");
    Open();
    // OnOK refuses the stored text with the length message instead of cutting it to 64, and keeps
    // it whole.
    dlg.OnOK();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The Passphrase must be between 8 and 64 characters."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.m_passphrase, kHex64 + QStringLiteral("00"));
}

TEST_F(PassphraseDialog, LockedProfileOffersOnlyCancel) {
    dlg.m_passphrase = QStringLiteral("locked passphrase");
    dlg.m_locked = true;
    Open();
    // Only Cancel is enabled, the prompt included in the disabled controls.
    for (int id : {Dlg::IDC_PROMPT, Dlg::IDC_PASSPHRASE, Dlg::IDOK, Dlg::IDCANCEL})
        EXPECT_EQ(dlg.IsControlEnabled(id), id == Dlg::IDCANCEL) << id;
    // OnOK does nothing for a locked profile: no box and the dialog stays open.
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(rec.boxes.empty());
    dlg.ControlAs<QAbstractButton>(Dlg::IDCANCEL)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.m_passphrase, QStringLiteral("locked passphrase"));
}
