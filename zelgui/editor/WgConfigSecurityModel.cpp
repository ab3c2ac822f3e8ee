/*
 * Keeps the Security page's state apart from any widget. Load fills the working copy from a record
 * and picks the radio and both list selections; OnRadioClicked and ReadType turn radios and lists
 * back into a type in the copy, and ApplyEnabling derives what the controls show from it. Leave
 * runs ReadType, CheckMethod and the two seconds checks, stops at the first Refusal, then stores
 * the copy into the record; UpdateProfile is the final store and loads first if the page was never
 * shown. m_lastRadio holds the previous radio, so the passphrase question and the proposed delay
 * fire only on a change.
 */
#include "zelgui/editor/WgConfigSecurityModel.h"

#include "zelgui/editor/WgConfigSecurityFastRule.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgResources.h"

namespace {

// Host Based EAP is left out because it shows only under WPA, so callers test it on their own;
// this also makes SetFlagsFromType give a Host Based EAP record eapOn 0.
bool IsEapType(int32_t type) {
    switch (type) {
    case WC_SECURITY_LEAP:
    case WC_SECURITY_PEAP_GTC:
    case WC_SECURITY_PEAP_MSCHAPV2:
    case WC_SECURITY_EAP_TLS:
    case WC_SECURITY_EAP_TTLS:
    case WC_SECURITY_EAP_MD5:
    case WC_SECURITY_EAP_FAST:
    case WC_SECURITY_EAP_SIM: return true;
    default: return false;
    }
}

// PSK with wpaMode is WPA Passphrase; without it, the static WEP radio.
bool IsStaticWep(int32_t type, bool wpaMode) { return type == WC_SECURITY_PSK && !wpaMode; }

}  // namespace

QString WgConfigSecurityModel::TypeName(int32_t type) {
    QString name;
    if (WgHelper::GetAuthenticationTypeString(type, &name) != WG_SUCCESS) return {};
    return name;
}

int WgConfigSecurityModel::RadioForType(int32_t type, bool wpaMode) {
    if (type == WC_SECURITY_PSK) return wpaMode ? IDC_WPA_PASSPHRASE : IDC_STATIC_WEP;
    // Host Based EAP is offered only under WPA, so that is where it shows, whatever wpaMode says.
    if (type == WC_SECURITY_HOST_BASED_EAP) return IDC_WPA;
    // Example: EAP_TLS gives IDC_WPA with wpaMode 1 and IDC_8021X with 0; DISABLED and any unknown
    // code fall through to IDC_NONE.
    if (IsEapType(type)) return wpaMode ? IDC_WPA : IDC_8021X;
    return IDC_NONE;
}

void WgConfigSecurityModel::SetFlagsFromType(WcProfileData& record) {
    const int32_t type = record.securityType;
    // Only DISABLED turns encryption off; PSK keeps encryptionOn 1 with eapOn 0.
    record.encryptionOn = type == WC_SECURITY_DISABLED ? 0 : 1;
    record.eapOn = IsEapType(type) ? 1 : 0;
}

bool WgConfigSecurityModel::ParseSeconds(const QString& text, unsigned max, unsigned* value) {
    const QString trimmed = text.trimmed();
    // At most ten characters means the largest number, 9999999999, still fits in unsigned long
    // long, so the range test cannot be fooled by overflow. Signs and inner spaces fail, and
    // *value is untouched on failure; example: " 120 " with max 300 gives 120, "301" fails.
    if (trimmed.isEmpty() || trimmed.size() > 10) return false;
    unsigned long long number = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        number = number * 10 + static_cast<unsigned>(c.unicode() - u'0');
    }
    if (number > max) return false;
    *value = static_cast<unsigned>(number);
    return true;
}

void WgConfigSecurityModel::SetEapTypes(const QStringList& types) {
    m_wpaTypes = types;
    m_dot1xTypes = types;
    // Removal matches by display name, so the 802.1x list is the WPA list less whatever entry
    // equals TypeName of Host Based EAP.
    m_dot1xTypes.removeAll(TypeName(WC_SECURITY_HOST_BASED_EAP));
}

