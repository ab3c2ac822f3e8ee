#pragma once
// Reads one file of a certificate store: the certificates and private keys it holds, as PEM
// (any number of certificates and keys), DER (one certificate or one key) or PKCS#12 without a
// password. Anything else, a damaged file included, gives no certificates and a reason. Reads
// at most kMaxFileSize bytes; never writes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CertificateEntry.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

struct CertificateX509Free {
    void operator()(X509* x) const;
};
struct CertificateKeyFree {
    void operator()(EVP_PKEY* k) const;
};
using CertificatePtr = std::unique_ptr<X509, CertificateX509Free>;
using PrivateKeyPtr = std::unique_ptr<EVP_PKEY, CertificateKeyFree>;

class CertificateFileReader {
public:
    static constexpr size_t kMaxFileSize = 4 * 1024 * 1024;

    struct Contents {
        CertificateEntry::Format format = CertificateEntry::Format::Pem;
        std::vector<CertificatePtr> certificates;
        std::vector<PrivateKeyPtr> keys;  // the keys that need no password
        size_t encryptedKeys = 0;         // keys that do
        bool pkcs12KeyOfFirst = false;    // a PKCS#12 file: its key belongs to the first certificate
        std::string reason;               // why nothing was read; "" when something was
    };

    static Contents Read(const std::string& path);
    static Contents Parse(std::string_view bytes);
};
