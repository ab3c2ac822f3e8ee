/*
 * Turns a NetworkManager secrets request into a Plan: the fields to ask the user for, the key each
 * secret is sent under, and whether the setting is served at all. Make picks a branch from the
 * setting name, then the key management or EAP method and hints. Decide picks memory, prompt or
 * refusal from the request flags. Secrets builds the reply dictionary from a plan and an answer.
 */
#include "zelcore/nm/NmSecretRequest.h"

#include <NetworkManager.h>

#include <algorithm>

#include "zelcore/WcProfileData.h"
#include "zelcore/nm/NmSecurityMap.h"

namespace {

// libnm getters may return null; empty text keeps the comparisons below free of null checks.
std::string Text(const char* text) { return text ? text : ""; }

bool Has(const std::vector<std::string>& hints, const char* key) {
    return std::find(hints.begin(), hints.end(), key) != hints.end();
}

// The user name the record holds for its method (LEAP, EAP-TLS and EAP-SIM use the login name).
std::string RecordUser(const WcProfileData& d) {
    switch (d.securityType) {
    case WC_SECURITY_LEAP:
    case WC_SECURITY_EAP_TLS:
    case WC_SECURITY_EAP_SIM:
    case WC_SECURITY_EAP_MD5: return d.loginName;
    default: return d.userName;
    }
}

// A login: the user name too when the connection has none, and the password.
void AskLogin(NmSecretRequest::Plan* plan, const char* identityKey, const char* passwordKey) {
    // A user name already in the connection is not asked again; identityKey is set only when it is
    // asked, and Secrets then requires it.
    if (plan->userName.empty()) {
        plan->fields.push_back(WC_CREDENTIAL_USER_NAME);
        plan->identityKey = identityKey;
    }
    plan->fields.push_back(WC_CREDENTIAL_PASSWORD);
    plan->secretKey = passwordKey;
}

void PlanWirelessSecurity(NMSettingWirelessSecurity* ws, NmSecretRequest::Plan* plan) {
    const std::string keyMgmt = Text(nm_setting_wireless_security_get_key_mgmt(ws));
    // Both key managements keep their key in the psk property.
    if (keyMgmt == "wpa-psk" || keyMgmt == "sae") {
        plan->fields = {WC_CREDENTIAL_PASSPHRASE};
        plan->secretKey = NM_SETTING_WIRELESS_SECURITY_PSK;
    } else if (keyMgmt == "none") {
        // Static WEP: the key the station transmits with.
        plan->fields = {WC_CREDENTIAL_WEP_KEY};
        // The transmit index is clamped to 3, so index 5 asks for wep-key3, while index 0 gives
        // wep-key0.
        plan->secretKey = "wep-key" + std::to_string(std::min(nm_setting_wireless_security_get_wep_tx_keyidx(ws), 3u));
    } else if (keyMgmt == "ieee8021x" && Text(nm_setting_wireless_security_get_auth_alg(ws)) == "leap") {
        plan->userName = Text(nm_setting_wireless_security_get_leap_username(ws));
        AskLogin(plan, NM_SETTING_WIRELESS_SECURITY_LEAP_USERNAME, NM_SETTING_WIRELESS_SECURITY_LEAP_PASSWORD);
    } else {
        return;  // dynamic WEP and WPA enterprise ask for the 802-1x setting
    }
    plan->supported = true;
}

void Plan8021x(NMSetting8021x* s, const std::vector<std::string>& hints, NmSecretRequest::Plan* plan) {
    const std::string eap =
        nm_setting_802_1x_get_num_eap_methods(s) ? Text(nm_setting_802_1x_get_eap_method(s, 0)) : "";
    plan->userName = Text(nm_setting_802_1x_get_identity(s));
    // NetworkManager's hints name the property it lacks; the method decides otherwise.
    if (Has(hints, NM_SETTING_802_1X_PHASE2_PRIVATE_KEY_PASSWORD)) {
        plan->fields = {WC_CREDENTIAL_PIN};
        plan->secretKey = NM_SETTING_802_1X_PHASE2_PRIVATE_KEY_PASSWORD;
    } else if (Has(hints, NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD) || eap == "tls") {
        plan->fields = {WC_CREDENTIAL_PIN};
        plan->secretKey = NM_SETTING_802_1X_PRIVATE_KEY_PASSWORD;
    } else if (Has(hints, NM_SETTING_802_1X_PIN) || eap == "sim") {
        plan->fields = {WC_CREDENTIAL_PIN};
        plan->secretKey = NM_SETTING_802_1X_PIN;
    } else if (eap == "leap" || eap == "peap" || eap == "ttls" || eap == "fast" || eap == "md5" || eap == "pwd") {
        AskLogin(plan, NM_SETTING_802_1X_IDENTITY, NM_SETTING_802_1X_PASSWORD);
    } else {
        return;  // a method without a secret a person can type
    }
    plan->supported = true;
}

}  // namespace

