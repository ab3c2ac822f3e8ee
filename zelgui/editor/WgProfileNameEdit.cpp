/*
 * Runs every text that comes from outside through Filter, which stops at the first line break,
 * drops the nine refused characters with the error beep and drops control characters silently. A
 * typed key uses Filter only to detect a refusal; when nothing is refused, QLineEdit handles the
 * key as usual. Input method commits are rebuilt with the filtered commit string, while paste by
 * key, menu or middle button and drops go through InsertFiltered.
 */
#include "zelgui/editor/WgProfileNameEdit.h"

#include "zelgui/editor/WgEditMenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "platform/Beep.h"

WgProfileNameEdit::WgProfileNameEdit(QWidget* parent) : QLineEdit(parent) {}

// Exactly nine characters are refused; all others pass here.
bool WgProfileNameEdit::IsRefused(QChar c) {
    switch (c.unicode()) {
    case u'"':
    case u'*':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'|': return true;
    default: return false;
    }
}

// "a:b\tc\nd" gives "abc" with refused set; "ab\n:" gives "ab" with refused false, since nothing
// after the break is looked at. refused may be null.
QString WgProfileNameEdit::Filter(const QString& text, bool* refused) {
    bool dropped = false;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) break;
        if (IsRefused(c)) {
            dropped = true;
            continue;
        }
        // Tabs and other control characters have no place in a one-line name.
        if (c.category() == QChar::Other_Control) continue;
        out.append(c);
    }
    if (refused) *refused = dropped;
    return out;
}

// A read-only field takes nothing and does not beep; insert replaces any selection.
void WgProfileNameEdit::InsertFiltered(const QString& text) {
    if (isReadOnly()) return;
    bool refused = false;
    const QString accepted = Filter(text, &refused);
    // The beep sounds even when nothing at all was accepted.
    if (refused) Beep::Error();
    if (!accepted.isEmpty()) insert(accepted);
}

void WgProfileNameEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        InsertFiltered(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString text = event->text();
    bool refused = false;
    // Text typed with Ctrl or Meta is a shortcut and goes to QLineEdit unfiltered.
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString accepted = Filter(text, &refused);
        if (refused) {
            Beep::Error();
            if (!accepted.isEmpty() && !isReadOnly()) insert(accepted);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// A commit with nothing refused passes untouched, composition included.
void WgProfileNameEdit::inputMethodEvent(QInputMethodEvent* event) {
    bool refused = false;
    const QString commit = event->commitString();
    const QString accepted = Filter(commit, &refused);
    if (!refused) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    Beep::Error();
    // The new event keeps the composition, its attributes and the replacement range; only the
    // commit changes, so "a?" commits as "a".
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void WgProfileNameEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The editor's own edit menu: its Paste filters the clipboard like typing.
    WgEditMenuCommands c;
    c.editable = !isReadOnly();
    c.canUndo = isUndoAvailable();
    c.canRedo = isRedoAvailable();
    c.hasSelection = hasSelectedText();
    c.canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    c.hasText = !text().isEmpty();
    c.undo = [this] { undo(); };
    c.redo = [this] { redo(); };
    c.cut = [this] { cut(); };
    c.copy = [this] { copy(); };
    c.paste = [this] { InsertFiltered(QGuiApplication::clipboard()->text()); };
    c.erase = [this] { del(); };
    c.selectAll = [this] { selectAll(); };
    QMenu* menu = WgEditMenu::Create(this, c);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void WgProfileNameEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Unlike a drop, the caret is not moved to the click; the selection is removed so the insert
    // does not replace it.
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        InsertFiltered(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void WgProfileNameEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    InsertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
    // Focus moves to the field, so the user can go on typing after the drop.
    setFocus(Qt::MouseFocusReason);
}
