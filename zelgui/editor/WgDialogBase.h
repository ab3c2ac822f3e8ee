#pragma once
// Access to a window's controls by their numeric ids, and the label tables that give a window its
// caption and label texts from the string table at opening. Mixed into the pages and dialogs of the
// program and of the GUI library alike, so the logic and the tests talk to controls by id whatever
// widget class stands behind them.
#include <QString>

#include <map>

class QWidget;

// One entry of a label table: the control and the string that becomes its text. Control id -2
// stands for the caption; control id 0 ends the table.
struct WgLabel {
    int controlId;
    unsigned stringId;
};

class WgDialogBase {
public:
    static constexpr int CAPTION_ID = -2;
    static constexpr const char* CONTROL_ID_PROPERTY = "controlId";

    explicit WgDialogBase(QWidget* self);
    virtual ~WgDialogBase();
    WgDialogBase(const WgDialogBase&) = delete;
    WgDialogBase& operator=(const WgDialogBase&) = delete;

    // Files a control under its id (the id is also set as the widget's "controlId" property).
    void AddControl(int id, QWidget* control);
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // Text of labels, buttons, line and text edits, group boxes, combo boxes (the current text).
    // Empty for an unknown id.
    QString ControlText(int id) const;
    bool SetControlText(int id, const QString& text);
    // The same for any widget, filed or not; false for a null or text-less widget.
    static bool SetTextOf(QWidget* w, const QString& text);
    // A label's text as the accessible name of the control it labels: without the mnemonic
    // marker and the closing colon.
    static QString AccessibleNameOf(QString label);
    bool IsControlEnabled(int id) const;
    bool EnableControl(int id, bool enable);
    // Visible as far as the window is concerned: neither it nor a box around it is hidden, even
    // while the window itself is not on screen.
    bool IsControlVisible(int id) const;
    bool ShowControl(int id, bool show);
    bool IsChecked(int id) const;
    bool SetChecked(int id, bool checked);
    // Current row of a combo box or list; -1 for none or an unknown id.
    int Selection(int id) const;
    bool SetSelection(int id, int row);

    // Sets the caption and label texts of the table (ends at control id 0). Texts are looked up
    // along the resource chain; an id missing everywhere leaves the control's text alone.
    void ApplyLabels(const WgLabel* table);
    // Enables or disables every filed control except those listed (a list ending in id 0; null
    // for none), e.g. all but Cancel for a profile the user may only look at.
    void EnableAllExcept(const int* keepIds, bool enable);

    QString Caption() const { return m_caption; }
    // The caption of this window: a dialog's window title, a page's tab text.
    virtual void SetCaption(const QString& caption);

protected:
    QWidget* Self() const { return m_self; }

private:
    QWidget* m_self;
    std::map<int, QWidget*> m_controls;
    QString m_caption;
};
