#pragma once
// Profile files: the names the export and import dialogs propose, and what an import's status
// tells the user. The file's contents belong to the client library.
#include <QString>

#include "zelcore/WcStatus.h"

class WmProfileFiles {
public:
    static constexpr unsigned IDS_IMPORT_ERROR = 151;
    static constexpr unsigned IDS_PROFILE_EXISTS = 152;
    static constexpr unsigned IDS_IMPORT_TITLE = 153;
    static constexpr unsigned IDS_SELECT_PROFILE = 156;
    static constexpr unsigned IDS_EXPORT_TITLE = 157;
    static constexpr unsigned IDS_EXPORT_FAILED = 2731;
    static constexpr unsigned IDS_PROFILE_GONE = 2732;
    static constexpr unsigned IDS_FILTER = 2733;

    // The profile name as a file name: no folder separators, drive colons or control characters,
    // no leading dots or blanks, so whatever the name holds the file stays in the chosen folder.
    static QString SafeFileStem(const QString& profileName);
    // "<folder>/<name>.prf", or "<folder>/" when nothing of the name is left.
    static QString ExportFileName(const QString& folder, const QString& profileName);
    // "<folder>/*.prf".
    static QString ImportFileName(const QString& folder);
    // The message of an import status: 0 for success, 152 for a name already stored, 151 else.
    static unsigned ImportMessageId(WcStatus status);
};
