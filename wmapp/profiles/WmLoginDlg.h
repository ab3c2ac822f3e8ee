#pragma once
// The login dialog of the secret agent: asks the fields a network wants at this connection (user
// name, password, PIN, passphrase or WEP key) for the profile named in its caption, secrets
// masked, with OK and Cancel. What it shows and the answer come from WmLoginModel; the dialog
// hands the answer to `done` exactly once (OK, Cancel, Esc or the close box), unless it is
// withdrawn because the connection attempt ended.
#include <QDialog>

#include <functional>

#include "wmapp/profiles/WmLoginModel.h"
#include "wmapp/window/WmDialogBase.h"

class QLabel;
class QLineEdit;

class WmLoginDlg : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_INTRO = 1301;
    static constexpr int IDC_REFUSED = 1302;
    // Each field's label has the id before its edit's.
    static constexpr int IDC_USER_NAME = 1311;
    static constexpr int IDC_PASSWORD = 1313;
    static constexpr int IDC_PIN = 1315;
    static constexpr int IDC_KEY = 1317;  // passphrase or WEP key

    using Done = std::function<void(const WcCredentialAnswer&)>;

    WmLoginDlg(const WcCredentialRequest& request, Done done, QWidget* parent = nullptr);
    ~WmLoginDlg() override;

    // Texts, the fields asked for, OK's state. Runs when the dialog first shows; a test may call it.
    bool OnInitDialog();
    void OnOK();
    void OnCancel();
    // Closes without an answer.
    void Withdraw();

    const WmLoginModel& Model() const { return m_model; }
    // The edit of a field kind (WcCredentialField).
    static int EditId(uint32_t kind);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<QString> Values() const;
    void UpdateOk();
    void Finish(const WcCredentialAnswer& answer, int result);

    WmLoginModel m_model;
    Done m_done;
    bool m_initialized = false;
    bool m_finished = false;
};
