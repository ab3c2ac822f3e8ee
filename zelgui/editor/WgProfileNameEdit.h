#pragma once
// The profile name edit. Profile names become file names when profiles are exported, so the
// characters a file name cannot carry (" * / : < > ? \ |) are refused with the error beep, whichever
// way they come: typed, composed, pasted (keys, menu, middle button) or dropped. The rest of a
// pasted or dropped text goes in; a line break ends it, as a one-line field takes it.
#include <QLineEdit>

class WgProfileNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WgProfileNameEdit(QWidget* parent = nullptr);

    static bool IsRefused(QChar c);
    // The text as the field takes it from outside: up to the first line break, without refused or
    // control characters. refused tells whether a refused character was dropped.
    static QString Filter(const QString& text, bool* refused);

    // Inserts text from outside at the caret, filtered, beeping when something was refused.
    void InsertFiltered(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
