#pragma once
// Makes the settings dialog of a security method for the Security page and runs it modally. The
// key dialogs exist; the EAP method dialogs are not part of the library yet, so their makers answer
// none and "Configure..." then opens nothing. Tests replace the makers and the modal run.
#include <memory>

class QDialog;
class QWidget;
class WgPassphraseDlg;
class WgSecurityMethodFast;
class WgSecurityMethodGtc;
class WgSecurityMethodLeap;
class WgSecurityMethodSim;
class WgSecurityMethodTls;
class WgSecurityMethodTtls;
class WgWepKeysDlg;

class WgSecurityMethodFactory {
public:
    virtual ~WgSecurityMethodFactory();

    virtual std::unique_ptr<WgSecurityMethodLeap> CreateLeap(QWidget* parent);
    virtual std::unique_ptr<WgSecurityMethodGtc> CreateGtc(QWidget* parent);
    virtual std::unique_ptr<WgSecurityMethodTtls> CreateTtls(QWidget* parent);
    virtual std::unique_ptr<WgSecurityMethodTls> CreateTls(QWidget* parent);
    virtual std::unique_ptr<WgSecurityMethodSim> CreateSim(QWidget* parent);
    virtual std::unique_ptr<WgSecurityMethodFast> CreateFast(QWidget* parent);
    virtual std::unique_ptr<WgWepKeysDlg> CreateWepKeys(QWidget* parent);
    virtual std::unique_ptr<WgPassphraseDlg> CreatePassphrase(QWidget* parent);

    // Runs the dialog modally; its result (QDialog::Accepted after OK).
    virtual int RunModal(QDialog* dialog);
};
