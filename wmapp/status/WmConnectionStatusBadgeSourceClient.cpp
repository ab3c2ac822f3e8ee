/*
 * Answers the band badge's questions for one adapter given at construction, through a utility
 * object obtained from root. The constructor takes a reference on the adapter and asks root for
 * the utility, and the destructor releases whichever of the two it holds. Each query answers false
 * when an object it needs is missing or the underlying call fails, so a missing adapter or utility
 * reads as nothing known.
 */
#include "wmapp/status/WmConnectionStatusBadgeSourceClient.h"

#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"

WmConnectionStatusBadgeSourceClient::WmConnectionStatusBadgeSourceClient(Zelcore* root, WcAdapter* adapter)
    : m_adapter(adapter) {
    if (m_adapter) m_adapter->AddRef();
    // On failure the pointer is reset to null whatever the failing call left in it, so the
    // destructor releases nothing and every query that needs the utility answers false.
    if (root && root->GetUtility(&m_utility, 0) != WC_STATUS_SUCCESS) m_utility = nullptr;
}

WmConnectionStatusBadgeSourceClient::~WmConnectionStatusBadgeSourceClient() {
    if (m_utility) m_utility->Release();
    if (m_adapter) m_adapter->Release();
}

bool WmConnectionStatusBadgeSourceClient::GetCapabilities(WcAdapterCapabilities& caps) {
    // Short-circuits: with either pointer null the utility is never asked and caps keeps the
    // caller's value.
    return m_utility && m_adapter && m_utility->GetAdapterCapabilities(m_adapter, &caps) == WC_STATUS_SUCCESS;
}

bool WmConnectionStatusBadgeSourceClient::GetDeviceInfo(WcDriverDeviceInfo& info) {
    WcAdapterDriver* driver = nullptr;
    // The driver is fetched anew at each call. A null driver after a reported success still counts
    // as failure, and info is written only by the driver's own GetDeviceInfo.
    return m_adapter && m_adapter->GetAdapterDriver(&driver, 0) == WC_STATUS_SUCCESS && driver &&
           driver->GetDeviceInfo(&info) == WC_STATUS_SUCCESS;
}

bool WmConnectionStatusBadgeSourceClient::HasExtendedRange(uint32_t securityCaps) {
    // Like the mode tests below, this only hands the bits to the utility, which interprets them;
    // without a utility it answers false.
    return m_utility && m_utility->HasExtendedRange(securityCaps);
}

bool WmConnectionStatusBadgeSourceClient::HasVelaMode(uint32_t securityCaps) {
    return m_utility && m_utility->HasVelaMode(securityCaps);
}

bool WmConnectionStatusBadgeSourceClient::Is80211aSupported(uint32_t modes) {
    return m_utility && m_utility->Is80211aSupported(modes);
}

bool WmConnectionStatusBadgeSourceClient::Is80211bSupported(uint32_t modes) {
    return m_utility && m_utility->Is80211bSupported(modes);
}

bool WmConnectionStatusBadgeSourceClient::Is80211gSupported(uint32_t modes) {
    return m_utility && m_utility->Is80211gSupported(modes);
}
