#pragma once
// The certificate files NetworkManager is given for a record's certificate hashes, from Zelvo's
// certificate stores (platform/CertificateStore): a client certificate from the user's personal
// store ("MY"), else the machine's; a root authority from the user's "ROOT" store, else the
// machine's. Each call reads the stores afresh.
#include "zelcore/nm/NmSecurityMap.h"

class NmStoreCertificates final : public NmCertificateFiles {
public:
    // A certificate with its private key, as the first certificate of its file (NetworkManager
    // takes a file's first certificate) or the one a PKCS#12 file holds the key of.
    bool ClientCertificate(const std::string& hash, ClientFiles* files, std::string* why) override;
    // A file holding that certificate alone: NetworkManager trusts every certificate of the file
    // it is given, so a bundle of many authorities would trust them all.
    bool Authority(const std::string& hash, std::string* certificate, std::string* why) override;
    // This system keeps no PAC stores: EAP-FAST gets its PACs by automatic provisioning.
    std::string PacFile(const std::vector<std::string>& authorities) override;
};
