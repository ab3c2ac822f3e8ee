/*
 * Builds a fresh context menu of undo, redo, clipboard, delete and select-all actions from the
 * flags and handlers a line edit passes in. Each action takes its text from the resource strings,
 * has the platform's shortcut text appended and is enabled only when its flag allows it and a
 * handler exists. The handlers are connected with parent as the context object, so they stop
 * firing once the parent is destroyed.
 */
#include "zelgui/editor/WgEditMenu.h"

#include <QKeySequence>
#include <QMenu>

#include "zelgui/services/WgResources.h"

namespace {

constexpr unsigned IDS_MENU_UNDO = 5721;
constexpr unsigned IDS_MENU_REDO = 5722;
constexpr unsigned IDS_MENU_CUT = 5723;
constexpr unsigned IDS_MENU_COPY = 5724;
constexpr unsigned IDS_MENU_PASTE = 5725;
constexpr unsigned IDS_MENU_DELETE = 5726;
constexpr unsigned IDS_MENU_SELECT_ALL = 5727;

}  // namespace

QMenu* WgEditMenu::Create(QWidget* parent, const WgEditMenuCommands& c) {
    auto* menu = new QMenu(parent);
    auto add = [&](const char* name, unsigned textId, QKeySequence::StandardKey key, bool enabled,
                   const std::function<void()>& handler) {
        QString text = WgResources::LoadString(textId);
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // A tab before the shortcut lets the menu show it in the right-hand column. Delete passes
        // UnknownKey, which gives an empty string, so it gets no shortcut text.
        if (!shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // An action without a handler is always disabled, whatever its flag says.
        action->setEnabled(enabled && handler != nullptr);
        if (handler) QObject::connect(action, &QAction::triggered, parent, handler);
    };
    const bool edit = c.editable;
    add("edit-undo", IDS_MENU_UNDO, QKeySequence::Undo, edit && c.canUndo, c.undo);
    add("edit-redo", IDS_MENU_REDO, QKeySequence::Redo, edit && c.canRedo, c.redo);
    menu->addSeparator();
    add("edit-cut", IDS_MENU_CUT, QKeySequence::Cut, edit && c.hasSelection, c.cut);
    add("edit-copy", IDS_MENU_COPY, QKeySequence::Copy, edit && c.hasSelection, c.copy);
    add("edit-paste", IDS_MENU_PASTE, QKeySequence::Paste, edit && c.canPaste, c.paste);
    add("delete", IDS_MENU_DELETE, QKeySequence::UnknownKey, edit && c.hasSelection, c.erase);
    menu->addSeparator();
    // Select All ignores editable, so read-only fields still offer it.
    add("select-all", IDS_MENU_SELECT_ALL, QKeySequence::SelectAll, c.hasText, c.selectAll);
    return menu;
}