NmSecretRequest::Plan NmSecretRequest::Make(NMConnection* connection, const std::string& settingName,
                                            const std::vector<std::string>& hints) {
    Plan plan;
    plan.settingName = settingName;
    // A connection that is not Wi-Fi returns an unsupported plan with only the setting name, which
    // GetSecrets refuses.
    if (!connection || !nm_connection_is_type(connection, NM_SETTING_WIRELESS_SETTING_NAME)) return plan;
    plan.uuid = Text(nm_connection_get_uuid(connection));
    plan.name = Text(nm_connection_get_id(connection));
    WcProfileData record;
    // The mapped record gives the security type for the prompt and a fallback user name.
    NmSecurityMap::Read(connection, &record);
    plan.securityType = record.securityType;
    // Any other setting name leaves supported false.
    if (settingName == NM_SETTING_WIRELESS_SECURITY_SETTING_NAME) {
        if (NMSettingWirelessSecurity* ws = nm_connection_get_setting_wireless_security(connection))
            PlanWirelessSecurity(ws, &plan);
    } else if (settingName == NM_SETTING_802_1X_SETTING_NAME) {
        if (NMSetting8021x* s = nm_connection_get_setting_802_1x(connection)) Plan8021x(s, hints, &plan);
    }
    // Filled only after the setting branches. A name from the setting wins; AskLogin saw it empty
    // and still added the user-name field, though the prompt now gets this one.
    if (plan.userName.empty()) plan.userName = RecordUser(record);
    return plan;
}

NmSecretRequest::Step NmSecretRequest::Decide(uint32_t flags, bool remembered, bool promptRegistered) {
    // Asking needs both NetworkManager's permission and a registered prompt.
    const bool mayAsk = (flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_ALLOW_INTERACTION) && promptRegistered;
    // With flags 0 and remembered, this gives FromMemory; REQUEST_NEW without ALLOW_INTERACTION
    // gives Refuse even when remembered.
    if (!(flags & NM_SECRET_AGENT_GET_SECRETS_FLAG_REQUEST_NEW) && remembered) return Step::FromMemory;
    return mayAsk ? Step::Ask : Step::Refuse;
}

GVariant* NmSecretRequest::Secrets(const Plan& plan, const WcCredentialAnswer& answer) {
    if (!plan.supported || !answer.entered) return nullptr;
    const std::string* secret = nullptr;
    // The last secret field in the list decides; USER_NAME selects nothing, so a login plan of
    // user name then password uses the password.
    for (uint32_t field : plan.fields) {
        if (field == WC_CREDENTIAL_PASSWORD) secret = &answer.password;
        else if (field == WC_CREDENTIAL_PIN) secret = &answer.pin;
        else if (field == WC_CREDENTIAL_PASSPHRASE || field == WC_CREDENTIAL_WEP_KEY) secret = &answer.passphrase;
    }
    if (!secret || secret->empty()) return nullptr;
    // A user name was asked for, so an answer without one is rejected.
    if (!plan.identityKey.empty() && answer.userName.empty()) return nullptr;
    GVariantBuilder values;
    g_variant_builder_init(&values, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&values, "{sv}", plan.secretKey.c_str(), g_variant_new_string(secret->c_str()));
    if (!plan.identityKey.empty())
        g_variant_builder_add(&values, "{sv}", plan.identityKey.c_str(), g_variant_new_string(answer.userName.c_str()));
    GVariantBuilder settings;
    g_variant_builder_init(&settings, G_VARIANT_TYPE("a{sa{sv}}"));
    // The result holds one setting with one or two keys, for example 802-1x holding the password
    // and the identity.
    g_variant_builder_add(&settings, "{sa{sv}}", plan.settingName.c_str(), &values);
    return g_variant_builder_end(&settings);
}
