#pragma once
// What the Connection Status badge is chosen from: whether the session has an adapter, the
// adapter's capability record, the driver's device information and the client library's tests on
// them. The program answers from its adapter context (WmConnectionStatusBadgeSourceConfig), tools
// and tests from a client root of their own (WmConnectionStatusBadgeSourceClient). None of these
// reads the monitor, so none needs the GUI library's lock.
#include <cstdint>

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcDriverDeviceInfo.h"

class WmConnectionStatusBadgeSource {
public:
    virtual ~WmConnectionStatusBadgeSource();

    virtual bool HasAdapter() = 0;
    // False when the record cannot be read; caps is then unspecified.
    virtual bool GetCapabilities(WcAdapterCapabilities& caps) = 0;
    virtual bool GetDeviceInfo(WcDriverDeviceInfo& info) = 0;
    // Tests on the capability record's securityCaps; false without the client library.
    virtual bool HasExtendedRange(uint32_t securityCaps) = 0;
    virtual bool HasVelaMode(uint32_t securityCaps) = 0;
    // Tests on a wireless-mode word; false without the client library.
    virtual bool Is80211aSupported(uint32_t modes) = 0;
    virtual bool Is80211bSupported(uint32_t modes) = 0;
    virtual bool Is80211gSupported(uint32_t modes) = 0;
};
