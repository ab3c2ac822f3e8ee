#pragma once
// The Advanced Statistics dialog: the adapter's 802.11 frame counters in a Transmit and a Receive
// group, redrawn on a timer of the dialog's own until the user closes it. The values come from
// WmAdvancedStatisticsModel; the timer's reads never wait for the library lock: a tick that finds
// it busy is skipped and the next one tries again.
#include <QDialog>
#include <QTimer>

#include <cstdint>

#include "wmapp/status/WmAdvancedStatisticsModel.h"
#include "wmapp/window/WmDialogBase.h"

class WmStatusSource;

class WmAdvancedStatistics : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 137;
    static constexpr unsigned IDS_CAPTION = 2240;
    static constexpr int IDOK = 1;
    static constexpr int IDC_TRANSMIT_GROUP = 1007;
    static constexpr int IDC_RECEIVE_GROUP = 1008;
    static constexpr int TIMER_ID = 103;

    // source may be null (nothing to read) and must outlive the dialog.
    explicit WmAdvancedStatistics(WmStatusSource* source, QWidget* parent = nullptr);
    ~WmAdvancedStatistics() override;

    // The refresh period in milliseconds; set before the dialog opens.
    void SetRefreshPeriod(uint32_t ms) { m_period = ms; }
    uint32_t RefreshPeriod() const { return m_period; }

    // Labels, the timer and a first refresh; runs once, when the dialog first shows.
    bool OnInitDialog();
    // Reads the monitor again and redraws; the caller holds the library lock.
    void Refresh();
    // A tick of the timer: refreshes when the library lock is free at once. True when it refreshed.
    bool OnTimer();

    bool IsTimerActive() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }
    const WmAdvancedStatisticsModel& Model() const { return m_model; }

    // Context help topic of a control of this dialog; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildLayout();
    void ShowValues();
    void OnHelp();

    WmStatusSource* m_source;
    WmAdvancedStatisticsModel m_model;
    QTimer m_timer;
    uint32_t m_period = 3000;
    bool m_initialized = false;
};
