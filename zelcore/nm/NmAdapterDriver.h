#pragma once
// The driver of a NetworkManager Wi-Fi device: what NetworkManager's device and access point
// properties say (driver, radio switches, the networks in range, the current link, its address),
// byte counters from NetworkManager's statistics and the other counters from the kernel's
// interface statistics in sysfs. Figures only the kernel's wireless interface (nl80211) gives
// (signal in dBm, noise, transmit power, retries, country, receive rate) are asked of the kernel
// at each call; where it does not answer they stay estimated or answer WC_STATUS_NOT_SUPPORTED
// (zero inside a record). The rest comes from the copy the library's thread keeps, so no call
// waits on NetworkManager.
#include <atomic>
#include <cstdint>
#include <string>

#include "zelcore/WcAdapterDriver.h"
#include "zelcore/nm/NmKernelFigures.h"

class NmAdapter;
class NmRadio;
struct NmDeviceInfo;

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
    // True (and *info filled) unless the adapter is gone.
    bool Current(NmDeviceInfo* info) const;

    NmAdapter& m_adapter;
    const NmRadio& m_radio;
    NmKernelFigures m_kernel;
    std::atomic<int64_t> m_statisticsAskedMs{-1};  // the last time the thread was told of an ask
};
