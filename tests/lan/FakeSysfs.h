#pragma once
// A network device tree laid out as the kernel's sysfs shows it (class/net/NAME with type,
// carrier, uevent, and the device, wireless and phy80211 entries), in a folder of the test's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

struct FakeInterface {
    std::string name;
    int type = 1;           // ARPHRD_ETHER
    bool physical = true;   // has a "device" entry
    bool wireless = false;  // has a "wireless" entry
    bool phy80211 = false;  // has a "phy80211" entry
    bool devtypeWlan = false;
    const char* carrier = "1";  // null: no readable carrier (a device that is down)
};

class FakeSysfs {
public:
    explicit FakeSysfs(const std::string& name) {
        std::string pattern = "/tmp/zelvo-" + name + "-XXXXXX";
        if (mkdtemp(pattern.data())) m_root = pattern;
        std::filesystem::create_directories(m_root + "/class/net");
        std::filesystem::create_directories(m_root + "/devices");
    }
    ~FakeSysfs() {
        std::error_code ignored;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
    }
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    const std::string& Root() const { return m_root; }

    void Add(const FakeInterface& device) {
        const std::string folder = m_root + "/class/net/" + device.name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/type") << device.type << '\n';
        std::ofstream(folder + "/uevent") << "INTERFACE=" << device.name << '\n'
                                          << (device.devtypeWlan ? "DEVTYPE=wlan\n" : "");
        if (device.physical) {
            // As in sysfs: a link to the bus device.
            std::filesystem::create_directories(m_root + "/devices/" + device.name);
            std::filesystem::create_directory_symlink(m_root + "/devices/" + device.name, folder + "/device");
        }
        if (device.wireless) std::filesystem::create_directories(folder + "/wireless");
        if (device.phy80211) std::filesystem::create_directories(folder + "/phy80211");
        SetCarrier(device.name, device.carrier);
    }

    void SetCarrier(const std::string& name, const char* carrier) {
        const std::string path = m_root + "/class/net/" + name + "/carrier";
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        if (carrier) std::ofstream(path) << carrier << '\n';
    }

private:
    std::string m_root;
};
