#pragma once
// The Display Settings dialog: signal units, refresh interval and statistics mode of the adapter
// monitor. It edits a copy of the monitor's state; the window hands the copy back on OK.
#include <QDialog>

#include "wmapp/window/WmDialogBase.h"
#include "zelgui/monitor/WgMonitorState.h"

class QLineEdit;
class QSpinBox;

class WmDisplaySettingsDlg : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 144;
    static constexpr unsigned IDS_CAPTION = 2380;
    static constexpr unsigned IDS_INTERVAL_RANGE = 2793;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_UNITS_LABEL = 1008;
    static constexpr int IDC_UNITS_GROUP = 1189;
    static constexpr int IDC_PERCENT = 1183;
    static constexpr int IDC_DBM = 1184;
    static constexpr int IDC_INTERVAL_LABEL = 1190;
    static constexpr int IDC_INTERVAL = 1185;
    static constexpr int IDC_INTERVAL_SPIN = 1186;
    static constexpr int IDC_DISPLAY_LABEL = 1191;
    static constexpr int IDC_DISPLAY_GROUP = 1192;
    static constexpr int IDC_RELATIVE = 1187;
    static constexpr int IDC_CUMULATIVE = 1188;
    static constexpr unsigned MIN_SECONDS = 1;
    static constexpr unsigned MAX_SECONDS = 5;

    explicit WmDisplaySettingsDlg(QWidget* parent = nullptr);
    ~WmDisplaySettingsDlg() override;

    void SetState(const WgMonitorState& state) { m_state = state; }
    const WgMonitorState& State() const { return m_state; }

    // Shows the state: the interval in whole seconds, kept within 1 to 5.
    bool OnInitDialog();
    // Refuses an interval outside 1 to 5 with a message and stays open; otherwise stores the
    // choices into the state and closes with Accepted.
    void OnOK();
    // Changes nothing; closes with Rejected.
    void OnCancel();

    // The interval in seconds of the interval field's text; false when it is not a whole number
    // within 1 to 5.
    static bool ParseInterval(const QString& text, unsigned* seconds);
    // Context help topic of a control; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WgMonitorState m_state;
    QSpinBox* m_spin = nullptr;
    QLineEdit* m_interval = nullptr;
};
