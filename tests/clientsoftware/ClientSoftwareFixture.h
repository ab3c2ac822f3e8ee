#pragma once
// What the dialog tests of this suite share: a fresh program environment with the simulated client
// library on a world of the test's choosing, machine and user settings written as an administrator
// would, and a driver that answers the next modal dialog of a kind from the event loop (modal runs
// never block a test: the driver closes what it answers).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SimAppSession.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/services/WgSettings.h"

class ClientSoftwareFixture : public ::testing::Test {
protected:
    // Settings are written before the adapter context reads them.
    void Open(int supplicantDelayMs = 0, const std::vector<std::pair<std::string, unsigned>>& machine = {}) {
        ASSERT_EQ(m_environment.Open("clientsoftware", ZELVO_TEST_BINDIR), "");
        const std::string root = m_environment.Root();
        std::filesystem::create_directories(root + "/zelcore");
        std::filesystem::create_directories(root + "/registry");
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        world.supplicantDelayMs = supplicantDelayMs;
        std::ofstream(root + "/zelcore/world.json") << SimWorldParser::Write(world);
        for (const auto& [name, value] : machine) WgSettings::SetMachineDword(name.c_str(), value, true);
        ASSERT_EQ(session.Begin(ZELVO_TEST_BINDIR), "");
    }

    void TearDown() override {
        m_driver.stop();
        m_driver.disconnect();
        session.End();
        MessageBox::SetTestHook({});
        m_environment.Close();
    }

    // Runs act on the next modal dialog of type T once it is up.
    template <class T>
    void WhenModal(std::function<void(T*)> act) {
        m_driver.stop();
        m_driver.disconnect();
        m_driver.setInterval(5);
        QObject::connect(&m_driver, &QTimer::timeout, [this, act] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
                m_driver.stop();
                act(dialog);
            }
        });
        m_driver.start();
    }

    // Runs the event loop until done holds.
    static bool SpinUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return Deadline::WaitUntil(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            timeout);
    }

    ProgramEnvironment m_environment;
    SimAppSession session;
    QTimer m_driver;
};
