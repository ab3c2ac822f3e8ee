#pragma once
// The PAC store the start-up check imports PAC files into: open it, import a file, close it, and
// bring the EAP-FAST groups in line with the store.
#include <cstdint>
#include <string>

class WmStartupPacStore {
public:
    // What a successful import answers.
    static constexpr uint32_t IMPORT_OK = 513;

    virtual ~WmStartupPacStore();

    virtual bool Open() = 0;
    // The client library's answer for one file; IMPORT_OK when it was taken.
    virtual uint32_t ImportFile(const std::string& path) = 0;
    virtual void Close() = 0;
    // Reads the group list and brings groups and store in line; false when there is no list.
    virtual bool SynchronizeGroups() = 0;
};
