/*
 * Gives each zeroconfig test its own temporary ZELVO_ROOT and a simulated service manager on the
 * fake clock. The manager is wrapped in a counting control that WgWindowsService uses for the
 * test. Install and State call the manager directly, so their calls never reach the counters.
 */
#include "tests/zeroconfig/ZeroConfigFixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zelgui/services/WgWindowsService.h"

void ServiceRootTest::SetUp() {
    char pattern[] = "/tmp/zelvo-zeroconfig-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    setenv("ZELVO_ROOT", m_root.c_str(), 1);
    m_manager = std::make_unique<SimServiceManager>(std::string(), &m_clock);
    m_control = std::make_unique<CountingServiceControl>(*m_manager);
    WgWindowsService::SetServiceControl(m_control.get());
}

void ServiceRootTest::TearDown() {
    // The global pointer is cleared before the control and manager are destroyed, so
    // WgWindowsService does not keep a dangling one.
    WgWindowsService::SetServiceControl(nullptr);
    m_control.reset();
    m_manager.reset();
    unsetenv("ZELVO_ROOT");
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing in TearDown.
    std::filesystem::remove_all(m_root, ignored);
}

void ServiceRootTest::WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ServiceRootTest::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ServiceRootTest::Install(const std::string& name, SimServiceBehaviour behaviour, bool running) {
    SimServiceBehaviour open = behaviour;
    // It is installed controllable first so the start for a running service goes through; the lock
    // is applied afterwards with Behave.
    open.controllable = true;
    ASSERT_EQ(m_manager->Install(name, open), 0u);
    if (running) {
        ASSERT_EQ(m_manager->Start(name), 0u);
        m_clock.now += behaviour.startMs;
        ASSERT_EQ(State(name), uint32_t{SERVICE_RUNNING});
    }
    if (!behaviour.controllable) {
        ASSERT_EQ(m_manager->Behave(name, "controllable", "false"), 0u);
    }
}

uint32_t ServiceRootTest::State(const std::string& name) {
    ServiceStatus status;
    // 0 when Query fails, for example for a service that is not installed.
    return m_manager->Query(name, &status) == 0 ? status.state : 0;
}
