// The helper services that ask the client library, on the simulated library with its failure
// injection and call counts: EAP methods, power labels, profile defaults, single sign-on.
#include "ServicesFixture.h"

#include <QStringList>

#include <vector>

#include "zelcore/WcProfileManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgHelper.h"

namespace {

// Turns a UTF-8 literal into a QString, so that expected texts such as "PEAP (EAP-GTC)" compare
// against what the helper returns.
QString U(const char* text) { return QString::fromUtf8(text); }

// Root source for the helper built without a client, so every call that needs the library fails
// before asking it.
Zelcore* NoRoot() { return nullptr; }

// Each test gets a simulated world at OS level 6, a client loaded through WcLoadAPI2 and published
// as the client root. TearDown undoes this in reverse order: it clears injected failures first, so
// an unused FailNext cannot reach the next test. It then clears the root before the client is
// released.
class HelperClient : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The world file is written and the simulation reset before the client is loaded.
        World(6);
        client_ = WcLoadAPI2(0, nullptr);
        ASSERT_NE(client_, nullptr);
        WgClientRoot::Set(client_);
    }
    void TearDown() override {
        SimControl::ClearFailures();
        WgClientRoot::Set(nullptr);
        if (client_) client_->Release();
        ServicesFixture::TearDown();
    }
    // The simulated world with this OS level, loaded afresh.
    void World(uint32_t osLevel) {
        // Starts from the default world and changes only the OS level. It is written as JSON under
        // the fixture root, and the simulation is then reset.
        SimWorld world = SimDefaultWorld::Build();
        world.osLevel = osLevel;
        std::filesystem::create_directories(root_ / "zelcore");
        std::ofstream(root_ / "zelcore" / "world.json") << SimWorldParser::Write(world);
        SimControl::Reset();
    }
    // An empty value gives an empty machine hive with no Settings key at all. Any other value is
    // put in .reg syntax as the EnableSIM entry, for example dword:00000001.
    void EnableSim(const std::string& value) {
        MachineHive(value.empty()
                        ? std::string()
                        : "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n\"EnableSIM\"=" + value + "\n");
    }

    WgHelper helper_;
    // Built with NoRoot, so its client root is null.
    WgHelper rootless_{NoRoot};
    Zelcore* client_ = nullptr;
};

TEST_F(HelperClient, EapMethodsInTheLibrarysOrderWithSimOnlyWhenEnabled) {
    // The order is the library's. EAP-SIM is appended last only when it is enabled.
    const QStringList base = {U("LEAP"),    U("EAP-FAST"), U("PEAP (EAP-GTC)"), U("PEAP (EAP-MSCHAP V2)"),
                              U("EAP-TLS"), U("EAP-TTLS"), U("EAP-MD5"),        U("Host Based EAP")};
    // Only a dword of exactly 1 enables SIM. A missing value, 0, 2 and the text "1" all leave it
    // out.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false}, {"dword:00000000", false}, {"dword:00000001", true}, {"dword:00000002", false}, {"\"1\"", false}};
    for (const auto& [setting, sim] : cases) {
        EnableSim(setting);
        // Pre-filled so the test shows the list is replaced, not appended to.
        QStringList names = {U("stale")};
        ASSERT_EQ(helper_.GetEAPTypes(&names), WG_SUCCESS) << setting;
        EXPECT_EQ(names, sim ? base + QStringList{U("EAP-SIM")} : base) << setting;
    }
    // Every utility obtained is released again.
    EXPECT_EQ(SimControl::CallCount("Zelcore::GetUtility"), cases.size());
    // Each of the five calls obtains one utility and releases it, so both counts equal the number
    // of cases.
    EXPECT_EQ(SimControl::CallCount("WcUtility::Release"), cases.size());
}

// A failure at either step gives WG_FAILURE and an emptied list. Trace of the counts: in the first
// pass GetUtility succeeds and GetSupportedEapTypes fails, so the utility is released once. In the
// second pass GetUtility itself fails, so there is nothing to release. The rootless helper asks
// nothing, which leaves the counts at 2 and 1.
TEST_F(HelperClient, EapMethodsWhenTheLibraryCannotTell) {
    EnableSim("dword:00000001");
    for (const char* op : {"WcUtility::GetSupportedEapTypes", "Zelcore::GetUtility"}) {
        SimControl::FailNext(op, WC_STATUS_FAILURE, 1);
        QStringList names = {U("stale")};
        EXPECT_EQ(helper_.GetEAPTypes(&names), WG_FAILURE) << op;
        EXPECT_TRUE(names.isEmpty()) << op;
    }
    QStringList names = {U("stale")};
    EXPECT_EQ(rootless_.GetEAPTypes(&names), WG_FAILURE);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(SimControl::CallCount("Zelcore::GetUtility"), 2u);
    EXPECT_EQ(SimControl::CallCount("WcUtility::Release"), 1u);
}

TEST_F(HelperClient, PowerLabelsThroughTheLibrarysLevels) {
    struct Case {
        uint32_t mode, value;
        const char* text;
    };
    // Labels keep the library's padding, such as " 9 mW" and the trailing blank in "32 mW ". The
    // same value can give different labels per mode, for example 34 gives 10 mW in mode 0 and 32
    // mW in mode 1.
    const std::vector<Case> cases = {
        {0, 34, "10 mW"}, {0, 32, "13 mW"},  {0, 20, "50 mW"},  {0, 19, " 9 mW"}, {0, 0, " 1 mW"},
        {1, 40, "10 mW"}, {1, 34, "32 mW "}, {1, 20, "100 mW"}, {2, 26, "63 mW"}, {2, 10, " 3 mW"},
    };
    for (const Case& c : cases) {
        QString text = U("stale");
        EXPECT_EQ(helper_.GetPowerLevelText(c.mode, c.value, &text), WG_SUCCESS) << c.mode << "/" << c.value;
        EXPECT_EQ(text, U(c.text)) << c.mode << "/" << c.value;
    }
    // One power level query and one utility release for each label.
    EXPECT_EQ(SimControl::CallCount("WcUtility::GetPowerLevel"), cases.size());
    EXPECT_EQ(SimControl::CallCount("WcUtility::Release"), cases.size());
}

