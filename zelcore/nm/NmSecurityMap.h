#pragma once
// The security part of a profile as NetworkManager settings: 802-11-wireless-security for open,
// static WEP and WPA passphrase networks, 802-1x for the EAP methods (key management "ieee8021x"
// for 802.1x, "wpa-eap" for WPA/WPA2). Secrets go into the settings' secret properties: saved
// (flags none) or, when the record asks for them at each connection or holds none, not saved
// (flag not-saved), so that NetworkManager asks the secret agent. Write refuses, with a reason
// for the trace, what NetworkManager cannot express (docs/nm-profile-mapping.md).
#include <string>
#include <vector>

#include "zelcore/WcProfileData.h"

typedef struct _NMConnection NMConnection;

// Where the certificates of the certificate stores and the PACs of the PAC stores live as files.
// Records name certificates by their hash; NetworkManager takes a file path or a PKCS#11 URI.
class NmCertificateFiles {
public:
    // A client certificate as NetworkManager takes it: each part a path or a "pkcs11:" URI (a
    // PKCS#12 file is both), and whether its private key needs a password.
    struct ClientFiles {
        enum class Key { Unknown, Plain, Encrypted };
        std::string certificate;
        std::string privateKey;
        Key key = Key::Unknown;
    };

    virtual ~NmCertificateFiles() = default;
    // The user's certificate with this hash and its private key. False when none can be used,
    // with `why` saying what is wrong ("is not in the certificate store", ...).
    virtual bool ClientCertificate(const std::string& hash, ClientFiles* files, std::string* why) = 0;
    // The file of the trusted root certificate with this hash; false with `why` as above.
    virtual bool Authority(const std::string& hash, std::string* certificate, std::string* why) = 0;
    // The PAC file that holds the PACs of these authorities; "" when there is none.
    virtual std::string PacFile(const std::vector<std::string>& authorities) = 0;
};

class NmSecurityMap {
public:
    struct Context {
        NMConnection* previous = nullptr;             // the connection being replaced, or null
        NmCertificateFiles* certificates = nullptr;   // may be null: then only file paths and URIs in the record work
        std::vector<std::string>* dropped = nullptr;  // record fields the connection does not keep, with the reason
    };

    // Replaces the security settings of `connection` by those of the record. False with `error`
    // (never holding a secret) when the record's method cannot be expressed.
    static bool Write(const WcProfileData& record, NMConnection* connection, const Context& context,
                      std::string* error);
    // Sets the record's security fields from the connection: the method, its identities, the
    // saved secrets and whether they are asked each time.
    static void Read(NMConnection* connection, WcProfileData* record);

    // The record fields that hold secrets; they never leave the secret settings.
    static bool IsSecretField(std::string_view key);
};
