/*
 * Runs posted closures one at a time on a worker thread in FIFO order, with the queue and the
 * running and stop flags shared under one mutex. Post wakes the worker through m_wake, and the
 * worker signals WaitIdle through m_idle once the queue drains.
 */
#include "zelcore/common/EventQueue.h"

#include <chrono>

// m_thread is the last member, so the mutex, queue and flags exist before the thread starts Run.
EventQueue::EventQueue() : m_thread([this] { Run(); }) {}

EventQueue::~EventQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Pending deliveries are dropped, not run, and Post ignores anything after this point.
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void EventQueue::Post(std::function<void()> delivery) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) return;
        m_queue.push_back(std::move(delivery));
    }
    m_wake.notify_one();
}

void EventQueue::Clear() {
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

bool EventQueue::WaitIdle(uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    // Waiting here would block the only thread that can drain the queue, so it just reports
    // whether the queue is empty.
    if (IsEventThread()) return m_queue.empty();
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_queue.empty() && !m_running; });
}

void EventQueue::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) break;
        auto delivery = std::move(m_queue.front());
        m_queue.pop_front();
        // m_running keeps WaitIdle from reporting idle while the popped delivery still runs with
        // the lock released.
        m_running = true;
        lock.unlock();
        delivery();
        delivery = nullptr;  // drop what the delivery holds before reporting idle
        lock.lock();
        m_running = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
    m_running = false;
    m_idle.notify_all();
}
