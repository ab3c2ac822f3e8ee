#pragma once
// The client software selection's context over the program: the machine's settings, the adapter
// context and dialogs owned by the given window. The progress window's period may be shortened for
// tests and demonstrations.
#include <QPointer>
#include <QWidget>

#include "wmapp/system/WmClientSoftwareContext.h"
#include "wmapp/system/WmClientSoftwareProgressDlg.h"

class WmClientSoftwareConfig : public WmClientSoftwareContext {
public:
    explicit WmClientSoftwareConfig(QWidget* owner = nullptr,
                                    int progressPeriodMs = WmClientSoftwareProgressDlg::TIMER_PERIOD_MS);

    DWORD GetVendor() override;
    DWORD GetActiveSuppType() override;
    DWORD GetShowFastSwitchDialog() override;
    bool SetShowFastSwitchDialog(DWORD value) override;
    bool RunSelectDialog(WmClientSoftwareChoice& choice) override;
    bool SetActiveSupplicant(DWORD value) override;
    void RunProgressDialog(DWORD value, bool requested) override;

private:
    QPointer<QWidget> m_owner;
    int m_progressPeriodMs;
};
