#include "zelcore/nm/NmNl80211Parser.h"

#include <linux/nl80211.h>
#include <netlink/attr.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <algorithm>
#include <cstring>

namespace {

// The attributes of a generic netlink message, or none when the message is too short for its
// headers or is another command. Sizes are checked per attribute below, not here, so one odd
// attribute loses only itself.
bool Attributes(const nlmsghdr* msg, uint8_t command, nlattr** tb, int maxType) {
    auto* hdr = const_cast<nlmsghdr*>(msg);
    if (!msg || !genlmsg_valid_hdr(hdr, 0)) return false;
    if (genlmsg_hdr(hdr)->cmd != command) return false;
    return nla_parse(tb, maxType, genlmsg_attrdata(genlmsg_hdr(hdr), 0), genlmsg_attrlen(genlmsg_hdr(hdr), 0),
                     nullptr) == 0;
}

// A nest whose payload is a whole run of attributes; an attribute of another kind in its place
// (a plain number, say) is no nest.
bool Nested(const nlattr* attr, nlattr** tb, int maxType) {
    if (!attr) return false;
    auto* nest = const_cast<nlattr*>(attr);
    nlattr* pos;
    int rem;
    nla_for_each_nested(pos, nest, rem) {}
    return rem == 0 && nla_parse_nested(tb, maxType, nest, nullptr) == 0;
}

// A number of exactly its own size.
template <typename T>
std::optional<T> Fixed(const nlattr* attr) {
    if (!attr || nla_len(attr) != static_cast<int>(sizeof(T))) return {};
    T value;
    std::memcpy(&value, nla_data(attr), sizeof value);
    return value;
}

// A level in dBm is carried as a signed byte; a radio receives nothing at 0 dBm or above, which
// drivers send when they have no reading.
std::optional<int32_t> Dbm(const nlattr* attr) {
    const auto raw = Fixed<uint8_t>(attr);
    if (!raw) return {};
    const int32_t dbm = static_cast<int8_t>(*raw);
    if (dbm >= 0) return {};
    return dbm;
}

// A rate information nest: 32-bit rate in 100 kbit/s, else the older 16-bit one; 0 means the
// driver could not work out the rate.
std::optional<uint32_t> BitrateKbps(const nlattr* attr) {
    nlattr* tb[NL80211_RATE_INFO_MAX + 1] = {};
    if (!Nested(attr, tb, NL80211_RATE_INFO_MAX)) return {};
    std::optional<uint32_t> units = Fixed<uint32_t>(tb[NL80211_RATE_INFO_BITRATE32]);
    if (!units) {
        if (const auto old = Fixed<uint16_t>(tb[NL80211_RATE_INFO_BITRATE])) units = *old;
    }
    if (!units || *units == 0 || *units > UINT32_MAX / 100) return {};
    return *units * 100;
}

}  // namespace

std::optional<NmKernelStation> NmNl80211Parser::Station(const nlmsghdr* msg) {
    nlattr* tb[NL80211_ATTR_MAX + 1] = {};
    if (!Attributes(msg, NL80211_CMD_NEW_STATION, tb, NL80211_ATTR_MAX)) return {};
    nlattr* info[NL80211_STA_INFO_MAX + 1] = {};
    if (!Nested(tb[NL80211_ATTR_STA_INFO], info, NL80211_STA_INFO_MAX)) return {};
    NmKernelStation s;
    if (const nlattr* mac = tb[NL80211_ATTR_MAC]; mac && nla_len(mac) == static_cast<int>(s.mac.size()))
        std::memcpy(s.mac.data(), nla_data(mac), s.mac.size());
    s.signalDbm = Dbm(info[NL80211_STA_INFO_SIGNAL]);
    s.signalAvgDbm = Dbm(info[NL80211_STA_INFO_SIGNAL_AVG]);
    s.txBitrateKbps = BitrateKbps(info[NL80211_STA_INFO_TX_BITRATE]);
    s.rxBitrateKbps = BitrateKbps(info[NL80211_STA_INFO_RX_BITRATE]);
    s.txRetries = Fixed<uint32_t>(info[NL80211_STA_INFO_TX_RETRIES]);
    s.txFailed = Fixed<uint32_t>(info[NL80211_STA_INFO_TX_FAILED]);
    s.rxPackets = Fixed<uint32_t>(info[NL80211_STA_INFO_RX_PACKETS]);
    s.txPackets = Fixed<uint32_t>(info[NL80211_STA_INFO_TX_PACKETS]);
    s.beaconsReceived = Fixed<uint64_t>(info[NL80211_STA_INFO_BEACON_RX]);
    s.connectedSeconds = Fixed<uint32_t>(info[NL80211_STA_INFO_CONNECTED_TIME]);
    return s;
}

