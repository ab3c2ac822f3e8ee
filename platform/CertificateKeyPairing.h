#pragma once
// Finds each certificate's private key among the files of one store folder: in the same PEM
// file, inside the PKCS#12 file, or in a key file beside it. A key that needs no password is
// matched by its public half; an encrypted one cannot be, so it is taken only from the
// certificate's own file (for its first certificate) or from a key file of the same name
// ("client.crt" with "client.key", "client.key.pem" or "client-key.pem").
#include <string>
#include <vector>

#include "platform/CertificateEntry.h"
#include "platform/CertificateFileReader.h"

struct CertificateFile {
    std::string path;
    CertificateFileReader::Contents contents;
};

namespace CertificateKeyPairing {

// The entries of every certificate the files hold, described and with their keys; a certificate
// that cannot be described is left out and its file named in *skipped.
std::vector<CertificateEntry> Pair(const std::vector<CertificateFile>& files,
                                   std::vector<SkippedCertificateFile>* skipped);

}  // namespace CertificateKeyPairing
