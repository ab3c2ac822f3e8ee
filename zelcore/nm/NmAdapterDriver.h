#pragma once
// The driver of a NetworkManager Wi-Fi device. This step serves what NetworkManager's device
// properties say (driver name and version, the radio switches); figures that need the kernel's
// wireless interface (statistics, diagnostics, device record, country, signal, noise, power) and
// the scan list come with later steps and answer WC_STATUS_NOT_SUPPORTED until then.
#include "zelcore/WcAdapterDriver.h"

class NmAdapter;
class NmRadio;

class NmAdapterDriver final : public WcAdapterDriver {
public:
    NmAdapterDriver(NmAdapter& adapter, const NmRadio& radio) : m_adapter(adapter), m_radio(radio) {}

    // The driver's version as the device reports it (with the firmware version when known).
    WcStatus GetDriverFileVersionStr(std::string* version) override;
    // The kernel driver's name: Linux drivers are modules, not files a user picks.
    WcStatus GetDriverFilePath(std::string* path) override;
    WcStatus GetSerialNumber(std::string* serial) override;
    WcStatus GetDriverFileTimes(int64_t* created, int64_t* written, int64_t* accessed) override;
    WcStatus GetDeviceInfo(WcDriverDeviceInfo* info) override;
    WcStatus GetCountry(std::string* country) override;
    WcStatus GetSSID(std::string* ssid) override;
    WcStatus GetOemFeatures(uint32_t* features) override;
    WcStatus GetRadioState(uint32_t* state) override;
    WcStatus SetRadioState(uint32_t state) override;
    WcStatus RefreshBSSISList() override;
    WcStatus GetBSSIDList(std::vector<WcBSSID>* list) override;
    WcStatus SignalStrength(int32_t rssi, uint32_t* level) override;
    WcStatus GetDiagnosticData(WcDriverDiagnosticData* data) override;
    WcStatus GetStatistics(WcDriverStatisticData* data) override;
    WcStatus GetStatistics2(WcDriverStatisticData2* data) override;
    WcStatus GetConnectionMode(uint32_t* mode) override;
    WcStatus GetHardwareStatus(uint32_t* status) override;
    WcStatus GetMICAlgorithm(uint32_t* algorithm) override;
    WcStatus GetAuthAlgorithm(uint32_t* algorithm) override;
    WcStatus GetUpTime(int32_t* seconds) override;
    WcStatus GetTransmitPower(uint32_t* power) override;
    WcStatus GetNoiseFloor(int32_t* magnitude) override;
    WcStatus GetSignalQuality(int32_t* quality) override;
    WcStatus GetAPPowerControl(uint32_t* control) override;
    WcStatus GetQosInfo(uint32_t* qos) override;
    WcStatus GetAPInfo(WcAPInfo* info) override;

private:
    NmAdapter& m_adapter;
    const NmRadio& m_radio;
};
