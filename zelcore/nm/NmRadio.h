#pragma once
// The radio switches NetworkManager reports for all Wi-Fi devices: the software switch
// ("WirelessEnabled") and the hardware switch ("WirelessHardwareEnabled").
#include <atomic>
#include <cstdint>

class NmRadio {
public:
    void Set(bool softwareOn, bool hardwareOn) {
        m_software = softwareOn;
        m_hardware = hardwareOn;
    }
    // WcDriverRadioState.
    uint32_t State() const;
    bool HardwareOn() const { return m_hardware; }

private:
    std::atomic<bool> m_software{true};
    std::atomic<bool> m_hardware{true};
};
