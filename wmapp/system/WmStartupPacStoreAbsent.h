#pragma once
// The PAC store as the client library offers it today: it has none yet, so opening it and reading
// the groups fail with a trace line, and no file is taken. The client library's store takes this
// one's place when it comes.
#include "wmapp/system/WmStartupPacStore.h"

class WmStartupPacStoreAbsent : public WmStartupPacStore {
public:
    bool Open() override;
    uint32_t ImportFile(const std::string& path) override;
    void Close() override {}
    bool SynchronizeGroups() override;
};
