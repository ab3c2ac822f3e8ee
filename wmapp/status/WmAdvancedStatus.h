#pragma once
// The Advanced Status dialog: network, authentication, access point, signal, rates and channel of
// the adapter, redrawn on a timer of the dialog's own until the user closes it. The values come
// from WmAdvancedStatusModel; the timer's reads never wait for the library lock: a tick that finds
// it busy is skipped and the next one tries again. The refresh period is fixed at opening.
#include <QDialog>
#include <QTimer>

#include <cstdint>

#include "wmapp/status/WmAdvancedStatusModel.h"
#include "wmapp/window/WmDialogBase.h"

class WgAdapterMonitor;
class WmAdvancedStatusSource;

class WmAdvancedStatus : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 136;
    static constexpr unsigned IDS_CAPTION = 2210;
    static constexpr int IDOK = 1;
    static constexpr int TIMER_ID = 102;

    // source may be null (nothing to read) and must outlive the dialog.
    explicit WmAdvancedStatus(WmAdvancedStatusSource* source, QWidget* parent = nullptr);
    ~WmAdvancedStatus() override;

    // Runs the dialog modally with the monitor's refresh period; answers the dialog's result.
    static int Run(WmAdvancedStatusSource& source, QWidget* parent);
    // The refresh period the monitor's display settings give (the default without a monitor, or
    // while the library is busy: the click must not hang on it).
    static uint32_t MonitorRefreshPeriod(WgAdapterMonitor* monitor);

    // The refresh period in milliseconds; set before the dialog opens.
    void SetRefreshPeriod(uint32_t ms) { m_period = ms; }
    uint32_t RefreshPeriod() const { return m_period; }

    // Labels, the timer and a first refresh; runs once, when the dialog first shows.
    bool OnInitDialog();
    // Reads the adapter again and redraws; the caller holds the library lock.
    void Refresh();
    // A tick of the timer: refreshes when the library lock is free at once. True when it refreshed.
    bool OnTimer();

    bool IsTimerActive() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }
    const WmAdvancedStatusModel& Model() const { return m_model; }

    // Context help topic of a control of this dialog; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildLayout();
    void ShowValues();
    void OnHelp();

    WmAdvancedStatusSource* m_source;
    WmAdvancedStatusModel m_model;
    QTimer m_timer;
    uint32_t m_period = 3000;
    bool m_initialized = false;
};
