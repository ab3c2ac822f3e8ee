#pragma once
// A certificate store: the PEM, DER and PKCS#12 files in the store's folders
// ($ZELVO_ROOT/certs/<location>/<STORE>/, see ZelvoPaths::CertsDir). Each read lists what the
// files hold at that moment; there is no cache. Links are followed, a file that is damaged,
// unreadable, not a regular file or protected by a password is skipped with a reason, and
// nothing is ever written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/CertificateEntry.h"

class CertificateStore {
public:
    enum class Location { CurrentUser, LocalMachine };

    struct Listing {
        std::vector<CertificateEntry> certificates;
        std::vector<SkippedCertificateFile> skipped;
    };

    // The folders of store `name` ("MY", "ROOT"; any case) at that location. Without ZELVO_ROOT
    // the machine's ROOT store also reads the system's trusted authorities in /etc/ssl/certs.
    static std::vector<std::string> Folders(Location location, std::string_view name);

    CertificateStore(Location location, std::string_view name);
    explicit CertificateStore(std::vector<std::string> folders);

    Listing Read() const;
    // The certificates whose SHA-1 hash is `hash` (hexadecimal text, any case); none for a text
    // that is no SHA-1 hash.
    std::vector<CertificateEntry> Find(std::string_view hash) const;

    const std::vector<std::string>& FolderList() const { return m_folders; }

private:
    std::vector<std::string> m_folders;
};
