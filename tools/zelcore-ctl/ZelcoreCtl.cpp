/*
 * Runs the zelcore-ctl commands that change or show the simulated world file. Run sends "profile"
 * to ZelcoreCtlProfiles and handles "list" by reading the file, using the built-in world when the
 * file is missing. Every other command goes to Change inside SimWorldFile::Update, which holds the
 * file's lock across the read, the change and the write. Change edits the world in place and
 * returns 0 to have it written, or an exit code from ShowUsage (2) or Refuse (1). The helpers find
 * adapters by id and access points by BSSID or SSID, and check whole numbers against a range.
 */
#include "ZelcoreCtl.h"

#include "ZelcoreCtlProfiles.h"

#include <cerrno>
#include <cstdlib>

#include "zelcore/common/DataPaths.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldFile.h"
#include "zelcore/sim/SimWorldParser.h"

namespace {

struct Failure {
    std::string reason;
};

// The exit codes of the tool: 2 for a command it does not understand, 1 for one it refuses.
int ShowUsage(std::ostream& err) {
    err << ZelcoreCtl::Usage();
    return 2;
}
int Refuse(std::ostream& err, const std::string& reason) {
    err << "zelcore-ctl: " << reason << "\n";
    return 1;
}

// Returns a pointer into world.adapters, which a push_back would invalidate; Change pushes only on
// the path where no adapter was found.
SimAdapterSpec* FindAdapter(SimWorld& world, const std::string& id) {
    for (auto& a : world.adapters)
        if (a.id == id) return &a;
    return nullptr;
}

// An access point by BSSID, or by SSID when exactly one has it.
SimAccessPoint* FindAp(SimWorld& world, const std::string& key, std::string* error) {
    WuMacAddress mac;
    const bool isMac = WuMacAddress::Parse(key, &mac);
    SimAccessPoint* found = nullptr;
    for (auto& ap : world.accessPoints) {
        if ((isMac && ap.bssid == mac) || ap.ssid == key) {
            if (found) {
                *error = "more than one access point is named " + key + "; give its BSSID";
                return nullptr;
            }
            found = &ap;
        }
    }
    // The error is written only when nothing matched; on success it is left untouched.
    if (!found) *error = "no access point is named " + key;
    return found;
}

// Accepts a base-10 whole number within [lo, hi]. strtol only sets errno on overflow, so errno is
// reset first. Empty text, trailing characters ("-50dB") and values outside the range ("-5") are
// refused; leading whitespace is accepted, as strtol allows.
bool ParseInt(const std::string& text, long lo, long hi, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Prints one tab-separated row per adapter and per access point, in the order the world holds
// them.
void List(const SimWorld& world, std::ostream& out) {
    out << "Adapters:\n";
    for (const auto& a : world.adapters) {
        out << "  " << a.id << "\t" << a.mac.ToString() << "\t" << (a.present ? "present" : "removed") << "\t"
            << (a.enabled ? "enabled" : "disabled") << "\t"
            << "hardware radio " << (a.hardwareRadioOff ? "off" : "on") << "\t" << a.name << "\n";
    }
    out << "Access points:\n";
    for (const auto& ap : world.accessPoints) {
        out << "  " << ap.ssid << "\t" << ap.bssid.ToString() << "\t" << SimWorldParser::ModeName(ap.wirelessMode)
            << " ch " << ap.channel << "\t" << (ap.adHoc ? "adhoc" : "infrastructure") << "\t"
            << SimWorldParser::SecurityName(ap.security) << "\t" << ap.rssi << " dBm\t"
            << (ap.inRange ? "in range" : "out of range") << "\n";
    }
}

}  // namespace

ZelcoreCtl::ZelcoreCtl(std::string worldPath) : m_path(std::move(worldPath)) {}

// The world file sits in the library's data folder as world.json.
std::string ZelcoreCtl::DefaultWorldPath() { return DataPaths::DataDir() + "/world.json"; }

const char* ZelcoreCtl::Usage() {
    return "usage: zelcore-ctl COMMAND\n"
           "  list                                  adapters and access points\n"
           "  init                                  write the built-in world to the world file\n"
           "  adapter insert ID [NAME MAC]          plug an adapter in (a new one needs a name and MAC)\n"
           "  adapter remove ID                     unplug an adapter\n"
           "  adapter enable ID | adapter disable ID\n"
           "  radio ID on|off                       the adapter's hardware radio switch\n"
           "  ap SSID|BSSID signal DBM              signal at the station, -110 to -10\n"
           "  ap SSID|BSSID secret TEXT             passphrase, WEP key or EAP password\n"
           "  ap SSID|BSSID range in|out            move the access point into or out of range\n"
           "  profile list | add NAME SSID open | add NAME SSID wpa2-psk PASSPHRASE | activate NAME\n"
           "The world file is $ZELVO_ROOT/zelcore/world.json; a running program follows it within a second.\n";
}

int ZelcoreCtl::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage();
        return 2;
    }
    // Profile commands go through the client library, so they never take the world file's lock.
    if (args[0] == "profile") return ZelcoreCtlProfiles::Run(args, out, err);
    const std::string& cmd = args[0];
    const size_t n = args.size();
    std::string error;
    auto usage = [&] { return ShowUsage(err); };
    auto refuse = [&](const std::string& reason) { return Refuse(err, reason); };

    // list only reads: a bad file is refused, and a missing file is shown as the built-in world
    // without writing it.
    if (cmd == "list") {
        if (n != 1) return usage();
        SimWorld world;
        switch (SimWorldFile::Read(m_path, &world, &error)) {
        case SimWorldFile::Result::Bad: return refuse(error);
        case SimWorldFile::Result::Missing: world = SimDefaultWorld::Build(); break;
        case SimWorldFile::Result::Ok: break;
        }
        List(world, out);
        return 0;
    }
    // The whole read-modify-write holds the world file's lock, so concurrent commands never lose
    // each other's changes.
    const int code = SimWorldFile::Update(
        m_path, [&](SimWorld& world) { return Change(world, args, err); }, &error);
    // A negative result from Update carries its reason in error.
    if (code < 0) return refuse(error);
    // Only init reports success on out; the other commands print nothing when they succeed.
    if (code == 0 && cmd == "init") out << "wrote " << m_path << "\n";
    return code;
}

