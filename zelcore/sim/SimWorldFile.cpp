/*
 * Reads and updates the world file. Read loads the file within the parser's size limit, parses it
 * and tells Missing apart from Bad. Update runs a change as read, modify and write: it creates the
 * folder, takes a lock file, starts from the built-in default world when none exists, applies the
 * change, checks that the result parses again, and only then writes the file atomically.
 */
#include "zelcore/sim/SimWorldFile.h"

#include "zelcore/common/BoundedFileReader.h"
#include "zelcore/common/ProfileStorage.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"

namespace {

// "/a/w.json" gives "/a", "/w.json" gives "/", and a bare "w.json" gives ".".
std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SimWorldFile::Result SimWorldFile::Read(const std::string& path, SimWorld* world, std::string* error) {
    std::string text;
    const BoundedFileReader::Result read = BoundedFileReader::Read(path, SimWorldParser::kMaxFileSize, &text);
    // A missing file is not an error, so error is left untouched.
    if (read == BoundedFileReader::Result::Missing) return Result::Missing;
    if (read != BoundedFileReader::Result::Ok) {
        *error = BoundedFileReader::Describe(read, path, SimWorldParser::kMaxFileSize);
        return Result::Bad;
    }
    if (!SimWorldParser::Parse(text, world, error)) {
        *error = path + ": " + *error;
        return Result::Bad;
    }
    return Result::Ok;
}

int SimWorldFile::Update(const std::string& path, const Change& change, std::string* error) {
    // The folder holds secrets (profile store, world): owner-only whoever creates it.
    if (!ProfileStorage::MakeDirs(Folder(path))) {
        *error = "cannot create the folder " + Folder(path);
        return -1;
    }
    // The lock file sits beside the world file and is held until Update returns, so writers never
    // interleave their changes.
    ProfileStorage::Lock lock(path + ".lock");
    if (!lock.Held()) {
        *error = "cannot lock " + path + ".lock";
        return -1;
    }
    SimWorld world;
    const Result read = Read(path, &world, error);
    if (read == Result::Bad) return -1;
    // A missing file is replaced by the default world, so the first change creates the file.
    if (read == Result::Missing) world = SimDefaultWorld::Build();
    const int code = change(world);
    // A non-zero code from the change is returned as it is and nothing is written.
    if (code != 0) return code;
    // Every change passes the library's own checks before it is written.
    const std::string text = SimWorldParser::Write(world);
    SimWorld checked;
    // A change that makes a world the parser refuses is not written, and the old file stays as it
    // was.
    if (!SimWorldParser::Parse(text, &checked, error)) return -1;
    if (!ProfileStorage::WriteFileAtomic(path, text)) {
        *error = "cannot write " + path;
        return -1;
    }
    return 0;
}
