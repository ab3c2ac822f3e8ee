/*
 * Decodes the bytes of one store file into owned OpenSSL certificates and private keys. Read loads
 * the file within a size limit and hands the bytes to Parse. Parse picks PEM when a BEGIN marker
 * appears anywhere. Otherwise it tries, in this order, a DER certificate, PKCS#12, an encrypted
 * key and a plain key. Keys needing a password are only counted, and whenever a reason is set
 * Parse empties every list, so a non-empty reason means nothing usable. The OpenSSL error queue is
 * cleared after parsing so these failures do not surface in later OpenSSL calls.
 */
#include "platform/CertificateFileReader.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstring>
#include <fstream>

// Defined here so the header can name the deleters on forward-declared OpenSSL types without
// including OpenSSL.
void CertificateX509Free::operator()(X509* x) const { X509_free(x); }
void CertificateKeyFree::operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }

namespace {

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

// A password callback that has none to give, so an encrypted key fails instead of prompting on
// the terminal.
int NoPassword(char*, int, int, void*) { return -1; }

// The memory BIO reads the given bytes in place, so they must outlive it. Read's size limit keeps
// the length within int.
BioPtr MemoryBio(std::string_view bytes) {
    return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

bool IsKeyBlock(const std::string& name) {
    return name == "PRIVATE KEY" || name == "RSA PRIVATE KEY" || name == "EC PRIVATE KEY" ||
           name == "DSA PRIVATE KEY" || name == "ENCRYPTED PRIVATE KEY";
}

bool IsCertificateBlock(const std::string& name) {
    return name == "CERTIFICATE" || name == "TRUSTED CERTIFICATE" || name == "X509 CERTIFICATE";
}

// Every PEM block of the text; false when the text holds none.
bool ParsePem(std::string_view bytes, CertificateFileReader::Contents* out) {
    BioPtr bio = MemoryBio(bytes);
    bool any = false;
    bool damaged = false;
    for (;;) {
        char* name = nullptr;
        char* header = nullptr;
        unsigned char* data = nullptr;
        long length = 0;
        // Each call yields the next block of any type and allocates name, header and data, which
        // the end of the iteration frees. Any return other than 1 ends the loop, whether at the
        // end of the text or at damaged text.
        if (PEM_read_bio(bio.get(), &name, &header, &data, &length) != 1) break;
        any = true;
        const std::string blockName = name;
        // An old-style encrypted key names its cipher in a header containing ENCRYPTED, so the
        // header marks it encrypted even under a plain key block name.
        const bool encryptedHeader = header && std::strstr(header, "ENCRYPTED");
        const unsigned char* p = data;
        if (IsCertificateBlock(blockName)) {
            // TRUSTED CERTIFICATE blocks carry trust settings after the certificate, which
            // d2i_X509_AUX reads along with it.
            X509* x =
                blockName == "TRUSTED CERTIFICATE" ? d2i_X509_AUX(nullptr, &p, length) : d2i_X509(nullptr, &p, length);
            if (x) out->certificates.emplace_back(x);
            else damaged = true;
        } else if (IsKeyBlock(blockName)) {
            if (blockName == "ENCRYPTED PRIVATE KEY" || encryptedHeader) {
                ++out->encryptedKeys;
            } else {
                // The block as text again, for OpenSSL's reader of every key form.
                BioPtr one(BIO_new(BIO_s_mem()));
                EVP_PKEY* key = nullptr;
                // NoPassword makes a key that still turns out to be encrypted fail here, counted
                // as damage, instead of prompting.
                if (PEM_write_bio(one.get(), name, header, data, length) > 0)
                    key = PEM_read_bio_PrivateKey(one.get(), nullptr, NoPassword, nullptr);
                if (key) out->keys.emplace_back(key);
                else damaged = true;
            }
        }
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_free(data);
    }
    ERR_clear_error();
    // A reason is set only when no block gave anything. A single usable certificate, key or
    // encrypted key leaves the reason empty, and damaged blocks beside it are dropped silently.
    if (any && out->certificates.empty() && out->keys.empty() && out->encryptedKeys == 0)
        out->reason = damaged ? "its PEM blocks are damaged" : "it holds no certificate or private key";
    // Returning false only when no block was read at all lets Parse tell text without PEM blocks
    // from text whose blocks were useless.
    return any;
}

// The MAC is checked before parsing, so a password-protected file gets its own reason instead of a
// generic read failure.
void ParsePkcs12(PKCS12* p12, CertificateFileReader::Contents* out) {
    out->format = CertificateEntry::Format::Pkcs12;
    // Without a password: the MAC is made either with no password or with an empty one.
    const char* password = nullptr;
    if (!PKCS12_mac_present(p12) || PKCS12_verify_mac(p12, nullptr, 0)) password = nullptr;
    else if (PKCS12_verify_mac(p12, "", 0)) password = "";
    else {
        out->reason = "the PKCS#12 file is protected by a password";
        return;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* others = nullptr;
    // On success the key, the main certificate and the stack of other certificates are all handed
    // over; the first two are wrapped at once.
    if (!PKCS12_parse(p12, password, &key, &certificate, &others)) {
        out->reason = "the PKCS#12 file cannot be read (damaged, or an algorithm this system does not offer)";
        return;
    }
    if (certificate) out->certificates.emplace_back(certificate);
    if (key) out->keys.emplace_back(key);
    // The main certificate is pushed before the others, so when both it and the key exist, the key
    // belongs to certificates[0].
    out->pkcs12KeyOfFirst = certificate && key;
    for (int i = 0; others && i < sk_X509_num(others); ++i) out->certificates.emplace_back(sk_X509_value(others, i));
    sk_X509_free(others);  // the certificates are ours now
    if (out->certificates.empty()) out->reason = "the PKCS#12 file holds no certificate";
}

// DER has no marker, so each kind is tried in turn. p is rewound every time because each d2i call
// advances it. A certificate or encrypted key must consume every byte, so trailing data lets the
// next kind try.
void ParseDer(std::string_view bytes, CertificateFileReader::Contents* out) {
    out->format = CertificateEntry::Format::Der;
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const long length = static_cast<long>(bytes.size());
    const unsigned char* p = begin;
    if (X509* x = d2i_X509(nullptr, &p, length); x && p == begin + length) {
        out->certificates.emplace_back(x);
        return;
    } else {
        X509_free(x);
    }
    p = begin;
    if (PKCS12* p12 = d2i_PKCS12(nullptr, &p, length)) {
        ParsePkcs12(p12, out);
        PKCS12_free(p12);
        return;
    }
    p = begin;
    // An X509_SIG filling the file is counted as a PKCS#8 encrypted key; with no password at hand,
    // it is not opened.
    if (X509_SIG* sealed = d2i_X509_SIG(nullptr, &p, length); sealed && p == begin + length) {
        X509_SIG_free(sealed);
        ++out->encryptedKeys;
        return;
    } else {
        X509_SIG_free(sealed);
    }
    p = begin;
    // d2i_AutoPrivateKey works out the key type from its structure, covering PKCS#8 and the
    // traditional RSA, EC and DSA forms.
    if (EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &p, length)) {
        out->keys.emplace_back(key);
        return;
    }
    out->reason = "it is no certificate, private key or PKCS#12 file (or a damaged one)";
}

}  // namespace

CertificateFileReader::Contents CertificateFileReader::Parse(std::string_view bytes) {
    Contents out;
    // An empty file is checked before the marker search. A "-----BEGIN " anywhere sends the whole
    // text to the PEM reader.
    if (bytes.empty()) {
        out.reason = "the file is empty";
    } else if (bytes.find("-----BEGIN ") != std::string_view::npos) {
        if (!ParsePem(bytes, &out)) out.reason = "its PEM blocks are damaged";
    } else {
        ParseDer(bytes, &out);
    }
    ERR_clear_error();
    // Partial results are thrown away whenever a reason is set. For example, a PKCS#12 file
    // holding a key but no certificate returns no key either.
    if (!out.reason.empty()) {
        out.certificates.clear();
        out.keys.clear();
        out.encryptedKeys = 0;
    }
    return out;
}

CertificateFileReader::Contents CertificateFileReader::Read(const std::string& path) {
    Contents out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.reason = std::string("the file cannot be opened: ") + std::strerror(errno);
        return out;
    }
    std::string bytes;
    char chunk[64 * 1024];
    // Reading stops at the end of the file or once the text has grown past kMaxFileSize, so at
    // most one extra chunk is read before the check below. A file of exactly 4 MiB is accepted.
    while (in && bytes.size() <= kMaxFileSize) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Only bad() means a read error. Reaching the end sets eof and fail, which are expected here.
    if (in.bad()) {
        out.reason = "the file cannot be read";
        return out;
    }
    if (bytes.size() > kMaxFileSize) {
        // The limit is given in whole MiB, 4 for the current constant.
        out.reason = "the file is larger than " + std::to_string(kMaxFileSize / (1024 * 1024)) + " MiB";
        return out;
    }
    return Parse(bytes);
}
