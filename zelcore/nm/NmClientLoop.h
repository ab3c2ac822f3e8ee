#pragma once
// The library's NetworkManager thread: a GLib main context of its own with libnm's client on it.
// Everything libnm reports arrives on this thread and goes to the listener as plain values.
// Without a system bus or NetworkManager the thread keeps looking, so the library recovers when
// either comes (back); nothing here ever waits without a deadline.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class NmDeviceListener;
struct _GMainContext;

class NmClientLoop {
public:
    explicit NmClientLoop(NmDeviceListener& listener);
    // Stops the thread; libnm's client is released on it.
    ~NmClientLoop();
    NmClientLoop(const NmClientLoop&) = delete;
    NmClientLoop& operator=(const NmClientLoop&) = delete;

    // True once the first look at NetworkManager is done, whatever it found; false after timeoutMs.
    bool WaitStarted(uint32_t timeoutMs);
    bool IsLoopThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    class Session;  // libnm's objects, living on the thread only
    void Run();
    void MarkStarted();

    NmDeviceListener& m_listener;
    _GMainContext* m_context = nullptr;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_startedCv;
    bool m_started = false;
    std::thread m_thread;
};
