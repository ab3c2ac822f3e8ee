#pragma once
// The kernel's wireless interface (nl80211) answers as plain records: one station, one survey
// entry, one interface and the regulatory setting, read from the attributes of one generic
// netlink message. Every field is optional: a driver leaves out what it does not measure, and an
// attribute of the wrong size or a value outside what a radio can report counts as left out.
// Pure functions of the message, so they run on messages built in memory.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct nlmsghdr;

// A peer of the interface; for a station in managed mode, its access point.
struct NmKernelStation {
    std::array<uint8_t, 6> mac{};
    std::optional<int32_t> signalDbm;     // of the last frame received
    std::optional<int32_t> signalAvgDbm;  // the driver's running average
    std::optional<uint32_t> txBitrateKbps, rxBitrateKbps;
    std::optional<uint32_t> txRetries;    // frames sent again
    std::optional<uint32_t> txFailed;     // frames given up without an acknowledgement
    std::optional<uint32_t> rxPackets, txPackets;
    std::optional<uint64_t> beaconsReceived;
    std::optional<uint32_t> connectedSeconds;  // since the association
};

// One channel of the interface's survey.
struct NmKernelSurvey {
    uint32_t frequency = 0;  // MHz
    bool inUse = false;      // the channel the interface works on
    std::optional<int32_t> noiseDbm;
};

struct NmKernelInterface {
    std::optional<uint32_t> wiphy;         // the radio's index, for the regulatory request
    std::optional<uint32_t> frequency;     // MHz of the channel in use
    std::optional<int32_t> txPowerMbm;     // transmit power in 1/100 dBm
};

struct NmKernelRegulatory {
    std::string alpha2;       // as the kernel names it: a country, "00" for the world domain
    uint8_t dfsRegion = 0;    // enum nl80211_dfs_regions: 0 unset, 1 FCC, 2 ETSI, 3 JP
};

// What the kernel measured of a device, each part absent when the kernel did not answer it.
struct NmKernelLink {
    std::optional<NmKernelStation> station;  // the access point of the current link
    std::optional<int32_t> noiseDbm;         // on the channel in use
    std::optional<NmKernelInterface> iface;
    std::optional<NmKernelRegulatory> regulatory;
};

class NmNl80211Parser {
public:
    // NL80211_CMD_NEW_STATION with its station information; none for another message.
    static std::optional<NmKernelStation> Station(const nlmsghdr* msg);
    // NL80211_CMD_NEW_SURVEY_RESULTS with a frequency.
    static std::optional<NmKernelSurvey> Survey(const nlmsghdr* msg);
    // NL80211_CMD_NEW_INTERFACE.
    static std::optional<NmKernelInterface> Interface(const nlmsghdr* msg);
    // The reply to NL80211_CMD_GET_REG, with a country.
    static std::optional<NmKernelRegulatory> Regulatory(const nlmsghdr* msg);

    // The station of a dump that is the given peer; without a peer, the only station there is.
    static std::optional<NmKernelStation> Peer(const std::vector<NmKernelStation>& stations,
                                               const std::optional<std::array<uint8_t, 6>>& peer);
    // The noise on the channel in use, when the driver measures it.
    static std::optional<int32_t> InUseNoise(const std::vector<NmKernelSurvey>& surveys);
};
