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
#include <string>

#include "zelcore/WcBSSID.h"
#include "zelcore/WcDriverDiagnosticData.h"
#include "zelcore/nm/NmAccessPoint.h"
#include "zelcore/nm/NmDeviceInfo.h"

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
};
