/*
 * Serves the driver-level queries of one simulated adapter from its SimAdapterState and the shared
 * SimWorld. Every public method goes through Run, which counts the call through SimControl and
 * validates the arguments. Run then takes the environment's mutex, refuses removed or disabled
 * adapters, and brings the traffic totals up to now with SimDriverData::Accumulate before the
 * method's own body reads anything. Text and Value are thin wrappers over Run, Text for string
 * fields of the adapter's description and Value for single computed values. The scan list is
 * cached in the state and refreshed on RefreshBSSISList or once it is kBackgroundScanMs old.
 */
#include "zelcore/sim/SimAdapterDriver.h"

#include <cstring>

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/common/SignalScale.h"
#include "zelcore/sim/SimAdapter.h"
#include "zelcore/sim/SimClock.h"
#include "zelcore/sim/SimConnection.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDriverData.h"
#include "zelcore/sim/SimEnvironment.h"
#include "zelcore/sim/SimRadio.h"

namespace {

constexpr uint64_t kBackgroundScanMs = 5000;  // the driver scans by itself this often

// Counts the call, answers an injected failure, refuses bad arguments, then runs body under the
// library's lock with the adapter's state, unless the adapter is gone or disabled.
template <typename Body>
WcStatus Run(SimAdapter& adapter, const char* op, bool argumentsValid, Body&& body) {
    // Order matters here: an injected status wins over argument errors, and argument errors are
    // reported even for a removed or disabled adapter.
    if (WcStatus injected = SimControl::Enter(op)) return injected;
    if (!argumentsValid) return WC_STATUS_INVALID_ARGUMENT;
    auto& env = SimEnvironment::Instance();
    std::lock_guard lock(env.Mutex());
    SimAdapterState& st = adapter.State();
    if (st.removed) return WC_STATUS_NOT_FOUND;
    if (!st.desc.enabled) return WC_STATUS_NOT_AVAILABLE;
    const uint64_t now = SimClock::NowMs();
    // Accumulate runs under the mutex and before body, so every counter or uptime the body reads
    // is current to now.
    SimDriverData::Accumulate(st, now);
    return body(st, env.World(), now);
}

template <typename T>
WcStatus Value(SimAdapter& adapter, const char* op, T* out,
               T (*get)(const SimAdapterState&, const SimWorld&, uint64_t)) {
    // get is a plain function pointer, so callers pass captureless lambdas and name T explicitly.
    // A lambda's conversion to a function pointer is not used when template arguments are deduced.
    return Run(adapter, op, out != nullptr, [&](SimAdapterState& st, const SimWorld& world, uint64_t now) {
        *out = get(st, world, now);
        return WC_STATUS_SUCCESS;
    });
}

// field is a pointer to a string member of SimAdapterSpec, which lets the four string getters
// share this body. An empty field answers WC_STATUS_NOT_AVAILABLE.
WcStatus Text(SimAdapter& adapter, const char* op, std::string* out, std::string SimAdapterSpec::*field) {
    return Run(adapter, op, out != nullptr, [&](SimAdapterState& st, const SimWorld&, uint64_t) {
        if ((st.desc.*field).empty()) return WC_STATUS_NOT_AVAILABLE;
        *out = st.desc.*field;
        return WC_STATUS_SUCCESS;
    });
}

}  // namespace

WcStatus SimAdapterDriver::GetDriverFileVersionStr(std::string* version) {
    return Text(m_adapter, "WcAdapterDriver::GetDriverFileVersionStr", version, &SimAdapterSpec::driverVersion);
}

WcStatus SimAdapterDriver::GetDriverFilePath(std::string* path) {
    return Text(m_adapter, "WcAdapterDriver::GetDriverFilePath", path, &SimAdapterSpec::driverPath);
}

WcStatus SimAdapterDriver::GetSerialNumber(std::string* serial) {
    return Text(m_adapter, "WcAdapterDriver::GetSerialNumber", serial, &SimAdapterSpec::serial);
}

WcStatus SimAdapterDriver::GetCountry(std::string* country) {
    return Text(m_adapter, "WcAdapterDriver::GetCountry", country, &SimAdapterSpec::country);
}

