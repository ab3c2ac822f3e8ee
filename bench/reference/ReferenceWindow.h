#pragma once
// The reference program's window: a tab page of labels and a bar that a 2000 ms timer refreshes,
// as a status page does. Writes the moment of its first painting where the measurement asks.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

class ReferenceWindow : public QWidget {
public:
    ReferenceWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Refresh();
    static void WriteFirstPaint();

    QLabel* m_state;
    QLabel* m_signal;
    QLabel* m_time;
    QProgressBar* m_bar;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_painted = false;
};
