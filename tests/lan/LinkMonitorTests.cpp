// The wired-link test on sysfs trees and the link monitor's rule on played notices; the kernel's
// own notices in a network namespace of the test's own where the machine allows one.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/LinkMonitor.h"
#include "platform/NetlinkLinkSource.h"
#include "platform/WiredLinkProbe.h"
#include "tests/lan/FakeLinkHub.h"
#include "tests/lan/FakeSysfs.h"
#include "tests/support/Deadline.h"

namespace {

// A physical Ethernet device with none of the three wireless markers; the default carrier "1" is a
// link, "0" is no cable, and a null carrier leaves the carrier file out, as for a device that is
// down.
FakeInterface Wired(const std::string& name, const char* carrier = "1") {
    return {name, 1, true, false, false, false, carrier};
}

// Sets every wireless marker at once, although the cases below show that any one of them alone is
// enough to make a device count as wireless.
FakeInterface Wireless(const std::string& name, const char* carrier = "1") {
    return {name, 1, true, true, true, true, carrier};
}

// No "device" entry, as with veth or bridge devices, so the probe skips it whatever its carrier
// reads.
FakeInterface Virtual(const std::string& name, const char* carrier = "1") {
    return {name, 1, false, false, false, false, carrier};
}

// What the monitor reported, from whichever thread.
class Reports {
public:
    // Called from the monitor's callback, which runs on the fake hub's player thread or on the
    // netlink thread, so every access takes the lock.
    void Add(bool wired) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(wired);
    }
    // Returns a copy taken under the lock, so the test can compare it after the lock is released.
    std::vector<bool> Values() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    // Used by the polling waits, which only need to know whether a value has appeared at all.
    bool Contains(bool wired) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (bool value : m_values)
            if (value == wired) return true;
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<bool> m_values;
};

// A link counts only on a physical device of type 1 whose carrier reads exactly "1". The carrier
// "10" counts as no link.
TEST(WiredLinkProbe, TellsAWiredLinkFromEveryOtherDevice) {
    struct Case {
        const char* what;
        std::vector<FakeInterface> devices;
        bool wired;
    };
    // Type 772 differs from the Ethernet type 1, and there is no "device" entry.
    FakeInterface loopback{"lo", 772, false, false, false, false, "1"};
    // Marked wireless only by "DEVTYPE=wlan" in its uevent.
    FakeInterface wlanByDevtype{"wlp2s0", 1, true, false, false, true, "1"};
    // Marked wireless only by its "phy80211" entry.
    FakeInterface wlanByPhy{"wlan1", 1, true, false, true, false, "1"};
    // Physical with a link, but type 32 is not the Ethernet type 1, so it is refused.
    FakeInterface infiniband{"ib0", 32, true, false, false, false, "1"};
    const std::vector<Case> cases = {
        {"a cable in", {Wired("eth0")}, true},
        {"no cable", {Wired("eth0", "0")}, false},
        {"device down: carrier unreadable", {Wired("eth0", nullptr)}, false},
        {"only the wireless adapter has a link", {Wireless("wlan0")}, false},
        {"wireless known by its device type alone", {wlanByDevtype}, false},
        {"wireless known by its phy alone", {wlanByPhy}, false},
        {"virtual devices never count", {loopback, Virtual("veth0"), Virtual("br0")}, false},
        {"not Ethernet", {infiniband}, false},
        {"second adapter still has a link", {Wired("eth0", "0"), Wired("eth1")}, true},
        {"odd carrier text", {Wired("eth0", "10")}, false},
        {"nothing at all", {}, false},
    };
    // The tree is created inside the loop, so each case starts empty and its folder is removed
    // before the next case.
    for (const Case& c : cases) {
        FakeSysfs tree("lan-probe");
        for (const FakeInterface& device : c.devices) tree.Add(device);
        EXPECT_EQ(WiredLinkProbe(tree.Root()).IsWiredLanConnected(), c.wired) << c.what;
    }
    // A root that does not exist reads as no wired link rather than as an error.
    EXPECT_FALSE(WiredLinkProbe("/nonexistent/zelvo-sysfs").IsWiredLanConnected());
}

