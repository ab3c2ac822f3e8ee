#include "zelcore/sim/SimWakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

SimWakeup::SimWakeup() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SimWakeup::~SimWakeup() {
    if (m_fd >= 0) close(m_fd);
}

void SimWakeup::Signal() {
    if (m_fd < 0) return;
    const uint64_t one = 1;
    // Fails only when the counter is full, and then the thread is woken anyway.
    [[maybe_unused]] const ssize_t written = write(m_fd, &one, sizeof one);
}

void SimWakeup::Drain() {
    if (m_fd < 0) return;
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(m_fd, &count, sizeof count);
}
