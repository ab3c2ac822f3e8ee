// The screen saver's state as the desktop's service tells it on the session bus. Each test starts
// its own bus and python3-dbusmock with our template of the service.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdlib>

#include "tests/support/Deadline.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgScreenSaver.h"

namespace {

// Each test checks the screen saver query against its own session bus. SetUp starts dbus-daemon,
// reads its address and points DBUS_SESSION_BUS_ADDRESS at it. StartService then launches
// python3-dbusmock with the service template on that bus, and the tests flip the mock's state
// through SetActive and compare what WgHelper::IsScreenSaver and WgScreenSaver report. TearDown
// stops the mock before the bus and restores the environment variable, so code after the test sees
// the caller's bus again.
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");

class ScreenSaverBus : public ::testing::Test {
protected:
    void SetUp() override {
        // qgetenv gives a null array when the variable is unset; TearDown uses that to tell unset
        // from set-to-empty and restore the right one.
        saved_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(bus_.waitForStarted(10000)) << "dbus-daemon does not start";
        // With --print-address the daemon writes its address as the first line of standard output;
        // the loop reads in 50 ms polls until that whole line is there.
        ASSERT_TRUE(Deadline::WaitUntil([&] { return bus_.canReadLine() || bus_.waitForReadyRead(50); }));
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
        ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon gives no address";
        // From here on, code that only reads the environment, such as HelperAnswer, reaches this
        // bus instead of the desktop's.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }
    void TearDown() override {
        // The named connection is dropped before the daemon stops, so the next test's Bus() opens
        // a new connection to its own daemon instead of getting this one back.
        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver-test"));
        // The mock goes down before the bus it sits on; each gets 5 s to exit after terminate
        // before it is killed.
        for (QProcess* process : {&mock_, &bus_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        if (saved_.isNull()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else qputenv("DBUS_SESSION_BUS_ADDRESS", saved_);
    }

    // Starts the service's mock with these template parameters (JSON).
    void StartService(const QString& parameters) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(env);
        // The mock's stderr goes to the test's own, so template errors show in the test log.
        mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                     QStringLiteral("--template"), QStringLiteral(ZELVO_SCREENSAVER_TEMPLATE),
                     QStringLiteral("--parameters"), parameters});
        ASSERT_TRUE(mock_.waitForStarted(10000)) << "python3-dbusmock does not start";
        QDBusConnection bus = Bus();
        ASSERT_TRUE(bus.isConnected());
        // Started is not ready: the test waits up to 20 s until the mock has claimed the service
        // name.
        ASSERT_TRUE(Deadline::WaitUntil([&] { return bus.interface()->isServiceRegistered(kService).value(); },
                                        std::chrono::seconds(20)))
            << "the screen saver mock does not appear on the bus";
    }
    // connectToBus returns the connection already open under this name, so every call after the
    // first shares one connection.
    QDBusConnection Bus() { return QDBusConnection::connectToBus(address_, QStringLiteral("screensaver-test")); }
    void SetActive(bool active) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                           kService, QStringLiteral("SetActive"));
        call << active;
        // Blocks up to 10 s; an error reply fails the test here instead of leaving the state
        // unchanged.
        ASSERT_EQ(Bus().call(call, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
    }
    static bool HelperAnswer() {
        // Starts true, so a false result can only come from the helper writing it.
        bool running = true;
        // Success is expected even when the service cannot be reached; the last test checks that
        // the answer is then false.
        EXPECT_EQ(WgHelper::IsScreenSaver(&running), WG_SUCCESS);
        return running;
    }

    QProcess bus_;
    QProcess mock_;
    QString address_;
    QByteArray saved_;
};

TEST_F(ScreenSaverBus, FollowsTheServicesState) {
    StartService(QStringLiteral("{}"));
    EXPECT_FALSE(HelperAnswer());
    SetActive(true);
    EXPECT_TRUE(HelperAnswer());
    EXPECT_TRUE(WgScreenSaver(address_).IsActive());
    SetActive(false);
    EXPECT_FALSE(HelperAnswer());
}

TEST_F(ScreenSaverBus, RunningAtStart) {
    StartService(QStringLiteral("{\"active\": true}"));
    EXPECT_TRUE(HelperAnswer());
}

TEST_F(ScreenSaverBus, NotRunningWhenItCannotBeAsked) {
    // A bus without the service, a service that does not answer in time, no bus, no address.
    EXPECT_FALSE(HelperAnswer());
    // The delay parameter keeps the mock from answering within the 200 given to WgScreenSaver, so
    // the late reply counts as not active.
    StartService(QStringLiteral("{\"active\": true, \"delay\": 30}"));
    EXPECT_FALSE(WgScreenSaver(address_, 200).IsActive());
    // An address whose socket path does not exist, so connecting fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelvo-no-bus");
    EXPECT_FALSE(HelperAnswer());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(HelperAnswer());
}

}  // namespace
