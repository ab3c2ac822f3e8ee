#pragma once
// The time the service manager and its callers go by: milliseconds on the wall clock, so that every
// process sharing a service file agrees on it, and a sleep. Tests put a clock of their own in place
// to run long waits without waiting.
#include <cstdint>

class ServiceClock {
public:
    virtual ~ServiceClock() = default;
    virtual uint64_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

class SystemServiceClock : public ServiceClock {
public:
    uint64_t NowMs() override;
    void SleepMs(uint32_t ms) override;
};
