#pragma once
// A fresh ZELVO_ROOT per test with a service manager on it that runs by the test's own clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ServiceClock.h"
#include "platform/SimServiceManager.h"

// Time moves only when someone sleeps or the test advances it.
class FakeServiceClock : public ServiceClock {
public:
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override {
        now += ms;
        slept += ms;
    }
    uint64_t now = 1'000'000;
    uint64_t slept = 0;
};

// Counts the start requests and stop controls that reach the manager.
class CountingServiceControl : public ServiceControl {
public:
    explicit CountingServiceControl(ServiceControl& inner) : m_inner(inner) {}
    uint32_t OpenManager() override { return m_inner.OpenManager(); }
    uint32_t OpenService(const std::string& name, ServiceAccess access) override {
        return m_inner.OpenService(name, access);
    }
    uint32_t Start(const std::string& name) override {
        ++starts;
        return m_inner.Start(name);
    }
    uint32_t Stop(const std::string& name) override {
        ++stops;
        return m_inner.Stop(name);
    }
    uint32_t Query(const std::string& name, ServiceStatus* status) override { return m_inner.Query(name, status); }
    ServiceClock& Clock() override { return m_inner.Clock(); }

    int starts = 0;
    int stops = 0;

private:
    ServiceControl& m_inner;
};

class ServiceRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Root() const { return m_root; }
    static void WriteText(const std::string& path, const std::string& text);
    static std::string ReadText(const std::string& path);
    // Installs name with the behaviour and, when running, brings it up at once.
    void Install(const std::string& name, SimServiceBehaviour behaviour, bool running);
    uint32_t State(const std::string& name);

    FakeServiceClock m_clock;
    std::unique_ptr<SimServiceManager> m_manager;
    std::unique_ptr<CountingServiceControl> m_control;

private:
    std::string m_root;
};