WcStatus SimAdapterDriver::GetDriverFileTimes(int64_t* created, int64_t* written, int64_t* accessed) {
    // One non-null pointer is enough and null ones are skipped. All three receive the same
    // driverDate, and a date of 0 answers NOT_AVAILABLE.
    return Run(m_adapter, "WcAdapterDriver::GetDriverFileTimes", created || written || accessed,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   if (st.desc.driverDate == 0) return WC_STATUS_NOT_AVAILABLE;
                   if (created) *created = st.desc.driverDate;
                   if (written) *written = st.desc.driverDate;
                   if (accessed) *accessed = st.desc.driverDate;
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetDeviceInfo(WcDriverDeviceInfo* info) {
    return Run(m_adapter, "WcAdapterDriver::GetDeviceInfo", info != nullptr,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   // The structure is zeroed first, so fields not set here read as 0. The sub-IDs
                   // repeat the vendor and device IDs.
                   std::memset(info, 0, sizeof *info);
                   info->vendorId = st.desc.vendorId;
                   info->deviceId = st.desc.deviceId;
                   info->subVendorId = st.desc.vendorId;
                   info->subDeviceId = st.desc.deviceId;
                   info->revision = 1;
                   info->busType = 3;
                   info->modeWord = st.desc.infraModes;
                   info->antennaCount = 2;
                   info->firmwareVersion = 4u << 16 | 2u;
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetSSID(std::string* ssid) {
    return Run(m_adapter, "WcAdapterDriver::GetSSID", ssid != nullptr,
               [&](SimAdapterState& st, const SimWorld& world, uint64_t) {
                   // The current access point is looked up only while the media is connected and
                   // the radio is on. Otherwise the call still succeeds, with an empty SSID.
                   const SimAccessPoint* ap =
                       st.MediaConnected() && st.RadioOn() ? SimConnection::CurrentAp(st, world) : nullptr;
                   *ssid = ap ? ap->ssid : std::string();
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetOemFeatures(uint32_t* features) {
    return Run(m_adapter, "WcAdapterDriver::GetOemFeatures", features != nullptr,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   *features = st.desc.oemFeatures;
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetRadioState(uint32_t* state) {
    return Run(m_adapter, "WcAdapterDriver::GetRadioState", state != nullptr,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   *state = (st.softRadioOff ? WC_RADIO_OFF_SOFTWARE : 0) |
                            (st.desc.hardwareRadioOff ? WC_RADIO_OFF_HARDWARE : 0);
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::SetRadioState(uint32_t state) {
    // Only WC_RADIO_ON or WC_RADIO_OFF_SOFTWARE is accepted, so software can never set the
    // hardware bit.
    return Run(m_adapter, "WcAdapterDriver::SetRadioState", state == WC_RADIO_ON || state == WC_RADIO_OFF_SOFTWARE,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   const bool off = state == WC_RADIO_OFF_SOFTWARE;
                   // The hardware switch wins: switching on under it would report success with the radio still off.
                   if (!off && st.desc.hardwareRadioOff) return WC_STATUS_NOT_AVAILABLE;
                   // Work happens only on a real change. The cached scan is dropped and scanAtMs
                   // zeroed so the next GetBSSIDList scans afresh, and the environment steps this
                   // adapter at once while the mutex is still held.
                   if (st.softRadioOff != off) {
                       st.softRadioOff = off;
                       st.scan.clear();
                       st.scanAtMs = 0;
                       SimEnvironment::Instance().StepNow(&m_adapter);
                   }
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::RefreshBSSISList() {
    return Run(m_adapter, "WcAdapterDriver::RefreshBSSISList", true,
               [&](SimAdapterState& st, const SimWorld& world, uint64_t now) {
                   // An explicit refresh needs the radio on. It stamps the scan time, so
                   // GetBSSIDList reuses this result for the next kBackgroundScanMs.
                   if (!st.RadioOn()) return WC_STATUS_NOT_AVAILABLE;
                   st.scan = SimDriverData::Scan(st, world, now);
                   st.scanAtMs = now;
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetBSSIDList(std::vector<WcBSSID>* list) {
    return Run(m_adapter, "WcAdapterDriver::GetBSSIDList", list != nullptr,
               [&](SimAdapterState& st, const SimWorld& world, uint64_t now) {
                   // A scanAtMs of 0 means no scan is kept. Example: a scan stored at 10000 ms is
                   // returned unchanged up to 14999 ms, and a call at 15000 ms scans again.
                   if (st.scanAtMs == 0 || now - st.scanAtMs >= kBackgroundScanMs) {
                       st.scan = SimDriverData::Scan(st, world, now);
                       st.scanAtMs = now;
                   }
                   *list = st.scan;
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::SignalStrength(int32_t rssi, uint32_t* level) {
    return Run(m_adapter, "WcAdapterDriver::SignalStrength", level != nullptr,
               [&](SimAdapterState&, const SimWorld&, uint64_t) {
                   *level = SignalScale::Level(rssi);
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetDiagnosticData(WcDriverDiagnosticData* data) {
    return Run(m_adapter, "WcAdapterDriver::GetDiagnosticData", data != nullptr,
               [&](SimAdapterState& st, const SimWorld& world, uint64_t now) {
                   SimDriverData::Diagnostic(st, world, now, data);
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetStatistics(WcDriverStatisticData* data) {
    return Run(m_adapter, "WcAdapterDriver::GetStatistics", data != nullptr,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   SimDriverData::Statistics(st, data);
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetStatistics2(WcDriverStatisticData2* data) {
    return Run(m_adapter, "WcAdapterDriver::GetStatistics2", data != nullptr,
               [&](SimAdapterState& st, const SimWorld&, uint64_t) {
                   SimDriverData::Statistics2(st, data);
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetConnectionMode(uint32_t* mode) {
    return Value<uint32_t>(
        m_adapter, "WcAdapterDriver::GetConnectionMode", mode,
        [](const SimAdapterState& st, const SimWorld& w, uint64_t) { return SimDriverData::ConnectionMode(st, w); });
}

WcStatus SimAdapterDriver::GetHardwareStatus(uint32_t* status) {
    // The hardware status is always reported as 0.
    return Value<uint32_t>(m_adapter, "WcAdapterDriver::GetHardwareStatus", status,
                           [](const SimAdapterState&, const SimWorld&, uint64_t) { return 0u; });
}

WcStatus SimAdapterDriver::GetMICAlgorithm(uint32_t* algorithm) {
    return Value<uint32_t>(
        m_adapter, "WcAdapterDriver::GetMICAlgorithm", algorithm,
        [](const SimAdapterState& st, const SimWorld& w, uint64_t) { return SimDriverData::MicAlgorithm(st, w); });
}

WcStatus SimAdapterDriver::GetAuthAlgorithm(uint32_t* algorithm) {
    return Value<uint32_t>(
        m_adapter, "WcAdapterDriver::GetAuthAlgorithm", algorithm,
        [](const SimAdapterState& st, const SimWorld& w, uint64_t) { return SimDriverData::AuthAlgorithm(st, w); });
}

WcStatus SimAdapterDriver::GetUpTime(int32_t* seconds) {
    return Value<int32_t>(
        m_adapter, "WcAdapterDriver::GetUpTime", seconds,
        [](const SimAdapterState& st, const SimWorld&, uint64_t now) { return SimDriverData::UpTime(st, now); });
}

WcStatus SimAdapterDriver::GetTransmitPower(uint32_t* power) {
    return Value<uint32_t>(m_adapter, "WcAdapterDriver::GetTransmitPower", power,
                           [](const SimAdapterState& st, const SimWorld&, uint64_t) { return st.desc.txPowerDbm; });
}

WcStatus SimAdapterDriver::GetNoiseFloor(int32_t* dbm) {
    return Value<int32_t>(m_adapter, "WcAdapterDriver::GetNoiseFloor", dbm,
                          [](const SimAdapterState& st, const SimWorld& w, uint64_t now) {
                              return SimDriverData::NoiseFloor(st, w, now);
                          });
}

WcStatus SimAdapterDriver::GetSignalQuality(int32_t* quality) {
    return Value<int32_t>(m_adapter, "WcAdapterDriver::GetSignalQuality", quality,
                          [](const SimAdapterState& st, const SimWorld& w, uint64_t now) {
                              return SimDriverData::SignalQuality(st, w, now);
                          });
}

WcStatus SimAdapterDriver::GetAPPowerControl(uint32_t* control) {
    return Value<uint32_t>(
        m_adapter, "WcAdapterDriver::GetAPPowerControl", control,
        [](const SimAdapterState& st, const SimWorld& w, uint64_t) { return SimDriverData::ApPowerControl(st, w); });
}

WcStatus SimAdapterDriver::GetQosInfo(uint32_t* qos) {
    return Run(m_adapter, "WcAdapterDriver::GetQosInfo", qos != nullptr,
               [&](SimAdapterState& st, const SimWorld& world, uint64_t) {
                   // QoS is reported only when securityCaps carries WC_SECCAP_QOS, and otherwise
                   // the call answers NOT_SUPPORTED.
                   if (!(st.desc.securityCaps & WC_SECCAP_QOS)) return WC_STATUS_NOT_SUPPORTED;
                   *qos = SimDriverData::Qos(st, world);
                   return WC_STATUS_SUCCESS;
               });
}

WcStatus SimAdapterDriver::GetAPInfo(WcAPInfo* info) {
    return Run(m_adapter, "WcAdapterDriver::GetAPInfo", info != nullptr,
               [&](SimAdapterState& st, const SimWorld& world, uint64_t) {
                   // A false result from SimDriverData::ApInfo is reported as
                   // WC_STATUS_NOT_CONNECTED.
                   return SimDriverData::ApInfo(st, world, info) ? WC_STATUS_SUCCESS : WC_STATUS_NOT_CONNECTED;
               });
}