// Falls back to LEAP, then to the first entry, and gives an empty string for an empty list;
// example: a PSK record passes an empty wanted, so a list holding LEAP selects LEAP.
QString WgConfigSecurityModel::Pick(const QStringList& list, const QString& wanted) {
    if (!wanted.isEmpty() && list.contains(wanted)) return wanted;
    const QString leap = TypeName(WC_SECURITY_LEAP);
    if (list.contains(leap)) return leap;
    return list.isEmpty() ? QString() : list.front();
}

void WgConfigSecurityModel::Load(const WcProfileData& record) {
    m_copy.Load(record);
    m_loaded = true;
    m_infrastructure = record.networkType != WC_NETWORK_TYPE_ADHOC;
    const int32_t type = record.securityType;
    const bool listed = IsEapType(type) || type == WC_SECURITY_HOST_BASED_EAP;
    m_wpaSelection = Pick(m_wpaTypes, listed ? TypeName(type) : QString());
    // Host Based EAP is not in the 802.1x list, so for it that list falls back as for a non-EAP
    // type.
    m_dot1xSelection = Pick(m_dot1xTypes, listed && type != WC_SECURITY_HOST_BASED_EAP ? TypeName(type) : QString());
    m_radio = RadioForType(type, record.wpaMode != 0);
    // Set equal so the first click compares against the loaded radio.
    m_lastRadio = m_radio;
}

void WgConfigSecurityModel::ReadType(WcProfileData& record) {
    WcProfileData& f = m_copy.fields;
    if (m_radio == IDC_WPA_PASSPHRASE || m_radio == IDC_STATIC_WEP) {
        f.securityType = WC_SECURITY_PSK;
        f.wpaMode = m_radio == IDC_WPA_PASSPHRASE ? 1 : 0;
    } else {
        // Any other radio, or a selection no type name matches, ends as DISABLED with wpaMode 0.
        f.securityType = WC_SECURITY_DISABLED;
        f.wpaMode = 0;
        if (m_radio == IDC_WPA || m_radio == IDC_8021X) {
            const bool wpa = m_radio == IDC_WPA;
            const QString& chosen = wpa ? m_wpaSelection : m_dot1xSelection;
            // The first type whose display name equals the selection wins; an empty selection
            // matches nothing, even a type whose TypeName failed and came back empty.
            static constexpr int32_t kOrder[] = {
                WC_SECURITY_LEAP,     WC_SECURITY_EAP_FAST,       WC_SECURITY_EAP_TLS,
                WC_SECURITY_EAP_TTLS, WC_SECURITY_PEAP_GTC,       WC_SECURITY_PEAP_MSCHAPV2,
                WC_SECURITY_EAP_MD5,  WC_SECURITY_HOST_BASED_EAP, WC_SECURITY_EAP_SIM};
            for (const int32_t type : kOrder) {
                if (chosen.isEmpty() || chosen != TypeName(type)) continue;
                f.securityType = type;
                // Host Based EAP runs outside the client library's supplicant: it is kept as wpaMode 0.
                f.wpaMode = wpa && type != WC_SECURITY_HOST_BASED_EAP ? 1 : 0;
                break;
            }
        }
    }
    SetFlagsFromType(f);
    // Only wpaMode and the WEP keys reach the record here; securityType goes through the copy's
    // Store.
    record.wpaMode = f.wpaMode;
    if (f.securityType != WC_SECURITY_PSK) {
        // Leaving PSK clears every WEP key in the copy, and the loop below carries that into the
        // record.
        for (WcWepKey& key : f.wepKey) key.key.clear();
    }
    // Indexes the copy's keys by the record's count, so the copy must hold at least as many keys
    // as the record.
    for (size_t i = 0; i < record.wepKey.size(); ++i) record.wepKey[i].key = f.wepKey[i].key;
}

