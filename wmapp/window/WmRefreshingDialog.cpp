/*
 * The first show runs OnInitDialog, whose InitDialog part may call StartRefreshing; each timer
 * tick then calls Refresh only under a lock taken without waiting, and done stops the timer.
 */
#include "wmapp/window/WmRefreshingDialog.h"

#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>

#include <mutex>

#include "wmapp/window/WmHelp.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgMonitorState.h"

WmRefreshingDialog::WmRefreshingDialog(QWidget* parent) : QDialog(parent), WmDialogBase(this) {
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
}

WmRefreshingDialog::~WmRefreshingDialog() = default;

uint32_t WmRefreshingDialog::MonitorRefreshPeriod(WgAdapterMonitor* monitor) {
    std::unique_lock<std::recursive_mutex> library = WmMonitorGate::TryLock();
    // A busy lock gives the interval of a default WgMonitorState rather than blocking the click.
    if (!monitor || !library.owns_lock()) return WgMonitorState().GetRefreshInterval();
    return monitor->GetMonitorState().GetRefreshInterval();
}

bool WmRefreshingDialog::OnTimer() {
    std::unique_lock<std::recursive_mutex> library = WmMonitorGate::TryLock();
    if (!library.owns_lock()) return false;
    Refresh();
    return true;
}

void WmRefreshingDialog::StartRefreshing() {
    m_timer.start(static_cast<int>(m_period ? m_period : WgMonitorState::DEFAULT_REFRESH_INTERVAL));
    // The immediate tick fills the dialog without waiting a whole period; it too is skipped when
    // the lock is busy.
    OnTimer();
}

bool WmRefreshingDialog::OnInitDialog() {
    m_initialized = true;
    return InitDialog();
}

void WmRefreshingDialog::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // so only the first show the program asks for initializes; m_initialized also stops a second
    // run after a test called OnInitDialog.
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    QDialog::showEvent(event);
}

void WmRefreshingDialog::done(int result) {
    // Stopped first, so no tick refreshes a closing dialog.
    m_timer.stop();
    QDialog::done(result);
}

void WmRefreshingDialog::OnHelp() {
    QWidget* focus = focusWidget();
    const int id = focus ? focus->property(CONTROL_ID_PROPERTY).toInt() : 0;
    const unsigned topic = ControlHelpTopic(id);
    // A focused control without the property yields id 0, and a topic of 0 falls back to the OK
    // button's topic.
    WmHelp::OpenManualAt(this, topic ? topic : ControlHelpTopic(IDOK));
}
