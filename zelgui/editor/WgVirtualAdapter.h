#pragma once
// What the profile editor is told about the adapter it edits a profile for. The caller fills it;
// the editor only reads it.
#include <QString>
#include <QStringList>

#include <cstdint>

#include "zelcore/WcAdapterCapabilities.h"

struct WgVirtualAdapter {
    // The adapter's country; "JP" enables channels 12 to 14.
    QString countryCode;
    // As the client library's capability query gives it; all zero when it could not be read.
    WcAdapterCapabilities capabilities{};
    // Client software in control: 0 this utility, 1 the system's wireless service, 2 another tool.
    int32_t activeSupplicant = 0;
    // Names of all stored profiles, for the duplicate-name check.
    QStringList existingProfiles;
    // Automatic PAC provisioning may be changed.
    int32_t allowAutoPac = 0;
    // Non-zero: locked profiles and transmit power stay editable. The program always passes 0.
    int32_t adminMode = 0;
};
