#pragma once
// Waiting in tests on a condition with a deadline, never for a fixed time: WaitUntil returns as soon
// as the condition holds, HoldsFor as soon as it breaks. The condition may run the caller's event
// loop (QCoreApplication::processEvents) when what it waits for is delivered there.
#include <chrono>
#include <thread>

namespace Deadline {

using namespace std::chrono_literals;

// True once done() holds; false when it still does not at the deadline.
template <class Condition>
bool WaitUntil(Condition&& done, std::chrono::milliseconds timeout = 10s, std::chrono::milliseconds step = 2ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(step);
    }
    return true;
}

// For what must not happen: true when holds() stays true for the whole period, false as soon as it
// does not.
template <class Condition>
bool HoldsFor(Condition&& holds, std::chrono::milliseconds period, std::chrono::milliseconds step = 2ms) {
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!holds()) return false;
        std::this_thread::sleep_for(step);
    }
    return holds();
}

}  // namespace Deadline
