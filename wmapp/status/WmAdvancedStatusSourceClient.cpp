/*
 * Answers the Advanced Status dialog's questions through a WmStatusSourceClient. The monitor and
 * profile come straight from the client. The authentication, driver and QoS answers go through the
 * adapter's driver, which Driver looks up anew on every call.
 */
#include "wmapp/status/WmAdvancedStatusSourceClient.h"

#include "wmapp/status/WmStatusSourceClient.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"

WcAdapterDriver* WmAdvancedStatusSourceClient::Driver() const {
    WcAdapter* adapter = m_client.Adapter();
    WcAdapterDriver* driver = nullptr;
    // Null when the client has no adapter or the driver lookup fails. IsDriverUp is exactly this
    // test.
    if (!adapter || adapter->GetAdapterDriver(&driver, 0) != WC_STATUS_SUCCESS) return nullptr;
    return driver;
}

WgAdapterMonitor* WmAdvancedStatusSourceClient::Monitor() { return m_client.Monitor(); }

bool WmAdvancedStatusSourceClient::GetActiveProfileData(WcProfileData& data) {
    return m_client.GetActiveProfileData(data);
}

bool WmAdvancedStatusSourceClient::GetAuthAlgorithm(uint32_t& algorithm) {
    WcAdapterDriver* driver = Driver();
    return driver && driver->GetAuthAlgorithm(&algorithm) == WC_STATUS_SUCCESS;
}

bool WmAdvancedStatusSourceClient::IsDriverUp() { return Driver() != nullptr; }

bool WmAdvancedStatusSourceClient::IsQoSSupported() {
    WcAdapterDriver* driver = Driver();
    uint32_t qos = 0;
    // Only whether the query succeeds counts; the value it reads is not looked at.
    return driver && driver->GetQosInfo(&qos) == WC_STATUS_SUCCESS;
}
