#pragma once
// The Select Client Software dialog: which software controls the wireless device (the system's
// wireless service, this program or a third-party tool), and, when the program offers it by itself
// at start, a box to stop offering it. It shows a WmClientSoftwareChoice and hands OK back to it.
#include <QDialog>

#include "wmapp/window/WmDialogBase.h"

class QSpacerItem;
class QVBoxLayout;
class WmClientSoftwareChoice;

class WmSelectClientSoftwareDlg : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 200;
    static constexpr unsigned IDS_CAPTION = 2518;
    static constexpr unsigned IDS_THIS_UTILITY = 2521;
    static constexpr unsigned IDS_PRODUCT_NAME = 8100;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_GROUP = 1211;
    static constexpr int IDC_DONT_SHOW = 1215;
    static constexpr int IDC_SYSTEM_SERVICE = 1224;
    static constexpr int IDC_THIS_UTILITY = 1225;
    static constexpr int IDC_THIRD_PARTY = 1226;

    WmSelectClientSoftwareDlg(WmClientSoftwareChoice& choice, QWidget* parent = nullptr);
    ~WmSelectClientSoftwareDlg() override;

    // Texts, the offered choices and the preset; runs once when the dialog is shown.
    bool OnInitDialog();
    void OnOK();
    void OnCancel();

    // The help topic of a control; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WmClientSoftwareChoice& m_choice;
    QVBoxLayout* m_choices = nullptr;
    QSpacerItem* m_above = nullptr;
    QSpacerItem* m_below = nullptr;
    bool m_initialized = false;
};
