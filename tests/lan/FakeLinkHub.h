#pragma once
// Link notices played by a test: every source the hub makes delivers what the test emits, on a
// thread of its own as the kernel's source does. A stopped source receives nothing more, and Stop
// waits for a delivery in progress, as the real one does.
#include "platform/LinkEventSource.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class FakeLinkHub : public std::enable_shared_from_this<FakeLinkHub> {
public:
    LinkEventSource::StartResult nextResult = LinkEventSource::StartResult::Started;
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};

    // Plays one notice on another thread and returns once it was handled.
    void Emit(LinkEvent::Kind kind, const std::string& name) {
        std::thread player([this, event = LinkEvent{kind, name}] {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_handler) m_handler(event);
        });
        player.join();
    }

    bool Listening() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<bool>(m_handler);
    }

    std::unique_ptr<LinkEventSource> MakeSource() { return std::make_unique<Source>(shared_from_this()); }

private:
    class Source : public LinkEventSource {
    public:
        explicit Source(std::shared_ptr<FakeLinkHub> hub) : m_hub(std::move(hub)) {}
        ~Source() override { Stop(); }
        StartResult Start(Handler handler) override {
            ++m_hub->starts;
            if (m_hub->nextResult != StartResult::Started) return m_hub->nextResult;
            std::lock_guard<std::mutex> lock(m_hub->m_mutex);
            m_hub->m_handler = std::move(handler);
            m_started = true;
            return StartResult::Started;
        }
        void Stop() override {
            if (!m_started) return;
            m_started = false;
            ++m_hub->stops;
            std::lock_guard<std::mutex> lock(m_hub->m_mutex);
            m_hub->m_handler = {};
        }

    private:
        std::shared_ptr<FakeLinkHub> m_hub;
        bool m_started = false;
    };

    std::mutex m_mutex;
    LinkEventSource::Handler m_handler;
};
