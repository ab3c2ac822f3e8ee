/*
 * Fills the Connection Status dialog's value texts from a fixed table of rows and picks the band
 * badge. Refresh walks the table in order and takes each text according to the row's Source kind:
 * from the status source, or from the adapter monitor through the row's getter. m_texts runs
 * parallel to kRows by index, and Text looks a control up by that same index. Once a badge is
 * chosen, Refresh keeps it, and only a call to ChooseBadge picks it again.
 */
#include "wmapp/status/WmConnectionStatusModel.h"

#include "platform/ResourceChain.h"
#include "wmapp/status/WmConnectionStatusBadge.h"
#include "wmapp/status/WmConnectionStatusBadgeSource.h"
#include "wmapp/status/WmStatusSource.h"
#include "zelgui/monitor/WgAdapterMonitor.h"

namespace {

using Model = WmConnectionStatusModel;
using Row = Model::Row;
using Src = Model::Source;

constexpr unsigned IDS_UNAVAILABLE = 31;
constexpr unsigned IDS_ENABLED = 133;
constexpr unsigned IDS_DISABLED = 134;

QString LoadText(unsigned id) { return ResourceChain::Instance().LoadString(id); }

// Adapts a monitor getter pointer to the plain function type of Row::read, so each monitor row can
// hold its own getter in a constexpr table. Any status other than WG_SUCCESS counts as a failed
// read.
template <auto Getter>
bool Read(WgAdapterMonitor& monitor, QString& text) {
    return (monitor.*Getter)(text) == WG_SUCCESS;
}

// The order here is the display order, and it fixes each text's index in m_texts. The fields are
// the label control, the string id, the value control that Text and FindRow match, the source
// kind, the getter and whether the row is shown.
constexpr Row kRows[] = {
    {1013, 2321, Model::IDC_ACTIVE_PROFILE, Src::ActiveProfile, nullptr, true},
    {1014, 2322, Model::IDC_AUTO_PROFILE, Src::AutoProfileSelection, nullptr, true},
    {1016, 2323, Model::IDC_LINK_STATUS, Src::Monitor, &Read<&WgAdapterMonitor::GetLinkStatus>, true},
    {1017, 2324, Model::IDC_LINK_QUALITY, Src::Monitor, &Read<&WgAdapterMonitor::GetSignalStrength>, true},
    {1018, 2325, Model::IDC_SSID, Src::Monitor, &Read<&WgAdapterMonitor::GetNetworkName>, true},
    {1036, 2228, Model::IDC_RX_RATE, Src::Monitor, &Read<&WgAdapterMonitor::GetRxRate>, true},
    {1048, 2229, Model::IDC_TX_RATE, Src::Monitor, &Read<&WgAdapterMonitor::GetTxRate>, true},
    {1024, 2329, Model::IDC_IP_ADDRESS, Src::IpAddress, nullptr, true},
    {1019, 2326, Model::IDC_AP_NAME, Src::Monitor, &Read<&WgAdapterMonitor::GetAPName>, false},
    {1020, 2327, Model::IDC_AP_IP_ADDRESS, Src::Monitor, &Read<&WgAdapterMonitor::GetAPIPAddress>, false},
};
// Keeps the table at the ten entries that kRowCount sizes m_texts for.
static_assert(std::size(kRows) == 10);

}  // namespace

std::span<const Row> WmConnectionStatusModel::Rows() { return kRows; }

// Linear search. The value controls in the table are all distinct, so the first match is the only
// one.
const Row* WmConnectionStatusModel::FindRow(int valueControl) {
    for (const Row& row : kRows)
        if (row.value == valueControl) return &row;
    return nullptr;
}

void WmConnectionStatusModel::Refresh(WmStatusSource& source, WmConnectionStatusBadgeSource& badges) {
    // The system's wireless service in control leaves nothing of ours to show about profiles.
    const bool zeroConfig = source.IsZeroConfigEnabled();
    const bool unavailable = source.IsAdapterUnavailable();
    WgAdapterMonitor* monitor = source.Monitor();
    for (size_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        QString& text = m_texts[i];
        // Each text is cleared first, so a row whose read fails shows empty rather than its
        // previous value.
        text.clear();
        switch (row.source) {
        case Src::AutoProfileSelection: {
            uint32_t active = 0;
            // Zero config or a failed APS read shows the unavailable text. Otherwise a nonzero
            // value shows enabled and 0 shows disabled.
            if (zeroConfig || !source.IsAPSActive(active)) text = LoadText(IDS_UNAVAILABLE);
            else text = LoadText(active ? IDS_ENABLED : IDS_DISABLED);
            break;
        }
        case Src::ActiveProfile: {
            // Another client software in control keeps its own profiles.
            std::string name;
            // The supplicant type is asked only when zero config is off, and the profile name only
            // when that type is 0. A nonzero type shows the unavailable text.
            if (zeroConfig || source.GetActiveSuppType() != 0 || !source.GetActiveProfileName(name))
                text = LoadText(IDS_UNAVAILABLE);
            else text = QString::fromStdString(name);
            // A radio that is off has no profile in use.
            if (unavailable) text.clear();
            break;
        }
        case Src::Monitor: {
            QString read;
            // Every Monitor row carries a getter. Without a monitor, or when the getter fails, the
            // text stays empty.
            if (monitor && row.read(*monitor, read)) text = read;
            break;
        }
        case Src::IpAddress: {
            std::string address;
            if (source.GetIPAddress(address)) text = QString::fromStdString(address);
            if (unavailable) text.clear();
            break;
        }
        }
    }
    // A badge already chosen stays, so the picture does not change with each periodic refresh.
    // Without a monitor no badge is chosen, and a later refresh tries again.
    if (m_badge == WmConnectionStatusBadge::NONE && monitor) ChooseBadge(badges);
}

void WmConnectionStatusModel::ChooseBadge(WmConnectionStatusBadgeSource& badges) {
    WmConnectionStatusBadge::Facts facts;
    facts.adapter = badges.HasAdapter();
    if (facts.adapter) {
        // A failed read counts as all zeros: the fallback pictures, or the current one stays.
        WcAdapterCapabilities caps{};
        // Reset to zero after a failure, so nothing a failed call wrote reaches the facts.
        if (!badges.GetCapabilities(caps)) caps = WcAdapterCapabilities{};
        WcDriverDeviceInfo info{};
        if (!badges.GetDeviceInfo(info)) info = WcDriverDeviceInfo{};
        // Without an adapter, every fact except adapter keeps the Facts default.
        facts.qx = badges.HasExtendedRange(caps.securityCaps);
        facts.vela = badges.HasVelaMode(caps.securityCaps);
        facts.modeWord = info.modeWord;
        facts.a = badges.Is80211aSupported(info.modeWord);
        facts.b = badges.Is80211bSupported(info.modeWord);
        facts.g = badges.Is80211gSupported(info.modeWord);
        facts.infraModeCaps = caps.infraModeCaps;
    }
    m_badge = WmConnectionStatusBadge::Choose(facts, m_badge);
}

QString WmConnectionStatusModel::Text(int valueControl) const {
    // Uses the same search as FindRow, mapped into m_texts; an unknown control gives an empty
    // string.
    for (size_t i = 0; i < kRowCount; ++i)
        if (kRows[i].value == valueControl) return m_texts[i];
    return QString();
}
