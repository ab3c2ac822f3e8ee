/*
 * Keeps the real text in m_secret and shows the window only m_secret.Shown(m_mask), the mask or,
 * with mask 0, the text itself. Keys, input method commits, pastes, middle-button pastes, drops
 * and the context menu are all turned into OnChar, Backspace or Delete calls on the secret, each
 * returning a caret position that Refresh uses to redraw and place the caret. Edits the window
 * makes on its own arrive through textEdited and are adopted when unmasked or reset the secret
 * when masked. The mask also decides echo mode, input method hints and the accessible description.
 */
#include "zelgui/editor/WgPasswordEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>

#include "zelgui/editor/WgEditMenu.h"
#include "zelgui/services/WgResources.h"

namespace {

// String ID of the accessible description given to a masked field.
constexpr unsigned IDS_MASKED_SECRET = 5720;
// The ASCII backspace code; OnChar takes it as Backspace rather than a character.
constexpr char32_t BACKSPACE = 8;

// Empty text is not printable, so keys without text, such as the arrows, fall through to
// QLineEdit; one non-printable code point spoils the whole text.
bool IsPrintable(const QString& text) {
    if (text.isEmpty()) return false;
    for (char32_t code : text.toUcs4()) {
        if (!QChar::isPrint(code)) return false;
    }
    return true;
}

}  // namespace

WgPasswordEdit::WgPasswordEdit(QWidget* parent) : QLineEdit(parent) {
    // Nothing can be dragged out of the field.
    setDragEnabled(false);
    // textEdited fires only for edits the window makes itself, not for setText, so Refresh does
    // not loop back here.
    connect(this, &QLineEdit::textEdited, this, &WgPasswordEdit::OnWindowTextEdited);
    ApplyMaskState();
}

void WgPasswordEdit::SetPasswordChar(QChar mask) {
    m_mask = mask;
    ApplyMaskState();
    // The caret stays where it was, clamped to the new shown length.
    Refresh(cursorPosition());
}

void WgPasswordEdit::ApplyMaskState() {
    // Qt's own password echo is a second guard: even text set on the window behind our back is
    // never drawn, copied, dragged or read out in clear.
    setEchoMode(IsMasked() ? QLineEdit::Password : QLineEdit::Normal);
    setInputMethodHints(IsMasked() ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                         Qt::ImhNoAutoUppercase
                                   : Qt::ImhNone);
    setAccessibleDescription(IsMasked() ? WgResources::LoadString(IDS_MASKED_SECRET) : QString());
}

void WgPasswordEdit::Clear() { Refresh(m_secret.Delete(CurrentCaret(), IsMasked())); }

// A zero or negative limit falls back to the default: SetLimitText(0) gives 32767.
void WgPasswordEdit::SetLimitText(int limit) { m_limit = limit <= 0 ? DEFAULT_LIMIT : limit; }

void WgPasswordEdit::Exchange(bool save, QString& value) {
    if (save) {
        value = m_secret.Text();
    } else {
        SetRealText(value);
    }
}

void WgPasswordEdit::SetRealText(const QString& text) {
    m_secret.Load(text, IsMasked());
    // The caret goes to the end of what is shown.
    Refresh(int(m_secret.Shown(m_mask).size()));
}

void WgPasswordEdit::TruncateRealText(int limit) {
    m_secret.Truncate(limit);
    Refresh(cursorPosition());
}

// The selection fields are filled only when text is selected; otherwise they keep
// WgSecretText::Caret's defaults.
WgSecretText::Caret WgPasswordEdit::CurrentCaret() const {
    WgSecretText::Caret caret;
    if (hasSelectedText()) {
        caret.selectionStart = selectionStart();
        caret.selectionLength = selectionLength();
    }
    caret.cursor = cursorPosition();
    return caret;
}

// setText only when the text differs, so an edit that changes nothing keeps the undo history; the
// caret is clamped, so pos 10 on 6 shown characters gives 6.
void WgPasswordEdit::Refresh(int pos) {
    const QString shown = m_secret.Shown(m_mask);
    if (text() != shown) setText(shown);  // also clears the window's undo history
    setCursorPosition(std::clamp(pos, 0, int(shown.size())));
}

// Only typed characters pass m_limit; Backspace removes and cannot exceed it.
void WgPasswordEdit::OnChar(char32_t code) {
    if (code == BACKSPACE) {
        Refresh(m_secret.Backspace(CurrentCaret(), IsMasked()));
        return;
    }
    Refresh(m_secret.Type(QString::fromUcs4(&code, 1), CurrentCaret(), IsMasked(), m_limit));
}

// Only Delete is handled; any other key returns false.
bool WgPasswordEdit::OnKeyDown(int key) {
    if (key != Qt::Key_Delete) return false;
    Clear();
    return true;
}

// Does nothing here; focusInEvent calls it before QLineEdit's own handling.
void WgPasswordEdit::OnSetFocus() {}