// Which interfaces are listed depends on the carrier, while IsWiredInterface judges only the kind
// of device: eth0 has no cable and still counts as wired.
TEST(WiredLinkProbe, NamesTheWiredInterfacesWithALink) {
    FakeSysfs tree("lan-names");
    tree.Add(Wired("eth0", "0"));
    tree.Add(Wired("eth1"));
    tree.Add(Wireless("wlan0"));
    const WiredLinkProbe probe(tree.Root());
    EXPECT_EQ(probe.ConnectedWiredInterfaces(), std::vector<std::string>{"eth1"});
    EXPECT_TRUE(probe.IsWiredInterface("eth0"));
    EXPECT_FALSE(probe.IsWiredInterface("wlan0"));
    // Under class/net this path would lead to eth1's own folder, yet a name containing a path is
    // refused.
    EXPECT_FALSE(probe.IsWiredInterface("../net/eth1"));
    // An empty name would point at class/net itself, and it is refused.
    EXPECT_FALSE(probe.IsWiredInterface(""));
}

// The cases agree with this rule: Connect is reported only when the tree shows a wired link,
// Disconnect only when it shows none, and Resync always reports the tree's state. Start reports
// nothing of its own, as the empty expected lists show.
TEST(LinkMonitor, ReportsOnlyWhatTheWiredStateAgreesWith) {
    using Kind = LinkEvent::Kind;
    struct Case {
        const char* what;
        std::vector<FakeInterface> devices;
        Kind kind;
        const char* device;
        std::vector<bool> reports;
    };
    const std::vector<Case> cases = {
        {"cable plugged", {Wired("eth0"), Wireless("wlan0")}, Kind::Connect, "eth0", {true}},
        {"last cable pulled", {Wired("eth0", "0"), Wireless("wlan0")}, Kind::Disconnect, "eth0", {false}},
        {"cable pulled, a second adapter keeps its link",
         {Wired("eth0", "0"), Wired("eth1")},
         Kind::Disconnect,
         "eth0",
         {}},
        {"wireless adapter connects, no cable", {Wired("eth0", "0"), Wireless("wlan0")}, Kind::Connect, "wlan0", {}},
        {"wireless adapter drops, cable in", {Wired("eth0"), Wireless("wlan0", "0")}, Kind::Disconnect, "wlan0", {}},
        {"a virtual device comes up, no cable", {Wired("eth0", "0"), Virtual("veth0")}, Kind::Connect, "veth0", {}},
        {"wired adapter removed, none left", {Wireless("wlan0")}, Kind::Disconnect, "eth0", {false}},
        {"notices lost, cable in", {Wired("eth0")}, Kind::Resync, "", {true}},
        {"notices lost, no cable", {Wired("eth0", "0")}, Kind::Resync, "", {false}},
    };
    for (const Case& c : cases) {
        FakeSysfs tree("lan-rule");
        for (const FakeInterface& device : c.devices) tree.Add(device);
        auto hub = std::make_shared<FakeLinkHub>();
        Reports reports;
        // The tree is fully written before the notice is emitted, as the kernel updates the
        // carrier before it sends the notice, so the rule reads the state the notice stands for.
        LinkMonitor monitor(hub->MakeSource(), WiredLinkProbe(tree.Root()), [&](bool wired) { reports.Add(wired); });
        ASSERT_EQ(monitor.Start(), LinkEventSource::StartResult::Started) << c.what;
        // Emit joins its player thread, so the callback has run by the time Values is read and no
        // wait is needed.
        hub->Emit(c.kind, c.device);
        EXPECT_EQ(reports.Values(), c.reports) << c.what;
    }
}

