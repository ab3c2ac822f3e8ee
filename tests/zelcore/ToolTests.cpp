// zelcore-ctl: each command's effect on the world file, its refusals, and a running library
// following the change.
#include <sstream>

#include "ZelcoreCtl.h"
#include "ZelcoreFixture.h"

namespace {

// Reads the whole file into a string and parses it. A parse failure is recorded as a non-fatal
// failure with the parser's message, but the world object is still returned, so the caller's own
// checks run against it and fail too.
SimWorld ReadBack(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    SimWorld world;
    std::string error;
    EXPECT_TRUE(SimWorldParser::Parse(text.str(), &world, &error)) << error;
    return world;
}

// Finds the first access point whose SSID matches by scanning the list in order. If none matches,
// it records a failure and returns a default-constructed access point, so the callers' predicates
// can still read fields without crashing and then simply compare against defaults.
const SimAccessPoint& Ap(const SimWorld& world, const std::string& ssid) {
    for (const auto& ap : world.accessPoints)
        if (ap.ssid == ssid) return ap;
    // Static, so the returned reference stays valid after the function returns.
    static SimAccessPoint none;
    ADD_FAILURE() << "no access point " << ssid;
    return none;
}

}  // namespace

class ToolTest : public ZelcoreTest {
protected:
    // Clears both captured streams first, so each check sees only the latest command's output. A
    // fresh tool object is built on the default world path for every call, so only the world file
    // carries state from one command to the next.
    int Ctl(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return ZelcoreCtl(ZelcoreCtl::DefaultWorldPath()).Run(args, out, err);
    }
    std::string Path() { return ZelcoreCtl::DefaultWorldPath(); }
    // Shared between Ctl, which fills them, and the test bodies, which search them.
    std::ostringstream out, err;
};

TEST_F(ToolTest, CommandsChangeTheWorldFile) {
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const SimWorld&)> holds;
    };
    // The cases run in order and build on each other: CafeFree is taken out of range and then back
    // in, and wlan0 is removed before it is inserted again. The second case names the access point
    // by its BSSID rather than its SSID, and the check finds it as CafeFree.
    const Case cases[] = {
        {{"ap", "HomeNet", "signal", "-83"}, [](const SimWorld& w) { return Ap(w, "HomeNet").rssi == -83; }},
        {{"ap", "00-18-39-70-80-04", "range", "out"}, [](const SimWorld& w) { return !Ap(w, "CafeFree").inRange; }},
        {{"ap", "CafeFree", "range", "in"}, [](const SimWorld& w) { return Ap(w, "CafeFree").inRange; }},
        {{"ap", "HomeNet", "secret", "new secret 42"},
         [](const SimWorld& w) { return Ap(w, "HomeNet").secret == "new secret 42"; }},
        {{"radio", "wlan0", "off"}, [](const SimWorld& w) { return w.adapters[0].hardwareRadioOff; }},
        {{"adapter", "disable", "wlan0"}, [](const SimWorld& w) { return !w.adapters[0].enabled; }},
        {{"adapter", "remove", "wlan0"}, [](const SimWorld& w) { return !w.adapters[0].present; }},
        {{"adapter", "insert", "wlan0"}, [](const SimWorld& w) { return w.adapters[0].present; }},
        {{"adapter", "insert", "usb1", "USB Stick", "02:00:00:00:00:01"},
         [](const SimWorld& w) {
             // The MAC was given with colons and is written back with hyphens, so this also checks
             // that the tool parses the address instead of storing the text.
             return w.adapters.size() == 2 && w.adapters[1].mac.ToString() == "02-00-00-00-00-01";
         }},
    };
    for (const auto& c : cases) {
        // Every case here has at least three arguments, so indexing up to [2] stays in bounds.
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        // ASSERT ends the loop at the first failing command, because later cases depend on the
        // effects of earlier ones.
        ASSERT_EQ(Ctl(c.args), 0) << err.str();
        // The file is read back rather than trusting the tool's output, so the check covers what
        // was actually written.
        EXPECT_TRUE(c.holds(ReadBack(Path())));
    }
    // The list output must show both the adapter added by the last case and an access point from
    // the starting world.
    ASSERT_EQ(Ctl({"list"}), 0);
    EXPECT_NE(out.str().find("usb1"), std::string::npos);
    EXPECT_NE(out.str().find("PublicSafety49"), std::string::npos);
}

