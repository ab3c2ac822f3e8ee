#include "wmapp/system/WmStartupPacStoreAbsent.h"

#include "wmapp/app/WmTrace.h"

bool WmStartupPacStoreAbsent::Open() {
    TracePrint("WmAppPropSheet::ImportFromPACFiles(): PAC store not available\n");
    return false;
}

uint32_t WmStartupPacStoreAbsent::ImportFile(const std::string&) { return 0; }

bool WmStartupPacStoreAbsent::SynchronizeGroups() {
    TracePrint("WmAppPropSheet::ImportFromPACFiles(): PAC groups not available\n");
    return false;
}