WgConfigSecurityModel::Enabling WgConfigSecurityModel::ApplyEnabling() {
    WcProfileData& f = m_copy.fields;
    Enabling e;
    e.typeRadios = m_infrastructure;
    // Ad Hoc allows only None and PSK: any other type is reset to DISABLED in the copy and the
    // radio moved to None, so later reads see None.
    if (!m_infrastructure && f.securityType != WC_SECURITY_DISABLED && f.securityType != WC_SECURITY_PSK) {
        f.securityType = WC_SECURITY_DISABLED;
        f.wpaMode = 0;
        SetFlagsFromType(f);
        m_radio = IDC_NONE;
    }
    const int32_t type = f.securityType;
    const bool wpa = f.wpaMode != 0;
    switch (type) {
    case WC_SECURITY_DISABLED: break;
    case WC_SECURITY_PSK:
        e.configure = true;
        e.mixedCells = m_infrastructure;
        break;
    case WC_SECURITY_HOST_BASED_EAP:
        // Shown under WPA (its only list); it has nothing to configure.
        e.wpaList = true;
        break;
    default:
        e.wpaList = wpa;
        e.dot1xList = !wpa;
        e.mixedCells = !wpa;
        // EAP-MD5 has no settings dialog.
        e.configure = type != WC_SECURITY_EAP_MD5;
        break;
    }
    // WPA never offers mixed cells, overriding the PSK and default cases above.
    if (wpa) e.mixedCells = false;
    e.mixedChecked = e.mixedCells && f.mixedCells;
    // Editable for every authenticating type except static WEP, WPA Passphrase included.
    e.groupPolicy = m_groupPolicyShown && type != WC_SECURITY_DISABLED && !IsStaticWep(type, wpa);
    e.dcControls = type != WC_SECURITY_DISABLED && type != WC_SECURITY_PSK;
    return e;
}

bool WgConfigSecurityModel::AsksBeforeRadio(int radio, const WcProfileData& record) const {
    // Asks only when moving to WPA Passphrase from another radio while SSID2 or SSID3 is set,
    // since UpdateProfile clears both for such a record.
    return radio == IDC_WPA_PASSPHRASE && radio != m_lastRadio && (!record.ssid[1].empty() || !record.ssid[2].empty());
}

WgConfigSecurityModel::Click WgConfigSecurityModel::OnRadioClicked(int radio, WcProfileData& record) {
    m_radio = radio;
    ReadType(record);
    Click click;
    click.enabling = ApplyEnabling();
    const int32_t type = m_copy.fields.securityType;
    // None and static WEP show 0; coming from a non-authenticating radio proposes
    // DEFAULT_GROUP_POLICY_DELAY; moving among WPA, WPA Passphrase and 802.1x leaves -1, so the
    // typed value stays.
    if (type == WC_SECURITY_DISABLED || IsStaticWep(type, WpaMode())) {
        click.groupPolicyDelay = 0;
    } else if (m_lastRadio != IDC_WPA && m_lastRadio != IDC_WPA_PASSPHRASE && m_lastRadio != IDC_8021X) {
        click.groupPolicyDelay = DEFAULT_GROUP_POLICY_DELAY;
    }
    // Updated only after the test above has read the previous radio.
    m_lastRadio = m_radio;
    return click;
}

WgConfigSecurityModel::Refusal WgConfigSecurityModel::Refuse(unsigned messageId, int controlId) {
    Refusal r;
    r.messageId = messageId;
    r.text = WgResources::LoadString(messageId);
    r.controlId = controlId;
    return r;
}

WgConfigSecurityModel::Refusal WgConfigSecurityModel::CheckMethod() const {
    const WcProfileData& f = m_copy.fields;
    switch (f.securityType) {
    case WC_SECURITY_LEAP:
        // Any one of the three flags is enough; otherwise both the stored LEAP name and password
        // are needed.
        if (f.useWindowsLogon || f.manualPrompt || f.autoPrompt ||
            (!m_copy.leapPassword.empty() && !m_copy.leapLoginName.empty()))
            return {};
        return Refuse(IDS_LEAP_INCOMPLETE, IDC_CONFIGURE);
    case WC_SECURITY_PEAP_GTC:
        if (!f.loginName.empty()) return {};
        return Refuse(IDS_GTC_INCOMPLETE, IDC_CONFIGURE);
    case WC_SECURITY_EAP_TLS:
        // Checked only when alwaysUserAuth is set; a missing certificate is reported before a
        // missing login name.
        if (!f.alwaysUserAuth || (!f.certificate.empty() && !f.loginName.empty())) return {};
        return Refuse(f.certificate.empty() ? IDS_TLS_NO_CERTIFICATE : IDS_TLS_NO_LOGIN, IDC_CONFIGURE);
    case WC_SECURITY_PSK:
        if (f.wpaMode) {
            if (!m_copy.confirmedPassphrase.empty()) return {};
            return Refuse(IDS_NO_PASSPHRASE, IDC_CONFIGURE);
        }
        // Any single non-empty WEP key is enough.
        for (const WcWepKey& key : f.wepKey) {
            if (!key.key.empty()) return {};
        }
        return Refuse(IDS_NO_WEP_KEY, IDC_CONFIGURE);
    case WC_SECURITY_EAP_FAST: {
        // The rule reads the password field, so a scratch copy is given the confirmed password,
        // leaving the working copy untouched.
        WcProfileData stored = f;
        stored.password = m_copy.confirmedPassword;
        if (WgConfigSecurityFastRule::Holds(stored)) return {};
        return Refuse(IDS_FAST_INCOMPLETE, IDC_CONFIGURE);
    }
    default: return {};
    }
}

