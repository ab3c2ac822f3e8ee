#pragma once
// What the Adapter Information and About dialogs ask once, when they open: the adapter's name and
// address, its driver's file, version, date and serial number, the OEM features, who controls the
// adapter, the active profile's record, and the client library's component versions. The main
// window answers over its adapter context (WmAdapterInformationSourceConfig); tools and tests
// over the client API (WmAdapterInformationSourceClient). Every call may fail (false).
#include <cstdint>
#include <string>

#include "zelcore/WcProfileData.h"
#include "zelcore/WcVersionInfo.h"

class WmAdapterInformationSource {
public:
    // How reading the active profile went.
    enum class ProfileRead {
        None,        // no active profile
        Unreadable,  // there is one, but its record cannot be copied
        Read,
    };

    virtual ~WmAdapterInformationSource();

    virtual bool GetName(std::string& name) = 0;
    virtual bool GetMacAddress(std::string& mac) = 0;
    virtual bool GetDriverFilePath(std::string& path) = 0;
    virtual bool GetDriverFileVersionStr(std::string& version) = 0;
    // When the driver file was last written: seconds since 1 January 1970, UTC.
    virtual bool GetDriverFileWritten(int64_t& seconds) = 0;
    virtual bool GetSerialNumber(std::string& serial) = 0;
    // The driver's OEM feature bits; 0 for none or when they cannot be read.
    virtual uint32_t GetOemFeatures() = 0;
    // Whether the system's own wireless service controls the adapter.
    virtual bool IsZeroConfigEnabled() = 0;
    virtual ProfileRead GetActiveProfileData(WcProfileData& data) = 0;
    // The client library's interface version; 0 without a library.
    virtual uint32_t GetClientVersion() = 0;
    virtual bool GetVersionInfo(WcVersionInfo& info) = 0;
};
