#pragma once
// Asks the desktop's screen saver service (org.freedesktop.ScreenSaver on the session bus)
// whether it is running. The bus address is read at each question, so nothing is kept between
// questions; a missing bus, a missing service or a service that does not answer in time all
// count as "not running".
#include <QString>

class WgScreenSaver {
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 500;

    // address: the bus to ask; empty means the session bus named by DBUS_SESSION_BUS_ADDRESS.
    explicit WgScreenSaver(QString address = QString(), int timeoutMs = DEFAULT_TIMEOUT_MS);

    bool IsActive() const;

private:
    QString m_address;
    int m_timeoutMs;
};
