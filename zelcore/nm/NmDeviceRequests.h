#pragma once
// What an adapter asks of NetworkManager. Scans and statistics are handed over to the library's
// thread and answered there later; switching the radio and activating a connection wait for
// NetworkManager's answer, within a deadline, on the caller's thread. Any thread (the library's
// own included) may ask.
#include <string>

#include "zelcore/WcStatus.h"

class NmDeviceRequests {
public:
    // Starts a scan on the device; false when there is no NetworkManager thread to ask.
    virtual bool RequestScan(const std::string& path) = 0;
    // The device's byte counters are wanted: NetworkManager's statistics refresh is kept on
    // for the device while they are asked for.
    virtual void WantStatistics(const std::string& path) = 0;
    // NetworkManager's Wi-Fi software switch; WC_STATUS_FAILURE when NetworkManager refuses or
    // does not answer.
    virtual WcStatus SetWirelessEnabled(bool on) = 0;
    // Activates the stored Wi-Fi connection whose name is `connection` on the device:
    // WC_STATUS_NOT_FOUND when there is none, WC_STATUS_FAILURE when NetworkManager refuses or
    // does not answer. Success means NetworkManager took the request; the outcome comes as the
    // device's state changes.
    virtual WcStatus ActivateConnection(const std::string& devicePath, const std::string& connection) = 0;
    // The device's own autoconnect switch (NetworkManager's "Autoconnect" property): off, the
    // device waits to be told which connection to use. WC_STATUS_FAILURE when NetworkManager
    // refuses or does not answer.
    virtual WcStatus SetDeviceAutoconnect(const std::string& devicePath, bool on) = 0;
    // Forgets the credentials entered at the login prompt for the Wi-Fi connection of that name,
    // and has NetworkManager forget the ones it holds for it where nothing saved goes with them.
    // WC_STATUS_NOT_FOUND when no Wi-Fi connection has that name.
    virtual WcStatus ForgetCredentials(const std::string& connection) = 0;

protected:
    virtual ~NmDeviceRequests() = default;
};
