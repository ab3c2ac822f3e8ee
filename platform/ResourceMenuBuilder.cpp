/*
 * Builds Qt menus from a ResourceMenu. Each command action is tagged with its command id, both as
 * the action's data and as COMMAND_PROPERTY, and CommandId and FindCommand read that property
 * back. Popups become submenus through recursion on Fill.
 */
#include "platform/ResourceMenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void ResourceMenuBuilder::Fill(QMenu* menu, const std::vector<ResourceMenuItem>& items) {
    for (const ResourceMenuItem& item : items) {
        switch (item.kind) {
        case ResourceMenuItem::Kind::Separator: menu->addSeparator(); break;
        // addMenu creates the submenu, and its items are then filled in recursively.
        case ResourceMenuItem::Kind::Popup: Fill(menu->addMenu(item.text), item.items); break;
        case ResourceMenuItem::Kind::Command: {
            QAction* action = menu->addAction(item.text);
            action->setData(item.id);
            // The id is stored twice: data for code that reads QAction::data, the property for
            // CommandId.
            action->setProperty(COMMAND_PROPERTY, item.id);
            break;
        }
        }
    }
}

void ResourceMenuBuilder::FillBar(QMenuBar* bar, const ResourceMenu& menu) {
    for (const ResourceMenuItem& item : menu.items) {
        if (item.kind == ResourceMenuItem::Kind::Popup) {
            // Separators at the menu-bar level are not added; only popups and commands are.
            Fill(bar->addMenu(item.text), item.items);
        } else if (item.kind == ResourceMenuItem::Kind::Command) {
            QAction* action = bar->addAction(item.text);
            action->setData(item.id);
            action->setProperty(COMMAND_PROPERTY, item.id);
        }
    }
}

QMenu* ResourceMenuBuilder::BuildPopup(const ResourceMenu& menu, size_t index, QWidget* parent) {
    const ResourceMenuItem* popup = menu.Popup(index);
    if (!popup) return nullptr;
    // The new menu is parented to parent, or has no parent when that is null. Null is returned
    // when there is no index-th top-level popup.
    QMenu* result = new QMenu(popup->text, parent);
    Fill(result, popup->items);
    return result;
}

unsigned ResourceMenuBuilder::CommandId(const QAction* action) {
    // Zero stands for "no command": it is returned for null, separator and submenu actions, and
    // for actions without a numeric property.
    if (!action || action->isSeparator() || action->menu()) return 0;
    bool ok = false;
    unsigned id = action->property(COMMAND_PROPERTY).toUInt(&ok);
    return ok ? id : 0;
}

QAction* ResourceMenuBuilder::FindCommand(const QMenu* menu, unsigned commandId) {
    // A command id of 0 is never searched for, because CommandId uses 0 to mean no command.
    if (!menu || commandId == 0) return nullptr;
    for (QAction* action : menu->actions()) {
        if (CommandId(action) == commandId) return action;
        if (QAction* inner = FindCommand(action->menu(), commandId)) return inner;
    }
    return nullptr;
}
