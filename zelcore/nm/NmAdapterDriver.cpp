#include "zelcore/nm/NmAdapterDriver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "zelcore/common/SignalScale.h"
#include "zelcore/nm/NmAdapter.h"
#include "zelcore/nm/NmDeviceRequests.h"
#include "zelcore/nm/NmInterfaceCounters.h"
#include "zelcore/nm/NmLinkMap.h"
#include "zelcore/nm/NmRadio.h"

namespace {

// NMDeviceState values.
constexpr uint32_t kUnavailable = 20, kActivated = 100;
// The thread is told of statistics asks at most this often; it keeps the refresh on meanwhile.
constexpr int64_t kStatisticsTellMs = 5000;

}  // namespace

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

// NetworkManager's Wi-Fi switch, for every Wi-Fi device alike. Switching needs NetworkManager's
// permission to enable or disable Wi-Fi: a refusal, or NetworkManager not answering, fails.
// The hardware switch cannot be set: switching on under it is refused as it would leave the
// radio off.
WcStatus NmAdapterDriver::SetRadioState(uint32_t state) {
    if (state != WC_RADIO_ON && state != WC_RADIO_OFF_SOFTWARE) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    const bool on = state == WC_RADIO_ON;
    if (on && (m_radio.State() & WC_RADIO_OFF_HARDWARE)) return WC_STATUS_NOT_AVAILABLE;
    return m_adapter.Requests().SetWirelessEnabled(on);
}

// This library offers no vendor extras (serial number, troubleshooting).
WcStatus NmAdapterDriver::GetOemFeatures(uint32_t* features) {
    if (!features) return WC_STATUS_INVALID_ARGUMENT;
    *features = 0;
    return WC_STATUS_SUCCESS;
}

