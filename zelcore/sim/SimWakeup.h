#pragma once
// Wakes the library's thread from its wait: a counter that any thread may raise (never blocks,
// never lost) and that the thread waits on together with its other file descriptors.
class SimWakeup {
public:
    SimWakeup();
    ~SimWakeup();
    SimWakeup(const SimWakeup&) = delete;
    SimWakeup& operator=(const SimWakeup&) = delete;

    void Signal();
    // Forgets the signals seen so far.
    void Drain();
    // -1 when none could be made; the waiter then wakes on its own every little while.
    int Fd() const { return m_fd; }

private:
    int m_fd;
};
