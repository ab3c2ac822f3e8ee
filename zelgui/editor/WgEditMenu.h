#pragma once
// The edit menu of the editor's line edits, with its texts from the string table (5721-5727), so a
// locale library translates it. Each edit hands in its own commands: the secret fields keep the
// window's text away from the clipboard, the profile name filters what is pasted.
#include <functional>

class QMenu;
class QWidget;

struct WgEditMenuCommands {
    std::function<void()> undo, redo, cut, copy, paste, erase, selectAll;
    bool canUndo = false;
    bool canRedo = false;
    bool hasSelection = false;
    bool canPaste = false;
    bool hasText = false;
    bool editable = true;  // false: only Select All is offered
};

class WgEditMenu {
public:
    // A new menu owned by parent; each action carries a name ("edit-paste" and so on) for tests and
    // accessibility tools.
    static QMenu* Create(QWidget* parent, const WgEditMenuCommands& commands);
};
