#pragma once
// Link notices from the kernel: a route netlink socket subscribed to the link group, read on a
// thread of its own. Each device's link (IFF_LOWER_UP) is remembered, so only a change of it
// (or a device seen for the first time, or one removed) becomes an event; the many other link
// notices (flags, names, statistics) pass silently. Stop wakes the thread through an eventfd and
// joins it.
#include "platform/LinkEventSource.h"

#include <atomic>
#include <map>
#include <thread>

class NetlinkLinkSource : public LinkEventSource {
public:
    NetlinkLinkSource() = default;
    ~NetlinkLinkSource() override;
    NetlinkLinkSource(const NetlinkLinkSource&) = delete;
    NetlinkLinkSource& operator=(const NetlinkLinkSource&) = delete;

    StartResult Start(Handler handler) override;
    void Stop() override;

private:
    void Run();
    // Turns one datagram into events.
    void Parse(const char* data, size_t size);

    int m_socket = -1;
    int m_wake = -1;
    Handler m_handler;
    std::thread m_thread;
    std::map<int, bool> m_linkUp;  // by interface index; touched only by the reading thread
};
