/*
 * Builds the store entries for a folder's parsed files and records where each certificate's
 * private key lives. Pair first collects the files that hold only keys. It then describes every
 * certificate of every file in order and calls FindKey for each. FindKey tries, in this order, the
 * PKCS#12 file itself, a matching plain key in the same file, an encrypted key in the same file, a
 * matching plain key file, and an encrypted key file with the same stem. The first hit wins, so an
 * entry gets at most one key place.
 */
#include "platform/CertificateKeyPairing.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string_view>

#include "platform/CertificateDetails.h"

namespace CertificateKeyPairing {
namespace {

// Only '/' separates folders.
std::string_view BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name must be longer than the suffix, so a file named just ".pem" keeps its name instead of
// becoming empty.
std::string_view WithoutSuffix(std::string_view name, std::string_view suffix) {
    return name.size() > suffix.size() && name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

// "client" for "client.crt", "client.pem" and "client.der".
std::string_view CertificateStem(std::string_view path) {
    std::string_view name = BaseName(path);
    const size_t dot = name.rfind('.');
    // A dot at position 0, as in ".hidden", is not taken as a suffix, so the whole name is the
    // stem.
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// "client" for "client.key", "client.key.pem" and "client-key.pem".
std::string_view KeyStem(std::string_view path) {
    std::string_view name = WithoutSuffix(BaseName(path), ".pem");
    const std::string_view withoutKey = WithoutSuffix(name, ".key");
    // ".pem" goes first, then ".key" if present, otherwise "-key", so "client.key.pem" gives
    // "client.key" and then "client". Only files accepted by IsKeyFile are compared, so a
    // certificate file reducing to the same stem is never taken.
    return withoutKey.size() != name.size() ? withoutKey : WithoutSuffix(name, "-key");
}

// EVP_PKEY_eq returns 1 only when the certificate's public key equals the private key's public
// half. Negative results for differing key types count as no match.
bool Matches(X509* certificate, EVP_PKEY* key) {
    EVP_PKEY* publicKey = X509_get0_pubkey(certificate);
    return publicKey && EVP_PKEY_eq(publicKey, key) == 1;
}

bool HoldsMatchingKey(const CertificateFileReader::Contents& contents, X509* certificate) {
    for (const PrivateKeyPtr& key : contents.keys)
        if (Matches(certificate, key.get())) return true;
    return false;
}

// A key file was read without a reason and holds keys, plain or encrypted, but no certificate.
bool IsKeyFile(const CertificateFile& file) {
    return file.contents.reason.empty() && file.contents.certificates.empty() &&
           (!file.contents.keys.empty() || file.contents.encryptedKeys > 0);
}

void FindKey(const CertificateFile& file, size_t index, const std::vector<const CertificateFile*>& keyFiles,
             CertificateEntry* entry) {
    const CertificateFileReader::Contents& contents = file.contents;
    X509* certificate = contents.certificates[index].get();
    const auto found = [&](CertificateEntry::KeyPlace place, const std::string& keyFile, bool encrypted) {
        entry->key = place;
        entry->keyFile = keyFile;
        entry->keyEncrypted = encrypted;
    };
    if (contents.format == CertificateEntry::Format::Pkcs12) {
        // The key of a PKCS#12 file belongs to the certificate it was issued with; the others
        // there are its chain.
        if (index == 0 && contents.pkcs12KeyOfFirst) found(CertificateEntry::KeyPlace::InsidePkcs12, file.path, false);
        return;
    }
    // A plain key is matched by content to any certificate of the file. An encrypted key cannot be
    // checked, so it is given only to the first certificate; later certificates fall through to
    // key files.
    if (HoldsMatchingKey(contents, certificate)) return found(CertificateEntry::KeyPlace::SameFile, file.path, false);
    if (index == 0 && contents.encryptedKeys > 0) return found(CertificateEntry::KeyPlace::SameFile, file.path, true);
    for (const CertificateFile* keyFile : keyFiles)
        if (HoldsMatchingKey(keyFile->contents, certificate))
            return found(CertificateEntry::KeyPlace::KeyFile, keyFile->path, false);
    // For an encrypted key file only the name ties it to the certificate. It must hold exactly one
    // encrypted key and no plain key, so "client.crt" takes "client-key.pem" only when that file
    // has a single encrypted key.
    if (index != 0) return;
    for (const CertificateFile* keyFile : keyFiles)
        if (keyFile->contents.keys.empty() && keyFile->contents.encryptedKeys == 1 &&
            KeyStem(keyFile->path) == CertificateStem(file.path))
            return found(CertificateEntry::KeyPlace::KeyFile, keyFile->path, true);
}

}  // namespace

std::vector<CertificateEntry> Pair(const std::vector<CertificateFile>& files,
                                   std::vector<SkippedCertificateFile>* skipped) {
    std::vector<const CertificateFile*> keyFiles;
    for (const CertificateFile& file : files)
        if (IsKeyFile(file)) keyFiles.push_back(&file);
    std::vector<CertificateEntry> entries;
    for (const CertificateFile& file : files) {
        const CertificateFileReader::Contents& contents = file.contents;
        for (size_t i = 0; i < contents.certificates.size(); ++i) {
            CertificateEntry entry;
            // A certificate without a SHA-1 hash or readable validity is left out while the others
            // of its file are still listed. The number in the reason counts from 1.
            if (!CertificateDetails::Describe(contents.certificates[i].get(), &entry)) {
                if (skipped)
                    skipped->push_back({file.path, "certificate " + std::to_string(i + 1) + " cannot be described"});
                continue;
            }
            entry.file = file.path;
            entry.format = contents.format;
            entry.index = i;
            entry.certificatesInFile = contents.certificates.size();
            FindKey(file, i, keyFiles, &entry);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

}  // namespace CertificateKeyPairing
