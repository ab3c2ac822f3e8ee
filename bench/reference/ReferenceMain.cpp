// A minimal Qt tray program: the window, a tray icon with a menu, and -nogui to start in the
// tray only. The start-up measurement runs it beside Zelvo.
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "ReferenceWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const bool trayOnly = app.arguments().contains(QStringLiteral("-nogui"));

    ReferenceWindow window;
    QPixmap picture(22, 22);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setBrush(Qt::darkGreen);
        painter.drawEllipse(2, 2, 18, 18);
    }
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("Reference: connected"));
    QMenu menu;
    QObject::connect(menu.addAction(QStringLiteral("Open")), &QAction::triggered, &window, [&window] {
        window.show();
        window.raise();
    });
    QObject::connect(menu.addAction(QStringLiteral("Exit")), &QAction::triggered, &app, &QApplication::quit);
    tray.setContextMenu(&menu);
    tray.show();

    if (!trayOnly) window.show();
    return app.exec();
}
