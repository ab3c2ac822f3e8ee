#pragma once
// How NetworkManager's access point and link values read in the client API's records: the scan
// list entry, the diagnostic record and the single values. Pure conversions of copied values.
//
// NetworkManager gives the signal only as a strength in percent. The client API counts it in dB
// above the noise floor; the figure served is an estimate: the dB value whose percentage on the
// program's own display scale (the signal bar and the list of networks) is nearest to
// NetworkManager's, so the user sees the percentage NetworkManager reports. The measured figure
// comes from the kernel's wireless interface in a later step.
#include <cstdint>
#include <optional>
#include <string>

#include "zelcore/WcBSSID.h"
#include "zelcore/WcDriverDiagnosticData.h"
#include "zelcore/WcDriverStatisticData.h"
#include "zelcore/nm/NmAccessPoint.h"
#include "zelcore/nm/NmDeviceInfo.h"
#include "zelcore/nm/NmNl80211Parser.h"

class NmLinkMap {
public:
    // The scan list entry of an access point.
    static WcBSSID ScanEntry(const NmAccessPoint& ap);
    // The network asks for encryption: the privacy flag or any WPA or RSN element.
    static bool Privacy(uint32_t flags, uint32_t wpaFlags, uint32_t rsnFlags);
    // WcCipher of a link: the connection's own choice when it names one (key management or
    // pairwise cipher), else the strongest the access point offers, as the supplicant picks it.
    static uint32_t Cipher(const NmAccessPoint& ap, const std::string& keyMgmt, const std::string& pairwise);
    // One wireless-mode bit of the profile record for a frequency and the fastest rate offered.
    static uint32_t WirelessMode(uint32_t frequency, uint32_t maxBitrate);
    // The channel of a frequency; 0 outside every band.
    static int32_t Channel(uint32_t frequency);
    // Estimated dB above the noise floor for a strength in percent (see above).
    static int32_t AboveFloor(uint8_t strength);
    // A rate in kbit/s in the diagnostic record's encoding.
    static uint32_t RateCode(uint32_t kbps);
    // True while the device holds a link to its access point: from authentication to connected.
    static bool Associated(const NmDeviceInfo& info);
    // The diagnostic record of the device; what NetworkManager does not report stays zero.
    static void Diagnostic(const NmDeviceInfo& info, WcDriverDiagnosticData* data);

    // The noise floor taken when the driver measures none: a common receiver's floor on a 20 MHz
    // channel, and the program's own assumption without a reading.
    static constexpr int32_t kAssumedFloorDbm = -95;
    // dB above the noise floor of a signal in dBm, over the measured noise or else the assumed
    // floor; never below 0.
    static int32_t AboveFloor(int32_t signalDbm, std::optional<int32_t> noiseDbm);
    // The signal of a station in dBm: the driver's average, else the last frame's.
    static std::optional<int32_t> SignalDbm(const NmKernelStation& station);
    // The country the regulatory setting names; none for the world domain or another code
    // that is not two letters.
    static std::optional<std::string> Country(const NmKernelRegulatory& regulatory);
    // The record's regulatory domain code of the kernel's DFS region (0 when unset).
    static uint32_t RegulatoryDomainCode(uint8_t dfsRegion);
    // The transmit power in whole dBm of a level in mBm; none below 0 dBm, which the client API
    // cannot carry, and none for levels no radio reaches.
    static std::optional<uint32_t> TransmitPowerDbm(int32_t mbm);
    // Overlays what the kernel measured on a diagnostic record filled by Diagnostic: on a link,
    // the signal, both rates and the frames without acknowledgement; the country and regulatory
    // domain whenever known.
    static void KernelDiagnostic(const NmKernelLink& kernel, WcDriverDiagnosticData* data);
    // Overlays the access point's counters (retries, beacons) on a statistics record.
    static void KernelStatistics(const NmKernelStation& station, WcDriverStatisticData* data);
};
