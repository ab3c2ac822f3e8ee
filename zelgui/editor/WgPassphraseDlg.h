#pragma once
// The WPA/WPA2 passphrase dialog: one masked edit for the passphrase. The caller fills the public
// members, runs the dialog and, after OK, takes the passphrase back; Cancel leaves it as it was.
// The rules of an acceptable passphrase live in WgPassphraseModel.
#include "zelgui/editor/WgDialog.h"

class WgMaskEdit;

class WgPassphraseDlg : public WgDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4007;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_PROMPT = 5047;
    static constexpr int IDC_PASSPHRASE = 5072;
    static constexpr int MAX_LENGTH = 64;
    static constexpr unsigned IDS_CAPTION = 5183;

    explicit WgPassphraseDlg(QWidget* parent = nullptr);
    ~WgPassphraseDlg() override;

    // Sets the texts and shows the passphrase. Runs when the dialog is shown, once per opening; a
    // test may call it first.
    bool OnInitDialog();
    void OnOK() override;

    // In and out.
    QString m_passphrase;
    // In only: the profile is locked for this user; only Cancel is offered.
    bool m_locked = false;

protected:
    void DoDataExchange(bool save) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    WgMaskEdit* m_edit = nullptr;
    bool m_initialized = false;
};
