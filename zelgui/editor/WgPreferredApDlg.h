#pragma once
// The preferred access points of a profile: four MAC addresses as 12 hexadecimal digits each,
// typed in clear. The caller fills the public members, runs the dialog and, after OK, takes the
// addresses back (upper case); Cancel leaves them as they were.
#include <array>

#include "zelgui/editor/WgDialog.h"

class WgMaskEdit;

class WgPreferredApDlg : public WgDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4010;
    static constexpr int AP_COUNT = 4;
    static constexpr int ADDRESS_LENGTH = 12;

    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_GROUP = 1006;
    static constexpr int IDC_LABEL1 = 2019;  // to 2022
    static constexpr int IDC_AP1 = 5104;
    static constexpr int IDC_AP2 = 5106;
    static constexpr int IDC_AP3 = 5107;
    static constexpr int IDC_AP4 = 5108;

    static constexpr unsigned IDS_CAPTION = 5170;
    static constexpr unsigned IDS_ADVANCED_CAPTION = 4022;
    static constexpr unsigned IDS_WRONG_LENGTH = 4110;

    explicit WgPreferredApDlg(QWidget* parent = nullptr);
    ~WgPreferredApDlg() override;

    static int EditId(int index);
    static int LabelId(int index) { return IDC_LABEL1 + index; }
    // The first entry that is neither empty nor exactly 12 characters long; -1 when all are.
    static int FirstWrongLength(const std::array<QString, AP_COUNT>& aps);

    // Sets the texts and shows the members. Runs when the dialog is shown, once per opening; a
    // test may call it first.
    bool OnInitDialog();
    void OnOK() override;

    // In and out.
    std::array<QString, AP_COUNT> m_aps;
    // In only: the profile is locked for this user; only Cancel is offered.
    bool m_locked = false;

protected:
    void DoDataExchange(bool save) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::array<WgMaskEdit*, AP_COUNT> m_edits{};
    bool m_initialized = false;
};
