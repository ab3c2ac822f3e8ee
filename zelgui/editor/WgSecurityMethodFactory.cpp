/*
 * Supplies the default makers and the modal run for the Security page's method dialogs. The six
 * EAP makers answer none, so Configure returns false for those types. The WEP keys and passphrase
 * makers build their dialogs on the given parent. RunModal blocks in the dialog's exec and returns
 * its result, which the configurator compares with QDialog::Accepted.
 */
#include "zelgui/editor/WgSecurityMethodFactory.h"

#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/editor/WgSecurityMethodFast.h"
#include "zelgui/editor/WgSecurityMethodGtc.h"
#include "zelgui/editor/WgSecurityMethodLeap.h"
#include "zelgui/editor/WgSecurityMethodSim.h"
#include "zelgui/editor/WgSecurityMethodTls.h"
#include "zelgui/editor/WgSecurityMethodTtls.h"
#include "zelgui/editor/WgWepKeysDlg.h"

WgSecurityMethodFactory::~WgSecurityMethodFactory() = default;

std::unique_ptr<WgSecurityMethodLeap> WgSecurityMethodFactory::CreateLeap(QWidget*) { return nullptr; }
std::unique_ptr<WgSecurityMethodGtc> WgSecurityMethodFactory::CreateGtc(QWidget*) { return nullptr; }
std::unique_ptr<WgSecurityMethodTtls> WgSecurityMethodFactory::CreateTtls(QWidget*) { return nullptr; }
std::unique_ptr<WgSecurityMethodTls> WgSecurityMethodFactory::CreateTls(QWidget*) { return nullptr; }
std::unique_ptr<WgSecurityMethodSim> WgSecurityMethodFactory::CreateSim(QWidget*) { return nullptr; }
std::unique_ptr<WgSecurityMethodFast> WgSecurityMethodFactory::CreateFast(QWidget*) { return nullptr; }

std::unique_ptr<WgWepKeysDlg> WgSecurityMethodFactory::CreateWepKeys(QWidget* parent) {
    return std::make_unique<WgWepKeysDlg>(parent);
}

std::unique_ptr<WgPassphraseDlg> WgSecurityMethodFactory::CreatePassphrase(QWidget* parent) {
    return std::make_unique<WgPassphraseDlg>(parent);
}

// The dialog must not be null; Run checks this before calling.
int WgSecurityMethodFactory::RunModal(QDialog* dialog) { return dialog->exec(); }
