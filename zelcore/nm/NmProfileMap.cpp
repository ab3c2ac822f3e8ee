/*
 * Turns a profile record into a NetworkManager Wi-Fi connection and reads one back. kParts pairs a
 * writer and a reader for each group of settings. ToConnection checks the record, then clones
 * `existing` or builds a new connection. It skips every part whose reader finds `existing` already
 * matching the record and writes the rest. It then stores in the `user` setting the fields the
 * settings do not reproduce, sets the autoconnect order and verifies the result. FromConnection
 * runs every reader over the default record, lays the `user` keys over it and fits the name to a
 * profile name.
 */
#include "zelcore/nm/NmProfileMap.h"

#include <NetworkManager.h>

#include <cstdint>
#include <map>

#include "zelcore/common/ProfileDefaults.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/common/ProfileValidator.h"

// The deleter of NmConnectionPtr: it drops the one reference the pointer holds.
void NmConnectionUnref::operator()(NMConnection* connection) const { g_object_unref(connection); }

namespace {

using Context = NmSecurityMap::Context;

// One part of the connection and the record fields it carries. `read` assigns every field the
// part stands for, so that reading an existing connection over a record tells whether the part
// already says what the record says.
struct Part {
    // Returns false with `error` set when the record cannot be expressed. The context carries the
    // unchanged `existing`, the certificate files and the list of dropped fields.
    bool (*write)(const WcProfileData&, NMConnection*, const Context&, std::string* error);
    void (*read)(NMConnection*, WcProfileData*);
};

// The authorities go to the `user` setting as one joined value under this name, never as separate
// list entries.
constexpr std::string_view kAuthorities = "fastAuthorities";

// Null becomes empty, so the comparisons below need no null checks.
std::string Text(const char* value) { return value ? value : ""; }

// Writers go through this and add an empty wireless setting when there is none. Readers call
// nm_connection_get_setting_wireless directly, so reading never changes the connection.
NMSettingWireless* Wireless(NMConnection* c) {
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    if (!w) {
        w = NM_SETTING_WIRELESS(nm_setting_wireless_new());
        nm_connection_add_setting(c, NM_SETTING(w));
    }
    return w;
}

// A connection without a wireless setting counts as infrastructure.
bool IsAdHoc(NMConnection* c) {
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    return w && Text(nm_setting_wireless_get_mode(w)) == NM_SETTING_WIRELESS_MODE_ADHOC;
}

int32_t NetworkType(NMConnection* c) { return IsAdHoc(c) ? WC_NETWORK_TYPE_ADHOC : WC_NETWORK_TYPE_INFRASTRUCTURE; }

// connection.id
bool WriteName(const WcProfileData& d, NMConnection* c, const Context&, std::string*) {
    g_object_set(nm_connection_get_setting_connection(c), NM_SETTING_CONNECTION_ID, d.profileName.c_str(), nullptr);
    return true;
}
void ReadName(NMConnection* c, WcProfileData* d) { d->profileName = Text(nm_connection_get_id(c)); }

// 802-11-wireless.ssid
bool WriteSsid(const WcProfileData& d, NMConnection* c, const Context&, std::string* error) {
    // Only the first SSID is a setting. The other entries differ from what ReadSettings gives, so
    // WriteUserKeys keeps them when they are not the default.
    if (d.ssid[0].size() > 32) return *error = "SSID1 takes more than 32 bytes", false;
    GBytes* ssid = g_bytes_new(d.ssid[0].data(), d.ssid[0].size());
    g_object_set(Wireless(c), NM_SETTING_WIRELESS_SSID, ssid, nullptr);
    g_bytes_unref(ssid);
    return true;
}
void ReadSsid(NMConnection* c, WcProfileData* d) {
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    GBytes* ssid = w ? nm_setting_wireless_get_ssid(w) : nullptr;
    gsize size = 0;
    // Empty bytes may give null data; that reads as an empty SSID.
    const auto* data = ssid ? static_cast<const char*>(g_bytes_get_data(ssid, &size)) : nullptr;
    d->ssid[0] = data ? std::string(data, size) : std::string();
}

// 802-11-wireless.mode
bool WriteMode(const WcProfileData& d, NMConnection* c, const Context&, std::string*) {
    // Every network type other than ad hoc is written as infrastructure.
    g_object_set(
        Wireless(c), NM_SETTING_WIRELESS_MODE,
        d.networkType == WC_NETWORK_TYPE_ADHOC ? NM_SETTING_WIRELESS_MODE_ADHOC : NM_SETTING_WIRELESS_MODE_INFRA,
        nullptr);
    return true;
}
void ReadMode(NMConnection* c, WcProfileData* d) { d->networkType = NetworkType(c); }

// 802-11-wireless.band and .channel: the band the modes allow; the channel of an ad hoc network.
const char* BandOf(uint32_t modes) {
    // Gives "a" when the modes hold only A-family flags and "bg" when they hold only B/G-family
    // flags. Otherwise it gives null, which leaves the band open: for example A|G gives null.
    const bool a = modes & (WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_VELA_A | WC_WIRELESS_MODE_PS_MASK);
    const bool bg = modes & (WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G | WC_WIRELESS_MODE_VELA_G);
    return a && !bg ? "a" : bg && !a ? "bg" : nullptr;
}
bool WriteBand(const WcProfileData& d, NMConnection* c, const Context&, std::string* error) {
    const char* band = nullptr;
    uint32_t channel = 0;
    if (d.networkType == WC_NETWORK_TYPE_ADHOC) {
        band = BandOf(d.adHocMode);
        channel = d.adHocChannel;
        // A channel without a band picks one by number: 1 to 14 give "bg", so channel 36 gives
        // "a". The channel is then checked against that band, so modes giving "a" with channel 6
        // are refused.
        if (channel && !band) band = channel <= 14 ? "bg" : "a";
        if (channel && !nm_utils_wifi_is_channel_valid(channel, band))
            return *error = "ad hoc channel " + std::to_string(channel) + " is not a channel of the " + band + " band",
                   false;
    } else {
        // Infrastructure connections are never locked to a channel; channel stays 0.
        band = BandOf(d.wirelessModes);
    }
    g_object_set(Wireless(c), NM_SETTING_WIRELESS_BAND, band, NM_SETTING_WIRELESS_CHANNEL, channel, nullptr);
    return true;
}
void ReadBand(NMConnection* c, WcProfileData* d) {
    // The fields of the other network type are reset to the defaults, so a probe matches only a
    // record with default values there.
    const WcProfileData defaults = ProfileDefaults::Record();
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    const std::string band = w ? Text(nm_setting_wireless_get_band(w)) : "";
    d->networkType = NetworkType(c);
    if (d->networkType == WC_NETWORK_TYPE_ADHOC) {
        d->wirelessModes = defaults.wirelessModes;
        // Reading is lossy: "bg" reads back as B alone. A record with G then differs from the
        // settings, and its exact value is kept in the `user` setting.
        d->adHocMode = band == "a" ? WC_WIRELESS_MODE_A : band == "bg" ? WC_WIRELESS_MODE_B : defaults.adHocMode;
        // `w` is not null here, because IsAdHoc needs a wireless setting.
        d->adHocChannel = nm_setting_wireless_get_channel(w);
    } else {
        d->wirelessModes = band == "a"    ? WC_WIRELESS_MODE_A
                           : band == "bg" ? WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G
                                          : defaults.wirelessModes;
        d->adHocMode = defaults.adHocMode;
        d->adHocChannel = defaults.adHocChannel;
    }
}

// 802-11-wireless.bssid: a single preferred access point locks the connection to it. With
// several, locking to one would keep the station from the others, so none is locked.
bool WriteBssid(const WcProfileData& d, NMConnection* c, const Context&, std::string*) {
    // Counts the non-empty preferred access points; `only` ends up as the last of them.
    std::string only;
    int count = 0;
    for (const std::string& ap : d.preferredAp)
        if (!ap.empty()) ++count, only = ap;
    std::string bssid;
    if (d.networkType != WC_NETWORK_TYPE_ADHOC && count == 1)
        for (size_t i = 0; i < only.size(); i += 2) bssid += (i ? ":" : "") + only.substr(i, 2);
    // An empty string is written as null, which clears the lock. This covers ad hoc networks, no
    // preferred access point and several of them.
    g_object_set(Wireless(c), NM_SETTING_WIRELESS_BSSID, bssid.empty() ? nullptr : bssid.c_str(), nullptr);
    return true;
}
void ReadBssid(NMConnection* c, WcProfileData* d) {
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    std::string bssid;
    for (char ch : Text(w ? nm_setting_wireless_get_bssid(w) : nullptr))
        if (ch != ':') bssid += g_ascii_toupper(ch);
    d->networkType = NetworkType(c);
    // Every slot is cleared and only the first is filled. A record with several access points
    // therefore never matches its probe, and the list itself lives in the `user` setting.
    d->preferredAp = {};
    if (d->networkType != WC_NETWORK_TYPE_ADHOC) d->preferredAp[0] = bssid;
}

// 802-11-wireless.powersave
bool WritePowerSave(const WcProfileData& d, NMConnection* c, const Context&, std::string*) {
    // Every mode other than off enables power saving. It reads back as normal, so other modes
    // survive only through the `user` setting.
    g_object_set(Wireless(c), NM_SETTING_WIRELESS_POWERSAVE,
                 static_cast<guint>(d.powerSaveMode == WC_PWR_MGMT_OFF ? NM_SETTING_WIRELESS_POWERSAVE_DISABLE
                                                                       : NM_SETTING_WIRELESS_POWERSAVE_ENABLE),
                 nullptr);
    return true;
}
void ReadPowerSave(NMConnection* c, WcProfileData* d) {
    NMSettingWireless* w = nm_connection_get_setting_wireless(c);
    const bool on = w && nm_setting_wireless_get_powersave(w) == NM_SETTING_WIRELESS_POWERSAVE_ENABLE;
    d->powerSaveMode = on ? WC_PWR_MGMT_NORMAL : WC_PWR_MGMT_OFF;
}

// connection.permissions: a private profile is its owner's alone; otherwise every user's.
bool WriteOwner(const WcProfileData& d, NMConnection* c, const Context&, std::string* error) {
    NMSettingConnection* s = nm_connection_get_setting_connection(c);
    // All permissions are cleared first, so a profile made public again loses its old owner.
    g_object_set(s, NM_SETTING_CONNECTION_PERMISSIONS, nullptr, nullptr);
    if (d.ownerScope != WC_OWNER_SCOPE_PRIVATE) return true;
    if (d.ownerUserName.empty()) return *error = "a private profile needs its owner's login name", false;
    // A login name containing ':' or ',' is refused, and so is any name NetworkManager will not
    // add.
    if (d.ownerUserName.find_first_of(":,") != std::string::npos ||
        !nm_setting_connection_add_permission(s, "user", d.ownerUserName.c_str(), nullptr))
        return *error = "the owner's login name cannot be a NetworkManager permission", false;
    return true;
}
void ReadOwner(NMConnection* c, WcProfileData* d) {
    NMSettingConnection* s = nm_connection_get_setting_connection(c);
    // The first "user" permission decides the owner; the ones after it are not read.
    d->ownerScope = WC_OWNER_SCOPE_ALL_USERS;
    d->ownerUserName.clear();
    for (guint32 i = 0; s && i < nm_setting_connection_get_num_permissions(s); ++i) {
        const char* type = nullptr;
        const char* item = nullptr;
        if (nm_setting_connection_get_permission(s, i, &type, &item, nullptr) && Text(type) == "user") {
            d->ownerScope = WC_OWNER_SCOPE_PRIVATE;
            d->ownerUserName = Text(item);
            return;
        }
    }
}

bool WriteSecurity(const WcProfileData& d, NMConnection* c, const Context& context, std::string* error) {
    return NmSecurityMap::Write(d, c, context, error);
}

// ToConnection probes and writes the parts in this order, and ReadSettings reads them in it. The
// mode, band and bssid readers each take the network type from the connection, so they agree
// whatever the order.
constexpr Part kParts[] = {
    {WriteName, ReadName},   {WriteSsid, ReadSsid},
    {WriteMode, ReadMode},   {WriteBand, ReadBand},
    {WriteBssid, ReadBssid}, {WritePowerSave, ReadPowerSave},
    {WriteOwner, ReadOwner}, {WriteSecurity, NmSecurityMap::Read},
};

// What the connection's settings say, the default record's values elsewhere.
WcProfileData ReadSettings(NMConnection* c) {
    // Fields that no part reads keep the default record's values.
    WcProfileData d = ProfileDefaults::Record();
    for (const Part& part : kParts) part.read(c, &d);
    return d;
}

// The record's fields as profile text keys and values, in record order.
std::vector<ProfileText::Entry> Entries(const WcProfileData& d) {
    // The record is written as profile text and parsed back. The entries then carry keys and
    // values in the text's own format, so two records compare as text.
    std::string text = ProfileText::Header("R", 1);
    ProfileText::WriteRecord(d, &text);
    text += "end\n";
    ProfileText::Document document;
    ProfileText::Parse(text, "R", 1, &document, nullptr, SIZE_MAX);
    return document.entries;
}

// "wepKey[0].size" <-> "wepKey.0.size": NetworkManager's keys take letters, digits, '-', '_', '.'.
std::string UserKey(std::string_view field) {
    // For example "wepKey[0].size" becomes "zelvo.wepKey.0.size".
    std::string key(NmProfileMap::kUserKeyPrefix);
    for (char c : field)
        if (c == '[') key += '.';
        else if (c != ']') key += c;
    return key;
}
// This reverses UserKey. A numeric part that follows a name becomes an index, so
// "zelvo.wepKey.2.size" becomes "wepKey[2].size". A numeric first part stays plain.
std::string FieldOf(std::string_view userKey) {
    std::string field;
    size_t pos = NmProfileMap::kUserKeyPrefix.size();
    while (pos <= userKey.size()) {
        size_t end = userKey.find('.', pos);
        if (end == std::string_view::npos) end = userKey.size();
        const std::string_view part = userKey.substr(pos, end - pos);
        const bool index = !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
        if (index && !field.empty()) field += "[" + std::string(part) + "]";
        else field += (field.empty() ? "" : ".") + std::string(part);
        pos = end + 1;
    }
    return field;
}

std::string JoinAuthorities(const std::vector<std::string>& authorities) {
    std::string value;
    // Each authority is quoted and the quoted items are joined with single spaces.
    // SplitAuthorities is the inverse.
    for (const std::string& a : authorities) value += (value.empty() ? "" : " ") + ProfileText::Quote(a);
    return value;
}
bool SplitAuthorities(std::string_view value, std::vector<std::string>* authorities) {
    authorities->clear();
    size_t pos = 0;
    while (pos < value.size()) {
        if (value[pos] == ' ') {
            ++pos;
            continue;
        }
        if (value[pos] != '"') return false;
        size_t end = pos + 1;
        while (end < value.size() && value[end] != '"') end += value[end] == '\\' ? 2 : 1;
        if (end >= value.size()) return false;
        std::string text;
        if (!ProfileText::Unquote(value.substr(pos, end + 1 - pos), &text)) return false;
        authorities->push_back(std::move(text));
        pos = end + 1;
    }
    // More authorities than the validator allows count as a bad value.
    return authorities->size() <= ProfileValidator::kMaxAuthorities;
}

// Bookkeeping fields that follow other fields; no use to tell anyone about.
bool IsQuiet(std::string_view field) {
    // These fields are still stored; they are only left out of `notUsed`.
    return field.starts_with("reserved") || field.ends_with("Bits") || field == "encryptionOn" || field == "eapOn";
}

bool IsOurs(std::string_view key) { return key.starts_with(NmProfileMap::kUserKeyPrefix); }

// Replaces our keys of the user setting by the fields the settings do not already say.
bool WriteUserKeys(const WcProfileData& record, NMConnection* c, NmProfileMap::Result* result) {
    // The fields the clone's settings already say after the parts were written. A record field
    // equal to these needs no user key.
    const WcProfileData settings = ReadSettings(c);
    std::map<std::string, std::string> said;
    for (ProfileText::Entry& e : Entries(settings)) said[e.key] = std::move(e.value);
    std::vector<std::pair<std::string, std::string>> keys;
    for (ProfileText::Entry& e : Entries(record)) {
        // Secrets are never stored here. The authorities are skipped because they are compared as
        // one list below. A key the settings' text lacks compares as empty.
        if (e.key.starts_with(kAuthorities) || NmSecurityMap::IsSecretField(e.key) || said[e.key] == e.value) continue;
        if (!IsQuiet(e.key)) result->notUsed.push_back(e.key);
        keys.emplace_back(UserKey(e.key), std::move(e.value));
    }
    if (record.fastAuthorities != settings.fastAuthorities) {
        result->notUsed.emplace_back(kAuthorities);
        keys.emplace_back(UserKey(kAuthorities), JoinAuthorities(record.fastAuthorities));
    }

    NMSettingUser* user = NM_SETTING_USER(nm_connection_get_setting_by_name(c, NM_SETTING_USER_SETTING_NAME));
    // With no user setting and nothing to store, the connection is left without one.
    if (!user && keys.empty()) return true;
    if (!user) {
        user = NM_SETTING_USER(nm_setting_user_new());
        nm_connection_add_setting(c, NM_SETTING(user));
    }
    guint count = 0;
    const char* const* existing = nm_setting_user_get_keys(user, &count);
    // Our keys are copied out before any is removed, because the key array belongs to the setting
    // being changed.
    std::vector<std::string> ours;
    for (guint i = 0; i < count; ++i)
        if (IsOurs(existing[i])) ours.emplace_back(existing[i]);
    for (const std::string& key : ours) nm_setting_user_set_data(user, key.c_str(), nullptr, nullptr);
    // When every key was ours and none is written, the setting is removed instead of being left
    // empty. Foreign keys keep it in place.
    if (keys.empty() && count == ours.size()) {  // nothing left in it
        nm_connection_remove_setting(c, NM_TYPE_SETTING_USER);
        return true;
    }
    for (const auto& [key, value] : keys) {
        GError* error = nullptr;
        // NetworkManager may refuse a key or value. The message names the field and not its value,
        // and the result keeps a null connection.
        if (!nm_setting_user_set_data(user, key.c_str(), value.c_str(), &error)) {
            result->error = "field " + FieldOf(key) + " does not fit the user setting: " + error->message;
            g_error_free(error);
            return false;
        }
    }
    return true;
}

void ReadUserKeys(NMConnection* c, WcProfileData* d, std::vector<std::string>* notes) {
    // Our keys are laid over the record read from the settings, so they win over the lossy
    // readers. Keys without our prefix are skipped.
    auto* user = NM_SETTING_USER(nm_connection_get_setting_by_name(c, NM_SETTING_USER_SETTING_NAME));
    if (!user) return;
    guint count = 0;
    const char* const* keys = nm_setting_user_get_keys(user, &count);
    for (guint i = 0; i < count; ++i) {
        if (!IsOurs(keys[i])) continue;
        const std::string field = FieldOf(keys[i]);
        const char* value = nm_setting_user_get_data(user, keys[i]);
        bool ok = value != nullptr;
        if (ok && field == kAuthorities) {
            ok = SplitAuthorities(value, &d->fastAuthorities);
        } else if (ok && field != "profileName" && !NmSecurityMap::IsSecretField(field)) {
            // The name comes from the connection; a placeholder lets the record's reader check the field.
            WcProfileData next = *d;
            // The field is read into a copy, so a bad value leaves `d` unchanged. The placeholder
            // name is replaced by the real one before the copy is kept.
            ok = ProfileText::ReadRecord({{"profileName", "\"-\"", 0}, {field, value, 0}}, &next, nullptr);
            next.profileName = d->profileName;
            if (ok) *d = std::move(next);
        } else {
            ok = false;
        }
        // With null `notes`, ignored keys pass silently.
        if (!ok && notes) notes->push_back(std::string("user key ") + keys[i] + " ignored: not a field or a bad value");
    }
}

// A name the profile store takes: at most 32 characters, no control characters.
std::string StorableName(const std::string& id) {
    std::string name;
    size_t characters = 0;
    for (size_t i = 0; i < id.size(); ++i) {
        const auto c = static_cast<unsigned char>(id[i]);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The copy
        // stops at the first character past the limit: a 40-letter ASCII id keeps its first 32.
        if ((c & 0xC0) != 0x80 && ++characters > ProfileValidator::kMaxNameCharacters) break;
        // Control characters become spaces rather than being dropped.
        name += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    // Invalid UTF-8, an empty id or a name of only spaces falls back to "Connection".
    if (!ProfileText::IsValidUtf8(name) || name.find_first_not_of(' ') == std::string::npos) return "Connection";
    return name;
}

NMConnection* NewConnection(const std::string& uuid) {
    NMConnection* c = nm_simple_connection_new();
    NMSetting* s = nm_setting_connection_new();
    // An empty uuid gets a generated one. The generated string is freed once the property is set,
    // because g_object_set copies string properties.
    char* generated = uuid.empty() ? nm_utils_uuid_generate() : nullptr;
    g_object_set(s, NM_SETTING_CONNECTION_UUID, generated ? generated : uuid.c_str(), NM_SETTING_CONNECTION_TYPE,
                 NM_SETTING_WIRELESS_SETTING_NAME, nullptr);
    g_free(generated);
    nm_connection_add_setting(c, s);
    // A new connection starts with a connection setting and an empty wireless setting; the parts
    // fill them.
    nm_connection_add_setting(c, nm_setting_wireless_new());
    return c;
}

}  // namespace

NmProfileMap::Result NmProfileMap::ToConnection(const WcProfileData& record, NMConnection* existing,
                                                const std::string& uuid, const Order& order,
                                                NmCertificateFiles* certificates) {
    Result result;
    std::string why;
    // Nothing is built for an invalid record; only `error` is set.
    if (!ProfileValidator::Check(record, &why)) {
        result.error = "invalid profile: " + why;
        return result;
    }
    // The same -999..999 range as NetworkManager's autoconnect priorities.
    if (order.priority < -999 || order.priority > 999) {
        result.error = "priority " + std::to_string(order.priority) + " is outside -999..999";
        return result;
    }
    if (existing && !nm_connection_is_type(existing, NM_SETTING_WIRELESS_SETTING_NAME)) {
        result.error = "the connection is not a Wi-Fi connection";
        return result;
    }

    // The parts write to a clone, so `existing` is never modified.
    NmConnectionPtr connection(existing ? nm_simple_connection_new_clone(existing) : NewConnection(uuid));
    // The context gets the original `existing` rather than the clone, and the security writer
    // fills `dropped` through it.
    const Context context{existing, certificates, &result.dropped};
    for (const Part& part : kParts) {
        if (existing) {
            // The reader assigns only its part's fields, so the probe equals the record exactly
            // when the existing part already says everything the record says. That part is then
            // left as it is, along with anything else it holds.
            WcProfileData probe = record;
            part.read(existing, &probe);
            if (probe == record) continue;  // the part says it already; what else it holds stays
        }
        if (!part.write(record, connection.get(), context, &why)) {
            result.error = why;
            return result;
        }
    }
    // This runs after all the parts, so the user keys are computed against the settings as
    // written.
    if (!WriteUserKeys(record, connection.get(), &result)) return result;
    // Autoconnect and priority are not record fields; they come only from `order` and are always
    // written.
    g_object_set(nm_connection_get_setting_connection(connection.get()), NM_SETTING_CONNECTION_AUTOCONNECT,
                 order.autoconnect, NM_SETTING_CONNECTION_AUTOCONNECT_PRIORITY, order.priority, nullptr);

    GError* error = nullptr;
    // Both checks must pass. Either failure returns a null connection and NetworkManager's
    // message.
    if (!nm_connection_verify(connection.get(), &error) || !nm_connection_verify_secrets(connection.get(), &error)) {
        result.error = std::string("NetworkManager refuses the connection: ") + error->message;
        g_error_free(error);
        return result;
    }
    result.connection = std::move(connection);
    return result;
}

WcProfileData NmProfileMap::FromConnection(NMConnection* connection, std::vector<std::string>* notes) {
    WcProfileData d = ReadSettings(connection);
    ReadUserKeys(connection, &d, notes);
    // The name is fitted after the user keys are read, because ReadUserKeys keeps the name from
    // connection.id.
    const std::string name = StorableName(d.profileName);
    if (name != d.profileName && notes) notes->push_back("the connection's name was shortened to fit a profile name");
    d.profileName = name;
    return d;
}
