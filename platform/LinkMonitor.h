#pragma once
// Watches the machine's wired links and reports, through one callback, when the wired state is
// worth acting on: a link gained while some wired link is up reports true, a link lost while no
// wired link is left reports false. Anything else (a wireless device's own link, one cable of two
// pulled) reports nothing. The callback runs on the source's thread; it should only hand the
// answer on (post it), never block.
#include "platform/LinkEventSource.h"
#include "platform/WiredLinkProbe.h"

#include <functional>
#include <memory>

class LinkMonitor {
public:
    using Report = std::function<void(bool wired)>;

    // source: where notices come from (null: the kernel's netlink socket).
    LinkMonitor(std::unique_ptr<LinkEventSource> source, WiredLinkProbe probe, Report report);
    ~LinkMonitor();
    LinkMonitor(const LinkMonitor&) = delete;
    LinkMonitor& operator=(const LinkMonitor&) = delete;

    LinkEventSource::StartResult Start();
    // Once it returns no report runs or follows.
    void Stop();
    bool IsRunning() const { return m_running; }

    bool IsWiredLanConnected() const { return m_probe.IsWiredLanConnected(); }
    const WiredLinkProbe& Probe() const { return m_probe; }

    // The rule for one delivered notice (on the delivering thread).
    void OnLinkEvent(const LinkEvent& event) const;

private:
    std::unique_ptr<LinkEventSource> m_source;
    WiredLinkProbe m_probe;
    Report m_report;
    bool m_running = false;
};
