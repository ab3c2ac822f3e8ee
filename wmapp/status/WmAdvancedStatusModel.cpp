/*
 * Works out the Advanced Status dialog's texts from a WmAdvancedStatusSource and the monitor it
 * hands out, and keeps them in one WmAdvancedStatusView that the dialog reads by value control.
 * The kRows table ties each label, label string and value control to a view field through a member
 * pointer, so Rows, FindRow, ValueText and ClearValues all walk the same list. Refresh reads the
 * profile first and then the monitor. From those reads it derives the authentication, server
 * authentication, preamble, signal and QoS texts. Any text Refresh does not assign keeps its
 * previous value.
 */
#include "wmapp/status/WmAdvancedStatusModel.h"

#include "platform/ResourceChain.h"
#include "wmapp/status/WmAdvancedStatusSource.h"
#include "wmapp/status/WmLinkStatusModel.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/services/WgHelper.h"

namespace {

using View = WmAdvancedStatusView;
using Row = WmAdvancedStatusModel::Row;

// String numbers of the texts the dialog works out itself.
constexpr unsigned IDS_NONE = 62;
constexpr unsigned IDS_NOISE_LEVEL = 121;
constexpr unsigned IDS_SIGNAL_QUALITY = 122;
constexpr unsigned IDS_DBM = 123;
constexpr unsigned IDS_PERCENT = 124;
constexpr unsigned IDS_PREAMBLE_SHORT_LONG = 127;
constexpr unsigned IDS_PREAMBLE_LONG = 128;
constexpr unsigned IDS_WMM = 129;
constexpr unsigned IDS_OPEN = 131;
constexpr unsigned IDS_SHARED = 132;

// Noise floor assumed until an associated adapter reports its own.
constexpr long DEFAULT_NOISE = 95;
constexpr uint32_t AUTH_OPEN = 1;
constexpr uint32_t AUTH_SHARED = 2;

// Rows with rightColumn false come first, then the rest, each column top to bottom. Rows returns
// this order and FindRow searches it, so a value control listed twice would only ever match its
// first entry.
constexpr Row kRows[] = {
    {1014, 2211, 1015, &View::networkName, false},
    {1046, 2212, 1047, &View::serverAuthentication, false},
    {1016, 2213, 1017, &View::encryption, false},
    {1018, 2214, 1019, &View::authenticationType, false},
    {1034, 2215, 1035, &View::integrityCheck, false},
    {WmAdvancedStatusModel::IDC_QOS_LABEL, 2216, WmAdvancedStatusModel::IDC_QOS, &View::qos, false},
    {1020, 2217, 1021, &View::apName, false},
    {1022, 2218, 1023, &View::apIpAddress, false},
    {1024, 2219, 1025, &View::apMacAddress, false},
    {1008, 2224, 1009, &View::signalStrength, true},
    {WmAdvancedStatusModel::IDC_SIGNAL_LABEL, 2225, WmAdvancedStatusModel::IDC_SIGNAL_VALUE, &View::signalValue, true},
    {1012, 2226, 1013, &View::upTime, true},
    {1032, 2227, 1033, &View::preamble, true},
    {1036, 2228, 1037, &View::receiveRate, true},
    {1048, 2229, 1049, &View::transmitRate, true},
    {1038, 2230, 1039, &View::channel, true},
    {1040, 2231, 1041, &View::frequency, true},
};

// A string table text as a static control shows it: "&&" is one ampersand and a single "&"
// only marks a mnemonic ("Short && Long" reads "Short & Long").
QString Text(unsigned id) {
    const QString text = ResourceChain::Instance().LoadString(id);
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' skips to the next character and appends that one, so "&Open" gives "Open" and "A
        // && B" gives "A & B". A '&' in the last position has no next character and is kept as it
        // stands.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown.append(text[i]);
    }
    return shown;
}

// The value is handed to FormatString as its only argument.
QString Format(unsigned id, long value) { return ResourceChain::Instance().FormatString(id, {value}); }

QString SecurityTypeText(int32_t type) {
    QString text;
    // On a failed lookup, whatever the helper may have written is dropped, so the caller gets an
    // empty text.
    if (WgHelper::GetAuthenticationTypeString(type, &text) != WG_SUCCESS) text.clear();
    return text;
}

}  // namespace

// The span covers the static table, so it stays valid for the whole program.
std::span<const Row> WmAdvancedStatusModel::Rows() { return kRows; }

// A linear search over the table by value control, giving null when no row has that control.
const Row* WmAdvancedStatusModel::FindRow(int valueControl) {
    for (const Row& row : kRows)
        if (row.value == valueControl) return &row;
    return nullptr;
}

QString WmAdvancedStatusModel::ValueText(int valueControl) const {
    const Row* row = FindRow(valueControl);
    // Reads the row's view field through its member pointer.
    return row ? m_view.*(row->text) : QString();
}

WmAdvancedStatusModel::SignalTexts WmAdvancedStatusModel::Signal(bool dbm, long noise, long quality, long rssi) {
    // With the default noise of 95 and an RSSI of 60, this gives -95 dBm and -35 dBm. In percent,
    // quality is shown as read, or as 0 when the read failed.
    if (dbm) return {Text(IDS_NOISE_LEVEL), Format(IDS_DBM, -noise), Format(IDS_DBM, rssi - noise)};
    return {Text(IDS_SIGNAL_QUALITY), Format(IDS_PERCENT, quality),
            Format(IDS_PERCENT, WmLinkStatusModel::RssiToPercent(rssi))};
}

// Only reached when there is no monitor. It empties every row's field, but leaves qosVisible and
// signalLabel as they were.
void WmAdvancedStatusModel::ClearValues() {
    // The second signal row's label keeps its text: only values go.
    for (const Row& row : kRows) (m_view.*(row.text)).clear();
}

