#pragma once
// The order profiles dialog: which stored profiles take part in automatic profile selection, and in
// which order they are tried. The caller hands in the names of all stored profiles and the current
// ordered selection; OK replaces the selection with the selected list top to bottom, Cancel leaves
// it alone. The rules live in WgOrderProfilesModel; the dialog shows the model and forwards the
// user's clicks to it.
#include <QStringList>

#include "zelgui/editor/WgDialog.h"
#include "zelgui/editor/WgOrderProfilesModel.h"

class QListWidget;

class WgOrderProfilesDlg : public WgDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4000;

    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_AVAILABLE_GROUP = 5212;
    static constexpr int IDC_SELECTED_GROUP = 5213;
    static constexpr int IDC_AVAILABLE = 5088;
    static constexpr int IDC_SELECTED = 5089;
    static constexpr int IDC_ADD = 5084;
    static constexpr int IDC_REMOVE = 5085;
    static constexpr int IDC_MOVE_UP = 5086;
    static constexpr int IDC_MOVE_DOWN = 5087;

    static constexpr unsigned IDS_CAPTION = 5009;

    // available: every stored profile, in the caller's order. selected: the automatic selection,
    // read at each opening and replaced on OK; it must outlive the dialog's runs.
    WgOrderProfilesDlg(const QStringList& available, QStringList& selected, QWidget* parent = nullptr);
    ~WgOrderProfilesDlg() override;

    // Sets the texts and fills both lists. Runs when the dialog is shown, once per opening; a test
    // may call it first.
    bool OnInitDialog();
    void OnOK() override;

    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    // A new selection in the available list: sets Add.
    void OnSelchangeAvailable();
    // A new selection in the selected list: sets Move up, Move down and Remove.
    void OnSelchangeSelected();
    // Fills the available list again with what is not selected.
    void UpdateAvailable();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void NameControls();
    void ShowAvailable();
    void ShowSelected();
    void ShowList(QListWidget* list, const QStringList& entries, int row);
    void UpdateButtons();
    // The row a list has selected, -1 for none.
    static int SelectedRowOf(const QListWidget* list);

    const QStringList m_availableNames;
    QStringList& m_selectedNames;
    WgOrderProfilesModel m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    bool m_initialized = false;
    // Set while the dialog itself changes a list, which is no choice of the user's.
    bool m_showing = false;
};
