#pragma once
// The Adapter Information and About dialogs' questions answered over the program's adapter
// context, as it holds the adapter at the moment of each call. The context's wrappers trace their
// own failures; whether the system's wireless service controls the adapter is asked as the main
// window asks it.
#include "wmapp/status/WmAdapterInformationSource.h"

class WmAdapterInformationSourceConfig : public WmAdapterInformationSource {
public:
    bool GetName(std::string& name) override;
    bool GetMacAddress(std::string& mac) override;
    bool GetDriverFilePath(std::string& path) override;
    bool GetDriverFileVersionStr(std::string& version) override;
    bool GetDriverFileWritten(int64_t& seconds) override;
    bool GetSerialNumber(std::string& serial) override;
    uint32_t GetOemFeatures() override;
    bool IsZeroConfigEnabled() override;
    ProfileRead GetActiveProfileData(WcProfileData& data) override;
    uint32_t GetClientVersion() override;
    bool GetVersionInfo(WcVersionInfo& info) override;
};
