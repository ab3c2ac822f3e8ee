#pragma once
// A private D-Bus for one test with python3-dbusmock playing systemd on it, from our template
// (zelvo_systemd.py, which loads the stock one). The service manager under test connects to the
// bus by its address, so nothing of the machine's own system bus is touched.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <string>

class SystemdMockBus {
public:
    SystemdMockBus();
    ~SystemdMockBus();
    SystemdMockBus(const SystemdMockBus&) = delete;
    SystemdMockBus& operator=(const SystemdMockBus&) = delete;

    // Empty when the tools are missing (the reason to skip), else empty after a good start; Start's
    // answer is the failure.
    static std::string MissingTools();
    std::string StartBus();
    std::string StartMock();
    // Another python3-dbusmock template on the same bus (as a system service), owning busName.
    std::string StartPeer(const QString& templatePath, const QString& busName);
    QDBusMessage CallPeer(const QString& busName, const QString& path, const QString& interface, const QString& method,
                          const QList<QVariant>& args);
    // The mock stops answering (as a hung systemd) or answers again.
    void Freeze(bool frozen);

    const std::string& Address() const { return m_address; }

    // A loaded unit in that ActiveState; its object path (empty on failure).
    QString AddUnit(const QString& name, const QString& activeState);
    bool SetBehaviour(const QString& unit, const QVariantMap& behaviour);
    // Sets properties of the unit's object (interface org.freedesktop.systemd1.Unit).
    bool SetUnitProperties(const QString& unitPath, const QVariantMap& properties);
    QString ActiveState(const QString& unitPath);
    // How often the manager's method was called since the mock started.
    int Calls(const QString& method);

private:
    QDBusMessage Mock(const QString& path, const QString& method, const QList<QVariant>& args);

    QProcess m_bus;
    QProcess m_mock;
    QProcess m_peer;
    std::string m_address;
    QString m_connectionName;
};
