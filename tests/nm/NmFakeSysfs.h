/*
 * Creates a unique temporary directory and points ZELVO_SYSFS_ROOT at it while the object lives.
 * Set writes one counter file at class/net/<iface>/statistics/<counter> below it. The destructor
 * unsets the variable and deletes the tree, ignoring errors.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fake sysfs tree with one interface's counters, named by ZELVO_SYSFS_ROOT while it lives.
class FakeSysfs {
public:
    FakeSysfs() {
        char pattern[] = "/tmp/zelvo-sysfs-XXXXXX";
        if (mkdtemp(pattern)) m_root = pattern;
        setenv("ZELVO_SYSFS_ROOT", m_root.c_str(), 1);
    }
    ~FakeSysfs() {
        unsetenv("ZELVO_SYSFS_ROOT");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void Set(const std::string& iface, const std::string& counter, const std::string& text) {
        const auto folder = std::filesystem::path(m_root) / "class/net" / iface / "statistics";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / counter) << text;
    }

private:
    std::string m_root;
};
