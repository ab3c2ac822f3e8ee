#include "wmapp/system/WmStartupPacImport.h"

#include "wmapp/app/WmTrace.h"
#include "wmapp/system/WmStartupPacStore.h"

#include <QDir>
#include <QStringList>

void WmStartupPacImport::ImportFromPACFiles(const std::string& directory, WmStartupPacStore& store) {
    TracePrint("WmAppPropSheet::ImportFromPACFiles()\n");
    if (directory.find('/') == std::string::npos) {
        TracePrint("WmAppPropSheet::ImportFromPACFiles(): Invalid Path\n");
        return;
    }
    const QDir dir(QString::fromStdString(directory));
    // In name order, so the trace reads the same on every run.
    const QStringList files =
        dir.entryList({QStringLiteral("*.pac")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    if (store.Open()) {
        for (const QString& file : files) {
            const std::string path = dir.filePath(file).toStdString();
            if (store.ImportFile(path) != WmStartupPacStore::IMPORT_OK)
                TracePrint("PAC Import Failed: %s\n", path.c_str());
        }
        store.Close();
    }
    store.SynchronizeGroups();
}
