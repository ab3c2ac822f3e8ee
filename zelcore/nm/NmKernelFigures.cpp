#include "zelcore/nm/NmKernelFigures.h"

#include <cstring>

#include "zelcore/nm/NmDeviceInfo.h"
#include "zelcore/nm/NmLinkMap.h"

std::optional<NmKernelStation> NmKernelFigures::Station(const NmDeviceInfo& info) {
    if (!NmLinkMap::Associated(info)) return {};
    const auto index = NmNl80211::IndexOf(info.iface);
    if (!index) return {};
    std::array<uint8_t, 6> peer;
    std::memcpy(peer.data(), info.activeAp->bssid.Bytes(), peer.size());
    return m_nl.Station(*index, peer);
}

std::optional<int32_t> NmKernelFigures::Noise(const NmDeviceInfo& info) {
    const auto index = NmNl80211::IndexOf(info.iface);
    if (!index) return {};
    return m_nl.Noise(*index);
}

std::optional<NmKernelInterface> NmKernelFigures::Interface(const NmDeviceInfo& info) {
    const auto index = NmNl80211::IndexOf(info.iface);
    if (!index) return {};
    return m_nl.Interface(*index);
}

std::optional<NmKernelRegulatory> NmKernelFigures::Regulatory(const NmDeviceInfo& info,
                                                              const std::optional<NmKernelInterface>& iface) {
    // Only for an interface the wireless layer knows; without the radio's index the kernel names
    // the machine's setting.
    const auto known = iface ? iface : Interface(info);
    if (!known) return {};
    return m_nl.Regulatory(known->wiphy);
}

NmKernelLink NmKernelFigures::Link(const NmDeviceInfo& info) {
    NmKernelLink link;
    link.station = Station(info);
    link.noiseDbm = Noise(info);
    link.iface = Interface(info);
    link.regulatory = Regulatory(info, link.iface);
    return link;
}
