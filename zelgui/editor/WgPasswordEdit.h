#pragma once
// A line edit for a secret. The real text lives here, apart from the window: while the field is
// masked the window (and so its accessible text, its selection and anything copied or dragged out
// of it) holds only mask characters, and its undo history only ever sees those. Every way of
// changing the text goes through the handlers below, so the real text and the window stay in step.
#include <QLineEdit>

class QMenu;

#include "zelgui/editor/WgSecretText.h"

class WgPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int DEFAULT_LIMIT = 32767;

    explicit WgPasswordEdit(QWidget* parent = nullptr);

    // The mask character; 0 turns masking off and shows the real text.
    void SetPasswordChar(QChar mask);
    QChar GetPasswordChar() const { return m_mask; }
    bool IsMasked() const { return !m_mask.isNull(); }

    // Deletes as the Delete key does: masked, the whole secret goes.
    void Clear();

    // The most characters a user may type or paste. Text loaded from outside is kept whole.
    void SetLimitText(int limit);
    int GetLimitText() const { return m_limit; }

    // Data exchange with a dialog's text variable: saving gives the real text, loading takes the
    // value and shows the placeholder (or, unmasked, the text itself).
    void Exchange(bool save, QString& value);
    QString GetRealText() const { return m_secret.Text(); }
    void SetRealText(const QString& text);
    // Cuts the real text to at most limit characters (a key shortened when its size changes).
    void TruncateRealText(int limit);

    // The context menu: the edit commands, those that would reveal or change a masked secret
    // disabled, each going through the same handlers as its key. The caller owns it.
    QMenu* CreateEditMenu();

protected:
    // One typed character (a code point, or the control codes of Backspace and the edit keys).
    virtual void OnChar(char32_t code);
    // Keys that are not characters; true when handled.
    virtual bool OnKeyDown(int key);
    virtual void OnSetFocus();
    // Paste from the clipboard (or the X11 selection) at the caret.
    virtual void OnPaste(const QString& clipboardText);

    // Feeds text as typed characters, after removing the selection.
    void InsertTyped(const QString& text);
    // Copies the clipboard text of a paste up to its first line break, as a one-line field takes it.
    static QString OneLine(const QString& text);
    // Shows the real text (or its mask) again, with the caret at pos.
    void Refresh(int pos);
    WgSecretText::Caret CurrentCaret() const;
    WgSecretText& Secret() { return m_secret; }

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnWindowTextEdited(const QString& text);
    void CutSelection();
    void ApplyMaskState();

    WgSecretText m_secret;
    QChar m_mask = QChar(u'*');
    int m_limit = DEFAULT_LIMIT;
};
