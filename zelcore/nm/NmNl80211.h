#pragma once
// Requests to the kernel's wireless interface (nl80211) on a generic netlink socket: the
// interface's station (its access point), survey, interface and regulatory records. Each request
// waits at most the receive timeout; a kernel without nl80211, an interface it does not know or
// a request that fails answers none, never a hang. The socket is opened at the first request and
// dropped after a failure, so a late answer to a request given up never mixes with the next one.
// Safe to call from any thread: requests take turns on the one socket.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zelcore/nm/NmNl80211Parser.h"

struct nl_sock;

class NmNl80211 {
public:
    // family: the generic netlink family asked; another one than nl80211 only in tests, to have
    // a family every kernel knows refuse the requests.
    explicit NmNl80211(std::chrono::milliseconds timeout = std::chrono::milliseconds(500),
                       std::string family = "nl80211")
        : m_timeout(timeout), m_familyName(std::move(family)) {}
    ~NmNl80211();
    NmNl80211(const NmNl80211&) = delete;
    NmNl80211& operator=(const NmNl80211&) = delete;

    // The station of the interface that is the given peer (its access point), or without a peer
    // the only station it has.
    std::optional<NmKernelStation> Station(uint32_t ifindex, const std::optional<std::array<uint8_t, 6>>& peer);
    // Every station of the interface; none when the kernel does not answer.
    std::optional<std::vector<NmKernelStation>> Stations(uint32_t ifindex);
    // The noise on the interface's channel in use, in dBm.
    std::optional<int32_t> Noise(uint32_t ifindex);
    std::optional<NmKernelInterface> Interface(uint32_t ifindex);
    // The regulatory setting of the radio (its own when it keeps one, else the machine's).
    std::optional<NmKernelRegulatory> Regulatory(std::optional<uint32_t> wiphy);

    // The index of a network interface by name; none for an unknown name.
    static std::optional<uint32_t> IndexOf(const std::string& iface);

private:
    // Sends one request (a dump when asked, for the interface or radio given) and hands each
    // answer message to answer; false when the kernel refuses or does not answer in time.
    bool Run(uint8_t command, bool dump, std::optional<uint32_t> ifindex, std::optional<uint32_t> wiphy,
             const std::function<void(const nlmsghdr*)>& answer);
    bool OpenLocked();
    void CloseLocked();

    const std::chrono::milliseconds m_timeout;
    const std::string m_familyName;
    std::mutex m_mutex;
    nl_sock* m_sock = nullptr;
    int m_family = -1;
    // A kernel without the family is asked again only after a while (a driver may be loaded).
    std::chrono::steady_clock::time_point m_absentUntil{};
};