WgConfigSecurityModel::Refusal WgConfigSecurityModel::Leave(const LeaveInput& input, WcProfileData& record,
                                                            const std::string& logonName) {
    // ReadType runs first so the check sees the radios' current type; a refusal returns before any
    // control value is taken or stored.
    ReadType(record);
    if (Refusal r = CheckMethod(); r.Refused()) return r;
    WcProfileData& f = m_copy.fields;
    if (input.mixedEnabled) f.mixedCells = input.mixedChecked ? 1 : 0;
    if (input.allUsersVisible) m_copy.allUsers = input.allUsersChecked;
    if (input.lockedVisible) f.locked = input.lockedChecked ? 1 : 0;
    // Reused by both parses; a failed parse returns before the value is used.
    unsigned seconds = 0;
    if (input.groupPolicyVisible) {
        if (!ParseSeconds(input.groupPolicyText, MAX_GROUP_POLICY_DELAY, &seconds)) {
            Refusal r = Refuse(IDS_SECONDS_RANGE, IDC_GROUP_POLICY_EDIT);
            // Replaces the plain text Refuse loaded with the range filled in, e.g. 0 and 65535.
            r.text = WgResources::FormatString(IDS_SECONDS_RANGE, {0u, MAX_GROUP_POLICY_DELAY});
            return r;
        }
        f.groupPolicyDelay = seconds;
    }
    if (!ParseSeconds(input.dcText, MAX_DC_TIME_LIMIT, &seconds)) {
        Refusal r = Refuse(IDS_SECONDS_RANGE, IDC_DC_EDIT);
        r.text = WgResources::FormatString(IDS_SECONDS_RANGE, {0u, MAX_DC_TIME_LIMIT});
        return r;
    }
    f.dcTimeLimit = seconds;
    f.limitDcTime = input.dcChecked ? 1 : 0;
    m_copy.Store(record, logonName);
    // Checked after Store, so the record keeps the page's values; the refusal focuses no control
    // and sends the user to the General page under its caption.
    if (record.securityType == WC_SECURITY_PSK && record.wpaMode && record.ssid[0].empty()) {
        Refusal r = Refuse(IDS_NEEDS_SSID, 0);
        r.captionId = IDS_GENERAL_CAPTION;
        r.toGeneralPage = true;
        return r;
    }
    return {};
}

void WgConfigSecurityModel::UpdateProfile(WcProfileData& record, const std::string& logonName) {
    // A page never shown writes the record's own values back.
    if (!m_loaded) Load(record);
    m_copy.Store(record, logonName);
    if (record.securityType == WC_SECURITY_PSK && record.wpaMode) {
        // A WPA passphrase profile keeps one network name, so SSID2 and SSID3 go.
        record.ssid[1].clear();
        record.ssid[2].clear();
    }
    SetFlagsFromType(record);
    bool anyKey = false;
    for (const WcWepKey& key : record.wepKey) anyKey = anyKey || !key.key.empty();
    // With no WEP key at all, 802.11 authentication falls back to open.
    if (!anyKey) record.authMode80211 = WC_AUTH_MODE_OPEN;
}
