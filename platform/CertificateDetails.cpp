/*
 * Turns an OpenSSL certificate into the text fields of a CertificateEntry, and turns a hash typed
 * by a user into the form those fields use. Describe computes the SHA-1 digest and both validity
 * times first. If any of these fails, it returns false before the hash, names and usages are
 * written. Otherwise it fills the rest through the helpers above it. Each helper turns one ASN.1
 * structure into text and gives an empty string or list when OpenSSL cannot convert it.
 * NormalizedHash produces the same 40-digit upper-case form as Describe, so the two compare
 * directly.
 */
#include "platform/CertificateDetails.h"

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <cctype>
#include <memory>

namespace CertificateDetails {
namespace {

// The user principal name of a subject alternative name (an "otherName" entry).
constexpr const char* kUpnOid = "1.3.6.1.4.1.311.20.2.3";

// Converts any ASN.1 string type to UTF-8. OpenSSL allocates the result, so it is copied into a
// std::string and then freed. A null value or a failed conversion gives an empty string.
std::string Text(const ASN1_STRING* value) {
    if (!value) return {};
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0) return {};
    std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
    OPENSSL_free(utf8);
    return text;
}

// Passing 1 asks for the dotted numeric form, never a short name, which is what kUpnOid and
// extendedKeyUsages compare against. The return value is the full length needed, so 128 or more
// means the text was cut, and an empty string is returned instead.
std::string OidText(const ASN1_OBJECT* object) {
    char buffer[128];
    const int length = OBJ_obj2txt(buffer, sizeof buffer, object, 1);
    return length > 0 && static_cast<size_t>(length) < sizeof buffer ? std::string(buffer) : std::string();
}

// The printed bytes belong to the BIO, so they are copied out before BIO_free. An unprintable or
// empty name gives an empty string.
std::string NameText(const X509_NAME* name) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string text;
    if (bio && X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253) >= 0) {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        if (length > 0) text.assign(data, static_cast<size_t>(length));
    }
    BIO_free(bio);
    return text;
}

// Only the first common name counts, since the search starts after index -1. A name without one
// gives an empty string.
std::string CommonName(const X509_NAME* name) {
    const int at = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (at < 0) return {};
    return Text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
}

// ASN1_TIME_to_tm yields UTC fields, so timegm, not mktime, turns them into a time_t without
// applying the local time zone.
bool Time(const ASN1_TIME* time, std::time_t* out) {
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return false;
    *out = timegm(&parts);
    return true;
}

// The entry holds raw address bytes: 4 for IPv4, 16 for IPv6. Any other length gives an empty
// string, leaving just "IP:".
std::string Address(const ASN1_OCTET_STRING* ip) {
    char buffer[INET6_ADDRSTRLEN] = {};
    const int length = ASN1_STRING_length(ip);
    const unsigned char* bytes = ASN1_STRING_get0_data(ip);
    if (length == 4 && inet_ntop(AF_INET, bytes, buffer, sizeof buffer)) return buffer;
    if (length == 16 && inet_ntop(AF_INET6, bytes, buffer, sizeof buffer)) return buffer;
    return {};
}

// Each supported kind becomes a prefixed text, e.g. a DNS entry "host" gives "DNS:host". otherName
// entries are kept only as a UTF-8 UPN, and other kinds are dropped. A certificate without the
// extension gives a null list, which the loop and GENERAL_NAMES_free both accept.
std::vector<std::string> AlternativeNames(X509* certificate) {
    std::vector<std::string> names;
    auto* general = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    for (int i = 0; general && i < sk_GENERAL_NAME_num(general); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(general, i);
        switch (name->type) {
        case GEN_DNS: names.push_back("DNS:" + Text(name->d.dNSName)); break;
        case GEN_EMAIL: names.push_back("email:" + Text(name->d.rfc822Name)); break;
        case GEN_URI: names.push_back("URI:" + Text(name->d.uniformResourceIdentifier)); break;
        case GEN_IPADD: names.push_back("IP:" + Address(name->d.iPAddress)); break;
        case GEN_OTHERNAME:
            if (OidText(name->d.otherName->type_id) == kUpnOid && name->d.otherName->value->type == V_ASN1_UTF8STRING)
                names.push_back("UPN:" + Text(name->d.otherName->value->value.utf8string));
            break;
        default: break;
        }
    }
    GENERAL_NAMES_free(general);
    return names;
}

// Each usage is kept as its dotted identifier. One too long for OidText's buffer appears as an
// empty string.
std::vector<std::string> ExtendedKeyUsages(X509* certificate) {
    std::vector<std::string> usages;
    auto* list = static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(certificate, NID_ext_key_usage, nullptr, nullptr));
    for (int i = 0; list && i < sk_ASN1_OBJECT_num(list); ++i) usages.push_back(OidText(sk_ASN1_OBJECT_value(list, i)));
    EXTENDED_KEY_USAGE_free(list);
    return usages;
}

}  // namespace

bool Describe(X509* certificate, CertificateEntry* entry) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Only a 20-byte SHA-1 digest is accepted, so the hash always has 40 characters.
    if (!X509_digest(certificate, EVP_sha1(), digest, &length) || length != 20) return false;
    if (!Time(X509_get0_notBefore(certificate), &entry->notBefore) ||
        !Time(X509_get0_notAfter(certificate), &entry->notAfter))
        return false;
    static constexpr char kHex[] = "0123456789ABCDEF";
    entry->hash.clear();
    // Each byte becomes two upper-case digits, high nibble first: 0x3A gives "3A", matching what
    // NormalizedHash produces.
    for (unsigned int i = 0; i < length; ++i) {
        entry->hash += kHex[digest[i] >> 4];
        entry->hash += kHex[digest[i] & 0xF];
    }
    entry->subject = NameText(X509_get_subject_name(certificate));
    entry->subjectCommonName = CommonName(X509_get_subject_name(certificate));
    entry->issuer = NameText(X509_get_issuer_name(certificate));
    entry->issuerCommonName = CommonName(X509_get_issuer_name(certificate));
    // Also caches the extensions; UINT32_MAX when the certificate has no key usage extension.
    entry->keyUsage = X509_get_key_usage(certificate);
    entry->extendedKeyUsages = ExtendedKeyUsages(certificate);
    entry->alternativeNames = AlternativeNames(certificate);
    return true;
}

// Blanks and colons are skipped anywhere, and any other non-hex character rejects the whole text.
// Exactly 40 digits must remain. For example, 20 pairs like "ab:cd:..." give "ABCD...", while 39
// digits or a "g" give an empty string.
std::string NormalizedHash(std::string_view text) {
    std::string hash;
    for (char c : text) {
        if (c == ' ' || c == ':') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        hash += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return hash.size() == 40 ? hash : std::string();
}

}  // namespace CertificateDetails
