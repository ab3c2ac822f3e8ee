// The Security page's questions to the system, on the simulated client library with its failure
// injection: EAP methods, WPA2 capability tests, the administrator's sharing permission, the OS
// level, and safe answers when the library is missing or refuses.
#include <QStringList>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcConfigManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/editor/WgConfigSecurityClientEnvironment.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

// NoRoot never yields a client, so `rootless_` is built on a source with no library behind it, and
// every query on it has to fall back to its default answer.
Zelcore* NoRoot() { return nullptr; }

class SecurityEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name carries the process id and the test name, so concurrent runs and
        // separate tests never share files. Removing it first means files left behind by an
        // interrupted run cannot leak into this one.
        root_ =
            std::filesystem::temp_directory_path() / ("zelvo-security-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "zelcore");
        // The root variable is set, and the world file written beneath it, before the client is
        // loaded.
        setenv("ZELVO_ROOT", root_.c_str(), 1);
        SimWorld world = SimDefaultWorld::Build();
        // Six is the value `OsVersion` is expected to report in AnswersFromTheClientLibrary.
        world.osLevel = 6;
        std::ofstream(root_ / "zelcore" / "world.json") << SimWorldParser::Write(world);
        // The reset comes before loading, so call counts and injected failures from an earlier
        // test cannot carry over.
        SimControl::Reset();
        client_ = WcLoadAPI2(0, nullptr);
        ASSERT_NE(client_, nullptr);
        // `env_` was constructed before SetUp ran, so its answers in these tests can only come
        // from a client it looks up when asked, which is the one registered here.
        WgClientRoot::Set(client_);
    }
    void TearDown() override {
        // Queued failures are cleared and the root is unregistered before Release. A leftover
        // injected failure then cannot hit the teardown, and the environment is no longer pointed
        // at a client that is about to be released.
        SimControl::ClearFailures();
        WgClientRoot::Set(nullptr);
        if (client_) client_->Release();
        std::filesystem::remove_all(root_);
    }
    // Imports an administrator file with this sharing permission.
    void AdminFile(int allowAllUsers) {
        // The file is a header line, one setting and an end line. The helper leaves it in place,
        // and a second call overwrites it.
        const std::string path = (root_ / "KovantaAdminConfig.dat").string();
        std::ofstream(path) << "ZELVO-ADMIN-CONFIG 1\nallowAllUsersProfiles = " << allowAllUsers << "\nend\n";
        WcConfigManager* config = nullptr;
        // An ASSERT inside a void helper only returns from the helper, so a failed import still
        // lets the calling test run on.
        ASSERT_EQ(client_->GetConfigManager(&config, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(config->ImportAdminConfig(path), WC_STATUS_SUCCESS);
    }

    std::filesystem::path root_;
    Zelcore* client_ = nullptr;
    WgConfigSecurityClientEnvironment env_;
    WgConfigSecurityClientEnvironment rootless_{NoRoot};
};

}  // namespace

TEST_F(SecurityEnvironment, AnswersFromTheClientLibrary) {
    EXPECT_TRUE(env_.EapTypes().contains(QStringLiteral("Host Based EAP")));
    // The WPA2 answer is true only when the WPA2 bit is in the mask: WPA alone gives false, and
    // the same holds for the PSK pair.
    EXPECT_TRUE(env_.IsWpa2Supported(WC_SECCAP_WPA | WC_SECCAP_WPA2));
    EXPECT_FALSE(env_.IsWpa2Supported(WC_SECCAP_WPA));
    EXPECT_TRUE(env_.IsWpa2PskSupported(WC_SECCAP_WPA2_PSK));
    EXPECT_FALSE(env_.IsWpa2PskSupported(WC_SECCAP_WPA_PSK));
    EXPECT_EQ(env_.OsVersion(), 6u);
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    // The expected logon name comes from the password database entry of the effective user.
    EXPECT_EQ(env_.LogonName(), QString::fromUtf8(pw->pw_name));
    // Every utility obtained is released again.
    EXPECT_EQ(SimControl::CallCount("Zelcore::GetUtility"), SimControl::CallCount("WcUtility::Release"));
}

TEST_F(SecurityEnvironment, SharingNeedsTheAdministratorsPermission) {
    EXPECT_FALSE(env_.AllUsersProfilesAllowed()) << "no administrator configuration";
    AdminFile(0);
    EXPECT_FALSE(env_.AllUsersProfilesAllowed());
    AdminFile(1);
    EXPECT_TRUE(env_.AllUsersProfilesAllowed());
    // The count of one makes exactly the next call of that operation fail. That is why the last
    // check, after the loop, sees the permission again: the failure is not sticky and the imported
    // setting survived it.
    for (const char* op :
         {"WcConfigManager::IsConfigReady", "WcConfigManager::GetAdminSettings", "Zelcore::GetConfigManager"}) {
        SimControl::FailNext(op, WC_STATUS_FAILURE, 1);
        EXPECT_FALSE(env_.AllUsersProfilesAllowed()) << op;
    }
    EXPECT_TRUE(env_.AllUsersProfilesAllowed());
}

TEST_F(SecurityEnvironment, SafeAnswersWithoutTheLibrary) {
    // Two failures are queued, one for each of the two queries on `env_` that follow.
    SimControl::FailNext("Zelcore::GetUtility", WC_STATUS_FAILURE, 2);
    EXPECT_FALSE(env_.IsWpa2Supported(WC_SECCAP_WPA2));
    EXPECT_TRUE(env_.EapTypes().isEmpty());
    // With no client at all, every query answers false, empty or zero. SingleSignOnSupported is
    // checked only here.
    EXPECT_TRUE(rootless_.EapTypes().isEmpty());
    EXPECT_FALSE(rootless_.IsWpa2Supported(WC_SECCAP_WPA2));
    EXPECT_FALSE(rootless_.IsWpa2PskSupported(WC_SECCAP_WPA2_PSK));
    EXPECT_FALSE(rootless_.AllUsersProfilesAllowed());
    EXPECT_FALSE(rootless_.SingleSignOnSupported());
    EXPECT_EQ(rootless_.OsVersion(), 0u);
}
