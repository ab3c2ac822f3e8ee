#pragma once
// The dialog that offers to take the adapter from the system's wireless service: the question, a
// "don't show this message again" box, Yes (the default) and No. It shows the prompt's text and
// hands the answer to the prompt, which does the work; Yes closes with OK once the adapter is taken.
// Closing the window counts as No.
#include <QDialog>

#include "wmapp/window/WmDialogBase.h"

class WmZeroConfigPrompt;

class WmDisableZeroConfigDlg : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 146;
    static constexpr unsigned IDS_CAPTION = 2405;
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int IDC_DONT_SHOW = 1194;
    static constexpr int IDC_TEXT = 1195;

    explicit WmDisableZeroConfigDlg(WmZeroConfigPrompt& prompt, QWidget* parent = nullptr);
    ~WmDisableZeroConfigDlg() override;

    // Texts from the string table and the question; runs once when the dialog is shown.
    bool OnInitDialog();
    void OnYes();
    void OnNo();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WmZeroConfigPrompt& m_prompt;
    bool m_initialized = false;
};
