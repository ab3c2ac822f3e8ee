#pragma once
// The Scan List Column settings dialog: which optional columns the list of networks shows, and in
// which order. Two lists (available, selected) with arrow buttons between them; OK stores both
// lists in the user's settings. The lists and the buttons' rules live in WmScanColumnsModel.
#include <QDialog>

#include "wmapp/profiles/WmScanColumnsModel.h"
#include "wmapp/window/WmDialogBase.h"

class QListWidget;

class WmScanColumnsDlg : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 182;
    static constexpr unsigned IDS_CAPTION = 130;
    static constexpr unsigned IDS_SAVE_FAILED = 2744;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_ADD = 1201;
    static constexpr int IDC_REMOVE = 1202;
    static constexpr int IDC_DOWN = 1203;
    static constexpr int IDC_UP = 1204;
    static constexpr int IDC_SELECTED = 1205;
    static constexpr int IDC_AVAILABLE = 1206;
    static constexpr int IDC_AVAILABLE_LABEL = 1207;
    static constexpr int IDC_SELECTED_LABEL = 1208;

    explicit WmScanColumnsDlg(QWidget* parent = nullptr);
    ~WmScanColumnsDlg() override;

    // Runs the dialog modally, as the main window's Options menu opens it; answers its result.
    static int Run(QWidget* parent);

    // Texts and pictures, the stored lists, the first entry of each list selected, the buttons.
    // Runs when the dialog first shows; a test may call it first.
    bool OnInitDialog();
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    // Stores both lists and closes with Accepted; when they cannot be stored, says so and stays
    // open.
    void OnOK();
    void OnCancel();

    const WmScanColumnsModel& Model() const { return m_model; }
    // The column numbers a list box holds, in its order.
    WmScanColumns::List BoxEntries(int listId) const;

    // Context help topic of a control; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillBoxes();
    void UpdateButtons();
    void OnBoxSelection(WmScanColumnsModel::Box box, int row);

    WmScanColumnsModel m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    bool m_initialized = false;
    bool m_filling = false;
};