std::optional<NmKernelSurvey> NmNl80211Parser::Survey(const nlmsghdr* msg) {
    nlattr* tb[NL80211_ATTR_MAX + 1] = {};
    if (!Attributes(msg, NL80211_CMD_NEW_SURVEY_RESULTS, tb, NL80211_ATTR_MAX)) return {};
    nlattr* info[NL80211_SURVEY_INFO_MAX + 1] = {};
    if (!Nested(tb[NL80211_ATTR_SURVEY_INFO], info, NL80211_SURVEY_INFO_MAX)) return {};
    const auto frequency = Fixed<uint32_t>(info[NL80211_SURVEY_INFO_FREQUENCY]);
    if (!frequency || *frequency == 0) return {};
    NmKernelSurvey s;
    s.frequency = *frequency;
    s.inUse = info[NL80211_SURVEY_INFO_IN_USE] != nullptr;
    s.noiseDbm = Dbm(info[NL80211_SURVEY_INFO_NOISE]);
    return s;
}

std::optional<NmKernelInterface> NmNl80211Parser::Interface(const nlmsghdr* msg) {
    nlattr* tb[NL80211_ATTR_MAX + 1] = {};
    if (!Attributes(msg, NL80211_CMD_NEW_INTERFACE, tb, NL80211_ATTR_MAX)) return {};
    NmKernelInterface i;
    i.wiphy = Fixed<uint32_t>(tb[NL80211_ATTR_WIPHY]);
    i.frequency = Fixed<uint32_t>(tb[NL80211_ATTR_WIPHY_FREQ]);
    if (i.frequency == 0u) i.frequency.reset();
    if (const auto mbm = Fixed<uint32_t>(tb[NL80211_ATTR_WIPHY_TX_POWER_LEVEL])) i.txPowerMbm = static_cast<int32_t>(*mbm);
    return i;
}

std::optional<NmKernelRegulatory> NmNl80211Parser::Regulatory(const nlmsghdr* msg) {
    nlattr* tb[NL80211_ATTR_MAX + 1] = {};
    if (!Attributes(msg, NL80211_CMD_GET_REG, tb, NL80211_ATTR_MAX)) return {};
    const nlattr* alpha2 = tb[NL80211_ATTR_REG_ALPHA2];
    if (!alpha2) return {};
    // Two characters, usually followed by a terminating zero byte.
    const auto* text = static_cast<const char*>(nla_data(alpha2));
    const std::string name(text, strnlen(text, static_cast<size_t>(nla_len(alpha2))));
    if (name.size() != 2) return {};
    NmKernelRegulatory r;
    r.alpha2 = name;
    r.dfsRegion = Fixed<uint8_t>(tb[NL80211_ATTR_DFS_REGION]).value_or(0);
    return r;
}

std::optional<NmKernelStation> NmNl80211Parser::Peer(const std::vector<NmKernelStation>& stations,
                                                     const std::optional<std::array<uint8_t, 6>>& peer) {
    if (!peer) {
        if (stations.size() == 1) return stations.front();
        return {};
    }
    const auto it = std::find_if(stations.begin(), stations.end(),
                                 [&](const NmKernelStation& s) { return s.mac == *peer; });
    if (it == stations.end()) return {};
    return *it;
}

std::optional<int32_t> NmNl80211Parser::InUseNoise(const std::vector<NmKernelSurvey>& surveys) {
    for (const auto& s : surveys)
        if (s.inUse) return s.noiseDbm;
    return {};
}
