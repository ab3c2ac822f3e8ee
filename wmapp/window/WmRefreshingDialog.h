#pragma once
// A dialog that reads the adapter again on a timer of its own until the user closes it (Advanced
// Status, Advanced Statistics). The period is fixed at opening; a tick never waits for the library
// lock: one that finds it busy is skipped and the next tries again. F1 opens the manual at the
// topic of the control with the focus, or at the dialog's own topic (that of its OK button).
#include <QDialog>
#include <QTimer>

#include <cstdint>

#include "wmapp/window/WmDialogBase.h"

class WgAdapterMonitor;
class QShowEvent;

class WmRefreshingDialog : public QDialog, public WmDialogBase {
public:
    static constexpr int IDOK = 1;

    explicit WmRefreshingDialog(QWidget* parent = nullptr);
    ~WmRefreshingDialog() override;

    // The refresh period the monitor's display settings give (the default without a monitor, or
    // while the library is busy: the click that opens the dialog must not hang on it).
    static uint32_t MonitorRefreshPeriod(WgAdapterMonitor* monitor);

    // The refresh period in milliseconds; set before the dialog opens.
    void SetRefreshPeriod(uint32_t ms) { m_period = ms; }
    uint32_t RefreshPeriod() const { return m_period; }

    // Labels, the timer and a first refresh; runs once, when the dialog first shows (a test may call
    // it first).
    bool OnInitDialog();
    // Reads the adapter again and redraws; the caller holds the library lock.
    virtual void Refresh() = 0;
    // A tick of the timer: refreshes when the library lock is free at once. True when it refreshed.
    bool OnTimer();

    bool IsTimerActive() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }

protected:
    // The dialog's own part of OnInitDialog.
    virtual bool InitDialog() = 0;
    // Starts the timer with the period (a period of 0, which would spin the user-interface thread,
    // gets the default) and runs a first tick.
    void StartRefreshing();
    // The help topic of a control of the dialog; 0 for none.
    virtual unsigned ControlHelpTopic(int controlId) const = 0;

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void OnHelp();

    QTimer m_timer;
    uint32_t m_period = 3000;
    bool m_initialized = false;
};
