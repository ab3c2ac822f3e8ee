/*
 * Implements the selection context over WmAppConfig, the machine settings and Qt dialogs. The
 * vendor comes from the context when one exists and from the machine setting otherwise. The
 * fast-switch flag is read and written in the machine settings, and the supplicant request goes
 * through the context only while it has an adapter. Both dialogs run modally, parented to the
 * owner window while it still exists. The progress dialog is given a callback that reads the
 * active client software.
 */
#include "wmapp/system/WmClientSoftwareConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmSelectClientSoftwareDlg.h"
#include "zelgui/services/WgSettings.h"

WmClientSoftwareConfig::WmClientSoftwareConfig(QWidget* owner, int progressPeriodMs)
    : m_owner(owner), m_progressPeriodMs(progressPeriodMs) {}

DWORD WmClientSoftwareConfig::GetVendor() {
    WmAppConfig* config = WmAppConfig::Instance();
    return config ? config->GetVendor() : WgSettings::MachineDword(WgSettings::Machine::Vendor, true);
}

DWORD WmClientSoftwareConfig::GetActiveSuppType() { return WmAppConfig::GetActiveSuppType(); }

DWORD WmClientSoftwareConfig::GetShowFastSwitchDialog() {
    return WgSettings::MachineDword(WgSettings::Machine::ShowFastSwitchDialog, true);
}

bool WmClientSoftwareConfig::SetShowFastSwitchDialog(DWORD value) {
    return WgSettings::SetMachineDword(WgSettings::Machine::ShowFastSwitchDialog.name, value, true);
}

bool WmClientSoftwareConfig::RunSelectDialog(WmClientSoftwareChoice& choice) {
    // QPointer yields null once the owner is destroyed, so the dialog is then made without a
    // parent instead of a dangling one.
    WmSelectClientSoftwareDlg dialog(choice, m_owner.data());
    // Any exec result other than QDialog::Accepted, such as a rejected dialog, returns false.
    return dialog.exec() == QDialog::Accepted;
}

bool WmClientSoftwareConfig::SetActiveSupplicant(DWORD value) {
    // Without an adapter nothing was asked, though the library's pass-through would answer success.
    WmAppConfig* config = WmAppConfig::Instance();
    return config && WmAppConfig::Adapter() && config->SetActiveSupplicant(value) == WC_STATUS_SUCCESS;
}

void WmClientSoftwareConfig::RunProgressDialog(DWORD value, bool requested) {
    WmClientSoftwareProgressDlg dialog(
        value, requested, [] { return WmAppConfig::GetActiveSuppType(); }, m_owner.data(), m_progressPeriodMs);
    dialog.exec();
}
