#pragma once
// A fresh ZELVO_ROOT per test, with helpers to write the machine hive.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("zelvo-services-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "registry");
        setenv("ZELVO_ROOT", root_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Replaces the machine hive with these sections (empty: no hive at all).
    void MachineHive(const std::string& sections) {
        const auto path = root_ / "registry" / "HKEY_LOCAL_MACHINE.reg";
        std::filesystem::remove(path);
        if (sections.empty()) return;
        std::ofstream(path) << "Windows Registry Editor Version 5.00\n\n" << sections;
    }

    std::filesystem::path root_;
};
