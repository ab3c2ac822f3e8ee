/*
 * Gives wall-clock milliseconds since the Unix epoch, and a sleep that blocks the calling thread.
 */
#include "platform/ServiceClock.h"

#include <chrono>
#include <thread>

uint64_t SystemServiceClock::NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void SystemServiceClock::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
