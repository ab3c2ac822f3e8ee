#pragma once
// Reads one of the library's outside files (world, adapter settings, profile store, administrator
// file, profile file) without ever waiting on it: the open does not block (a FIFO or a device in
// place of the file returns at once), only a regular file is accepted, and at most the file's limit
// is read, whatever stat claims (a device reports size 0 and never ends).
#include <cstddef>
#include <cstdint>
#include <string>

class BoundedFileReader {
public:
    enum class Result { Ok, Missing, NotRegular, TooLarge, Unreadable };

    struct Identity {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t mtimeNs = 0;
    };

    // The file's whole text in *text; identity, when given, describes the file as it was read.
    static Result Read(const std::string& path, size_t maxSize, std::string* text, Identity* identity = nullptr);
    // A message naming the file and what is wrong with it, for a result other than Ok.
    static std::string Describe(Result result, const std::string& path, size_t maxSize);
};
