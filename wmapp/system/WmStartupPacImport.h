#pragma once
// Imports the PAC files ("*.pac") lying in the program's directory into the PAC store at start-up,
// then brings the EAP-FAST groups in line with the store. A file the store refuses is traced with
// its path; the others are still imported.
#include <string>

class WmStartupPacStore;

class WmStartupPacImport {
public:
    static void ImportFromPACFiles(const std::string& directory, WmStartupPacStore& store);
};
