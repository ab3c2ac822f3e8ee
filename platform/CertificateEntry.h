#pragma once
// One certificate of a certificate store as the store's files give it: who it names, how long it
// is valid, what it may be used for, its SHA-1 hash (the text profiles name it by) and where its
// private key is, if the store holds one.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct CertificateEntry {
    enum class Format { Pem, Der, Pkcs12 };
    enum class KeyPlace {
        None,          // no private key in the store
        SameFile,      // a PEM file holding the certificate and its key
        KeyFile,       // a key file beside the certificate's file
        InsidePkcs12,  // the PKCS#12 file holding the certificate
    };
    // X.509 key usage bits (digitalSignature 0x80, nonRepudiation 0x40, keyEncipherment 0x20,
    // dataEncipherment 0x10, keyAgreement 0x08, keyCertSign 0x04, cRLSign 0x02).
    static constexpr uint32_t kAnyKeyUsage = UINT32_MAX;  // the certificate restricts nothing

    std::string file;  // the file that holds it, links resolved
    Format format = Format::Pem;
    size_t index = 0;               // its place among the certificates of its file
    size_t certificatesInFile = 1;  // how many certificates that file holds

    std::string subject;  // the whole name, RFC 2253 form
    std::string subjectCommonName;
    std::string issuer;
    std::string issuerCommonName;
    std::time_t notBefore = 0;
    std::time_t notAfter = 0;
    uint32_t keyUsage = kAnyKeyUsage;
    std::vector<std::string> extendedKeyUsages;  // dotted identifiers, "1.3.6.1.5.5.7.3.2" and the like
    std::vector<std::string> alternativeNames;   // "DNS:...", "email:...", "URI:...", "IP:...", "UPN:..."
    std::string hash;                            // SHA-1 of the encoded certificate, 40 upper-case hex digits

    KeyPlace key = KeyPlace::None;
    std::string keyFile;        // the file of the private key; "" without one
    bool keyEncrypted = false;  // the key needs a password to be read

    bool HasPrivateKey() const { return key != KeyPlace::None; }
    bool ValidAt(std::time_t when) const { return notBefore <= when && when <= notAfter; }
};

// A file of a store that gives no certificate, and why.
struct SkippedCertificateFile {
    std::string file;
    std::string reason;
};
