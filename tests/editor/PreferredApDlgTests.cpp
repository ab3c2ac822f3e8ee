// The preferred access points dialog driven as a user would: addresses typed in clear hexadecimal,
// entries of the wrong length or with stored non-hexadecimal text refused on OK with the focus on
// them, and a locked profile offering only Cancel.
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "KeyDialogSupport.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPreferredApDlg.h"

namespace {

using Dlg = WgPreferredApDlg;
// Every box in this dialog carries this caption.
const QString kCaption = QStringLiteral("Profile Management (Advanced)");

class PreferredApDialog : public ::testing::Test {
protected:
    // OnInitDialog loads m_aps into the edits before the dialog is shown.
    void Open() {
        dlg.OnInitDialog();
        dlg.show();
    }
    WgMaskEdit* Edit(int i) { return dlg.ControlAs<WgMaskEdit>(Dlg::EditId(i)); }
    // Ctrl+A selects everything and Backspace deletes it, so the typed text replaces the entry.
    void Replace(int i, const QString& text) {
        Edit(i)->setFocus();
        QTest::keyClick(Edit(i), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Edit(i), Qt::Key_Backspace);
        TypeText(Edit(i), text);
    }
    Dlg dlg;
    BoxRecorder rec;
};

}  // namespace

TEST_F(PreferredApDialog, ShowsTextsAndAddressesInClear) {
    // One string per edit; empty strings leave those edits empty.
    dlg.m_aps = {QStringLiteral("00A0F8123456"), QString(), QString(), QString()};
    Open();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Preferred Access Points"));
    EXPECT_EQ(dlg.ControlText(Dlg::IDC_GROUP), QStringLiteral("Specified Access Point MAC Addresses"));
    for (int i = 0; i < Dlg::AP_COUNT; ++i) {
        EXPECT_EQ(dlg.ControlText(Dlg::LabelId(i)), QStringLiteral("Access Point %1:").arg(i + 1));
        // Addresses are shown in clear and only hexadecimal may be typed, at most twelve
        // characters.
        EXPECT_FALSE(Edit(i)->IsMasked());
        EXPECT_TRUE(Edit(i)->IsHexFormat());
        EXPECT_EQ(Edit(i)->GetLimitText(), 12);
        EXPECT_EQ(Edit(i)->GetCaptionId(), 4022u);
    }
    // The stored address appears as stored.
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("00A0F8123456"));
}

TEST_F(PreferredApDialog, TypedAddressesComeBackUpperCase) {
    Open();
    Replace(0, QStringLiteral("00a0f8abcdef"));
    Replace(2, QStringLiteral("0011223344556677"));  // the limit stops at twelve
    dlg.OnOK();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Lower-case hexadecimal typed by the user is handed back upper case.
    EXPECT_EQ(dlg.m_aps[0], QStringLiteral("00A0F8ABCDEF"));
    EXPECT_EQ(dlg.m_aps[1], QString());
    // Only the first twelve of the sixteen typed characters arrive.
    EXPECT_EQ(dlg.m_aps[2], QStringLiteral("001122334455"));
}

TEST_F(PreferredApDialog, NonHexadecimalKeysAreRefusedAsTyped) {
    Open();
    Edit(1)->setFocus();
    TypeText(Edit(1), QStringLiteral("0g"));
    // The 'g' is refused as it is typed: the edit keeps "0", beeps once and shows one box naming
    // the character.
    EXPECT_EQ(Edit(1)->GetRealText(), QStringLiteral("0"));
    EXPECT_EQ(rec.beeps, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("'g' is not a hexadecimal character."));
    EXPECT_EQ(rec.boxes[0].caption, kCaption);
}

TEST_F(PreferredApDialog, WrongEntriesAreRefusedWithTheFocusOnThem) {
    struct Case {
        std::array<QString, 4> aps;
        int refused;
        QString message;
    };
    const QString wrongLength = QStringLiteral("Please enter exactly 12 characters, or leave the entry field empty.");
    const Case cases[] = {
        {{QStringLiteral("00A0F8123456"), QStringLiteral("00A0F812345"), QString(), QString()}, 1, wrongLength},
        {{QString(), QString(), QString(), QStringLiteral("1")}, 3, wrongLength},
        {{QStringLiteral("00A0F81234567"), QString(), QString(), QString()}, 0, wrongLength},
        // Stored text the edit never let anyone type.
        {{QString(), QStringLiteral("00:A0:F8:123"), QString(), QString()},
         1,
         QStringLiteral("Key contains characters which are non-hexadecimal.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        // A new dialog for each case, since m_aps must be set before OnInitDialog loads it.
        Dlg dialog;
        dialog.m_aps = c.aps;
        dialog.OnInitDialog();
        dialog.show();
        // Activated so the focus move on refusal can be observed.
        dialog.activateWindow();
        rec.boxes.clear();
        // OnOK refuses the wrong entry with one box and puts the focus on that entry's edit.
        dialog.OnOK();
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.message);
        EXPECT_EQ(rec.boxes[0].caption, kCaption);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.Control(Dlg::EditId(c.refused)));
        // A refused OK leaves m_aps exactly as it was given.
        EXPECT_EQ(dialog.m_aps, c.aps);
        dialog.reject();
    }
}

TEST_F(PreferredApDialog, LockedProfileOffersOnlyCancel) {
    dlg.m_aps = {QStringLiteral("00A0F8123456"), QString(), QString(), QString()};
    dlg.m_locked = true;
    Open();
    // Every edit and OK are disabled; only Cancel stays usable.
    for (int i = 0; i < Dlg::AP_COUNT; ++i) EXPECT_FALSE(dlg.IsControlEnabled(Dlg::EditId(i)));
    EXPECT_FALSE(dlg.IsControlEnabled(Dlg::IDOK));
    EXPECT_TRUE(dlg.IsControlEnabled(Dlg::IDCANCEL));
    // OnOK does not close a locked dialog; only Cancel does.
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    dlg.ControlAs<QAbstractButton>(Dlg::IDCANCEL)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
