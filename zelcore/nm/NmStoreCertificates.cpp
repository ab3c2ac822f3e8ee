/*
 * Resolves certificate hashes to files by searching the platform certificate store for the current
 * user, then the local machine, and taking the first entry in that order that NetworkManager can
 * use. When no entry qualifies, *why gets a phrase saying whether the hash was missing, had no
 * private key, or sat only in a file that cannot be used.
 */
#include "zelcore/nm/NmStoreCertificates.h"

#include <algorithm>

#include "platform/CertificateStore.h"

namespace {

using Location = CertificateStore::Location;

// User entries come first, so a usable user certificate wins over a machine one with the same
// hash.
std::vector<CertificateEntry> FindIn(const char* store, const std::string& hash) {
    std::vector<CertificateEntry> found;
    for (const Location location : {Location::CurrentUser, Location::LocalMachine}) {
        std::vector<CertificateEntry> more = CertificateStore(location, store).Find(hash);
        found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return found;
}

bool UsableAsClient(const CertificateEntry& e) {
    return e.HasPrivateKey() && (e.index == 0 || e.key == CertificateEntry::KeyPlace::InsidePkcs12);
}

bool UsableAsAuthority(const CertificateEntry& e) {
    return e.format != CertificateEntry::Format::Pkcs12 && e.certificatesInFile == 1;
}

}  // namespace

bool NmStoreCertificates::ClientCertificate(const std::string& hash, ClientFiles* files, std::string* why) {
    const std::vector<CertificateEntry> found = FindIn("MY", hash);
    for (const CertificateEntry& e : found) {
        if (!UsableAsClient(e)) continue;
        files->certificate = e.file;
        files->privateKey = e.keyFile;
        files->key = e.keyEncrypted ? ClientFiles::Key::Encrypted : ClientFiles::Key::Plain;
        return true;
    }
    // Reasons are checked in order: nothing found; no entry with a key; otherwise every keyed
    // entry is a later certificate of its file whose key is not inside a PKCS#12 file, and the
    // first found entry's file is named.
    if (found.empty()) *why = "is not in the certificate store";
    else if (std::none_of(found.begin(), found.end(), [](const CertificateEntry& e) { return e.HasPrivateKey(); }))
        *why = "has no private key in the certificate store";
    else *why = "is in the certificate store only behind another certificate of its file (" + found.front().file + ")";
    return false;
}

bool NmStoreCertificates::Authority(const std::string& hash, std::string* certificate, std::string* why) {
    const std::vector<CertificateEntry> found = FindIn("ROOT", hash);
    for (const CertificateEntry& e : found) {
        if (!UsableAsAuthority(e)) continue;
        *certificate = e.file;
        return true;
    }
    *why = found.empty() ? "is not in the certificate store"
                         : "is in the certificate store only in a file with other certificates (" + found.front().file +
                               "); NetworkManager would trust all of them";
    return false;
}

// Gives an empty path for any list of authorities.
std::string NmStoreCertificates::PacFile(const std::vector<std::string>&) { return {}; }
