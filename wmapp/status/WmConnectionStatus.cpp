/*
 * Builds the Connection Status window from WmConnectionStatusModel's rows and badge, registering
 * each widget under its control number through WmDialogBase so that labels and texts can be set by
 * number. The first non-spontaneous show runs OnInitDialog once: it labels the rows, starts the
 * periodic timer and refreshes at once. Every tick, and the single-shot retry, goes through
 * OnTimer. OnTimer refreshes only when WmMonitorGate's lock can be taken without waiting. done
 * stops both timers before closing.
 */
#include "wmapp/status/WmConnectionStatus.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ResourceChain.h"
#include "wmapp/status/WmConnectionStatusBadge.h"
#include "wmapp/window/WmMonitorGate.h"

namespace {

using Model = WmConnectionStatusModel;

// A row's label without its closing colon, as assistive tools read the value's name.
QString NameOf(QString label) {
    // "Signal Quality: " becomes "Signal Quality": surrounding space first, then one closing
    // colon.
    label = label.trimmed();
    if (label.endsWith(QLatin1Char(':'))) label.chop(1);
    return label;
}

}  // namespace

WmConnectionStatus::WmConnectionStatus(WmStatusSource* source, WmConnectionStatusBadgeSource* badges, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_source(source), m_badges(badges) {
    BuildLayout();
    // A window of its own in the task list: it carries the program's picture.
    const QIcon icon = ResourceChain::Instance().LoadIcon(IDI_SMALL_ICON);
    if (!icon.isNull()) setWindowIcon(icon);
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(REFRESH_PERIOD_MS);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    // The retry fires once per start; OnTimer decides when to start it again.
    m_retry.setSingleShot(true);
    m_retry.setInterval(RETRY_MS);
    connect(&m_retry, &QTimer::timeout, this, [this] { OnTimer(); });
}

WmConnectionStatus::~WmConnectionStatus() = default;

void WmConnectionStatus::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int line = 0;
    // Grid lines follow the model's row order. Rows that are not shown still take their line and
    // still get their control numbers, so texts can be set on them.
    for (const Model::Row& r : Model::Rows()) {
        auto* label = new QLabel(this);
        auto* value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Room for the longer values, so the window does not jump as they change.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000 (00)")));
        AddControl(r.label, label);
        AddControl(r.value, value);
        grid->addWidget(label, line, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(value, line, 1);
        ++line;
        if (!r.shown) {
            label->hide();
            value->hide();
        }
    }
    top->addLayout(grid, 1);

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The badge's room is kept while there is none, so a badge coming or going moves nothing.
    const QPixmap sample = ResourceChain::Instance().LoadBitmap(WmConnectionStatusBadge::FIRST);
    // The minimum size is taken from the FIRST badge bitmap. If that bitmap cannot be loaded, no
    // room is reserved.
    if (!sample.isNull()) m_picture->setMinimumSize(sample.deviceIndependentSize().toSize());
    AddControl(IDC_BADGE, m_picture);
    top->addWidget(m_picture, 0, Qt::AlignRight | Qt::AlignTop);
    outer->addLayout(top);
    outer->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);
}

void WmConnectionStatus::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example on restore, and never run
    // the setup. m_initialized keeps it to a single run.
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmConnectionStatus::OnInitDialog() {
    m_initialized = true;
    // Each label table ends with a {0, 0} entry.
    static const WmLabel kCaption[] = {{CAPTION_ID, IDS_CAPTION}, {IDOK, 1}, {0, 0}};
    ApplyLabels(kCaption);
    for (const Model::Row& r : Model::Rows()) {
        const WmLabel row[] = {{r.label, r.stringId}, {0, 0}};
        ApplyLabels(row);
        // The accessible name is read from the label text just applied, so it follows the loaded
        // string.
        if (QWidget* value = Control(r.value)) value->setAccessibleName(NameOf(ControlText(r.label)));
    }
    ShowBadge();
    m_timer.start();
    // Refreshes at once instead of waiting the first 4000 ms.
    OnTimer();
    return true;
}

bool WmConnectionStatus::OnTimer() {
    std::unique_lock<std::recursive_mutex> library = WmMonitorGate::TryLock();
    if (!library.owns_lock()) {
        // No retry is stacked on a pending one, and none starts once the periodic timer has
        // stopped.
        if (!m_retry.isActive() && m_timer.isActive()) m_retry.start();
        return false;
    }
    // A refresh that gets the lock cancels any retry still pending.
    m_retry.stop();
    Refresh();
    return true;
}

void WmConnectionStatus::Refresh() {
    // Without either source the model keeps its texts, but the controls and badge are still
    // redrawn from it.
    if (m_source && m_badges) m_model.Refresh(*m_source, *m_badges);
    ShowValues();
    ShowBadge();
}

void WmConnectionStatus::RefreshPicture() {
    if (m_badges) m_model.ChooseBadge(*m_badges);
    ShowBadge();
}

void WmConnectionStatus::ShowValues() {
    for (const Model::Row& r : Model::Rows()) SetControlText(r.value, m_model.Text(r.value));
}

void WmConnectionStatus::ShowBadge() {
    const unsigned badge = m_model.Badge();
    // m_pictureApplied makes the first call apply even badge 0. Later calls reload only when the
    // model's badge has changed.
    if (m_pictureApplied && badge == m_appliedBadge) return;
    m_pictureApplied = true;
    m_appliedBadge = badge;
    QPixmap picture;
    if (badge != WmConnectionStatusBadge::NONE) picture = ResourceChain::Instance().LoadBitmap(badge);
    if (picture.isNull()) m_picture->clear();
    else m_picture->setPixmap(picture);
    // A picture that cannot be loaded says no badge rather than one it does not show.
    m_shownBadge = picture.isNull() ? WmConnectionStatusBadge::NONE : badge;
    const QString words = WmConnectionStatusBadge::Text(m_shownBadge);
    m_picture->setAccessibleName(WmConnectionStatusBadge::AccessibleName(m_shownBadge));
    m_picture->setAccessibleDescription(words);
    m_picture->setToolTip(words);
}

void WmConnectionStatus::done(int result) {
    // Both timers stop first, so no tick runs after the dialog is done.
    m_timer.stop();
    m_retry.stop();
    QDialog::done(result);
}
