// The password edit: what a stored secret shows, how keys change it, and that a masked secret
// never reaches the window text, the accessibility tree, the clipboard or a drop.
#include <QAccessible>
#include <QMenu>
#include <QMimeData>

#include <functional>

#include "EditFixture.h"
#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPasswordEdit.h"

namespace {

// Shorter than the 26-character placeholder.
const QString kKey13 = QStringLiteral("Zq7!secretKey");               // 13 characters
// As long as the placeholder, so the shown text cannot tell stored secret from placeholder by
// length.
const QString kKey26 = QStringLiteral("0123456789ABCDEF0123456789");  // as long as the placeholder
const QString kStars26 = QString(26, u'*');

using PasswordFixture = EditFixture<WgPasswordEdit>;

TEST(PasswordEdit, StoredSecretShowsAsPlaceholderAndSavesUnchanged) {
    struct Case {
        QChar mask;
        QString stored;
        QString shown;
    } cases[] = {
        {u'*', kKey13, kStars26},          {u'*', QStringLiteral("a"), kStars26},
        {u'\u25CF', kKey13, kStars26},  // the placeholder is '*' even for a black-circle mask
        {u'#', kKey26, QString(26, u'#')}, {u'*', QString(), QString()},
        {QChar(), kKey13, kKey13},  // unmasked shows the text itself
    };
    for (const Case& c : cases) {
        PasswordFixture f;
        f.edit->SetPasswordChar(c.mask);
        QString value = c.stored;
        // Exchange with false loads the value into the edit; with true, below, it writes the
        // edit's secret into the value.
        f.edit->Exchange(false, value);
        // Under a mask any non-empty secret shows 26 characters, whatever its length, and an empty
        // one shows nothing; without a mask the text itself is shown.
        EXPECT_EQ(f.edit->text(), c.shown) << c.stored.toStdString();
        // The preset text proves Exchange writes the value, including an empty string for an empty
        // secret.
        QString saved = QStringLiteral("overwritten");
        f.edit->Exchange(true, saved);
        EXPECT_EQ(saved, c.stored);
    }
}

TEST(PasswordEdit, KeysChangeTheRealText) {
    using Drive = std::function<void(WgPasswordEdit*)>;
    // A step that sends the characters as key presses to the edit.
    auto type = [](const char* text) {
        return [text](WgPasswordEdit* e) { QTest::keyClicks(e, QString::fromUtf8(text)); };
    };
    // A step that sends one key with optional modifiers.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](WgPasswordEdit* e) { QTest::keyClick(e, k, m); };
    };
    struct Case {
        const char* name;
        QChar mask;
        QString stored;
        std::vector<Drive> steps;
        QString real;
        QString shown;
    } cases[] = {
        {"typing over the placeholder starts a new secret",
         u'*',
         kKey13,
         {type("x")},
         QStringLiteral("x"),
         QStringLiteral("*")},
        {"also over a secret as long as the placeholder",
         u'*',
         kKey26,
         {type("xy")},
         QStringLiteral("xy"),
         QStringLiteral("**")},
        {"typing into an empty masked field",
         u'*',
         QString(),
         {type("abc")},
         QStringLiteral("abc"),
         QStringLiteral("***")},
        {"Backspace empties a stored secret", u'*', kKey13, {key(Qt::Key_Backspace)}, QString(), QString()},
        {"Backspace empties a typed secret",
         u'*',
         QString(),
         {type("abcd"), key(Qt::Key_Backspace)},
         QString(),
         QString()},
        {"Backspace at the start changes nothing",
         u'*',
         QString(),
         {type("ab"), key(Qt::Key_Home), key(Qt::Key_Backspace)},
         QStringLiteral("ab"),
         QStringLiteral("**")},
        {"Delete empties a masked secret",
         u'*',
         QString(),
         {type("abcd"), key(Qt::Key_Home), key(Qt::Key_Delete)},
         QString(),
         QString()},
        {"Ctrl+Backspace empties a masked secret",
         u'*',
         QString(),
         {type("ab cd"), key(Qt::Key_Backspace, Qt::ControlModifier)},
         QString(),
         QString()},
        {"typing in the middle of a typed secret",
         u'*',
         QString(),
         {type("ac"), key(Qt::Key_Left), type("b")},
         QStringLiteral("abc"),
         QStringLiteral("***")},
        {"typing over a selection starts a new secret",
         u'*',
         QString(),
         {type("abcd"), key(Qt::Key_Left, Qt::ShiftModifier), type("x")},
         QStringLiteral("x"),
         QStringLiteral("*")},
        {"unmasked Backspace deletes one character",
         QChar(),
         QStringLiteral("abc"),
         {key(Qt::Key_Backspace)},
         QStringLiteral("ab"),
         QStringLiteral("ab")},
        {"unmasked Delete deletes at the caret",
         QChar(),
         QStringLiteral("abc"),
         {key(Qt::Key_Home), key(Qt::Key_Delete)},
         QStringLiteral("bc"),
         QStringLiteral("bc")},
        {"unmasked typing replaces the selection",
         QChar(),
         QStringLiteral("abcd"),
         {key(Qt::Key_Home), key(Qt::Key_Right, Qt::ShiftModifier), key(Qt::Key_Right, Qt::ShiftModifier), type("X")},
         QStringLiteral("Xcd"),
         QStringLiteral("Xcd")},
        {"unmasked word deletion by the window",
         QChar(),
         QStringLiteral("ab cd"),
         {key(Qt::Key_Backspace, Qt::ControlModifier)},
         QStringLiteral("ab "),
         QStringLiteral("ab ")},
        {"Enter, Escape and Tab change nothing",
         u'*',
         kKey13,
         {key(Qt::Key_Return), key(Qt::Key_Escape), key(Qt::Key_Tab)},
         kKey13,
         kStars26},
    };
    for (const Case& c : cases) {
        PasswordFixture f;
        // The mask is set before the stored text, so the text is shown under that mask.
        f.edit->SetPasswordChar(c.mask);
        f.edit->SetRealText(c.stored);
        for (const Drive& step : c.steps) step(f.edit);
        // The real text and the shown text are checked separately, since under a mask they differ.
        EXPECT_EQ(f.edit->GetRealText(), c.real) << c.name;
        EXPECT_EQ(f.edit->text(), c.shown) << c.name;
    }
}

