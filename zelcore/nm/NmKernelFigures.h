#pragma once
// The kernel's wireless figures of one NetworkManager device: its interface asked through
// nl80211 by the interface name NetworkManager reports, the station being the access point of
// the current link. Each read answers none when the kernel does not; safe from any thread.
#include <optional>

#include "zelcore/nm/NmNl80211.h"

struct NmDeviceInfo;

class NmKernelFigures {
public:
    // The access point's station record; none without a link.
    std::optional<NmKernelStation> Station(const NmDeviceInfo& info);
    // The noise on the channel in use, in dBm.
    std::optional<int32_t> Noise(const NmDeviceInfo& info);
    std::optional<NmKernelInterface> Interface(const NmDeviceInfo& info);
    // The radio's regulatory setting, for an interface the kernel's wireless layer knows; the
    // interface record is asked for when none is given.
    std::optional<NmKernelRegulatory> Regulatory(const NmDeviceInfo& info,
                                                 const std::optional<NmKernelInterface>& iface = std::nullopt);
    // All of the above.
    NmKernelLink Link(const NmDeviceInfo& info);

private:
    NmNl80211 m_nl;
};
