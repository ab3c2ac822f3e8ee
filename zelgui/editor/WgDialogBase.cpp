/*
 * Keeps a window's controls in an id-to-widget map and reads or changes them by id, so callers
 * need not know which Qt widget class stands behind each id. Each accessor looks the id up with
 * Control and then tries the widget classes it knows with qobject_cast, one after another. An
 * unknown id or an unsupported class gives an empty text, false or -1 instead of an error.
 * ApplyLabels fills the texts from a zero-terminated label table through the resource chain, and
 * SetCaption is the one virtual hook, so a subclass decides where the caption shows.
 */
#include "zelgui/editor/WgDialogBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "platform/ResourceChain.h"

WgDialogBase::WgDialogBase(QWidget* self) : m_self(self) {}

WgDialogBase::~WgDialogBase() = default;

// A null control is ignored. Filing a second widget under the same id replaces the first in the
// map.
void WgDialogBase::AddControl(int id, QWidget* control) {
    if (!control) return;
    control->setProperty(CONTROL_ID_PROPERTY, id);
    m_controls[id] = control;
}

// An unknown id gives null. Every accessor below relies on qobject_cast of null also giving null,
// so it falls through to its "not found" result.
QWidget* WgDialogBase::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// The casts are tried in turn; for a combo box the result is the shown text, not the item index.
QString WgDialogBase::ControlText(int id) const {
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* text = qobject_cast<QTextEdit*>(w)) return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    return QString();
}

bool WgDialogBase::SetControlText(int id, const QString& text) { return SetTextOf(Control(id), text); }

// Static, so it also works on widgets that were never filed. It returns false for null or for a
// class with no text, and the caller can fall back on its own.
bool WgDialogBase::SetTextOf(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // For a combo box this selects the matching item if one exists rather than adding a new
        // one.
        combo->setCurrentText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->setPlainText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    } else {
        return false;
    }
    return true;
}

bool WgDialogBase::IsControlEnabled(int id) const {
    QWidget* w = Control(id);
    return w && w->isEnabled();
}

bool WgDialogBase::EnableControl(int id, bool enable) {
    QWidget* w = Control(id);
    if (!w) return false;
    w->setEnabled(enable);
    return true;
}

// Inside the window, isVisibleTo asks whether the control would be visible if the window were
// shown. For example, a hidden group box hides its children even while the dialog is not yet on
// screen. Outside the window, or for the window itself, only the widget's own hidden flag counts.
bool WgDialogBase::IsControlVisible(int id) const {
    QWidget* w = Control(id);
    if (!w) return false;
    return m_self && w != m_self && m_self->isAncestorOf(w) ? w->isVisibleTo(m_self) : !w->isHidden();
}

bool WgDialogBase::ShowControl(int id, bool show) {
    QWidget* w = Control(id);
    if (!w) return false;
    w->setVisible(show);
    return true;
}

// A group box counts as checked only when it is checkable and ticked; anything else is false.
bool WgDialogBase::IsChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    if (button) return button->isChecked();
    auto* group = qobject_cast<QGroupBox*>(Control(id));
    return group && group->isChecked();
}

bool WgDialogBase::SetChecked(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        button->setChecked(checked);
        return true;
    }
    // A plain group box has no check state, so SetChecked reports false for it.
    if (auto* group = qobject_cast<QGroupBox*>(Control(id)); group && group->isCheckable()) {
        group->setChecked(checked);
        return true;
    }
    return false;
}

// QListWidget must be tried before the generic QAbstractItemView it derives from.
int WgDialogBase::Selection(int id) const {
    QWidget* w = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(w)) return list->currentRow();
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    return -1;
}

bool WgDialogBase::SetSelection(int id, int row) {
    QWidget* w = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Row -1 is allowed and clears the selection. Any row past the end is refused without
        // touching the control.
        if (row < -1 || row >= combo->count()) return false;
        combo->setCurrentIndex(row);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (row < -1 || row >= list->count()) return false;
        list->setCurrentRow(row);
        return true;
    }
    return false;
}

// A null table does nothing. The loop stops at the first entry with control id 0.
void WgDialogBase::ApplyLabels(const WgLabel* table) {
    if (!table) return;
    const ResourceChain& chain = ResourceChain::Instance();
    for (const WgLabel* entry = table; entry->controlId != 0; ++entry) {
        QString text;
        // A string found nowhere along the chain is skipped, so the control keeps the text it was
        // built with.
        if (!chain.FindString(entry->stringId, text)) continue;
        if (entry->controlId == CAPTION_ID) SetCaption(text);
        else SetControlText(entry->controlId, text);
    }
}

// A null keepIds keeps nothing. For example, {IDCANCEL, 0} with enable false disables every filed
// control except Cancel.
void WgDialogBase::EnableAllExcept(const int* keepIds, bool enable) {
    auto kept = [keepIds](int id) {
        for (const int* k = keepIds; k && *k != 0; ++k)
            if (*k == id) return true;
        return false;
    };
    for (const auto& [id, control] : m_controls)
        if (control != m_self && !kept(id)) control->setEnabled(enable);
}

// The caption is stored even without a window, so Caption() still returns it.
void WgDialogBase::SetCaption(const QString& caption) {
    m_caption = caption;
    if (m_self) m_self->setWindowTitle(caption);
}

// For example, "&Profile name::" becomes "Profile name". Every '&' is removed, and all trailing
// colons are chopped before trimming.
QString WgDialogBase::AccessibleNameOf(QString label) {
    label.remove(QLatin1Char('&'));
    while (label.endsWith(QLatin1Char(':'))) label.chop(1);
    return label.trimmed();
}
