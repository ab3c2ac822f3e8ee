/*
 * Resolves a NetworkManager device's interface name to a kernel index and asks nl80211, through
 * the one NmNl80211 member, for its station, noise, interface and regulatory records; any step
 * that finds nothing yields none.
 */
#include "zelcore/nm/NmKernelFigures.h"

#include <cstring>

#include "zelcore/nm/NmDeviceInfo.h"
#include "zelcore/nm/NmLinkMap.h"

std::optional<NmKernelStation> NmKernelFigures::Station(const NmDeviceInfo& info) {
    // Associated also requires activeAp to be set, so the bssid read below never touches an empty
    // access point.
    if (!NmLinkMap::Associated(info)) return {};
    const auto index = NmNl80211::IndexOf(info.iface);
    if (!index) return {};
    std::array<uint8_t, 6> peer;
    std::memcpy(peer.data(), info.activeAp->bssid.Bytes(), peer.size());
    // The six bssid bytes choose which of the interface's stations is returned.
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
    // One look-up of the interface serves every request of the record.
    NmKernelLink link;
    const auto index = NmNl80211::IndexOf(info.iface);
    // An unknown interface name returns a record with every field empty.
    if (!index) return link;
    if (NmLinkMap::Associated(info)) {
        std::array<uint8_t, 6> peer;
        std::memcpy(peer.data(), info.activeAp->bssid.Bytes(), peer.size());
        link.station = m_nl.Station(*index, peer);
    }
    link.noiseDbm = m_nl.Noise(*index);
    link.iface = m_nl.Interface(*index);
    // The regulatory request needs the radio number from the interface record, so it is skipped
    // when that record is missing.
    if (link.iface) link.regulatory = m_nl.Regulatory(link.iface->wiphy);
    return link;
}
