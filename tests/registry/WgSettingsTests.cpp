// Settings readers: defaults for absent values, range rules, and writes that respect the hive.
#include "tests/registry/RegistryTestSupport.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"

#include <unistd.h>

namespace {

using Hive = RegistryStore::Hive;
using S = WgSettings;

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

class WgSettingsTest : public RegistryTest {
protected:
    // Builds the hive text from kHeader, the settings key under the hive's root name, and the
    // caller's value lines, so each line in lines must end with its own newline.
    void Settings(Hive hive, const std::string& lines) {
        const std::string root = RegistryStore::RootName(hive);
        WriteHive(hive, kHeader + "[" + root + "\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n" + lines);
    }
};

// The order of kMachine pairs index i with machineDefaults[i] and with the stored value 0x100 + i,
// so a new setting needs its default added at the same position.
const std::vector<S::Dword> kMachine = {S::Machine::DebugMode,
                                        S::Machine::ShowTray,
                                        S::Machine::UseZeroConfig,
                                        S::Machine::DisplayHistory,
                                        S::Machine::UserCreateProfile,
                                        S::Machine::UserEditProfile,
                                        S::Machine::UserDeleteProfile,
                                        S::Machine::UserExportProfile,
                                        S::Machine::UserImportProfile,
                                        S::Machine::EnableProfileManagement,
                                        S::Machine::UpdateExistingProfile,
                                        S::Machine::ForceAutoProfile,
                                        S::Machine::LimitTrayFunctionalities,
                                        S::Machine::DatFileReq,
                                        S::Machine::AllowModifyAutoPACSetting,
                                        S::Machine::UsePrivateProfiles,
                                        S::Machine::ActiveSuppType,
                                        S::Machine::ShowFastSwitchDialog,
                                        S::Machine::Vendor,
                                        S::Machine::WModeSelect,
                                        S::Machine::EnableSIM};
// Same pairing as kMachine, against userDefaults and 0x200 + i; DebugMode appears in both lists
// because each hive is read through its own accessor.
const std::vector<S::Dword> kUser = {
    S::User::InitZelvo,          S::User::NoZeroConfigMsg,     S::User::PACFilesExist,    S::User::DisableOnLAN,
    S::User::DatFileTimeStamp,   S::User::VemoPreferences,     S::User::NuboHelp,         S::User::NuboExit,
    S::User::NuboOpenZelvo,      S::User::NuboTroubleshooting, S::User::NuboDisableRadio, S::User::NuboManualLogin,
    S::User::NuboReauthenticate, S::User::NuboSelectProfile,   S::User::NuboShowStatus,   S::User::NuboDisableOnLAN,
    S::User::NuboPreferences,    S::User::RefreshInterval,     S::User::DataDisplay,      S::User::RSSIUnits,
    S::User::DebugMode};

TEST_F(WgSettingsTest, AbsentKeyOrValueGivesEachDefault) {
    // Defaults as the installation documents them, spelled out so a changed constant is caught.
    const std::vector<DWORD> machineDefaults = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    // Both vectors hold 21 entries, matching the two setting lists.
    const std::vector<DWORD> userDefaults = {0, 0, 0, 0, 0, 1023, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3000, 1, 1, 0};
    // ASSERT rather than EXPECT, so a setting added to one list only stops the test before the
    // loops index past the shorter vector.
    ASSERT_EQ(kMachine.size(), machineDefaults.size());
    ASSERT_EQ(kUser.size(), userDefaults.size());
    for (int pass = 0; pass < 2; ++pass) {
        // First no hive at all, then the key present with an unrelated value.
        if (pass == 1) {
            Settings(Hive::LocalMachine, "\"Other\"=dword:00000007\n");
            Settings(Hive::CurrentUser, "\"Other\"=dword:00000007\n");
        }
        for (size_t i = 0; i < kMachine.size(); ++i) {
            // The call with the extra argument true must return the same default as the plain
            // call.
            EXPECT_EQ(S::MachineDword(kMachine[i]), machineDefaults[i]) << kMachine[i].name;
            EXPECT_EQ(S::MachineDword(kMachine[i], true), machineDefaults[i]) << kMachine[i].name;
        }
        for (size_t i = 0; i < kUser.size(); ++i) EXPECT_EQ(S::UserDword(kUser[i]), userDefaults[i]) << kUser[i].name;
        // The dedicated accessors must agree with the raw defaults at positions 17 and 5 of
        // userDefaults.
        EXPECT_EQ(S::RefreshInterval(), 3000u);
        EXPECT_EQ(S::VemoPreferences(), 1023u);
        // An absent text setting returns the fallback the caller passes in.
        EXPECT_EQ(S::UserText(S::User::SelectedScanColumns, "1,2,3"), "1,2,3");
    }
}

TEST_F(WgSettingsTest, StoredNumbersAreReadUnderTheirNames) {
    std::string machine;
    std::string user;
    // Formats value as eight hex digits, so name "ShowTray" with value 0x101 gives
    // "ShowTray"=dword:00000101 and a newline.
    const auto line = [](const char* name, size_t value) {
        char number[16];
        std::snprintf(number, sizeof(number), "%08zx", value);
        return "\"" + std::string(name) + "\"=dword:" + number + "\n";
    };
    // Each setting gets a distinct number, so a reader that used a neighbour's name would fail;
    // index 2 stores 0x102.
    for (size_t i = 0; i < kMachine.size(); ++i) machine += line(kMachine[i].name, 0x100 + i);
    for (size_t i = 0; i < kUser.size(); ++i) user += line(kUser[i].name, 0x200 + i);
    Settings(Hive::LocalMachine, machine);
    Settings(Hive::CurrentUser, user);
    for (size_t i = 0; i < kMachine.size(); ++i) EXPECT_EQ(S::MachineDword(kMachine[i]), 0x100 + i) << kMachine[i].name;
    for (size_t i = 0; i < kUser.size(); ++i) EXPECT_EQ(S::UserDword(kUser[i]), 0x200 + i) << kUser[i].name;
    // A text where a number belongs counts as absent.
    Settings(Hive::CurrentUser, "\"DataDisplay\"=\"0\"\n");
    // DataDisplay falls back to its default of 1 instead of parsing the text "0".
    EXPECT_EQ(S::UserDword(S::User::DataDisplay), 1u);
}

TEST_F(WgSettingsTest, RangeRulesOfRefreshIntervalAndTrayItems) {
    struct Case {
        std::string stored;
        DWORD refresh;
        DWORD vemo;
    };
    // From these rows, RefreshInterval keeps stored numbers from 10 to 32767 and reads 5000 for
    // other stored numbers, such as 9, 0 or 32768. It reads 3000 when the value is absent or is
    // text. VemoPreferences keeps 0 to 1023, reads any larger number as 1023, and reads text as
    // its default of 1023.
    const std::vector<Case> cases = {
        {"", 3000, 1023},
        {"dword:00000005", 5000, 5},
        {"dword:00009c40", 5000, 1023},  // 40000
        {"dword:00000009", 5000, 9},
        {"dword:0000000a", 10, 10},
        {"dword:00007fff", 32767, 1023},
        {"dword:00008000", 5000, 1023},
        {"dword:000003ff", 1023, 1023},
        {"dword:00000400", 1024, 1023},
        {"dword:000007ff", 2047, 1023},
        {"dword:00000000", 5000, 0},
        {"\"3000\"", 3000, 1023},
    };
    for (const Case& c : cases) {
        // The empty row still writes the key, only without values, so the absent-value defaults
        // are checked against an existing key.
        const std::string lines = c.stored.empty()
                                      ? std::string()
                                      : "\"RefreshInterval\"=" + c.stored + "\n\"VemoPreferences\"=" + c.stored + "\n";
        Settings(Hive::CurrentUser, lines);
        EXPECT_EQ(S::RefreshInterval(), c.refresh) << c.stored;
        EXPECT_EQ(S::VemoPreferences(), c.vemo) << c.stored;
    }
}

TEST_F(WgSettingsTest, MachineValuesStayReadableWithoutWriteAccess) {
    Settings(Hive::LocalMachine, "\"ShowTray\"=dword:00000001\n");
    const std::string before = ReadText(HivePath(Hive::LocalMachine));
    // Marks the machine hive read-only for the code under test; reads must keep working while both
    // forms of SetMachineDword return false.
    setenv("ZELVO_READONLY_HIVES", "HKLM", 1);
    EXPECT_EQ(S::MachineDword(S::Machine::ShowTray), 1u);
    EXPECT_EQ(S::MachineDword(S::Machine::ShowTray, true), 1u);
    EXPECT_FALSE(S::SetMachineDword(S::Machine::ShowTray.name, 0));
    EXPECT_FALSE(S::SetMachineDword(S::Machine::ShowTray.name, 0, true));
    // A refused write must leave the file byte-for-byte as it was.
    EXPECT_EQ(ReadText(HivePath(Hive::LocalMachine)), before);
    // The environment is process-wide, so it is cleared before the test ends; EXPECT failures
    // above do not skip this line.
    unsetenv("ZELVO_READONLY_HIVES");
    EXPECT_TRUE(S::SetMachineDword(S::Machine::ShowTray.name, 0));
    EXPECT_EQ(S::MachineDword(S::Machine::ShowTray), 0u);
}

// No user hive exists at the start, so the writes without a final true fail and create no file, as
// access confirms.
TEST_F(WgSettingsTest, UserWritesCreateTheKeyOnlyWhenAsked) {
    EXPECT_FALSE(S::SetUserDword(S::User::DisableOnLAN.name, 1));
    EXPECT_FALSE(S::SetUserText(S::User::SelectedScanColumns, "7,4"));
    EXPECT_NE(access(HivePath(Hive::CurrentUser).c_str(), F_OK), 0);
    // Passing true lets the write create the key, after which plain writes to the same hive
    // succeed.
    EXPECT_TRUE(S::SetUserDword(S::User::RefreshInterval.name, 1500, true));
    EXPECT_EQ(S::RefreshInterval(), 1500u);
    EXPECT_TRUE(S::SetUserDword(S::User::DisableOnLAN.name, 1));
    EXPECT_EQ(S::UserDword(S::User::DisableOnLAN), 1u);
    EXPECT_TRUE(S::SetUserText(S::User::SelectedScanColumns, "7,4"));
    // The empty fallback proves the text came from the file.
    EXPECT_EQ(S::UserText(S::User::SelectedScanColumns, ""), "7,4");
}

// Changing the file between reads must change the result, so no read may return a value cached
// from an earlier one.
TEST_F(WgSettingsTest, EveryReadSeesTheCurrentFile) {
    Settings(Hive::CurrentUser, "\"RSSIUnits\"=dword:00000000\n");
    EXPECT_EQ(S::UserDword(S::User::RSSIUnits), 0u);
    Settings(Hive::CurrentUser, "\"RSSIUnits\"=dword:00000001\n");
    EXPECT_EQ(S::UserDword(S::User::RSSIUnits), 1u);
}

}  // namespace
