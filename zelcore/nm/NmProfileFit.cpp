/*
 * Finds the first reason a connection would not fit a device and this login name, in order: user
 * permissions, interface binding, locked hardware address, excluded addresses, then the 5 GHz
 * band; an empty answer means none applies.
 */
#include "zelcore/nm/NmProfileFit.h"

#include <NetworkManager.h>

namespace {

// False when the text is missing or does not parse as an address, so such an entry never matches
// the device.
bool SameMac(const char* text, const WuMacAddress& device) {
    WuMacAddress mac;
    return text && WuMacAddress::Parse(text, &mac) && mac == device;
}

}  // namespace

std::string NmProfileFit::WhyNot(NMConnection* connection, const NmDeviceInfo& device, const std::string& loginName) {
    if (NMSettingConnection* s = nm_connection_get_setting_connection(connection)) {
        // No permissions: every user's; otherwise only the users named.
        if (!nm_setting_connection_permissions_user_allowed(s, loginName.c_str()))
            return "its permissions do not name the login name \"" + loginName + "\"";
        const char* iface = nm_setting_connection_get_interface_name(s);
        // An empty interface name binds nothing, so only a non-empty name that differs from the
        // device's refuses it.
        if (iface && *iface && device.iface != iface) return std::string("it is bound to the interface ") + iface;
    }
    NMSettingWireless* w = nm_connection_get_setting_wireless(connection);
    // Without a wireless setting there is no address or band to check, so the connection counts as
    // usable.
    if (!w) return {};
    const char* mac = nm_setting_wireless_get_mac_address(w);
    if (mac && *mac && !SameMac(mac, device.mac)) return std::string("it is locked to the device ") + mac;
    for (guint32 i = 0; i < nm_setting_wireless_get_num_mac_blacklist_items(w); ++i)
        if (SameMac(nm_setting_wireless_get_mac_blacklist_item(w, i), device.mac))
            return "it excludes this device's address";
    const char* band = nm_setting_wireless_get_band(w);
    // Only the band "a" is checked against the adapter; any other band, or none, passes.
    if (band && std::string_view(band) == "a" && !(device.wifiCaps & NM_WIFI_DEVICE_CAP_FREQ_5GHZ))
        return "it asks for the 5 GHz band, which the adapter does not have";
    return {};
}
