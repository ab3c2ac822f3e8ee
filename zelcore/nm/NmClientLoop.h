#pragma once
// The library's NetworkManager thread: a GLib main context of its own with libnm's client on it.
// Everything libnm reports arrives on this thread and goes to the listener as plain values.
// Without a system bus or NetworkManager the thread keeps looking, so the library recovers when
// either comes (back); nothing here ever waits without a deadline.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class NmBusCalls;
class NmCredentialCache;
class NmPromptSlot;
class NmDeviceListener;
struct _GMainContext;

class NmClientLoop {
public:
    // calls gets the bus connection while NetworkManager's client is up. The thread also runs the
    // secret agent, which keeps what the user entered in cache and asks through prompts.
    NmClientLoop(NmDeviceListener& listener, NmBusCalls& calls, NmCredentialCache& cache, NmPromptSlot& prompts);
    // Stops the thread; libnm's client is released on it.
    ~NmClientLoop();
    NmClientLoop(const NmClientLoop&) = delete;
    NmClientLoop& operator=(const NmClientLoop&) = delete;

    // True once the first look at NetworkManager is done, whatever it found; false after timeoutMs.
    bool WaitStarted(uint32_t timeoutMs);
    bool IsLoopThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // Requests carried out on the thread; they return at once from any thread.
    void RequestScan(const std::string& path);
    void WantStatistics(const std::string& path);

private:
    class Session;  // libnm's objects, living on the thread only
    void Run();
    void MarkStarted();
    // Runs task on the thread with its session, after whatever the thread is doing now.
    void Post(std::function<void(Session&)> task);

    NmDeviceListener& m_listener;
    NmBusCalls& m_calls;
    NmCredentialCache& m_cache;
    NmPromptSlot& m_prompts;
    _GMainContext* m_context = nullptr;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_startedCv;
    bool m_started = false;
    Session* m_session = nullptr;  // the thread's session; read on the thread only
    std::thread m_thread;
};