TEST(PasswordEdit, CharacterLimitHoldsForTypingAndPaste) {
    for (QChar mask : {QChar(u'*'), QChar()}) {
        PasswordFixture f;
        f.edit->SetPasswordChar(mask);
        f.edit->SetLimitText(5);
        // Seven characters typed; the limit of 5 keeps "abcde", masked or not.
        QTest::keyClicks(f.edit, QStringLiteral("abcdefg"));
        EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("abcde"));
        if (mask.isNull()) {
            QTest::keyClick(f.edit, Qt::Key_Backspace);
            QTest::keyClick(f.edit, Qt::Key_Backspace);
            // Two Backspaces leave "abc", so the paste of four characters fits only two: "abcXY".
            f.Paste(QStringLiteral("XYZW"));
            EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("abcXY"));
        }
    }
    // A stored text longer than the limit is kept whole, never cut by showing it.
    PasswordFixture f;
    f.edit->SetLimitText(10);
    // Thirteen characters against a limit of 10.
    f.edit->SetRealText(kKey13);
    QString saved;
    f.edit->Exchange(true, saved);
    EXPECT_EQ(saved, kKey13);
}

TEST(PasswordEdit, PasteReadsOneLineOnlyWhenUnmasked) {
    PasswordFixture f;
    f.edit->SetRealText(kKey13);
    // Under a mask the paste is ignored: the secret and the 26 stars stay.
    f.Paste(QStringLiteral("pasted"));
    EXPECT_EQ(f.edit->GetRealText(), kKey13);
    EXPECT_EQ(f.edit->text(), kStars26);

    f.edit->SetPasswordChar(QChar());
    f.edit->SetRealText(QStringLiteral("ab"));
    // Unmasked, only the text before the line break is pasted: "ab" plus "cd" gives "abcd".
    f.Paste(QStringLiteral("cd\nsecond line"));
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("abcd"));
}

// Everything a screen reader, the clipboard or another program could read from the control.
QStringList Readable(WgPasswordEdit* edit) {
    // The widget texts, then the accessible value, name, description and full text, then the
    // clipboard.
    QStringList out{edit->text(), edit->displayText(), edit->selectedText(), edit->accessibleDescription()};
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
    out << a->text(QAccessible::Value) << a->text(QAccessible::Name) << a->text(QAccessible::Description);
    if (QAccessibleTextInterface* t = a->textInterface()) out << t->text(0, t->characterCount());
    out << QApplication::clipboard()->text();
    // The selection clipboard only exists on some platforms, so it is read only where supported.
    if (QApplication::clipboard()->supportsSelection()) out << QApplication::clipboard()->text(QClipboard::Selection);
    return out;
}

