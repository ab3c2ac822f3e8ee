#pragma once
// The window that waits while another client software takes the adapter over: the text, a bar and
// an OK button that appears with the outcome. It has no caption and no close box, and neither
// Escape nor the window manager closes it before the outcome is shown. Timer 200 drives the wait
// (every 5 s; tests pass a shorter period).
#include <QDialog>

#include <functional>
#include <memory>

#include "platform/RegistryTypes.h"
#include "wmapp/system/WmClientSoftwareProgress.h"
#include "wmapp/window/WmDialogBase.h"

class QProgressBar;

class WmClientSoftwareProgressDlg : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 198;
    static constexpr int IDOK = 1;
    static constexpr int IDC_PROGRESS = 1213;
    static constexpr int IDC_TEXT = 1214;
    static constexpr unsigned TIMER_ID = 200;
    static constexpr int TIMER_PERIOD_MS = 5000;

    // readActive: the client software now in control.
    WmClientSoftwareProgressDlg(DWORD value, bool requested, std::function<DWORD()> readActive,
                                QWidget* parent = nullptr, int periodMs = TIMER_PERIOD_MS);
    ~WmClientSoftwareProgressDlg() override;

    // Texts, bar and timer; runs once when the dialog is shown.
    bool OnInitDialog();
    // One tick of timer 200.
    void OnTimer(unsigned timerId);
    const WmClientSoftwareProgress& Progress() const { return m_progress; }
    bool TimerRunning() const { return m_timerId != 0; }

    // The program may close the window at any time (it ends, say); the user only once it is over.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowProgress();
    void StopTimer();

    WmClientSoftwareProgress m_progress;
    std::function<DWORD()> m_readActive;
    int m_periodMs;
    int m_timerId = 0;
    bool m_initialized = false;
    QProgressBar* m_bar = nullptr;
};
