#pragma once
// What the login dialog shows for one request of the client library's secret agent, and the
// answer it makes of what was typed: the caption with the profile name, the fields asked for in
// their order (label, masked or not, the text to start with), the note that the last credentials
// were refused, and whether OK may be pressed. No widgets: the dialog only shows this.
#include <QString>

#include <vector>

#include "zelcore/WcCredentialPrompt.h"

class WmLoginModel {
public:
    static constexpr unsigned IDS_CAPTION = 2765;  // "Log In to %s"
    static constexpr unsigned IDS_INTRO = 2766;    // what the network wants, naming the profile
    static constexpr unsigned IDS_USER_NAME = 2767;
    static constexpr unsigned IDS_PASSWORD = 2768;
    static constexpr unsigned IDS_PIN = 2769;
    static constexpr unsigned IDS_PASSPHRASE = 2770;
    static constexpr unsigned IDS_NETWORK_KEY = 2771;
    static constexpr unsigned IDS_REFUSED = 2772;

    struct Field {
        WcCredentialField kind;
        unsigned labelId;  // string of the label
        bool masked;       // a secret: never shown in clear
        QString initial;   // the text the edit starts with
    };

    explicit WmLoginModel(const WcCredentialRequest& request);

    const WcCredentialRequest& Request() const { return m_request; }
    QString ProfileName() const { return QString::fromStdString(m_request.profileName); }
    const std::vector<Field>& Fields() const { return m_fields; }
    bool ShowsRefusal() const { return m_request.previousFailed; }

    // OK is possible once every field holds something; values follow Fields().
    bool CanAccept(const std::vector<QString>& values) const;
    // The answer for the library: what was typed (false entered when a field is empty).
    WcCredentialAnswer Accept(const std::vector<QString>& values) const;
    static WcCredentialAnswer Cancel();

private:
    WcCredentialRequest m_request;
    std::vector<Field> m_fields;
};
