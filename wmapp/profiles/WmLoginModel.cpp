/*
 * Turns a credential request into the ordered list of fields the dialog shows, with only the user
 * name filled in beforehand, and turns the typed values back into the answer. CanAccept and Accept
 * pair the values with the fields by position.
 */
#include "wmapp/profiles/WmLoginModel.h"

WmLoginModel::WmLoginModel(const WcCredentialRequest& request) : m_request(request) {
    for (uint32_t kind : request.fields) {
        switch (kind) {
        case WC_CREDENTIAL_USER_NAME:
            m_fields.push_back(
                {WC_CREDENTIAL_USER_NAME, IDS_USER_NAME, false, QString::fromStdString(request.userName)});
            break;
        case WC_CREDENTIAL_PASSWORD: m_fields.push_back({WC_CREDENTIAL_PASSWORD, IDS_PASSWORD, true, {}}); break;
        case WC_CREDENTIAL_PIN: m_fields.push_back({WC_CREDENTIAL_PIN, IDS_PIN, true, {}}); break;
        case WC_CREDENTIAL_PASSPHRASE: m_fields.push_back({WC_CREDENTIAL_PASSPHRASE, IDS_PASSPHRASE, true, {}}); break;
        case WC_CREDENTIAL_WEP_KEY: m_fields.push_back({WC_CREDENTIAL_WEP_KEY, IDS_NETWORK_KEY, true, {}}); break;
        default: break;  // a field this program does not know is not shown; the answer then lacks it
        }
    }
}

bool WmLoginModel::CanAccept(const std::vector<QString>& values) const {
    // An empty field list never accepts, so a request that holds only unknown kinds can only be
    // cancelled.
    if (values.size() != m_fields.size() || m_fields.empty()) return false;
    for (const QString& v : values)
        if (v.isEmpty()) return false;
    return true;
}

WcCredentialAnswer WmLoginModel::Accept(const std::vector<QString>& values) const {
    WcCredentialAnswer answer;
    // A set of values that cannot be accepted returns a default-built answer, with entered not
    // set.
    if (!CanAccept(values)) return answer;
    answer.entered = true;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const std::string text = values[i].toStdString();
        switch (m_fields[i].kind) {
        case WC_CREDENTIAL_USER_NAME: answer.userName = text; break;
        case WC_CREDENTIAL_PASSWORD: answer.password = text; break;
        case WC_CREDENTIAL_PIN: answer.pin = text; break;
        case WC_CREDENTIAL_PASSPHRASE:
        // The passphrase and the WEP key both go into the answer's passphrase member.
        case WC_CREDENTIAL_WEP_KEY: answer.passphrase = text; break;
        }
    }
    return answer;
}

WcCredentialAnswer WmLoginModel::Cancel() { return WcCredentialAnswer{}; }
