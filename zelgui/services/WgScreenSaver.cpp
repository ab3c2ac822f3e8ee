#include "zelgui/services/WgScreenSaver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <atomic>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

bool AskGetActive(const QDBusConnection& bus, int timeoutMs) {
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetActive"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    const QVariant answer = reply.arguments().constFirst();
    return answer.typeId() == QMetaType::Bool && answer.toBool();
}

}  // namespace

WgScreenSaver::WgScreenSaver(QString address, int timeoutMs) : m_address(std::move(address)), m_timeoutMs(timeoutMs) {}

bool WgScreenSaver::IsActive() const {
    // Qt's D-Bus connections need the application object for their dispatching.
    if (!QCoreApplication::instance()) return false;
    QString address = m_address;
    if (address.isEmpty()) address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) return false;
    // A connection of our own per question: the session bus may change between questions (a new
    // login session), and Qt keeps its shared session connection for the life of the process.
    static std::atomic<unsigned> s_serial{0};
    const QString name = QStringLiteral("zelgui-screensaver-%1").arg(++s_serial);
    bool active;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        active = AskGetActive(bus, m_timeoutMs);
    }
    QDBusConnection::disconnectFromBus(name);
    return active;
}
