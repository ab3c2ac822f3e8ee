/*
 * Passes texts from any thread to the window on the relay's own thread and posts messages through
 * it. Every access to m_target, m_noWait and m_waiting goes through m_mutex. A waiting sender
 * blocks on m_changed until its Pending is marked finished, either by Deliver or by LetGoLocked
 * when the target is cleared or a NoWait appears.
 */
#include "wmapp/app/WmEventRelay.h"

#include "platform/WindowMessage.h"

#include <QThread>

WmEventRelay::WmEventRelay() = default;

WmEventRelay::~WmEventRelay() { SetTarget(nullptr); }

void WmEventRelay::SetTarget(WindowMessageTarget* target) {
    std::lock_guard lock(m_mutex);
    m_target = target;
    if (!target) LetGoLocked();
}

bool WmEventRelay::HasTarget() const {
    std::lock_guard lock(m_mutex);
    return m_target != nullptr;
}

bool WmEventRelay::SendText(unsigned message, const std::string& text) {
    auto pending = std::make_shared<Pending>();
    pending->text = text;
    // On the relay's own thread the send is made directly, because waiting for a queued call there
    // would block the very loop that must run it.
    if (QThread::currentThread() == thread()) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_target) return false;
        }
        Deliver(message, pending);
        return true;
    }
    std::unique_lock lock(m_mutex);
    if (!m_target) return false;
    // The lambda holds the shared Pending, so the text outlives this call even when the sender
    // stops waiting.
    QMetaObject::invokeMethod(
        this, [this, message, pending] { Deliver(message, pending); }, Qt::QueuedConnection);
    // With a NoWait alive, the sender returns at once and the queued delivery still happens later.
    if (m_noWait > 0) return true;
    m_waiting.insert(pending);
    // The predicate guards against spurious wakeups; finished is set by Deliver or by LetGoLocked.
    m_changed.wait(lock, [&] { return pending->finished; });
    return true;
}

bool WmEventRelay::Post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard lock(m_mutex);
    return m_target && m_target->PostWindowMessage(message, wParam, lParam);
}

void WmEventRelay::Deliver(unsigned message, const std::shared_ptr<Pending>& pending) {
    // Runs on the user-interface thread, the only one that changes the target, so the window
    // cannot go away during the send.
    WindowMessageTarget* target;
    {
        std::lock_guard lock(m_mutex);
        target = m_target;
    }
    // The text pointer stays valid during the send because the Pending is held by the caller's
    // shared pointer.
    if (target) target->SendWindowMessage(message, reinterpret_cast<uintptr_t>(pending->text.c_str()), 0);
    std::lock_guard lock(m_mutex);
    pending->finished = true;
    m_waiting.erase(pending);
    m_changed.notify_all();
}

// Caller must hold m_mutex; this releases every waiter, whose texts may still be delivered
// afterwards.
void WmEventRelay::LetGoLocked() {
    for (const auto& pending : m_waiting) pending->finished = true;
    m_waiting.clear();
    m_changed.notify_all();
}

WmEventRelay::NoWait::NoWait(WmEventRelay& relay) : m_relay(relay) {
    std::lock_guard lock(m_relay.m_mutex);
    ++m_relay.m_noWait;
    m_relay.LetGoLocked();
}

WmEventRelay::NoWait::~NoWait() {
    std::lock_guard lock(m_relay.m_mutex);
    --m_relay.m_noWait;
}
