#pragma once
// What an adapter asks of the NetworkManager thread. Each request is handed over and answered
// there later; no caller waits, so a caller on any thread (the library's own included) is safe.
#include <string>

class NmDeviceRequests {
public:
    // Starts a scan on the device; false when there is no NetworkManager thread to ask.
    virtual bool RequestScan(const std::string& path) = 0;
    // The device's byte counters are wanted: NetworkManager's statistics refresh is kept on
    // for the device while they are asked for.
    virtual void WantStatistics(const std::string& path) = 0;

protected:
    virtual ~NmDeviceRequests() = default;
};
