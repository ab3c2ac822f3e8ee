#pragma once
// The Connection Status window: a small stand-alone summary of the connection (active profile,
// automatic profile selection, link state and quality, network name, rates, the adapter's
// address) with a badge naming the bands and modes the adapter supports. Modeless and top-level;
// it refreshes itself on a timer of its own while it is open. The values and the badge come from
// WmConnectionStatusModel; the timer's reads never wait for the library lock: a tick that finds it
// busy is tried again shortly.
#include <QDialog>
#include <QTimer>

#include "wmapp/status/WmConnectionStatusModel.h"
#include "wmapp/window/WmDialogBase.h"

class QLabel;
class WmConnectionStatusBadgeSource;
class WmStatusSource;

class WmConnectionStatus : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 140;
    static constexpr unsigned IDS_CAPTION = 2320;
    static constexpr int IDOK = 1;
    static constexpr int IDC_BADGE = 1193;
    static constexpr unsigned IDI_SMALL_ICON = 8050;
    static constexpr int TIMER_ID = 105;
    static constexpr int REFRESH_PERIOD_MS = 4000;
    // How soon a refresh that found the library busy is tried again.
    static constexpr int RETRY_MS = 250;

    // Both sources may be null (nothing to show) and must outlive the dialog.
    WmConnectionStatus(WmStatusSource* source, WmConnectionStatusBadgeSource* badges, QWidget* parent = nullptr);
    ~WmConnectionStatus() override;

    // Labels, the timer and a first refresh; runs once, when the window first shows.
    bool OnInitDialog();
    // Reads every value again and redraws; the caller holds the library lock.
    void Refresh();
    // A tick of the timer: refreshes when the library lock is free at once. True when it refreshed.
    bool OnTimer();
    // Chooses the badge again (the adapter was removed or inserted) and redraws only the picture.
    void RefreshPicture();

    bool IsTimerActive() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }
    bool IsRetryPending() const { return m_retry.isActive(); }
    const WmConnectionStatusModel& Model() const { return m_model; }
    // The badge the picture holds, or WmConnectionStatusBadge::NONE.
    unsigned ShownBadge() const { return m_shownBadge; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildLayout();
    void ShowValues();
    void ShowBadge();

    WmStatusSource* m_source;
    WmConnectionStatusBadgeSource* m_badges;
    WmConnectionStatusModel m_model;
    QLabel* m_picture = nullptr;
    unsigned m_shownBadge = 0;
    // The model's badge the picture was last set for.
    unsigned m_appliedBadge = 0;
    bool m_pictureApplied = false;
    QTimer m_timer;
    QTimer m_retry;
    bool m_initialized = false;
};