// A masked field takes no paste; unmasked, "abc\r\ndef" gives "abc", typed one character at a time
// so the limit applies.
void WgPasswordEdit::OnPaste(const QString& clipboardText) {
    if (IsMasked()) return;
    InsertTyped(OneLine(clipboardText));
}

// The selection goes first, so typed characters land at its start instead of around it.
void WgPasswordEdit::InsertTyped(const QString& text) {
    if (hasSelectedText()) Refresh(m_secret.Delete(CurrentCaret(), IsMasked()));
    for (char32_t code : text.toUcs4()) OnChar(code);
}

// The text up to the first CR or LF; with neither it comes back whole.
QString WgPasswordEdit::OneLine(const QString& text) {
    qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end < 0 ? text : text.left(end);
}

void WgPasswordEdit::OnWindowTextEdited(const QString& text) {
    // An edit the window made itself (word deletion, undo, a menu command). Unmasked the window
    // holds the real text; masked it can only have mangled the mask, so the secret starts over.
    if (IsMasked()) {
        m_secret.Clear();
        Refresh(0);
    } else {
        m_secret.Adopt(text);
    }
}

// Paste is tested first, since Ctrl+V would otherwise be tried as a shortcut; Copy, Undo and Redo
// are swallowed while masked, so nothing in the window's mask or undo history leaks.
void WgPasswordEdit::keyPressEvent(QKeyEvent* event) {
    const bool masked = IsMasked();
    if (event->matches(QKeySequence::Paste)) {
        OnPaste(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    // Ctrl+Y counts as redo whatever the platform's own Redo sequence is.
    const bool undoRedo = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
                          (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier);
    if (event->matches(QKeySequence::Copy) || undoRedo) {
        if (masked) {
            event->accept();
        } else {
            QLineEdit::keyPressEvent(event);
        }
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutSelection();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & commandKeys)) {
        OnChar(BACKSPACE);
        event->accept();
        return;
    }
    // Shift+Delete that is not Cut falls through to QLineEdit instead of deleting.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & (commandKeys | Qt::ShiftModifier))) {
        OnKeyDown(Qt::Key_Delete);
        event->accept();
        return;
    }
    // Alt is not excluded here, so text typed with Alt still goes in; Ctrl or Meta make the key a
    // shortcut for QLineEdit.
    if (IsPrintable(event->text()) && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        for (char32_t code : event->text().toUcs4()) OnChar(code);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);  // moves, selection, Enter and Escape for the dialog
}

// Committed text is typed code point by code point like keys; unmasked, a composition still in
// progress is left to QLineEdit to show.
void WgPasswordEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        for (char32_t code : event->commitString().toUcs4()) OnChar(code);
        event->accept();
        return;
    }
    if (IsMasked()) {
        event->accept();  // nothing being composed is shown in a masked field
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void WgPasswordEdit::focusInEvent(QFocusEvent* event) {
    OnSetFocus();
    QLineEdit::focusInEvent(event);
}

QMenu* WgPasswordEdit::CreateEditMenu() {
    // Our own commands rather than the window's standard ones, which would reach the window text
    // directly, past the filter, the limit and the mask.
    WgEditMenuCommands c;
    c.editable = !IsMasked();
    c.canUndo = isUndoAvailable();
    c.canRedo = isRedoAvailable();
    c.hasSelection = hasSelectedText();
    c.canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    c.hasText = !text().isEmpty();
    c.undo = [this] { undo(); };
    c.redo = [this] { redo(); };
    c.cut = [this] { CutSelection(); };
    c.copy = [this] { copy(); };
    c.paste = [this] { OnPaste(QGuiApplication::clipboard()->text()); };
    c.erase = [this] { Refresh(m_secret.Delete(CurrentCaret(), false)); };
    c.selectAll = [this] { selectAll(); };
    return WgEditMenu::Create(this, c);
}

// Unmasked, the window's selected text is the real text, so the clipboard gets what the user sees.
void WgPasswordEdit::CutSelection() {
    if (IsMasked() || !hasSelectedText()) return;
    QGuiApplication::clipboard()->setText(selectedText());
    Refresh(m_secret.Delete(CurrentCaret(), false));
}

void WgPasswordEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateEditMenu();
    // The menu deletes itself when closed, and popup returns without waiting for it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void WgPasswordEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The caret moves to the click point first so the paste lands there; without a selection
    // clipboard the click is swallowed.
    if (event->button() == Qt::MiddleButton) {
        // The X11 selection paste: the same rules as any paste.
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            OnPaste(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// A masked field refuses every drag, and an unmasked one refuses drags without text.
void WgPasswordEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (IsMasked() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void WgPasswordEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (IsMasked()) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void WgPasswordEdit::dropEvent(QDropEvent* event) {
    if (IsMasked() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Deselecting first keeps InsertTyped from deleting a selection the drop did not aim at.
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    OnPaste(event->mimeData()->text());
    event->acceptProposedAction();
}