void WmAdvancedStatusModel::Refresh(WmAdvancedStatusSource& source) {
    // Noise stays at 95 unless the adapter is associated and reports a noise floor. Quality stays
    // at 0 when its read fails.
    long noise = DEFAULT_NOISE;
    long quality = 0;
    int associated = 0;
    int authenticated = 0;
    int fiveGhz = 0;

    // A profile that cannot be read counts as security type 0, with the access point rows kept
    // and the long preamble.
    WcProfileData profile;
    const bool haveProfile = source.GetActiveProfileData(profile);
    // The profile's other fields are used only where haveProfile holds, or where type came from
    // the profile.
    const int32_t type = haveProfile ? profile.securityType : WC_SECURITY_DISABLED;

    WgAdapterMonitor* monitor = source.Monitor();
    if (!monitor) {
        ClearValues();
        return;
    }
    // The state is read once here, only for its dBm flag in the signal rows below.
    const WgMonitorState state = monitor->GetMonitorState();
    long value = 0;
    if (monitor->GetSignalQuality(&value) == WG_SUCCESS) quality = value;
    long rssi = 0;
    // The status is kept so the signal rows can be left unchanged when no reading exists yet.
    const WgStatus rssiStatus = monitor->GetRSSI(&rssi);
    monitor->GetUpTime(m_view.upTime);
    monitor->GetNetworkName(m_view.networkName);
    monitor->GetEncryptionType(m_view.encryption);
    monitor->GetAPName(m_view.apName);
    monitor->GetAPIPAddress(m_view.apIpAddress);
    monitor->GetBssid(m_view.apMacAddress);
    // A failed read counts as not associated and not authenticated.
    if (monitor->IsAssociated(&associated) != WG_SUCCESS) associated = 0;
    if (monitor->Authenticated(&authenticated) != WG_SUCCESS) authenticated = 0;

    // When not associated, authenticationType keeps its previous text and noise keeps its default.
    if (associated) {
        if (monitor->GetNoiseFloor(&value) == WG_SUCCESS) noise = value;
        if (type == WC_SECURITY_DISABLED) {
            m_view.authenticationType = Text(IDS_NONE);
        } else if ((type == WC_SECURITY_PSK && profile.wpaMode == 0) || authenticated) {
            // Static WEP keys through the passphrase page, or a finished authentication: the
            // driver knows which 802.11 authentication it used.
            uint32_t algorithm = 0;
            // A failed driver read empties the text. An algorithm other than 1 or 2 leaves the
            // previous text, as does a profile type that matches neither branch.
            if (!source.GetAuthAlgorithm(algorithm)) m_view.authenticationType.clear();
            else if (algorithm == AUTH_OPEN) m_view.authenticationType = Text(IDS_OPEN);
            else if (algorithm == AUTH_SHARED) m_view.authenticationType = Text(IDS_SHARED);
        }
    }

    monitor->GetCKIP(m_view.integrityCheck);
    monitor->GetRxRate(m_view.receiveRate);
    monitor->GetTxRate(m_view.transmitRate);
    monitor->GetChannel(m_view.channel);
    monitor->GetFrequency(m_view.frequency);
    // A failed read counts as not 5 GHz, so a preamble text is still shown.
    if (monitor->GetFrequency5GhzEnable(&fiveGhz) != WG_SUCCESS) fiveGhz = 0;

    // Authenticated PSK reads None, and other authenticated types read their security type name.
    // Associated without authentication reads the host-based EAP name only for that type, else
    // None. With neither, the previous text stays.
    if (authenticated) {
        m_view.serverAuthentication = type == WC_SECURITY_PSK ? Text(IDS_NONE) : SecurityTypeText(type);
    } else if (associated) {
        m_view.serverAuthentication =
            type == WC_SECURITY_HOST_BASED_EAP ? SecurityTypeText(WC_SECURITY_HOST_BASED_EAP) : Text(IDS_NONE);
    }

    bool shortPreamble = false;
    // The ad hoc clearing and a short preamble both need the driver up and a profile read.
    // Otherwise the long preamble is shown.
    if (source.IsDriverUp() && haveProfile) {
        // A peer-to-peer network has no access point to name.
        if (profile.networkType == WC_NETWORK_TYPE_ADHOC) {
            m_view.apIpAddress.clear();
            m_view.apMacAddress.clear();
            m_view.apName.clear();
        }
        shortPreamble = profile.preambleShortLong != 0;
    }
    // 802.11b preambles do not exist on 5 GHz.
    if (fiveGhz) m_view.preamble.clear();
    else m_view.preamble = Text(shortPreamble ? IDS_PREAMBLE_SHORT_LONG : IDS_PREAMBLE_LONG);

    // Without a first collection the signal rows keep what they show.
    if (rssiStatus != WG_NO_DATA) {
        // The dBm choice comes from the monitor state. The same reading gives either the
        // noise-level texts or the quality-percent texts.
        const SignalTexts signal = Signal(state.GetDbm() != 0, noise, quality, rssi);
        m_view.signalLabel = signal.label;
        m_view.signalValue = signal.value;
        m_view.signalStrength = signal.strength;
    }

    long qos = 0;
    // A failed QoS read counts as no QoS, so the row reads None.
    if (monitor->GetQosInfo(&qos) != WG_SUCCESS) qos = 0;
    m_view.qos = qos != 0 ? Text(IDS_WMM) : Text(IDS_NONE);
    // Whether the row shows is decided by the source's driver query, apart from the monitor's QoS
    // value above.
    RefreshQosRow(source);
}

void WmAdvancedStatusModel::RefreshQosRow(WmAdvancedStatusSource& source) {
    m_view.qosVisible = source.IsQoSSupported();
}