// Three failures that ask differently, as the count checks show. The first call meets the injected
// NOT_SUPPORTED. The second asks the library, but 33 is not in the mode 1 list. The rootless call
// asks nothing. Mode 3 is refused as an invalid argument before any query, and the caller's text
// survives all four.
TEST_F(HelperClient, PowerLabelLeftAloneWhenNoLevelIsKnown) {
    QString text = U("kept");
    SimControl::FailNext("WcUtility::GetPowerLevel", WC_STATUS_NOT_SUPPORTED, 1);
    EXPECT_EQ(helper_.GetPowerLevelText(0, 34, &text), WG_FAILURE);
    EXPECT_EQ(helper_.GetPowerLevelText(1, 33, &text), WG_FAILURE);  // not a value of the list
    EXPECT_EQ(rootless_.GetPowerLevelText(1, 40, &text), WG_FAILURE);
    EXPECT_EQ(SimControl::CallCount("WcUtility::GetPowerLevel"), 2u);
    EXPECT_EQ(helper_.GetPowerLevelText(3, 40, &text), WG_INVALID_ARGUMENT);
    EXPECT_EQ(SimControl::CallCount("WcUtility::GetPowerLevel"), 2u);  // an unknown mode asks nothing
    EXPECT_EQ(text, U("kept"));
}

// The expected defaults are read straight from the library's profile manager. The helper must
// overwrite the stale name and security type with exactly those.
TEST_F(HelperClient, ProfileDefaultsAreTheLibrarysOrAFailure) {
    WcProfileManager* manager = nullptr;
    ASSERT_EQ(client_->GetProfileManager(&manager, 0), WC_STATUS_SUCCESS);
    WcProfileData expected;
    ASSERT_EQ(manager->GetDefaultProfileData(&expected), WC_STATUS_SUCCESS);

    WcProfileData data;
    data.profileName = "stale";
    data.securityType = 7;
    ASSERT_EQ(helper_.GetProfileDefaults(&data), WG_SUCCESS);
    EXPECT_TRUE(data == expected);

    // A read failure injected into either the defaults call or the manager lookup makes the helper
    // report failure.
    for (const char* op : {"WcProfileManager::GetDefaultProfileData", "Zelcore::GetProfileManager"}) {
        SimControl::FailNext(op, WC_STATUS_STORAGE_ERROR_READ, 1);
        EXPECT_EQ(helper_.GetProfileDefaults(&data), WG_FAILURE) << op;
    }
    EXPECT_EQ(helper_.GetProfileDefaults(nullptr), WG_FAILURE);
    EXPECT_EQ(rootless_.GetProfileDefaults(&data), WG_FAILURE);
}

// Support needs an OS level of 5 or more and an OldGinaDll text value under the Kovgina key. An
// empty text still counts, and so does expandable text. A dword, another value name, a bare key,
// the value under the parent key or an empty hive all give false. World is reloaded per case so
// the OS level changes.
TEST_F(HelperClient, SingleSignOnByOsLevelAndHive) {
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Kovgina]\n";
    struct Case {
        uint32_t osLevel;
        std::string hive;
        bool supported;
    };
    const std::vector<Case> cases = {
        {6, key + "\"OldGinaDll\"=\"msgina.dll\"\n", true},
        {5, key + "\"OldGinaDll\"=\"\"\n", true},
        {4, key + "\"OldGinaDll\"=\"msgina.dll\"\n", false},
        {0, key + "\"OldGinaDll\"=\"msgina.dll\"\n", false},
        {6, key + "\"OldGinaDll\"=hex(2):6d,00,00,00\n", true},  // expandable text is text
        {6, key + "\"OldGinaDll\"=dword:00000001\n", false},
        {6, key + "\"Other\"=\"x\"\n", false},
        {6, key, false},
        {6, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta]\n\"OldGinaDll\"=\"msgina.dll\"\n", false},
        {6, "", false},
    };
    for (const Case& c : cases) {
        World(c.osLevel);
        MachineHive(c.hive);
        // Starts at the opposite of the expected answer, so the helper must write its verdict.
        bool supported = !c.supported;
        EXPECT_EQ(helper_.IfSingleSignOnSupported(&supported), WG_SUCCESS) << c.osLevel << " " << c.hive;
        EXPECT_EQ(supported, c.supported) << c.osLevel << " " << c.hive;
    }
    bool supported = true;
    EXPECT_EQ(rootless_.IfSingleSignOnSupported(&supported), WG_FAILURE);
    // Without a root the call fails and still writes false.
    EXPECT_FALSE(supported);
}

// Shared returns one instance each time. That instance finds the client root published in SetUp,
// so the list is not empty.
TEST_F(HelperClient, SharedInstanceUsesTheLibrarysRoot) {
    QStringList names;
    EXPECT_EQ(WgHelper::Shared().GetEAPTypes(&names), WG_SUCCESS);
    EXPECT_FALSE(names.isEmpty());
    EXPECT_EQ(&WgHelper::Shared(), &WgHelper::Shared());
}

}  // namespace