TEST_F(ToolTest, RefusalsNameTheReasonAndLeaveTheFileAlone) {
    // Starts from a freshly initialised file, so the snapshot below is a known world.
    ASSERT_EQ(Ctl({"init"}), 0);
    const SimWorld before = ReadBack(Path());
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* reason;
    };
    // Exit code 2 means the command line has the wrong shape: no words, an unknown command, or a
    // keyword outside its choices. Exit code 1 means the command is well formed but a name or
    // value is refused. A non-numeric signal and -5, which is above the top of the range, get the
    // same message.
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"fly"}, 2, "usage"},
        {{"ap", "Nowhere", "range", "out"}, 1, "no access point is named Nowhere"},
        {{"ap", "HomeNet", "signal", "loud"}, 1, "from -110 to -10"},
        {{"ap", "HomeNet", "signal", "-5"}, 1, "from -110 to -10"},
        {{"ap", "HomeNet", "secret", "short"}, 1, "secret"},
        {{"ap", "HomeNet", "range", "maybe"}, 2, "usage"},
        {{"adapter", "remove", "nic9"}, 1, "no adapter has the id nic9"},
        {{"adapter", "insert", "wlan0"}, 1, "already present"},
        {{"adapter", "insert", "nic9", "X", "not-a-mac"}, 1, "not a MAC address"},
        {{"radio", "wlan0", "sideways"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(Ctl(c.args), c.code);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        // Each refusal must leave the file equal to the snapshot, not merely still parseable.
        EXPECT_EQ(ReadBack(Path()), before);
    }
    // A file that is not JSON at all makes even a read-only command fail with exit code 1.
    WriteWorldText("{ broken");
    EXPECT_EQ(Ctl({"list"}), 1);
    EXPECT_NE(err.str().find("not valid JSON"), std::string::npos);
}

TEST_F(ToolTest, RunningLibraryFollowsTheTool) {
    ASSERT_EQ(Ctl({"init"}), 0);
    ASSERT_EQ(Ctl({"ap", "HomeNet", "range", "out"}), 0);
    // The reload is asked for explicitly here, so the scan that follows is certain to see the
    // changed file.
    ASSERT_TRUE(SimControl::ReloadWorld());
    ASSERT_EQ(driver->RefreshBSSISList(), WC_STATUS_SUCCESS);
    std::vector<WcBSSID> list;
    ASSERT_EQ(driver->GetBSSIDList(&list), WC_STATUS_SUCCESS);
    for (const auto& e : list) EXPECT_NE(e.ssid, "HomeNet");

    // Registering before the change means the notification cannot be missed. No reload is called
    // for the removal, so the notification must come from the library noticing the file change by
    // itself.
    ASSERT_EQ(manager->RegisterForEvents(&managerSink, WC_NOTIFY_ADAPTER_REMOVED), WC_STATUS_SUCCESS);
    ASSERT_EQ(Ctl({"adapter", "remove", "wlan0"}), 0);
    EXPECT_TRUE(managerSink.WaitForFlag(WC_NOTIFY_ADAPTER_REMOVED));
}

TEST_F(ToolTest, ProfileListReportsAnUnreadableStoreInsteadOfListingNothing) {
    ASSERT_EQ(Ctl({"profile", "add", "Home", "HomeNet", "open"}), 0);
    ASSERT_EQ(Ctl({"profile", "list"}), 0);
    // Exactly one name per line and nothing else.
    EXPECT_EQ(out.str(), "Home\n");
    const std::string store = m_root + "/zelcore/profiles.dat";
    // Appends text after the store's valid content rather than replacing it, so the store's start
    // is still well formed.
    std::ofstream(store, std::ios::app) << "garbage after the end\n";
    EXPECT_EQ(Ctl({"profile", "list"}), 1);
    // Nothing is printed on standard output, so a partial list cannot be mistaken for an empty
    // store.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("text after the end"), std::string::npos) << err.str();
}