// Start passes the source's failure through unchanged. The source never stores a handler, so a
// later Emit has no one to reach.
TEST(LinkMonitor, AFailedStartLeavesNothingRunningAndAStopEndsReports) {
    FakeSysfs tree("lan-start");
    tree.Add(Wired("eth0"));
    for (auto failure : {LinkEventSource::StartResult::SocketFailed, LinkEventSource::StartResult::SubscribeFailed}) {
        auto hub = std::make_shared<FakeLinkHub>();
        hub->nextResult = failure;
        Reports reports;
        LinkMonitor monitor(hub->MakeSource(), WiredLinkProbe(tree.Root()), [&](bool wired) { reports.Add(wired); });
        EXPECT_EQ(monitor.Start(), failure);
        EXPECT_FALSE(monitor.IsRunning());
        hub->Emit(LinkEvent::Kind::Connect, "eth0");
        EXPECT_TRUE(reports.Values().empty());
    }
    auto hub = std::make_shared<FakeLinkHub>();
    Reports reports;
    LinkMonitor monitor(hub->MakeSource(), WiredLinkProbe(tree.Root()), [&](bool wired) { reports.Add(wired); });
    ASSERT_EQ(monitor.Start(), LinkEventSource::StartResult::Started);
    // Stop clears the hub's handler under its mutex, so the Emit below is dropped.
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    hub->Emit(LinkEvent::Kind::Connect, "eth0");
    EXPECT_TRUE(reports.Values().empty());
}

// This runs against the machine's real route netlink socket and is skipped where none can be
// opened. A second Stop must do nothing.
TEST(NetlinkLinkSource, StartsAndStopsOnTheRunningSystem) {
    NetlinkLinkSource source;
    const auto result = source.Start([](const LinkEvent&) {});
    if (result != LinkEventSource::StartResult::Started) GTEST_SKIP() << "no route netlink socket here";
    source.Stop();
    source.Stop();
    // A second start after a stop works as the first.
    EXPECT_EQ(source.Start([](const LinkEvent&) {}), LinkEventSource::StartResult::Started);
}

// True only when the command exits with status 0. Its output is discarded so test logs stay
// readable.
bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A veth pair in a network namespace of this test: its carrier changes travel through the kernel's
// netlink socket to the monitor, whose rule then reads the test's tree.
TEST(NetlinkLinkSource, AVethCarrierChangeReachesTheMonitor) {
    // Both the veth pair and its state changes are driven through the ip command.
    if (!Shell("ip -V")) GTEST_SKIP() << "the ip command is missing";
    std::string skipReason;
    // unshare(CLONE_NEWNET) moves only the calling thread, so the namespace is entered on a worker
    // and the main thread keeps the machine's own network. An ASSERT inside the lambda ends only
    // the worker, and the join still runs.
    std::thread worker([&] {
        // Only this thread moves; the namespace and its devices end with it.
        if (unshare(CLONE_NEWNET) != 0) {
            // errno is read at once, before any other call can change it. skipReason is read only
            // after the join, so no lock is needed.
            skipReason = std::string("no network namespace for this user: ") + std::strerror(errno);
            return;
        }
        FakeSysfs tree("lan-netns");
        tree.Add(Wired("eth0"));
        Reports reports;
        // No source is passed, yet the notices this test waits for come from the kernel's netlink
        // socket in the namespace.
        LinkMonitor monitor(nullptr, WiredLinkProbe(tree.Root()), [&](bool wired) { reports.Add(wired); });
        ASSERT_EQ(monitor.Start(), LinkEventSource::StartResult::Started);
        // The veth pair only produces the kernel notices. The link state the rule reads comes from
        // the test's tree, where eth0 is up.
        ASSERT_TRUE(Shell("ip link add zlan0 type veth peer name zlan1"));
        ASSERT_TRUE(Shell("ip link set zlan0 up") && Shell("ip link set zlan1 up"));
        EXPECT_TRUE(Deadline::WaitUntil([&] { return reports.Contains(true); }));
        // eth0's carrier is cleared before zlan1 goes down, so that when the Disconnect notice
        // arrives the tree already shows no link and the report false agrees with it.
        tree.SetCarrier("eth0", "0");
        ASSERT_TRUE(Shell("ip link set zlan1 down"));
        EXPECT_TRUE(Deadline::WaitUntil([&] { return reports.Contains(false); }));
        monitor.Stop();
        // After Stop, bringing zlan1 back up must not add a report during the 200 ms hold.
        const size_t seen = reports.Values().size();
        ASSERT_TRUE(Shell("ip link set zlan1 up"));
        EXPECT_TRUE(
            Deadline::HoldsFor([&] { return reports.Values().size() == seen; }, std::chrono::milliseconds(200)));
    });
    worker.join();
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
}

}  // namespace
