/*
 * Turns route netlink link notices into Connect, Disconnect and Resync events on a thread of its
 * own. Start opens a nonblocking socket subscribed to link notices, plus an eventfd that serves
 * only to wake the thread. Run polls both descriptors, drains the socket and passes each buffer to
 * Parse. Parse keeps the last known carrier state of each interface index and reports only changes
 * against it. Stop signals the eventfd, joins the thread and closes both descriptors, so the
 * handler and the map are used only by that thread between Start and Stop.
 */
#include "platform/NetlinkLinkSource.h"

#include <algorithm>

#include <linux/if.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

NetlinkLinkSource::~NetlinkLinkSource() { Stop(); }

LinkEventSource::StartResult NetlinkLinkSource::Start(Handler handler) {
    // Stopping first means a restart never leaves a second thread running or descriptors open.
    Stop();
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (m_socket < 0) return StartResult::SocketFailed;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        ::close(m_socket);
        m_socket = -1;
        return StartResult::SocketFailed;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        ::close(m_wake);
        m_socket = m_wake = -1;
        return StartResult::SubscribeFailed;
    }
    m_handler = std::move(handler);
    // The map is emptied so the first notice of every device is reported.
    m_linkUp.clear();
    m_thread = std::thread([this] { Run(); });
    return StartResult::Started;
}

void NetlinkLinkSource::Stop() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        // The eventfd counter cannot overflow from one write; the thread wakes on any value.
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
        // The thread is joined before the descriptors are closed, so it never polls a closed
        // descriptor.
        m_thread.join();
    }
    if (m_socket >= 0) ::close(m_socket);
    if (m_wake >= 0) ::close(m_wake);
    m_socket = m_wake = -1;
    // Whatever the handler captured is released once delivery has ended.
    m_handler = {};
}

void NetlinkLinkSource::Run() {
    // Large enough for a burst of link notices; an overflow is reported as ENOBUFS and resynced.
    alignas(nlmsghdr) static thread_local char buffer[32768];
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A wake signal or an invalid socket ends the thread without reading further.
        if (fds[1].revents || (fds[0].revents & POLLNVAL)) return;
        // An overflow shows as POLLERR; the receive below reports it as ENOBUFS.
        for (;;) {
            const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == ENOBUFS) {
                    // Notices were dropped: what was remembered may be stale.
                    m_linkUp.clear();
                    m_handler(LinkEvent{LinkEvent::Kind::Resync, std::string()});
                    continue;
                }
                // The socket is drained, so the thread goes back to polling.
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                return;
            }
            if (got == 0) break;
            Parse(buffer, static_cast<size_t>(got));
        }
    }
}

void NetlinkLinkSource::Parse(const char* data, size_t size) {
    // The messages are walked by hand: the header macros compare the unsigned message length with a
    // signed count, which some compilers refuse.
    for (size_t offset = 0, next = 0; size - offset >= sizeof(nlmsghdr); offset = next) {
        const auto* header = reinterpret_cast<const nlmsghdr*>(data + offset);
        const size_t length = header->nlmsg_len;
        // A length shorter than a header, or one running past the buffer, means the rest cannot be
        // trusted, so the walk stops.
        if (length < sizeof(nlmsghdr) || length > size - offset) break;
        // The clamp stops an aligned length on the last message from stepping past size.
        next = offset + std::min<size_t>(NLMSG_ALIGN(length), size - offset);
        if (header->nlmsg_type != RTM_NEWLINK && header->nlmsg_type != RTM_DELLINK) continue;
        if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) continue;
        const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
        std::string name;
        int attributesLength = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof(ifinfomsg)));
        for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, attributesLength);
             attribute = RTA_NEXT(attribute, attributesLength)) {
            if (attribute->rta_type != IFLA_IFNAME) continue;
            const char* text = static_cast<const char*>(RTA_DATA(attribute));
            // strnlen bounds the name by the attribute payload even when no terminator is present.
            // If several name attributes appear, the last one wins.
            name.assign(text, strnlen(text, RTA_PAYLOAD(attribute)));
        }
        const bool removed = header->nlmsg_type == RTM_DELLINK;
        const bool up = !removed && (info->ifi_flags & IFF_LOWER_UP) != 0;
        const auto known = m_linkUp.find(info->ifi_index);
        if (removed) {
            const bool wasKnown = known != m_linkUp.end();
            const bool wasUp = wasKnown && known->second;
            if (wasKnown) m_linkUp.erase(known);
            // A device known to have had no link going away changes nothing.
            if (wasKnown && !wasUp) continue;
            m_handler(LinkEvent{LinkEvent::Kind::Disconnect, name});
            continue;
        }
        // For example, index 3 remembered as up and seen up again is skipped, while a later notice
        // with the link down records false and reports Disconnect.
        if (known != m_linkUp.end() && known->second == up) continue;
        m_linkUp[info->ifi_index] = up;
        m_handler(LinkEvent{up ? LinkEvent::Kind::Connect : LinkEvent::Kind::Disconnect, name});
    }
}
