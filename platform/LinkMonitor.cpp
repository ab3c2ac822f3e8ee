/*
 * Connects a link event source to a single wired-state report. Start stops any earlier run before
 * giving the source a handler that calls OnLinkEvent. Stop and the destructor stop the source, so
 * no report follows either one.
 */
#include "platform/LinkMonitor.h"

#include "platform/NetlinkLinkSource.h"

LinkMonitor::LinkMonitor(std::unique_ptr<LinkEventSource> source, WiredLinkProbe probe, Report report)
    : m_source(source ? std::move(source) : std::make_unique<NetlinkLinkSource>()),
      m_probe(std::move(probe)),
      m_report(std::move(report)) {}

LinkMonitor::~LinkMonitor() { Stop(); }

LinkEventSource::StartResult LinkMonitor::Start() {
    Stop();
    const auto result = m_source->Start([this](const LinkEvent& event) { OnLinkEvent(event); });
    m_running = result == LinkEventSource::StartResult::Started;
    return result;
}

void LinkMonitor::Stop() {
    m_source->Stop();
    m_running = false;
}

void LinkMonitor::OnLinkEvent(const LinkEvent& event) const {
    if (!m_report) return;
    // The probe's present answer decides, not the event's device. A Connect from a wireless device
    // reports true only when some wired link is already up.
    const bool wired = m_probe.IsWiredLanConnected();
    switch (event.kind) {
    case LinkEvent::Kind::Connect:
        if (wired) m_report(true);
        break;
    case LinkEvent::Kind::Disconnect:
        if (!wired) m_report(false);
        break;
    case LinkEvent::Kind::Resync:
        // Lost notices may have hidden either change: the present state decides.
        m_report(wired);
        break;
    }
}
