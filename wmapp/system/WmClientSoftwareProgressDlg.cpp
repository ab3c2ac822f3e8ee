/*
 * Shows a WmClientSoftwareProgress and drives it. The first show from the program fills the text
 * and bar and starts a Qt timer; each timer event ticks the model and repaints, and the timer
 * stops once the model has finished. Escape and close requests are refused until then, and done
 * stops the timer on every way out.
 */
#include "wmapp/system/WmClientSoftwareProgressDlg.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "platform/ResourceChain.h"

// A period of zero or less falls back to 5000 ms.
WmClientSoftwareProgressDlg::WmClientSoftwareProgressDlg(DWORD value, bool requested, std::function<DWORD()> readActive,
                                                         QWidget* parent, int periodMs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint),
      WmDialogBase(this),
      m_progress(value, requested),
      m_readActive(std::move(readActive)),
      m_periodMs(periodMs > 0 ? periodMs : TIMER_PERIOD_MS) {
    auto* outer = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setMinimumWidth(320);
    AddControl(IDC_TEXT, text);
    outer->addWidget(text);
    m_bar = new QProgressBar(this);
    m_bar->setRange(WmClientSoftwareProgress::RANGE_MIN, WmClientSoftwareProgress::RANGE_MAX);
    AddControl(IDC_PROGRESS, m_bar);
    outer->addWidget(m_bar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    AddControl(IDOK, ok);
    // The button stays hidden until ShowProgress sees the wait finished.
    ok->setVisible(false);
    connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The button's place is kept while it is hidden, so the window does not jump when it appears.
    QSizePolicy keep = ok->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ok->setSizePolicy(keep);
    outer->addWidget(buttons);
}

WmClientSoftwareProgressDlg::~WmClientSoftwareProgressDlg() = default;

void WmClientSoftwareProgressDlg::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore, so only the program's own
    // show runs the setup; m_initialized also guards a second such show.
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmClientSoftwareProgressDlg::OnInitDialog() {
    if (m_initialized) return true;
    m_initialized = true;
    ShowProgress();
    // A refused request is already finished, so no timer starts and the OK button shows at once.
    if (!m_progress.Finished()) m_timerId = startTimer(m_periodMs);
    return true;
}

void WmClientSoftwareProgressDlg::timerEvent(QTimerEvent* event) {
    // Qt hands out its own timer ids, so the one from startTimer is mapped onto TIMER_ID; OnTimer
    // can also be called directly with TIMER_ID.
    if (event->timerId() == m_timerId) {
        OnTimer(TIMER_ID);
        return;
    }
    QDialog::timerEvent(event);
}

void WmClientSoftwareProgressDlg::OnTimer(unsigned timerId) {
    if (timerId != TIMER_ID) return;
    m_progress.Tick(m_readActive);
    ShowProgress();
    if (m_progress.Finished()) StopTimer();
}

void WmClientSoftwareProgressDlg::ShowProgress() {
    // The text is loaded again on each call, because TextId changes when the wait ends.
    const QString text = ResourceChain::Instance().LoadString(m_progress.TextId());
    SetControlText(IDC_TEXT, text);
    m_bar->setValue(m_progress.Position());
    // Assistive tools read the bar with what it measures.
    m_bar->setAccessibleName(ResourceChain::Instance().LoadString(WmClientSoftwareProgress::IDS_IN_PROGRESS));
    m_bar->setAccessibleDescription(text);
    if (m_progress.Finished()) {
        ShowControl(IDOK, true);
        // Focus moves to OK so that Enter closes the window.
        if (QWidget* ok = Control(IDOK)) ok->setFocus(Qt::OtherFocusReason);
    }
}

void WmClientSoftwareProgressDlg::StopTimer() {
    // Zero means no timer, so a second stop, after the last tick and then in done, does nothing.
    if (!m_timerId) return;
    killTimer(m_timerId);
    m_timerId = 0;
}

void WmClientSoftwareProgressDlg::keyPressEvent(QKeyEvent* event) {
    // Until the outcome is shown the window cannot be left; afterwards Escape and Enter are OK.
    if (event->key() == Qt::Key_Escape && !m_progress.Finished()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WmClientSoftwareProgressDlg::closeEvent(QCloseEvent* event) {
    if (!m_progress.Finished()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void WmClientSoftwareProgressDlg::done(int result) {
    // Stopping here covers the program closing the window while the wait is still running.
    StopTimer();
    QDialog::done(result);
}
