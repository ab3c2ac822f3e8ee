/*
 * Sends one nl80211 request at a time over a generic netlink socket, opened when first needed, and
 * hands each reply message to a handler from the caller. Run builds the message and installs
 * callbacks that share an Exchange with its receive loop. It receives until an acknowledgement,
 * the end of a dump or an error arrives, or the deadline passes. The public requests wrap Run with
 * Collect and an NmNl80211Parser function, then pick a record from what was collected.
 */
#include "zelcore/nm/NmNl80211.h"

#include <linux/nl80211.h>
#include <net/if.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <functional>

namespace {

// What one request has heard so far, shared with libnl's callbacks.
struct Exchange {
    // Points at Run's argument, which lives for the whole exchange.
    const std::function<void(const nlmsghdr*)>* answer = nullptr;
    bool done = false;
    int error = 0;  // the kernel's negative errno, 0 when it accepted the request
};

// An answer handler that keeps every record parse reads from a message.
template <typename Record>
std::function<void(const nlmsghdr*)> Collect(std::vector<Record>& into,
                                             std::optional<Record> (*parse)(const nlmsghdr*)) {
    // Captures the caller's vector by reference, so the handler must not outlive it; messages the
    // parser rejects are dropped.
    return [&into, parse](const nlmsghdr* msg) {
        if (auto record = parse(msg)) into.push_back(std::move(*record));
    };
}

int OnValid(nl_msg* msg, void* arg) {
    auto* ex = static_cast<Exchange*>(arg);
    (*ex->answer)(nlmsg_hdr(msg));
    return NL_OK;
}

int OnFinish(nl_msg*, void* arg) {
    // Used both for the end of a dump and for the acknowledgement of a single request; NL_STOP
    // makes nl_recvmsgs return.
    static_cast<Exchange*>(arg)->done = true;
    return NL_STOP;
}

int OnError(sockaddr_nl*, nlmsgerr* err, void* arg) {
    auto* ex = static_cast<Exchange*>(arg);
    // A non-negative error is turned into -1 so it is never taken for acceptance.
    ex->error = err->error < 0 ? err->error : -1;
    ex->done = true;
    return NL_STOP;
}

bool SetReceiveTimeout(nl_sock* sock, std::chrono::milliseconds wait) {
    timeval tv{};
    // 1500 ms becomes 1 s and 500000 µs.
    tv.tv_sec = static_cast<time_t>(wait.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>(wait.count() % 1000 * 1000);
    if (tv.tv_sec == 0 && tv.tv_usec == 0) tv.tv_usec = 1000;  // 0 would mean waiting for ever
    return setsockopt(nl_socket_get_fd(sock), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

}  // namespace

NmNl80211::~NmNl80211() { CloseLocked(); }

bool NmNl80211::OpenLocked() {
    if (m_sock) return true;
    // Only a missing family sets this back-off; a failed allocation or connect is retried at the
    // next request.
    if (std::chrono::steady_clock::now() < m_absentUntil) return false;
    m_sock = nl_socket_alloc();
    if (!m_sock) return false;
    if (genl_connect(m_sock) < 0 || !SetReceiveTimeout(m_sock, m_timeout)) {
        CloseLocked();
        return false;
    }
    // No family without the kernel's wireless configuration layer (no wireless driver loaded).
    m_family = genl_ctrl_resolve(m_sock, m_familyName.c_str());
    if (m_family < 0) {
        CloseLocked();
        m_absentUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        return false;
    }
    return true;
}

void NmNl80211::CloseLocked() {
    if (m_sock) nl_socket_free(m_sock);
    m_sock = nullptr;
    // Resetting the family makes the next OpenLocked resolve it again on the new socket.
    m_family = -1;
}

bool NmNl80211::Run(uint8_t command, bool dump, std::optional<uint32_t> ifindex, std::optional<uint32_t> wiphy,
                    const std::function<void(const nlmsghdr*)>& answer) {
    std::lock_guard lock(m_mutex);
    if (!OpenLocked()) return false;
    nl_msg* msg = nlmsg_alloc();
    if (!msg) return false;
    bool built =
        genlmsg_put(msg, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, dump ? NLM_F_DUMP : 0, command, 0) != nullptr;
    if (built && ifindex) built = nla_put_u32(msg, NL80211_ATTR_IFINDEX, *ifindex) == 0;
    if (built && wiphy) built = nla_put_u32(msg, NL80211_ATTR_WIPHY, *wiphy) == 0;
    const int sent = built ? nl_send_auto(m_sock, msg) : -1;
    // The message is freed right after sending; an unbuilt message has sent nothing, so the socket
    // is kept.
    nlmsg_free(msg);
    if (!built) return false;
    if (sent < 0) {
        // A failed send drops the socket so the next request starts on a fresh one.
        CloseLocked();
        return false;
    }

    Exchange ex;
    ex.answer = &answer;
    nl_cb* cb = nl_cb_alloc(NL_CB_DEFAULT);
    if (!cb) {
        CloseLocked();
        return false;
    }
    nl_cb_set(cb, NL_CB_VALID, NL_CB_CUSTOM, OnValid, &ex);
    nl_cb_set(cb, NL_CB_FINISH, NL_CB_CUSTOM, OnFinish, &ex);
    nl_cb_set(cb, NL_CB_ACK, NL_CB_CUSTOM, OnFinish, &ex);
    nl_cb_err(cb, NL_CB_CUSTOM, OnError, &ex);
    // The whole exchange, however many parts a dump has, ends within the timeout.
    const auto deadline = std::chrono::steady_clock::now() + m_timeout;
    bool failed = false;
    while (!ex.done && !failed) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Before every receive the socket timeout is shortened to the time left; with none left
        // the exchange fails.
        if (left.count() <= 0 || !SetReceiveTimeout(m_sock, left)) {
            failed = true;
            break;
        }
        // A refusal of the kernel ends the exchange as an answer (libnl reports it as an error).
        failed = nl_recvmsgs(m_sock, cb) < 0 && !ex.done;
    }
    nl_cb_put(cb);
    // A request given up may still be answered: a new socket keeps that answer from the next one.
    if (failed) CloseLocked();
    // A kernel refusal ends the loop without failure, but the stored error still makes the result
    // false.
    return !failed && ex.error == 0;
}

std::optional<std::vector<NmKernelStation>> NmNl80211::Stations(uint32_t ifindex) {
    std::vector<NmKernelStation> stations;
    // A dump, since an interface may list several stations; Station then picks the peer among
    // them.
    if (!Run(NL80211_CMD_GET_STATION, true, ifindex, {}, Collect(stations, &NmNl80211Parser::Station))) return {};
    return stations;
}

std::optional<NmKernelStation> NmNl80211::Station(uint32_t ifindex,
                                                  const std::optional<std::array<uint8_t, 6>>& peer) {
    const auto stations = Stations(ifindex);
    if (!stations) return {};
    return NmNl80211Parser::Peer(*stations, peer);
}

std::optional<int32_t> NmNl80211::Noise(uint32_t ifindex) {
    std::vector<NmKernelSurvey> surveys;
    if (!Run(NL80211_CMD_GET_SURVEY, true, ifindex, {}, Collect(surveys, &NmNl80211Parser::Survey))) return {};
    return NmNl80211Parser::InUseNoise(surveys);
}

std::optional<NmKernelInterface> NmNl80211::Interface(uint32_t ifindex) {
    std::vector<NmKernelInterface> answers;
    // A single request; if several records arrive, the last one parsed is returned.
    if (!Run(NL80211_CMD_GET_INTERFACE, false, ifindex, {}, Collect(answers, &NmNl80211Parser::Interface)) ||
        answers.empty())
        return {};
    return answers.back();
}

std::optional<NmKernelRegulatory> NmNl80211::Regulatory(std::optional<uint32_t> wiphy) {
    std::vector<NmKernelRegulatory> answers;
    // No interface attribute is sent; the radio number is added only when given.
    if (!Run(NL80211_CMD_GET_REG, false, {}, wiphy, Collect(answers, &NmNl80211Parser::Regulatory)) ||
        answers.empty())
        return {};
    return answers.back();
}

std::optional<uint32_t> NmNl80211::IndexOf(const std::string& iface) {
    // IF_NAMESIZE counts the terminating zero, so a 16-character name is already too long;
    // if_nametoindex answers 0 for an unknown name.
    if (iface.empty() || iface.size() >= IF_NAMESIZE) return {};
    const unsigned index = if_nametoindex(iface.c_str());
    if (index == 0) return {};
    return index;
}
