#pragma once
// Certificates and keys made at run time with OpenSSL, for tests of the certificate stores: a
// self-signed authority, certificates it issues, and their files as PEM, DER and PKCS#12.
#include <ctime>
#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

class TestCertificate {
public:
    struct Options {
        std::string commonName;
        bool authority = false;                   // a CA that may sign others
        const TestCertificate* issuer = nullptr;  // null: self-signed
        long notBeforeOffset = -3600;             // seconds from now
        long notAfterOffset = 365L * 24 * 3600;   // seconds from now
        std::string keyUsage;                     // OpenSSL's form, "digitalSignature,keyEncipherment"
        std::string extendedKeyUsage;             // "clientAuth", "serverAuth", ...
        std::string alternativeNames;             // "DNS:host,email:a@b,otherName:...;UTF8:..."
    };

    explicit TestCertificate(const Options& options);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string Hash() const;  // SHA-1, upper-case hexadecimal
    std::string Pem() const;
    std::string Der() const;
    // The private key as PEM (PKCS#8), encrypted with the password when one is given.
    std::string KeyPem(const char* password = nullptr) const;
    std::string KeyDer() const;
    // The certificate, its key and the issuer's certificate as PKCS#12; no password when null.
    std::string Pkcs12(const char* password = nullptr) const;

    X509* Certificate() const { return m_certificate; }
    EVP_PKEY* Key() const { return m_key; }

private:
    X509* m_certificate = nullptr;
    EVP_PKEY* m_key = nullptr;
    const TestCertificate* m_issuer = nullptr;
};

// Writes the bytes to the file (folders made as needed); false on failure.
bool WriteTestFile(const std::string& path, const std::string& bytes);
