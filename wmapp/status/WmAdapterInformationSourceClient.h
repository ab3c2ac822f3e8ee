#pragma once
// The Adapter Information and About dialogs' questions answered over the client API directly: the
// first adapter of a WmStatusSourceClient and the client root it was made from (tools and tests
// that run without the main window).
#include "wmapp/status/WmAdapterInformationSource.h"

class WcAdapterDriver;
class WmStatusSourceClient;
class Zelcore;

class WmAdapterInformationSourceClient : public WmAdapterInformationSource {
public:
    // Both must outlive this source; root may be null.
    WmAdapterInformationSourceClient(WmStatusSourceClient& client, Zelcore* root) : m_client(client), m_root(root) {}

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

private:
    WcAdapterDriver* Driver() const;

    WmStatusSourceClient& m_client;
    Zelcore* m_root;
};
