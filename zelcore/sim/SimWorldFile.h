#pragma once
// The world file on disk, for the library and for zelcore-ctl. Reading never blocks and is
// bounded (BoundedFileReader). A change is a read-modify-write under an exclusive lock on a lock file
// beside the world file, written to a unique temporary file that is flushed and renamed over it,
// owner-only since it holds access point secrets: concurrent writers never lose each other's
// changes and a reader only ever sees a whole file.
#include <functional>
#include <string>

#include "zelcore/sim/SimWorld.h"

class SimWorldFile {
public:
    enum class Result { Ok, Missing, Bad };

    // Ok with *world filled; Missing when there is no file; Bad with *error naming the fault.
    static Result Read(const std::string& path, SimWorld* world, std::string* error);

    // Changes the world as the file holds it (the built-in world when there is none) under the lock.
    // change returns 0 to have the world written, anything else to leave the file as it is; that
    // value is returned. -1 with *error when the file cannot be read, checked or written.
    using Change = std::function<int(SimWorld& world)>;
    static int Update(const std::string& path, const Change& change, std::string* error);
};
