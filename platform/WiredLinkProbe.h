#pragma once
// Whether a wired Ethernet link is up on this machine, read from the kernel's view of the network
// devices (sysfs). A wired link is a physical device (it has a "device" entry), not a wireless one
// (no "wireless" or "phy80211" entry, not DEVTYPE=wlan), of Ethernet type (type 1), whose
// "carrier" reads 1. Virtual devices (loopback, bridges, veth, tunnels) never count, so a
// container's or a VPN's link cannot switch the radio. The root is configurable so tests and
// benchmarks use a tree of their own. Only reads files; safe on any thread.
#include <string>
#include <vector>

class WiredLinkProbe {
public:
    // sysfsRoot: the folder that holds "class/net" ("/sys" on a running system).
    explicit WiredLinkProbe(std::string sysfsRoot = "/sys");

    bool IsWiredLanConnected() const;
    // The wired interfaces with a link, in directory order (for traces and tests).
    std::vector<std::string> ConnectedWiredInterfaces() const;
    // Whether the named interface is a physical, non-wireless Ethernet device (link or not).
    bool IsWiredInterface(const std::string& name) const;

    const std::string& SysfsRoot() const { return m_root; }

private:
    // Stops at the first match when firstOnly is set.
    std::vector<std::string> Scan(bool firstOnly) const;

    std::string m_root;
};
