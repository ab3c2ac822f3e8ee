#include "zelcore/nm/NmAdapterDriver.h"

#include "zelcore/nm/NmAdapter.h"
#include "zelcore/nm/NmRadio.h"

WcStatus NmAdapterDriver::GetDriverFileVersionStr(std::string* version) {
    if (!version) return WC_STATUS_INVALID_ARGUMENT;
    const NmDeviceInfo info = m_adapter.Info();
    if (info.driverVersion.empty() && info.firmwareVersion.empty()) return WC_STATUS_NOT_FOUND;
    std::string text = info.driverVersion;
    if (!info.firmwareVersion.empty() && info.firmwareVersion != "N/A")
        text += (text.empty() ? "firmware " : ", firmware ") + info.firmwareVersion;
    *version = text;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterDriver::GetDriverFilePath(std::string* path) {
    if (!path) return WC_STATUS_INVALID_ARGUMENT;
    const NmDeviceInfo info = m_adapter.Info();
    if (info.driver.empty()) return WC_STATUS_NOT_FOUND;
    *path = info.driver;
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterDriver::GetRadioState(uint32_t* state) {
    if (!state) return WC_STATUS_INVALID_ARGUMENT;
    *state = m_radio.State();
    return WC_STATUS_SUCCESS;
}

// Switching the radio needs NetworkManager's permission to enable or disable Wi-Fi; it comes
// with the step that steers NetworkManager.
WcStatus NmAdapterDriver::SetRadioState(uint32_t state) {
    if (state > 1) return WC_STATUS_INVALID_ARGUMENT;
    return WC_STATUS_NOT_SUPPORTED;
}

// This library offers no vendor extras (serial number, troubleshooting).
WcStatus NmAdapterDriver::GetOemFeatures(uint32_t* features) {
    if (!features) return WC_STATUS_INVALID_ARGUMENT;
    *features = 0;
    return WC_STATUS_SUCCESS;
}

// Not read from the device yet: the serial number and file times have no Linux counterpart a
// driver reports; the device record and country come from the kernel's wireless interface in
// a later step.
WcStatus NmAdapterDriver::GetSerialNumber(std::string*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetDriverFileTimes(int64_t*, int64_t*, int64_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetDeviceInfo(WcDriverDeviceInfo*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetCountry(std::string*) { return WC_STATUS_NOT_SUPPORTED; }

// The network name, the scan list and the current access point come with the scan list step.
WcStatus NmAdapterDriver::GetSSID(std::string*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::RefreshBSSISList() { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetBSSIDList(std::vector<WcBSSID>*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetAPInfo(WcAPInfo*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::SignalStrength(int32_t, uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }

// Statistics, diagnostics and the single link values come with the statistics step (nl80211).
WcStatus NmAdapterDriver::GetDiagnosticData(WcDriverDiagnosticData*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetStatistics(WcDriverStatisticData*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetStatistics2(WcDriverStatisticData2*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetConnectionMode(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetHardwareStatus(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetMICAlgorithm(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetAuthAlgorithm(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetUpTime(int32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetTransmitPower(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetNoiseFloor(int32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetSignalQuality(int32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetAPPowerControl(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetQosInfo(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
