/*
 * Holds the Advanced page's rules and working copy apart from any widgets, keeping a map of shown,
 * enabled and checked flags per control id that the page reads back. SetRecords loads the
 * adapter's capabilities and a profile, filtering the offered modes and normalising the stored ad
 * hoc mode and channel. Enter runs on each activation and calls Open once per SetRecords, which
 * fills the lists and sets the flags from the working copy. Each user action changes flags or
 * fields and reruns the Apply rules; ChooseNetworkType may also rewrite the record's security
 * through the given prompt. Leave reads the flags back into fields, or returns a refusal naming a
 * text and a control to focus, then Store writes the fields into a profile.
 */
#include "zelgui/editor/WgConfigAdvancedModel.h"

#include <algorithm>
#include <cctype>

#include "zelcore/WcUtility.h"
#include "zelgui/editor/WgConfigAdvancedPrompt.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgResources.h"

namespace {

// Short local names for the client library's mode bits; BAND_MASK picks out the bits that BandCode
// compares against kBandBits.
constexpr uint32_t MODE_A = WC_WIRELESS_MODE_A;
constexpr uint32_t MODE_VELA_A = WC_WIRELESS_MODE_VELA_A;
constexpr uint32_t MODE_B = WC_WIRELESS_MODE_B;
constexpr uint32_t MODE_G = WC_WIRELESS_MODE_G;
constexpr uint32_t MODE_VELA_G = WC_WIRELESS_MODE_VELA_G;
constexpr uint32_t BAND_MASK = WC_WIRELESS_MODE_PS_MASK;

using M = WgConfigAdvancedModel;

// The ad hoc radios with their mode, in the order the choice is completed.
constexpr std::pair<int, uint32_t> kAdHocRadios[] = {
    {M::IDC_ADHOC_A, MODE_A}, {M::IDC_ADHOC_VELA_A, MODE_VELA_A}, {M::IDC_ADHOC_BG, MODE_B}, {M::IDC_ADHOC_G, MODE_G}};

// Band bits of the 4.9 GHz band codes 1..7.
constexpr uint32_t kBandBits[] = {0, 0x100, 0x200, 0x400, 0x300, 0x500, 0x600, 0x700};

// Power save list rows: "Off", "Normal", "Maximum".
constexpr int32_t kPowerSaveValues[] = {WC_PWR_MGMT_OFF, WC_PWR_MGMT_NORMAL, WC_PWR_MGMT_MAXIMUM};

// FillChannels lists channels 1 through this one for every country, with row n holding channel n
// and row 0 "Auto"; only a "JP" adapter gets more rows.
constexpr int kLastCommonChannel = 11;

// Uppercases byte by byte over the UTF-8 text; the cast to unsigned char keeps toupper's argument
// in range for bytes above 127. Store uses it so a preferred address typed as "ab:cd" is stored as
// "AB:CD".
std::string Upper(const QString& text) {
    std::string out = text.toStdString();
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

}  // namespace

// Either pointer may be null: every capability query then answers false, and power levels are
// listed by their numbers instead of texts.
WgConfigAdvancedModel::WgConfigAdvancedModel(WcUtility* utility, const WgHelper* helper)
    : m_utility(utility), m_helper(helper) {}

// With none of the filter bits in wModeSelect the adapter's modes pass unchanged. Example: caps
// A|G|VELA_G and a selection of VELA_G alone narrow to VELA_G, then G is added back because caps
// has it, giving G|VELA_G.
uint32_t WgConfigAdvancedModel::FilterModes(uint32_t caps, uint32_t wModeSelect) {
    if (!(wModeSelect & (FILTER_MODE_BITS | FILTER_BAND_BITS))) return caps;
    const uint32_t narrowed = caps & wModeSelect;
    // A setting that allows none of the adapter's modes would leave it nothing to offer.
    if (narrowed == 0) return caps;
    uint32_t result = narrowed;
    // Double-rate modes run on their base mode; the base comes along where the adapter has it.
    if (result & MODE_VELA_A) result |= caps & MODE_A;
    if (result & MODE_VELA_G) result |= caps & MODE_G;
    return result;
}

// Code 0 and any code past the table give no band bits, so Leave adds nothing to the mask for
// them.
uint32_t WgConfigAdvancedModel::BandBits(uint32_t code) { return code < std::size(kBandBits) ? kBandBits[code] : 0; }

// Inverse of BandBits for codes 1..7: masks to the band bits and returns the first code whose bits
// match exactly. A mask with no band bits, or a combination not in the table, gives 0.
uint32_t WgConfigAdvancedModel::BandCode(uint32_t bits) {
    bits &= BAND_MASK;
    for (uint32_t code = 1; code < std::size(kBandBits); ++code)
        if (kBandBits[code] == bits) return code;
    return 0;
}

// The first pass wants a mode that is both checked and startable; the second ignores the checked
// modes. Example: mask A with adHocCaps B|A gives A; mask G with adHocCaps B gives B. Returns 0
// only when adHocCaps holds none of the four modes.
uint32_t WgConfigAdvancedModel::DefaultAdHocMode(uint32_t mask, uint32_t adHocCaps) {
    // 802.11b first, then g, a and double-rate a, as far as the adapter can start such a network.
    constexpr uint32_t order[] = {MODE_B, MODE_G, MODE_A, MODE_VELA_A};
    for (uint32_t mode : order)
        if ((mask & mode) && (adHocCaps & mode)) return mode;
    for (uint32_t mode : order)
        if (adHocCaps & mode) return mode;
    return 0;
}

// ---- capability queries ----

bool WgConfigAdvancedModel::HasVelaMode() const { return m_utility && m_utility->HasVelaMode(m_securityCaps); }
// Each capability query goes to WcUtility and answers false when there is none, so without one no
// Vela mode, extended range, QoS box or public safety band is offered.
bool WgConfigAdvancedModel::HasVelaA(uint32_t modes) const { return m_utility && m_utility->HasVelaA(modes); }
bool WgConfigAdvancedModel::HasVelaG(uint32_t modes) const { return m_utility && m_utility->HasVelaG(modes); }
bool WgConfigAdvancedModel::HasExtendedRange() const {
    return m_utility && m_utility->HasExtendedRange(m_securityCaps);
}
bool WgConfigAdvancedModel::IsQosCapable() const { return m_utility && m_utility->IsQosCapable(m_securityCaps); }
bool WgConfigAdvancedModel::IsBOnlyAdHoc(uint32_t modes) const { return m_utility && m_utility->IsBOnlyAdHoc(modes); }
bool WgConfigAdvancedModel::HasPublicSafety(uint32_t modes) const {
    return m_utility && m_utility->HasPublicSafety(modes);
}

// ---- loading ----

void WgConfigAdvancedModel::SetRecords(const WgVirtualAdapter& adapter, WcProfileData* record, uint32_t wModeSelect) {
    // Rebinding starts over: m_open false makes the next Enter run Open again, and clearing the
    // map drops every flag left from the previous profile. The record is dereferenced below, so it
    // must not be null.
    m_adapter = &adapter;
    m_record = record;
    m_open = false;
    m_controls.clear();
    const WcAdapterCapabilities& caps = adapter.capabilities;
    m_securityCaps = caps.securityCaps;
    m_adminMode = adapter.adminMode;

    // Vela A and Vela G are added beside their base modes before filtering, so the mode selection
    // can keep or drop them like any other mode.
    m_modeCaps = caps.infraModeCaps;
    m_velaMode = HasVelaMode();
    if (m_velaMode) {
        if (m_modeCaps & MODE_A) m_modeCaps |= MODE_VELA_A;
        if (m_modeCaps & MODE_G) m_modeCaps |= MODE_VELA_G;
    }
    m_modeCaps = FilterModes(m_modeCaps, wModeSelect);
    // Ad hoc capabilities pass the same filter but never gain the Vela additions, and the Vela box
    // is offered only if a Vela bit survived filtering.
    m_adHocCaps = FilterModes(caps.adHocModeCaps, wModeSelect);
    m_velaOffered = m_velaMode && (m_modeCaps & (MODE_VELA_A | MODE_VELA_G));

    const WcProfileData& r = *record;
    // Shown is stored: an adapter without ad hoc modes can only keep Infrastructure.
    m_networkType = m_adHocCaps == 0 && r.networkType == WC_NETWORK_TYPE_ADHOC ? int32_t(WC_NETWORK_TYPE_INFRASTRUCTURE)
                                                                               : r.networkType;
    m_powerSave = r.powerSaveMode;
    m_savedPowerSave = r.powerSaveMode;
    m_reserved028 = r.reserved028;
    m_txPowerBG = r.txPowerBG;
    m_txPowerA = r.txPowerA;
    // Stored modes outside the filtered capabilities are dropped here and never written back.
    m_wirelessModes = r.wirelessModes & m_modeCaps;
    m_adHocMode = r.adHocMode & m_adHocCaps;
    // An ad hoc mode is exactly one mode; a stored mix or none takes the usual default.
    if ((m_adHocMode & (m_adHocMode - 1)) != 0 || (m_adHocMode == 0 && m_adHocCaps != 0))
        m_adHocMode = DefaultAdHocMode(m_wirelessModes, m_adHocCaps);
    m_preamble = r.preambleShortLong != 0;
    // This is the value SwitchToInfrastructure restores; a profile loaded as Ad Hoc gets short and
    // long preamble back on its first switch to Infrastructure.
    m_savedPreamble = IsAdHoc() ? true : m_preamble;
    m_extendedRange = HasExtendedRange() && r.extendedRange != 0;
    // Without QoS capability the flag is true, so Store writes 1 even though the box stays hidden.
    m_qos = IsQosCapable() ? r.qosEnabled != 0 : true;
    // Copies m_aps.size() entries, so the profile's preferredAp must hold at least that many.
    for (size_t i = 0; i < m_aps.size(); ++i) m_aps[i] = QString::fromStdString(r.preferredAp[i]);
    m_authMode = r.authMode80211;
    m_lockTxPower = r.lockTxPower != 0;
    m_roaming = r.roamingPolicy;
    m_psOffered = HasPublicSafety(m_modeCaps);
    // Remembered so a switch back from Ad Hoc can restore the security that ChooseNetworkType
    // turned off.
    m_lastSecurityType = r.securityType;
    m_lastWpaMode = r.wpaMode;
    m_securityForced = false;

    // The channel list must exist first because the range check below uses its size. Example: a
    // non-"JP" adapter has 12 rows, so a stored position of 12 or more becomes row 0, "Auto".
    FillChannels();
    // A stored channel the list does not hold (or one the client library cannot place) is "Auto".
    uint32_t position = 0;
    if (!m_utility || m_utility->ChannelToPosition(r.adHocChannel, m_adHocMode, &position) != WC_STATUS_SUCCESS ||
        position >= static_cast<uint32_t>(m_channelTexts.size()))
        position = 0;
    m_channelPosition = position;
    m_channelRow = static_cast<int>(position);
    // Kept so Store can write the stored channel back unchanged when the client library cannot
    // convert the position and the user never moved the row.
    m_originalChannel = r.adHocChannel;
    m_originalPosition = position;
}

// The channel row texts rely on IDS_CHANNEL_1 onward and IDS_CHANNEL_12 onward being consecutive
// ids. Reads m_adHocCaps, so it must run after SetRecords has filtered it.
void WgConfigAdvancedModel::FillChannels() {
    m_channelTexts.clear();
    m_channelTexts << WgResources::LoadString(IDS_CHANNEL_AUTO);
    for (int channel = 1; channel <= kLastCommonChannel; ++channel)
        m_channelTexts << WgResources::LoadString(IDS_CHANNEL_1 + channel - 1);
    if (m_adapter && m_adapter->countryCode == QStringLiteral("JP")) {
        m_channelTexts << WgResources::LoadString(IDS_CHANNEL_12) << WgResources::LoadString(IDS_CHANNEL_12 + 1);
        // Channel 14 is for 802.11b only.
        if (!(m_adHocCaps & (MODE_G | MODE_VELA_G))) m_channelTexts << WgResources::LoadString(IDS_CHANNEL_12 + 2);
    }
}

// Runs only from Open, so until the first activation the value lists are empty and SelectPower and
// SelectRoaming ignore every row.
void WgConfigAdvancedModel::FillPowerLists() {
    m_powerValuesA.clear();
    m_powerValuesBG.clear();
    WgHelper::GetPowerLevelValues(WgHelper::WG_MODE_A, &m_powerValuesA);
    WgHelper::GetPowerLevelValues(WgHelper::WG_MODE_BG, &m_powerValuesBG);
    // Builds one text per value in the same order, so a row index addresses both the text and the
    // value lists.
    auto texts = [this](uint32_t mode, const std::vector<uint32_t>& values) {
        QStringList list;
        for (uint32_t value : values) {
            QString text;
            if (m_helper) m_helper->GetPowerLevelText(mode, value, &text);
            // A level the client library cannot name still needs a row a user can tell apart.
            list << (text.trimmed().isEmpty() ? QString::number(value) : text);
        }
        return list;
    };
    m_powerTextsA = texts(WgHelper::WG_MODE_A, m_powerValuesA);
    m_powerTextsBG = texts(WgHelper::WG_MODE_BG, m_powerValuesBG);
    // A stored level the list lacks selects no row and is kept until the user picks one: the lists
    // are hidden in the library's template, and a level an administrator set (and perhaps locked)
    // must not change because a profile was opened.
    m_roamingValues.clear();
    WgHelper::GetRoamingPolicyValues(&m_roamingValues);
}

// A record marked locked becomes read-only here for anyone but an administrator, IsEnabled then
// refusing every control except the preferred addresses. Authentication is reapplied on every
// activation because it reads the record's keys and WPA mode afresh.
void WgConfigAdvancedModel::Enter() {
    if (!m_record) return;
    // The security type this page turned off stays remembered until the user goes back to
    // Infrastructure, even across a visit to the General page for the network name.
    if (!(m_securityForced && m_record->securityType == WC_SECURITY_DISABLED)) {
        // Any other security state becomes the one to restore and ends the forcing, so a later
        // switch to Infrastructure will not overwrite it.
        m_lastSecurityType = m_record->securityType;
        m_lastWpaMode = m_record->wpaMode;
        m_securityForced = false;
    }
    m_lockedView = m_record->locked && !m_adminMode;
    if (!m_open) Open();
    ApplyAuthentication();
}

// Runs once per SetRecords: fills the lists, decides which controls are shown and sets the checks
// from the working copy before the rules settle enabling.
void WgConfigAdvancedModel::Open() {
    m_open = true;
    const bool adHoc = IsAdHoc();

    m_bandTexts.clear();
    m_bandCodes.clear();
    WgHelper::GetPublicSafetyBands(m_modeCaps, &m_bandTexts, &m_bandCodes);
    m_bandRow = -1;
    // If several rows carry the same code the last one wins; a stored band the list lacks leaves
    // -1 until the fallback below.
    const uint32_t code = BandCode(m_wirelessModes);
    for (size_t i = 0; i < m_bandCodes.size(); ++i)
        if (m_bandCodes[i] == code) m_bandRow = static_cast<int>(i);
    // A checked 4.9 GHz box always has a band to store.
    if (m_bandRow < 0 && !m_bandCodes.empty()) m_bandRow = 0;

    const bool velaA = HasVelaA(m_modeCaps);
    const bool velaG = HasVelaG(m_modeCaps);
    // Example: an adapter with both Vela A and Vela G labels the box IDS_VELA_AG, with only Vela G
    // IDS_VELA_G.
    m_velaTextId = velaA && velaG ? IDS_VELA_AG : velaA ? IDS_VELA_A : velaG ? IDS_VELA_G : 0;
    // A shown box must say what it is.
    if (m_velaOffered && m_velaTextId == 0) m_velaTextId = IDS_VELA_TEMPLATE;
    // These text ids change only here, so for other adapters they keep their initial values.
    if (IsBOnlyAdHoc(m_modeCaps)) {
        m_adHocBgTextId = IDS_ADHOC_B_ONLY;
        m_powerBgLabelId = velaG ? IDS_POWER_BG : IDS_POWER_B;
    }

    const bool extended = HasExtendedRange();
    const bool qos = IsQosCapable();
    ShowControl(IDC_MODE_A, m_modeCaps & MODE_A);
    ShowControl(IDC_MODE_G, m_modeCaps & MODE_G);
    ShowControl(IDC_MODE_B, m_modeCaps & MODE_B);
    ShowControl(IDC_MODE_VELA, m_velaOffered);
    // Public safety is hidden while Ad Hoc; SwitchToInfrastructure shows it again.
    ShowControl(IDC_MODE_PS, m_psOffered && !adHoc);
    ShowControl(IDC_PS_BANDS, m_psOffered && !adHoc);
    ShowControl(IDC_MODE_QX, extended);
    ShowControl(IDC_QX_TM, extended);
    ShowControl(IDC_QOS, qos);
    ShowControl(IDC_SEPARATOR_UPPER, m_velaOffered || extended);
    ShowControl(IDC_SEPARATOR_LOWER, qos);
    for (const auto& [id, mode] : kAdHocRadios) ShowControl(id, m_adHocCaps & mode);
    // The channel list applies only to B and G ad hoc networks, so an adapter that can start only
    // A or Vela A networks never shows it.
    const bool channel = m_adHocCaps & (MODE_B | MODE_G);
    ShowControl(IDC_CHANNEL_LABEL, channel);
    ShowControl(IDC_CHANNEL, channel);

    FillPowerLists();
    Check(IDC_LOCK_TX_POWER, m_lockTxPower);
    // Checks must be set before the rules read them; ApplyNetworkType comes last to set the
    // preamble radios and the network type enabling.
    ApplyChecksFromWorkingCopy();
    ApplyNetworkType();
}

void WgConfigAdvancedModel::ApplyChecksFromWorkingCopy() {
    const uint32_t modes = m_wirelessModes;
    Check(IDC_MODE_A, modes & MODE_A);
    Check(IDC_MODE_VELA, m_velaOffered && (modes & (MODE_VELA_A | MODE_VELA_G)));
    Check(IDC_MODE_B, modes & MODE_B);
    Check(IDC_MODE_G, modes & MODE_G);
    // Relies on Open having set the shown flags already, so a hidden public safety box never
    // starts checked.
    Check(IDC_MODE_PS, Control(IDC_MODE_PS).shown && HasPublicSafety(modes));
    Check(IDC_MODE_QX, m_extendedRange);
    Check(IDC_QOS, m_qos);
    bool chosen = false;
    for (const auto& [id, mode] : kAdHocRadios) {
        // At most one radio ends up checked: the first shown one, in kAdHocRadios order, whose
        // mode matches the working copy.
        const bool mine = !chosen && (m_adHocMode & mode) && Control(id).shown;
        Check(id, mine);
        chosen = chosen || mine;
    }
    ApplyModeRules();
}

// ---- rules ----

bool WgConfigAdvancedModel::VelaRuleApplies() const { return (m_modeCaps & MODE_VELA_A) && m_velaOffered; }

void WgConfigAdvancedModel::ApplyModeRules() {
    // The Vela box stays enabled only while A or G is checked; unchecking both clears it too.
    if (m_velaOffered) {
        const bool base = Checked(IDC_MODE_A) || Checked(IDC_MODE_G);
        Enable(IDC_MODE_VELA, base);
        if (!base) Check(IDC_MODE_VELA, false);
    }
    const bool ps = Checked(IDC_MODE_PS);
    Enable(IDC_PS_BANDS, ps);
    // Public safety and extended range exclude each other: checking public safety clears and
    // disables extended range, and unchecking it does not restore the old check.
    if (ps) Check(IDC_MODE_QX, false);
    Enable(IDC_MODE_QX, !ps);
    Enable(IDC_QX_TM, !ps);

    const bool b = Checked(IDC_MODE_B);
    Enable(IDC_PREAMBLE_LABEL, b);
    Enable(IDC_PREAMBLE_GROUP, b);
    // An ad hoc network always uses the long preamble.
    Enable(IDC_PREAMBLE_SHORT_LONG, b && !IsAdHoc());
    Enable(IDC_PREAMBLE_LONG, b);

    // Order matters: radios that are no longer allowed are unchecked first, CompleteAdHocChoice
    // then checks a replacement, and channel enabling reads the final radio checks.
    ApplyAdHocRadios();
    CompleteAdHocChoice();
    ApplyPowerEnabling();
}

// Example: Ad Hoc with only B checked enables the BG radio if the adapter can start B networks,
// and disables and unchecks the other three. Outside Ad Hoc every radio is disabled and unchecked.
void WgConfigAdvancedModel::ApplyAdHocRadios() {
    const bool adHoc = IsAdHoc();
    const bool a = Checked(IDC_MODE_A), b = Checked(IDC_MODE_B), g = Checked(IDC_MODE_G);
    // Where the Vela rule applies, the Vela A radio needs both A and the Vela box; otherwise only
    // the adapter's ad hoc modes decide.
    const bool vela = VelaRuleApplies() ? a && Checked(IDC_MODE_VELA) : true;
    const std::pair<int, bool> allowed[] = {{IDC_ADHOC_A, a && (m_adHocCaps & MODE_A)},
                                            {IDC_ADHOC_VELA_A, vela && (m_adHocCaps & MODE_VELA_A)},
                                            {IDC_ADHOC_BG, (b || g) && (m_adHocCaps & MODE_B)},
                                            {IDC_ADHOC_G, g && (m_adHocCaps & MODE_G)}};
    for (const auto& [id, ok] : allowed) {
        Enable(id, adHoc && ok);
        if (!(adHoc && ok)) Check(id, false);
    }
    Enable(IDC_ADHOC_GROUP, adHoc);
}

// In Ad Hoc with no shown radio checked, the first shown and enabled radio is checked; if none is
// enabled none is checked, and Leave then refuses with IDS_NO_ADHOC_MODE.
void WgConfigAdvancedModel::CompleteAdHocChoice() {
    if (IsAdHoc()) {
        bool any = false;
        for (const auto& [id, mode] : kAdHocRadios) any = any || (Control(id).shown && Checked(id));
        if (!any) {
            for (const auto& [id, mode] : kAdHocRadios) {
                const ControlState s = Control(id);
                if (s.shown && s.enabled) {
                    Check(id, true);
                    break;
                }
            }
        }
    }
    const bool channel = Checked(IDC_ADHOC_BG) || Checked(IDC_ADHOC_G);
    Enable(IDC_CHANNEL_LABEL, channel);
    Enable(IDC_CHANNEL, channel);
}

void WgConfigAdvancedModel::ApplyPowerEnabling() {
    // Administrators may always edit transmit power; others only while the profile's lock is off.
    // The A list also serves the public safety band.
    const bool editable = m_adminMode || !m_lockTxPower;
    const bool a = (Checked(IDC_MODE_A) || Checked(IDC_MODE_PS)) && editable;
    const bool bg = (Checked(IDC_MODE_B) || Checked(IDC_MODE_G)) && editable;
    Enable(IDC_POWER_A_LABEL, a);
    Enable(IDC_POWER_A, a);
    Enable(IDC_POWER_BG_LABEL, bg);
    Enable(IDC_POWER_BG, bg);
    ShowControl(IDC_LOCK_TX_POWER, m_adminMode);
}

bool WgConfigAdvancedModel::HasWepKey() const {
    if (!m_record) return false;
    return std::any_of(m_record->wepKey.begin(), m_record->wepKey.end(),
                       [](const WcWepKey& k) { return !k.key.empty(); });
}

// Without any WEP key the Open radio is shown, but m_authMode is left as is, so adding a key shows
// the earlier choice again. The radios are editable only with no WPA mode, a key and
// Infrastructure.
void WgConfigAdvancedModel::ApplyAuthentication() {
    const bool keys = HasWepKey();
    const int32_t mode = keys ? m_authMode : int32_t(WC_AUTH_MODE_OPEN);
    Check(IDC_AUTH_SHARED, mode == WC_AUTH_MODE_SHARED);
    Check(IDC_AUTH_AUTO, mode == WC_AUTH_MODE_AUTO);
    Check(IDC_AUTH_OPEN, mode != WC_AUTH_MODE_SHARED && mode != WC_AUTH_MODE_AUTO);
    const bool enabled = m_record && m_record->wpaMode == 0 && keys && !IsAdHoc();
    for (int id : {IDC_AUTH_GROUP, IDC_AUTH_AUTO, IDC_AUTH_OPEN, IDC_AUTH_SHARED}) Enable(id, enabled);
}

void WgConfigAdvancedModel::ApplyNetworkType() {
    const bool adHoc = IsAdHoc();
    const bool canAdHoc = m_adHocCaps != 0;
    Enable(IDC_NETWORK_TYPE_LABEL, canAdHoc);
    Enable(IDC_NETWORK_TYPE, canAdHoc);
    Enable(IDC_POWER_SAVE_LABEL, !adHoc);
    Enable(IDC_POWER_SAVE, !adHoc);
    Enable(IDC_PREFERRED_APS, !adHoc);
    Enable(IDC_ADHOC_GROUP, adHoc);
    // Exactly one preamble radio is checked; short and long only outside Ad Hoc.
    Check(IDC_PREAMBLE_SHORT_LONG, m_preamble && !adHoc);
    Check(IDC_PREAMBLE_LONG, !(m_preamble && !adHoc));
}

// ---- user actions ----

void WgConfigAdvancedModel::SetModeChecked(int id, bool checked) {
    // Unchecking A or G does not touch the Vela box directly; ApplyModeRules clears it once
    // neither base mode is checked.
    Check(id, checked);
    // Checking a base mode turns its double-rate mode on with it, where the adapter has one.
    if (checked && m_velaOffered) {
        if ((id == IDC_MODE_A && (m_modeCaps & MODE_VELA_A)) || (id == IDC_MODE_G && (m_modeCaps & MODE_VELA_G)))
            Check(IDC_MODE_VELA, true);
    }
    ApplyModeRules();
}

void WgConfigAdvancedModel::SelectAdHocRadio(int id) {
    const ControlState s = Control(id);
    // Clicks on hidden or disabled radios are ignored; otherwise exactly the clicked radio ends up
    // checked.
    if (!s.shown || !s.enabled) return;
    for (const auto& [radio, mode] : kAdHocRadios) Check(radio, radio == id);
    CompleteAdHocChoice();
}

void WgConfigAdvancedModel::SelectAuthentication(int id) {
    // Any id besides the Auto and Shared radios counts as Open.
    m_authMode = id == IDC_AUTH_AUTO     ? int32_t(WC_AUTH_MODE_AUTO)
                 : id == IDC_AUTH_SHARED ? int32_t(WC_AUTH_MODE_SHARED)
                                         : int32_t(WC_AUTH_MODE_OPEN);
    ApplyAuthentication();
}

void WgConfigAdvancedModel::SelectPreamble(bool shortAndLong) {
    m_preamble = shortAndLong && !IsAdHoc();
    ApplyNetworkType();
}

void WgConfigAdvancedModel::SelectBand(int row) {
    // Out-of-range rows are ignored here and in the other Select methods, keeping the previous
    // choice.
    if (row >= 0 && row < m_bandTexts.size()) m_bandRow = row;
}

void WgConfigAdvancedModel::SelectChannel(int row) {
    // Only the row is kept; Leave turns it into the stored position, and only while the channel
    // list is shown.
    if (row >= 0 && row < m_channelTexts.size()) m_channelRow = row;
}

void WgConfigAdvancedModel::SelectPowerSave(int row) {
    if (row >= 0 && row < static_cast<int>(std::size(kPowerSaveValues))) m_powerSave = kPowerSaveValues[row];
}

void WgConfigAdvancedModel::SelectPower(int listId, int row) {
    // Any list id other than IDC_POWER_A is taken as the B/G list.
    const auto& values = listId == IDC_POWER_A ? m_powerValuesA : m_powerValuesBG;
    if (row < 0 || row >= static_cast<int>(values.size())) return;
    (listId == IDC_POWER_A ? m_txPowerA : m_txPowerBG) = values[row];
}

void WgConfigAdvancedModel::SelectRoaming(int row) {
    if (row >= 0 && row < static_cast<int>(m_roamingValues.size()))
        m_roaming = static_cast<int32_t>(m_roamingValues[row]);
}

void WgConfigAdvancedModel::SetLockTxPower(bool locked) {
    // Only the check changes; m_lockTxPower follows it when Leave runs.
    if (!m_adminMode) return;
    Check(IDC_LOCK_TX_POWER, locked);
}

// Stored as given; Store uppercases them.
void WgConfigAdvancedModel::SetPreferredAps(const std::array<QString, 4>& aps) { m_aps = aps; }

WgConfigAdvancedModel::Switch WgConfigAdvancedModel::ChooseNetworkType(int row, WgConfigAdvancedPrompt& prompt) {
    // Rows other than the two types, and the row already chosen, change nothing.
    if (!m_record || row == NetworkTypeRow() || (row != ROW_ADHOC && row != ROW_INFRASTRUCTURE))
        return Switch::Unchanged;
    if (row == ROW_INFRASTRUCTURE) {
        SwitchToInfrastructure();
        return Switch::Switched;
    }
    if (m_adHocCaps == 0) return Switch::Refused;
    WcProfileData& r = *m_record;
    // Only a warning: the second and third SSIDs are cleared by UpdateProfile once Ad Hoc is
    // stored.
    if (!r.ssid[1].empty() || !r.ssid[2].empty()) prompt.Tell(IDS_ONE_SSID, IDS_ADVANCED_CAPTION);
    const bool staticWep = r.securityType == WC_SECURITY_PSK && r.wpaMode == 0;
    bool forced = false;
    // Security other than disabled, or PSK without a WPA mode, needs the user's consent. The old
    // type is remembered only on the first forcing, so a second one does not remember the disabled
    // state instead.
    if (r.securityType != WC_SECURITY_DISABLED && !staticWep) {
        if (!prompt.Ask(IDS_SECURITY_INVALID, IDS_GENERAL_CAPTION)) return Switch::Refused;
        if (!m_securityForced) {
            m_lastSecurityType = r.securityType;
            m_lastWpaMode = r.wpaMode;
        }
        // Written straight into the record, not through Store, so the other pages see the change
        // at once.
        r.securityType = WC_SECURITY_DISABLED;
        r.wpaMode = 0;
        m_securityForced = true;
        forced = true;
    }
    if (!r.ssid[0].empty()) {
        SwitchToAdHoc();
        return Switch::Switched;
    }
    // Without an SSID the user may still switch; the caller is told to show the General page to
    // enter one.
    if (prompt.Ask(IDS_NEED_SSID, IDS_GENERAL_CAPTION)) {
        SwitchToAdHoc();
        return Switch::SwitchedShowGeneral;
    }
    // The user stays with Infrastructure, so the security given up for Ad Hoc comes back.
    if (forced) {
        r.securityType = m_lastSecurityType;
        r.wpaMode = m_lastWpaMode;
        m_securityForced = false;
    }
    return Switch::Refused;
}

void WgConfigAdvancedModel::SwitchToAdHoc() {
    m_networkType = WC_NETWORK_TYPE_ADHOC;
    // Power save and preamble are saved here and restored by SwitchToInfrastructure, because Ad
    // Hoc forces them off.
    m_savedPowerSave = m_powerSave;
    m_powerSave = WC_PWR_MGMT_OFF;
    m_savedPreamble = m_preamble;
    m_preamble = false;
    ShowControl(IDC_MODE_PS, false);
    ShowControl(IDC_PS_BANDS, false);
    Check(IDC_MODE_PS, false);
    // The profile's own ad hoc mode comes first, where the checked modes allow it.
    for (const auto& [id, mode] : kAdHocRadios) Check(id, (m_adHocMode & mode) && Control(id).shown);
    ApplyNetworkType();
    ApplyModeRules();
    ApplyAuthentication();
}

void WgConfigAdvancedModel::SwitchToInfrastructure() {
    m_networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    if (m_securityForced && m_record) {
        m_record->securityType = m_lastSecurityType;
        m_record->wpaMode = m_lastWpaMode;
        m_securityForced = false;
    }
    m_powerSave = m_savedPowerSave;
    m_preamble = m_savedPreamble;
    ShowControl(IDC_MODE_PS, m_psOffered);
    ShowControl(IDC_PS_BANDS, m_psOffered);
    ApplyNetworkType();
    ApplyModeRules();
    ApplyAuthentication();
}

// ---- leaving and storing ----

WgConfigAdvancedModel::Refusal WgConfigAdvancedModel::Leave() {
    // Without a record nothing is stored and no refusal is returned.
    if (!m_record) return {};
    // Before Open the control map holds nothing from this profile, so the loaded values are stored
    // as they are instead of being read from the controls.
    if (!m_open) {
        Store(m_record);
        return {};
    }
    m_extendedRange = Checked(IDC_MODE_QX);
    m_qos = Checked(IDC_QOS);
    if (m_adminMode) m_lockTxPower = Checked(IDC_LOCK_TX_POWER);
    if (Control(IDC_CHANNEL).shown) m_channelPosition = static_cast<uint32_t>(m_channelRow);

    uint32_t mask = 0;
    // Vela bits go in only beside their checked base mode. Example: A, G and Vela checked with
    // only Vela G in the capabilities give A|G|VELA_G.
    const bool a = Checked(IDC_MODE_A), g = Checked(IDC_MODE_G), vela = m_velaOffered && Checked(IDC_MODE_VELA);
    if (a) mask |= MODE_A;
    if (vela && a && (m_modeCaps & MODE_VELA_A)) mask |= MODE_VELA_A;
    if (Checked(IDC_MODE_B)) mask |= MODE_B;
    if (g) mask |= MODE_G;
    if (vela && g && (m_modeCaps & MODE_VELA_G)) mask |= MODE_VELA_G;
    if (Checked(IDC_MODE_PS) && m_bandRow >= 0 && m_bandRow < static_cast<int>(m_bandCodes.size()))
        mask |= BandBits(m_bandCodes[m_bandRow]);

    uint32_t adHoc = 0;
    for (const auto& [id, mode] : kAdHocRadios)
        if (Control(id).shown && Checked(id)) adHoc = mode;

    // Focus goes to the first shown box of A, G, B and public safety, or to A when all are hidden.
    if (mask == 0) {
        int focus = IDC_MODE_A;
        for (int id : {IDC_MODE_A, IDC_MODE_G, IDC_MODE_B, IDC_MODE_PS})
            if (Control(id).shown) {
                focus = id;
                break;
            }
        return {IDS_NO_WIRELESS_MODE, focus};
    }
    // Outside Ad Hoc no radio is checked, so the ad hoc mode is recomputed from the new mask: a
    // mask of G with adHocCaps B|G gives G.
    if (adHoc == 0 && m_adHocCaps != 0) {
        if (IsAdHoc()) {
            int focus = IDC_ADHOC_GROUP;
            for (const auto& [id, mode] : kAdHocRadios)
                if (Control(id).shown) {
                    focus = id;
                    break;
                }
            return {IDS_NO_ADHOC_MODE, focus};
        }
        adHoc = DefaultAdHocMode(mask, m_adHocCaps);
    }
    // Fields change only after both checks pass, so a refused Leave keeps the working copy as it
    // was.
    m_wirelessModes = mask;
    m_adHocMode = adHoc;
    m_preamble = Checked(IDC_PREAMBLE_SHORT_LONG) && !IsAdHoc();
    // With neither Auto nor Shared checked and no WEP key, m_authMode is kept; Store writes Open
    // in that case anyway.
    if (Checked(IDC_AUTH_AUTO)) m_authMode = WC_AUTH_MODE_AUTO;
    else if (Checked(IDC_AUTH_SHARED)) m_authMode = WC_AUTH_MODE_SHARED;
    else if (HasWepKey()) m_authMode = WC_AUTH_MODE_OPEN;
    Store(m_record);
    return {};
}

// Reads only fields, not the controls, so it stores the state of the last Leave.
void WgConfigAdvancedModel::UpdateProfile(WcProfileData* profile) const {
    if (!profile) return;
    if (IsAdHoc()) {
        profile->ssid[1].clear();
        profile->ssid[2].clear();
    }
    Store(profile);
}

void WgConfigAdvancedModel::Store(WcProfileData* profile) const {
    WcProfileData& p = *profile;
    const bool adHoc = IsAdHoc();
    p.networkType = m_networkType;
    // Ad hoc networks run without power save and with the long preamble.
    p.powerSaveMode = adHoc ? int32_t(WC_PWR_MGMT_OFF) : m_powerSave;
    p.reserved028 = m_reserved028;
    p.txPowerBG = m_txPowerBG;
    p.txPowerA = m_txPowerA;
    p.adHocMode = m_adHocMode;
    p.wirelessModes = m_wirelessModes;
    p.preambleShortLong = m_preamble && !adHoc ? 1 : 0;
    uint32_t channel = 0;
    // The position is converted with the stored ad hoc mode.
    if (m_utility && m_utility->PositionToChannel(m_channelPosition, m_adHocMode, &channel) == WC_STATUS_SUCCESS)
        p.adHocChannel = channel;
    else if (m_channelPosition != m_originalPosition)
        p.adHocChannel = 0;  // cannot say which channel: "Auto" rather than a wrong one
    else p.adHocChannel = m_originalChannel;
    for (size_t i = 0; i < m_aps.size(); ++i) p.preferredAp[i] = Upper(m_aps[i]);
    // The keys are those of the profile being written, which may differ from the record's.
    const bool keys = std::any_of(p.wepKey.begin(), p.wepKey.end(), [](const WcWepKey& k) { return !k.key.empty(); });
    p.authMode80211 = keys ? m_authMode : int32_t(WC_AUTH_MODE_OPEN);
    p.extendedRange = m_extendedRange ? 1 : 0;
    p.qosEnabled = m_qos ? 1 : 0;
    p.lockTxPower = m_lockTxPower ? 1 : 0;
    p.roamingPolicy = m_roaming;
}

// ---- what the page shows ----

WgConfigAdvancedModel::ControlState WgConfigAdvancedModel::Control(int id) const {
    auto it = m_controls.find(id);
    // An id never set gives a default ControlState.
    return it == m_controls.end() ? ControlState{} : it->second;
}

bool WgConfigAdvancedModel::IsEnabled(int id) const {
    // The locked view is applied only here, so the rules still see and keep the true enabled
    // flags.
    if (m_lockedView && id != IDC_PREFERRED_APS) return false;
    return Control(id).enabled;
}

bool WgConfigAdvancedModel::IsLocked() const { return m_lockedView; }

bool WgConfigAdvancedModel::Checked(int id) const { return Control(id).checked; }
// operator[] creates the entry on first use, leaving its other flags at their defaults.
void WgConfigAdvancedModel::Check(int id, bool checked) { m_controls[id].checked = checked; }
void WgConfigAdvancedModel::Enable(int id, bool enable) { m_controls[id].enabled = enable; }
void WgConfigAdvancedModel::ShowControl(int id, bool show) { m_controls[id].shown = show; }

QStringList WgConfigAdvancedModel::NetworkTypeTexts() const {
    return {WgResources::LoadString(IDS_INFRASTRUCTURE), WgResources::LoadString(IDS_ADHOC)};
}

QStringList WgConfigAdvancedModel::PowerSaveTexts() const {
    QStringList texts;
    for (int32_t mode : kPowerSaveValues) {
        QString text;
        WgHelper::GetPowerSaveModeString(mode, &text);
        texts << text;
    }
    return texts;
}

// A stored value outside the three rows gives -1 and the page selects no row.
int WgConfigAdvancedModel::PowerSaveRow() const {
    for (size_t i = 0; i < std::size(kPowerSaveValues); ++i)
        if (kPowerSaveValues[i] == m_powerSave) return static_cast<int>(i);
    return -1;
}

QStringList WgConfigAdvancedModel::PowerTexts(int listId) const {
    return listId == IDC_POWER_A ? m_powerTextsA : m_powerTextsBG;
}

int WgConfigAdvancedModel::PowerRow(int listId) const {
    const auto& values = listId == IDC_POWER_A ? m_powerValuesA : m_powerValuesBG;
    const uint32_t value = listId == IDC_POWER_A ? m_txPowerA : m_txPowerBG;
    auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

QStringList WgConfigAdvancedModel::RoamingTexts() const {
    QStringList texts;
    for (uint32_t value : m_roamingValues) {
        QString text;
        WgHelper::GetRoamingPolicyText(value, &text);
        texts << text;
    }
    return texts;
}

int WgConfigAdvancedModel::RoamingRow() const {
    // The signed policy is compared as unsigned; a stored policy the list lacks gives -1.
    auto it = std::find(m_roamingValues.begin(), m_roamingValues.end(), static_cast<uint32_t>(m_roaming));
    return it == m_roamingValues.end() ? -1 : static_cast<int>(it - m_roamingValues.begin());
}