// The same checks run against both edit classes, which take the same calls.
template <class Edit>
void ExpectSecretUnreadable() {
    EditFixture<Edit> f;
    f.edit->SetRealText(QStringLiteral("Hunter42x"));
    // With everything selected, both copy shortcuts, cut, undo and redo are tried.
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Y, Qt::ControlModifier);
    for (const QString& text : Readable(f.edit)) {
        // Parts of the secret are searched for, so a partial leak also fails.
        EXPECT_FALSE(text.contains(QStringLiteral("unt"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("42x"))) << text.toStdString();
    }
    // Copy and cut left the clipboard's earlier text in place, and cut, undo and redo left the
    // secret whole.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clipboard before"));
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("Hunter42x"));

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.edit);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("WEP Key 1:"));
    // The description says a secret is there without giving its value.
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("Masked secret. Its value is not shown."));
}

TEST(PasswordEdit, MaskedSecretCannotBeReadBack) {
    ExpectSecretUnreadable<WgPasswordEdit>();
    ExpectSecretUnreadable<WgMaskEdit>();

    // Typed secrets are no more readable than stored ones.
    PasswordFixture f;
    QTest::keyClicks(f.edit, QStringLiteral("typedpw"));
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
    // A secret typed key by key is checked the same way as a stored one.
    for (const QString& text : Readable(f.edit)) EXPECT_FALSE(text.contains(QStringLiteral("typed")));
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("typedpw"));
}

// Drags text over the edit and drops it, as the window system would; true when the drop was taken.
bool Drop(QWidget* target, QMimeData& mime) {
    const QPoint at(5, 5);
    // The drag-enter comes first; if the edit refuses it, the drop is never sent, as the window
    // system would do.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(PasswordEdit, EditMenuAndDropsLeaveAMaskedSecretAlone) {
    PasswordFixture f;
    f.edit->SetRealText(kKey13);
    std::unique_ptr<QMenu> menu(f.edit->CreateEditMenu());
    QStringList disabled;
    for (QAction* action : menu->actions()) {
        if (!action->isEnabled()) disabled << action->objectName();
        action->trigger();  // a disabled action does nothing
    }
    // Undo, redo, cut, copy, paste and delete are all disabled for a masked secret.
    for (const char* name : {"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "delete"})
        EXPECT_TRUE(disabled.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(f.edit->GetRealText(), kKey13);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clipboard before"));

    QMimeData mime;
    mime.setText(QStringLiteral("dropped"));
    // A masked edit refuses the drag, so the drop never arrives.
    EXPECT_FALSE(Drop(f.edit, mime));
    EXPECT_EQ(f.edit->GetRealText(), kKey13);

    // Unmasked, the menu's paste and a drop go through the same rules as typing.
    f.edit->SetPasswordChar(QChar());
    f.edit->SetRealText(QString());
    f.edit->SetLimitText(4);
    QApplication::clipboard()->setText(QStringLiteral("abcdef"));
    menu.reset(f.edit->CreateEditMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) action->trigger();
    }
    // The limit of 4 cuts the pasted "abcdef" to "abcd".
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("abcd"));
    f.edit->SetRealText(QString());
    EXPECT_TRUE(Drop(f.edit, mime));
    // The dropped "dropped" is cut to "drop" by the same limit.
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("drop"));
}

TEST(PasswordEdit, MaskCanBeTurnedOffAndOn) {
    PasswordFixture f;
    QTest::keyClicks(f.edit, QStringLiteral("abc"));
    f.edit->SetPasswordChar(QChar());
    EXPECT_EQ(f.edit->text(), QStringLiteral("abc"));
    // Unmasked, the edit carries no secret description.
    EXPECT_TRUE(f.edit->accessibleDescription().isEmpty());
    f.edit->SetPasswordChar(u'*');
    EXPECT_EQ(f.edit->text(), QStringLiteral("***"));
    // Undo cannot bring back the clear text the window showed before masking.
    QTest::keyClick(f.edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.edit->text(), QStringLiteral("***"));
    EXPECT_EQ(f.edit->GetRealText(), QStringLiteral("abc"));
}

}  // namespace
