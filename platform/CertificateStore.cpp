/*
 * Lists the certificates of a named store by reading every file in its folders again on each call.
 * Read walks the folders in order and shares one set of canonical paths across them, so a file
 * reached twice is read once. Keys are paired within each folder separately, so a key in one
 * folder never serves a certificate in another. Find reads the whole store and filters by
 * normalized hash, so it costs as much as Read.
 */
#include "platform/CertificateStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "platform/CertificateDetails.h"
#include "platform/CertificateKeyPairing.h"
#include "platform/ZelvoPaths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemAuthorities = "/etc/ssl/certs";

// Store names are compared upper-case, so "my" and "My" reach the same folder.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The files of one folder, read, in name order; files already read through another folder or
// link are read once.
std::vector<CertificateFile> ReadFolder(const std::string& folder, std::set<std::string>* seen,
                                        std::vector<SkippedCertificateFile>* skipped) {
    std::vector<CertificateFile> files;
    std::error_code error;
    // A missing folder, or a path that is no directory, adds nothing to skipped.
    if (!fs::is_directory(folder, error)) return files;  // a store nobody filled yet
    std::vector<fs::path> names;
    fs::directory_iterator it(folder, error);
    if (error) {
        skipped->push_back({folder, "the folder cannot be read: " + error.message()});
        return files;
    }
    // An error while advancing ends the listing with the names gathered so far. Sorting makes the
    // order of reading, entries and key pairing independent of the file system.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) names.push_back(it->path());
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) {
        // Resolving links lets the seen set recognize one file under two names, and the resolved
        // path is what entries report.
        const fs::path real = fs::canonical(name, error);
        if (error) {
            skipped->push_back({name.string(), "it is a link to nothing or cannot be resolved: " + error.message()});
            continue;
        }
        const fs::file_status status = fs::status(real, error);
        // Subfolders are skipped silently and not descended into.
        if (error || fs::is_directory(status)) continue;
        if (!fs::is_regular_file(status)) {
            // Reading a pipe or a device could block or never end.
            skipped->push_back({name.string(), "it is not a regular file"});
            continue;
        }
        // insert fails for a path already read, in this folder or an earlier one, so the first
        // folder in m_folders keeps the file.
        if (!seen->insert(real.string()).second) continue;
        CertificateFile file{real.string(), CertificateFileReader::Read(real.string())};
        // Only files with something usable go on to pairing; the others are reported with the
        // reader's reason.
        if (!file.contents.reason.empty()) skipped->push_back({file.path, file.contents.reason});
        else files.push_back(std::move(file));
    }
    return files;
}

}  // namespace

std::vector<std::string> CertificateStore::Folders(Location location, std::string_view name) {
    const std::string store = Upper(name);
    const bool machine = location == Location::LocalMachine;
    // For example, CurrentUser and "my" give CertsDir("CurrentUser") + "/MY".
    std::vector<std::string> folders{ZelvoPaths::CertsDir(machine ? "LocalMachine" : "CurrentUser") + "/" + store};
    // Tests set ZELVO_ROOT and must see only their own root.
    if (machine && store == "ROOT" && ZelvoPaths::Root().empty()) folders.push_back(kSystemAuthorities);
    return folders;
}

CertificateStore::CertificateStore(Location location, std::string_view name) : m_folders(Folders(location, name)) {}

CertificateStore::CertificateStore(std::vector<std::string> folders) : m_folders(std::move(folders)) {}

CertificateStore::Listing CertificateStore::Read() const {
    Listing listing;
    std::set<std::string> seen;
    for (const std::string& folder : m_folders) {
        const std::vector<CertificateFile> files = ReadFolder(folder, &seen, &listing.skipped);
        std::vector<CertificateEntry> entries = CertificateKeyPairing::Pair(files, &listing.skipped);
        listing.certificates.insert(listing.certificates.end(), std::make_move_iterator(entries.begin()),
                                    std::make_move_iterator(entries.end()));
    }
    return listing;
}

std::vector<CertificateEntry> CertificateStore::Find(std::string_view hash) const {
    const std::string wanted = CertificateDetails::NormalizedHash(hash);
    std::vector<CertificateEntry> found;
    if (wanted.empty()) return found;
    // An empty normalized hash means the text was no SHA-1 hash, so the store is not read at all.
    // Several entries can match when the same certificate sits in more than one file.
    for (CertificateEntry& entry : Read().certificates)
        if (entry.hash == wanted) found.push_back(std::move(entry));
    return found;
}
