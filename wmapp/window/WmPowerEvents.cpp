/*
 * Turns logind's PrepareForSleep signal on the system bus into a Suspend or Resume notification
 * through PowerEvents::Notify.
 */
#include "wmapp/window/WmPowerEvents.h"

#include <QDBusConnection>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSignal = QStringLiteral("PrepareForSleep");
}  // namespace

WmPowerEvents::WmPowerEvents() {
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a bus, or when connect fails, m_listening stays false, so IsListening reports it and
    // the destructor skips the disconnect.
    if (!bus.isConnected()) return;
    m_listening = bus.connect(kService, kPath, kInterface, kSignal, this, SLOT(OnPrepareForSleep(bool)));
}

WmPowerEvents::~WmPowerEvents() {
    if (m_listening)
        QDBusConnection::systemBus().disconnect(kService, kPath, kInterface, kSignal, this,
                                                SLOT(OnPrepareForSleep(bool)));
}

void WmPowerEvents::OnPrepareForSleep(bool sleeping) { Notify(sleeping ? Kind::Suspend : Kind::Resume); }