int ZelcoreCtl::Change(SimWorld& world, const std::vector<std::string>& args, std::ostream& err) {
    const std::string& cmd = args[0];
    const size_t n = args.size();
    std::string error;
    auto usage = [&] { return ShowUsage(err); };
    auto refuse = [&](const std::string& reason) { return Refuse(err, reason); };

    // init makes no change here; returning 0 lets Update write the world out.
    if (cmd == "init") {
        if (n != 1) return usage();
    } else if (cmd == "adapter") {
        // Every adapter action needs at least the action and an id.
        if (n < 3) return usage();
        const std::string& action = args[1];
        const std::string& id = args[2];
        SimAdapterSpec* a = FindAdapter(world, id);
        if (action == "insert") {
            // An unknown id is created from the built-in world's first adapter with the id, name
            // and MAC replaced, so every other setting of the new adapter comes from that
            // template.
            if (!a) {
                if (n != 5) return refuse("no adapter has the id " + id + "; give a name and a MAC to add one");
                SimAdapterSpec desc = SimDefaultWorld::Build().adapters.front();
                desc.id = id;
                desc.name = args[3];
                if (!WuMacAddress::Parse(args[4], &desc.mac)) return refuse("not a MAC address: " + args[4]);
                // The size limit is checked only after the arguments, so a bad MAC is reported
                // before a full world.
                if (world.adapters.size() >= SimWorldParser::kMaxAdapters)
                    return refuse("the world has as many adapters as it can hold");
                world.adapters.push_back(desc);
            } else {
                // Inserting a known id takes no name or MAC; it only plugs a removed adapter back
                // in.
                if (n != 3) return usage();
                if (a->present) return refuse("adapter " + id + " is already present");
                a->present = true;
            }
        } else if (n != 3) {
            return usage();
        } else if (!a) {
            return refuse("no adapter has the id " + id);
        } else if (action == "remove") {
            if (!a->present) return refuse("adapter " + id + " is already removed");
            a->present = false;
        } else if (action == "enable" || action == "disable") {
            // Enabling and disabling do not look at present, so a removed adapter can also be
            // switched.
            a->enabled = action == "enable";
        } else {
            return usage();
        }
    } else if (cmd == "radio") {
        if (n != 3) return usage();
        SimAdapterSpec* a = FindAdapter(world, args[1]);
        if (!a) return refuse("no adapter has the id " + args[1]);
        // The adapter is looked up first, so an unknown id is refused (1) even when the on/off
        // word is wrong.
        if (args[2] != "on" && args[2] != "off") return usage();
        a->hardwareRadioOff = args[2] == "off";
    } else if (cmd == "ap") {
        if (n != 4) return usage();
        // The access point is looked up before the field is checked, so an unknown field after a
        // valid access point is a usage error (2).
        SimAccessPoint* ap = FindAp(world, args[1], &error);
        if (!ap) return refuse(error);
        const std::string& what = args[2];
        const std::string& value = args[3];
        if (what == "signal") {
            long dbm = 0;
            // e.g. "-65" is stored, while "-5" and "-120" are refused with exit code 1.
            if (!ParseInt(value, -110, -10, &dbm)) return refuse("a signal is a whole number of dBm from -110 to -10");
            ap->rssi = static_cast<int32_t>(dbm);
        } else if (what == "secret") {
            // The secret is stored as given, with no check on length or content.
            ap->secret = value;
        } else if (what == "range") {
            if (value != "in" && value != "out") return usage();
            ap->inRange = value == "in";
        } else {
            return usage();
        }
    } else {
        return usage();
    }

    return 0;
}
