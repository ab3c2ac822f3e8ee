/*
 * Builds X.509 certificates with OpenSSL for tests. The constructor makes a fresh P-256 key, fills
 * in validity, subject, issuer and extensions from the Options, and signs with its own key or with
 * the issuer's. The other methods only serialize what the constructor made, each through a memory
 * BIO that FromBio drains and frees. A TestCertificate keeps a pointer to its issuer and reads the
 * issuer's certificate when signing and when building PKCS#12, so an issuer must outlive every
 * certificate it issued.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Copies the BIO's memory contents into a string and frees the BIO. A zero or negative length
// gives an empty string. Each caller therefore hands over a new BIO that it does not use again.
std::string FromBio(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(length > 0 ? length : 0));
    BIO_free(bio);
    return text;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    // An empty option adds no extension. Basic constraints always get a value, so they are the
    // only extension every certificate carries.
    if (value.empty()) return;
    X509V3_CTX context;
    // The context gives OpenSSL the issuer and subject certificates that the extension text may
    // refer to. For a self-signed certificate both are the same certificate.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) throw std::runtime_error("bad extension " + value);
    // X509_add_ext stores a copy, so the extension built here is freed in any case.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate(const Options& o) : m_issuer(o.issuer) {
    m_key = EVP_EC_gen("P-256");
    m_certificate = X509_new();
    if (!m_key || !m_certificate) throw std::runtime_error("OpenSSL cannot make a key");
    // Shared by all certificates in the process, so each gets the next serial (1, 2, 3 and so on)
    // and no two certificates from one issuer share a serial.
    static long serial = 1;
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(m_certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), serial++);
    X509_gmtime_adj(X509_getm_notBefore(m_certificate), o.notBeforeOffset);
    X509_gmtime_adj(X509_getm_notAfter(m_certificate), o.notAfterOffset);
    X509_set_pubkey(m_certificate, m_key);
    X509_NAME* name = X509_get_subject_name(m_certificate);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Zelvo Test"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(o.commonName.c_str()),
                               -1, -1, 0);
    // Without an issuer, the certificate names itself as issuer and is signed with its own key
    // below, as an authority is. With an issuer, the issuer's subject and key are used instead.
    X509* issuer = o.issuer ? o.issuer->m_certificate : m_certificate;
    X509_set_issuer_name(m_certificate, X509_get_subject_name(issuer));
    AddExtension(m_certificate, issuer, NID_basic_constraints, o.authority ? "critical,CA:TRUE" : "CA:FALSE");
    AddExtension(m_certificate, issuer, NID_key_usage, o.keyUsage);
    AddExtension(m_certificate, issuer, NID_ext_key_usage, o.extendedKeyUsage);
    AddExtension(m_certificate, issuer, NID_subject_alt_name, o.alternativeNames);
    if (!X509_sign(m_certificate, o.issuer ? o.issuer->m_key : m_key, EVP_sha256()))
        throw std::runtime_error("OpenSSL cannot sign");
}

TestCertificate::~TestCertificate() {
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
}

std::string TestCertificate::Hash() const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-1 gives 20 bytes, so the result has 40 characters. Each byte becomes two digits, high
    // half first; for example 0x3C becomes "3C".
    X509_digest(m_certificate, EVP_sha1(), digest, &length);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hash;
    for (unsigned int i = 0; i < length; ++i) {
        hash += kHex[digest[i] >> 4];
        hash += kHex[digest[i] & 0xF];
    }
    return hash;
}

std::string TestCertificate::Pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, m_certificate);
    return FromBio(bio);
}

std::string TestCertificate::Der() const {
    BIO* bio = BIO_new(BIO_s_mem());
    i2d_X509_bio(bio, m_certificate);
    return FromBio(bio);
}

std::string TestCertificate::KeyPem(const char* password) const {
    BIO* bio = BIO_new(BIO_s_mem());
    // Without a password no cipher is passed and the PKCS#8 key is written unencrypted. With one,
    // AES-256-CBC is used, and the password's length in bytes is passed alongside it.
    PEM_write_bio_PKCS8PrivateKey(bio, m_key, password ? EVP_aes_256_cbc() : nullptr, password,
                                  password ? static_cast<int>(std::char_traits<char>::length(password)) : 0, nullptr,
                                  nullptr);
    return FromBio(bio);
}

std::string TestCertificate::KeyDer() const {
    BIO* bio = BIO_new(BIO_s_mem());
    i2d_PrivateKey_bio(bio, m_key);
    return FromBio(bio);
}

std::string TestCertificate::Pkcs12(const char* password) const {
    // Only the direct issuer's certificate joins the chain, never an authority above it.
    STACK_OF(X509)* chain = sk_X509_new_null();
    if (m_issuer) sk_X509_push(chain, m_issuer->m_certificate);
    // The friendly name is "test". The zeros let OpenSSL choose its default algorithms and
    // iteration counts.
    PKCS12* p12 = PKCS12_create(password, "test", m_key, m_certificate, chain, 0, 0, 0, 0, 0);
    // Frees only the stack, not its elements; the issuer's certificate stays owned by the issuer.
    sk_X509_free(chain);
    if (!p12) throw std::runtime_error("OpenSSL cannot make a PKCS#12 file");
    BIO* bio = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(bio, p12);
    PKCS12_free(p12);
    return FromBio(bio);
}

bool WriteTestFile(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    // Folder errors are ignored here. A folder that cannot be made shows up as the open or the
    // write failing, which the flush then reports.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // True only when the stream stayed good through the write and the flush.
    return static_cast<bool>(out.flush());
}