// Not read from the device yet: the serial number and file times have no Linux counterpart a
// driver reports; the device record has no nl80211 counterpart either.
WcStatus NmAdapterDriver::GetSerialNumber(std::string*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetDriverFileTimes(int64_t*, int64_t*, int64_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetDeviceInfo(WcDriverDeviceInfo*) { return WC_STATUS_NOT_SUPPORTED; }

// The country of the radio's regulatory setting; NOT_FOUND while the kernel keeps the world
// domain (no country set), NOT_SUPPORTED when the kernel does not answer.
WcStatus NmAdapterDriver::GetCountry(std::string* country) {
    if (!country) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    const auto regulatory = m_kernel.Regulatory(info);
    if (!regulatory) return WC_STATUS_NOT_SUPPORTED;
    const auto code = NmLinkMap::Country(*regulatory);
    if (!code) return WC_STATUS_NOT_FOUND;
    *country = *code;
    return WC_STATUS_SUCCESS;
}

bool NmAdapterDriver::Current(NmDeviceInfo* info) const {
    if (m_adapter.Removed()) return false;
    *info = m_adapter.Info();
    return true;
}

// The current network's name byte for byte; empty while not associated.
WcStatus NmAdapterDriver::GetSSID(std::string* ssid) {
    if (!ssid) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    *ssid = NmLinkMap::Associated(info) ? info.activeAp->ssid : std::string();
    return WC_STATUS_SUCCESS;
}

// Asks NetworkManager for a scan and returns: the scan takes seconds, and the list follows the
// access points NetworkManager reports as they come (its LastScan marks the scan's end).
WcStatus NmAdapterDriver::RefreshBSSISList() {
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    if (m_radio.State() != WC_RADIO_ON || info.state <= kUnavailable) return WC_STATUS_NOT_AVAILABLE;
    return m_adapter.Requests().RequestScan(info.path) ? WC_STATUS_SUCCESS : WC_STATUS_NOT_AVAILABLE;
}

WcStatus NmAdapterDriver::GetBSSIDList(std::vector<WcBSSID>* list) {
    if (!list) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    list->clear();
    if (!info.accessPoints) return WC_STATUS_SUCCESS;
    list->reserve(info.accessPoints->size());
    for (const auto& ap : *info.accessPoints) list->push_back(NmLinkMap::ScanEntry(ap));
    return WC_STATUS_SUCCESS;
}

WcStatus NmAdapterDriver::SignalStrength(int32_t rssi, uint32_t* level) {
    if (!level) return WC_STATUS_INVALID_ARGUMENT;
    *level = SignalScale::Level(rssi);
    return WC_STATUS_SUCCESS;
}

// NetworkManager does not report a name or address an access point announces: both stay empty.
WcStatus NmAdapterDriver::GetAPInfo(WcAPInfo* apInfo) {
    if (!apInfo) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    if (!NmLinkMap::Associated(info)) return WC_STATUS_NOT_CONNECTED;
    *apInfo = WcAPInfo{};
    return WC_STATUS_SUCCESS;
}

// The link as NetworkManager reports it, with the kernel's receive CRC errors and what nl80211
// measures (signal, rates, frames without acknowledgement, country, regulatory domain). The RTS
// retries stay zero: no Linux interface counts them.
WcStatus NmAdapterDriver::GetDiagnosticData(WcDriverDiagnosticData* data) {
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    NmLinkMap::Diagnostic(info, data);
    NmLinkMap::KernelDiagnostic(m_kernel.Link(info), data);
    if (const auto crc = NmInterfaceCounters::ReadOne(NmInterfaceCounters::Root(), info.iface, "rx_crc_errors"))
        data->crcErrors = static_cast<uint32_t>(*crc);
    return WC_STATUS_SUCCESS;
}

// Bytes from NetworkManager's statistics while its refresh runs for us (it is switched on at the
// first ask and back after a while without one), else from the kernel's counters, which count
// the same; packets, errors and drops from the kernel's counters; retries and beacons from the
// access point's station record (nl80211). What none keeps (unicast, broadcast, RTS) stays zero.
WcStatus NmAdapterDriver::GetStatistics(WcDriverStatisticData* data) {
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    const int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const int64_t asked = m_statisticsAskedMs.load();
    if (asked < 0 || nowMs - asked >= kStatisticsTellMs) {
        m_statisticsAskedMs = nowMs;
        m_adapter.Requests().WantStatistics(info.path);
    }
    const auto counters = NmInterfaceCounters::Read(NmInterfaceCounters::Root(), info.iface);
    if (!counters && !(info.txBytes && info.rxBytes)) return WC_STATUS_NOT_AVAILABLE;
    std::memset(data, 0, sizeof *data);
    if (counters) {
        data->txFramesOk = counters->txPackets;
        data->txBytes = counters->txBytes;
        data->txErrors = counters->txErrors;
        data->txDropped = counters->txDropped;
        data->rxFramesOk = counters->rxPackets;
        data->rxMulticast = counters->rxMulticast;
        data->rxBytes = counters->rxBytes;
        data->rxErrors = counters->rxErrors;
    }
    if (info.txBytes) data->txBytes = *info.txBytes;
    if (info.rxBytes) data->rxBytes = *info.rxBytes;
    if (const auto station = m_kernel.Station(info)) NmLinkMap::KernelStatistics(*station, data);
    return WC_STATUS_SUCCESS;
}

// The MIC and mismatch counters are the driver's own; no Linux interface reports them, so they
// stay zero, as the other fields no interface gives do inside the records. A refusal here would
// make a monitor that collects this record drop every value it collected with it.
WcStatus NmAdapterDriver::GetStatistics2(WcDriverStatisticData2* data) {
    if (!data) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    std::memset(data, 0, sizeof *data);
    return WC_STATUS_SUCCESS;
}

// Linux drivers have none of the vendor's extended modes: a link runs in the normal one.
WcStatus NmAdapterDriver::GetConnectionMode(uint32_t* mode) {
    if (!mode) return WC_STATUS_INVALID_ARGUMENT;
    if (m_adapter.Removed()) return WC_STATUS_NOT_FOUND;
    *mode = WC_CONNECTION_MODE_NORMAL;
    return WC_STATUS_SUCCESS;
}

// The integrity check that goes with the cipher in use.
WcStatus NmAdapterDriver::GetMICAlgorithm(uint32_t* algorithm) {
    if (!algorithm) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    *algorithm = WC_MIC_NONE;
    if (NmLinkMap::Associated(info)) {
        const uint32_t cipher = NmLinkMap::Cipher(*info.activeAp, info.keyMgmt, info.pairwise);
        if (cipher == WC_CIPHER_AES_CCM) *algorithm = WC_MIC_AES;
        if (cipher == WC_CIPHER_TKIP) *algorithm = WC_MIC_MICHAEL;
    }
    return WC_STATUS_SUCCESS;
}

// Seconds since the device became activated, 0 while it is not. For a link that was up before the
// library started, the time since the association as the kernel counts it.
WcStatus NmAdapterDriver::GetUpTime(int32_t* seconds) {
    if (!seconds) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    if (info.state != kActivated) {
        *seconds = 0;
        return WC_STATUS_SUCCESS;
    }
    auto up = m_adapter.SecondsActivated();
    if (!up) {
        const auto station = m_kernel.Station(info);
        if (!station || !station->connectedSeconds) return WC_STATUS_NOT_SUPPORTED;
        up = *station->connectedSeconds;
    }
    *seconds = static_cast<int32_t>(std::min<int64_t>(*up, INT32_MAX));
    return WC_STATUS_SUCCESS;
}

// NetworkManager's strength of the current access point is its quality in percent; 0 without a link.
WcStatus NmAdapterDriver::GetSignalQuality(int32_t* quality) {
    if (!quality) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    *quality = NmLinkMap::Associated(info) ? info.activeAp->strength : 0;
    return WC_STATUS_SUCCESS;
}

// The transmit power the kernel set for the interface, in dBm.
WcStatus NmAdapterDriver::GetTransmitPower(uint32_t* power) {
    if (!power) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    const auto iface = m_kernel.Interface(info);
    const auto dbm = iface && iface->txPowerMbm ? NmLinkMap::TransmitPowerDbm(*iface->txPowerMbm) : std::nullopt;
    if (!dbm) return WC_STATUS_NOT_SUPPORTED;
    *power = *dbm;
    return WC_STATUS_SUCCESS;
}

// The noise the driver measures on the channel in use; many drivers measure none.
WcStatus NmAdapterDriver::GetNoiseFloor(int32_t* magnitude) {
    if (!magnitude) return WC_STATUS_INVALID_ARGUMENT;
    NmDeviceInfo info;
    if (!Current(&info)) return WC_STATUS_NOT_FOUND;
    const auto noise = m_kernel.Noise(info);
    if (!noise) return WC_STATUS_NOT_SUPPORTED;
    *magnitude = -*noise;
    return WC_STATUS_SUCCESS;
}

// Single values not read from the device yet.
WcStatus NmAdapterDriver::GetHardwareStatus(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetAuthAlgorithm(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetAPPowerControl(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
WcStatus NmAdapterDriver::GetQosInfo(uint32_t*) { return WC_STATUS_NOT_SUPPORTED; }
