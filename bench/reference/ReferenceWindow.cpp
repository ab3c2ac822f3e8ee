/*
 * Builds the window's Status tab, fills it once and then starts the 2000 ms refresh timer, which
 * updates the same labels and bar in place. Painting and closing are overridden so that the first
 * paint is recorded exactly once and a close only hides the window.
 */
#include "ReferenceWindow.h"

#include <time.h>

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The caption label is the value's buddy, and the value label carries the caption as its
// accessible name. The caller keeps the returned label for later setText calls, and the form's
// page owns both labels.
QLabel* AddRow(QFormLayout* form, const QString& caption) {
    auto* value = new QLabel;
    auto* label = new QLabel(caption);
    label->setBuddy(value);
    value->setAccessibleName(caption);
    form->addRow(label, value);
    return value;
}

}  // namespace

ReferenceWindow::ReferenceWindow() {
    setWindowTitle(QStringLiteral("Reference"));
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_state = AddRow(form, QStringLiteral("State:"));
    m_signal = AddRow(form, QStringLiteral("Signal:"));
    m_time = AddRow(form, QStringLiteral("Updated:"));
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->setAccessibleName(QStringLiteral("Signal strength"));
    form->addRow(m_bar);
    tabs->addTab(page, QStringLiteral("Status"));
    tabs->addTab(new QLabel(QStringLiteral("Nothing here")), QStringLiteral("Profiles"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(420, 360);

    // Filling the labels before the timer starts means the first painting shows values rather than
    // empty labels for the first 2000 ms.
    Refresh();
    m_timer.setInterval(2000);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Refresh(); });
    m_timer.start();
}

void ReferenceWindow::Refresh() {
    ++m_ticks;
    // Cycles through 40 to 89: tick 1 gives 47, tick 7 gives 89, and tick 8 gives 40 + 56 % 50 =
    // 46.
    const int signal = 40 + (m_ticks * 7) % 50;
    // A trailing space on even ticks makes the text differ on every refresh, so the label changes
    // each time.
    m_state->setText(m_ticks % 2 ? QStringLiteral("Connected") : QStringLiteral("Connected "));
    m_signal->setText(QStringLiteral("%1 %").arg(signal));
    m_time->setText(QDateTime::currentDateTime().toString(Qt::ISODate));
    m_bar->setValue(signal);
    m_bar->setAccessibleDescription(QStringLiteral("%1 %").arg(signal));
}

void ReferenceWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The flag limits the timestamp write to the first paint.
    if (!m_painted) {
        m_painted = true;
        WriteFirstPaint();
    }
}

void ReferenceWindow::closeEvent(QCloseEvent* event) {
    // Closing hides to the tray, as the program measured against it does.
    hide();
    event->ignore();
}

void ReferenceWindow::WriteFirstPaint() {
    // The monotonic clock at the first painting, in nanoseconds, as the program writes it.
    const QByteArray path = qgetenv("ZELVO_BENCH_FIRST_PAINT");
    // With the variable unset, nothing is written.
    if (path.isEmpty()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    QFile file(QString::fromLocal8Bit(path));
    // Truncate leaves a single line. For example, 12 s and 500 ns gives 12000000500.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec) + '\n');
}
