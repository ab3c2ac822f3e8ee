// The tray preferences: stored flags, the offered items, first-run rules, the Preferences dialog
// and the autostart entry.
#include <QListWidget>
#include <QPushButton>

#include "UiFixture.h"
#include "wmapp/tray/WmTrayPreferences.h"
#include "wmapp/tray/WmTrayPreferencesDlg.h"

namespace {

// Reads a whole file into a string; a file that cannot be opened gives an empty string, so the
// find() checks that use it then fail.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Presses the dialog's OK (1) or Cancel (2) button as a user would.
void Press(WmTrayPreferencesDlg& dlg, int button) {
    // ASSERT_NE inside a void helper returns only from Press when it fails, so the calling test
    // goes on running after a missing button.
    auto* control = dlg.ControlAs<QPushButton>(button);
    ASSERT_NE(control, nullptr);
    control->click();
}

// Builds one string per row: the item's text, followed by " [x]" when the row is checked. A single
// comparison then checks both the order of the offered items and their check states.
QStringList DialogItems(WmTrayPreferencesDlg& dlg) {
    QStringList items;
    for (int row = 0; row < dlg.ItemCount(); ++row)
        items << dlg.ItemText(row) + QString::fromUtf8(dlg.IsItemChecked(row) ? " [x]" : "");
    return items;
}

}  // namespace

using TrayPreferences = UiTest;

// Each case stores a mask under VemoPreferences, or nothing for ~0, then builds fresh preferences
// and a dialog. With mask 0 no item is listed, and with 0x3 only Help and Exit are. Every item's
// own shown flag is independent of whether the dialog offers it.
TEST_F(TrayPreferences, OfferedItemsByMask) {
    const struct {
        DWORD mask;  // ~0: no value stored
        QStringList items;
    } cases[] = {
        {~0u,
         {"Help [x]", "Exit [x]", "Open Zelvo [x]", "Disable Radio [x]", "Manual Login [x]", "Reauthenticate [x]",
          "Select Profile [x]", "Show Connection Status [x]", "Disable WLAN if LAN is Connected [x]"}},
        {0, {}},
        {0x3, {"Help [x]", "Exit [x]"}},
        {0x208, {"Disable WLAN if LAN is Connected [x]"}},  // Troubleshooting needs the driver's OEM features
        {1024,
         {"Help [x]", "Exit [x]", "Open Zelvo [x]", "Disable Radio [x]", "Manual Login [x]", "Reauthenticate [x]",
          "Select Profile [x]", "Show Connection Status [x]", "Disable WLAN if LAN is Connected [x]"}},
        {0xFFFFFFFF,
         {"Help [x]", "Exit [x]", "Open Zelvo [x]", "Disable Radio [x]", "Manual Login [x]", "Reauthenticate [x]",
          "Select Profile [x]", "Show Connection Status [x]", "Disable WLAN if LAN is Connected [x]"}},
    };
    for (const auto& c : cases) {
        if (c.mask != ~0u) {
            ASSERT_TRUE(WgSettings::SetUserDword("VemoPreferences", c.mask, true));
        }
        WmTrayPreferences preferences(nullptr);
        WmTrayPreferencesDlg dlg(&preferences);
        dlg.OnInitDialog();
        EXPECT_EQ(DialogItems(dlg), c.items) << c.mask;
        // Offered or not, every item keeps its own shown flag for the menu.
        EXPECT_TRUE(preferences.IsShown(WmTrayPreferences::ITEM_EXIT)) << c.mask;
    }
    // The default 1 is passed, so reading 0 proves that a value was written for Troubleshooting
    // during the loop.
    EXPECT_EQ(WgSettings::UserDword("NuboTroubleshooting", 1), 0u);  // no OEM features: hidden for good once stored
}

TEST_F(TrayPreferences, LookupsAndStoredFlags) {
    ASSERT_TRUE(WgSettings::SetUserDword("NuboReauthenticate", 0, true));
    WmTrayPreferences preferences(nullptr);
    // There are eleven entries, so indexes run from 0 to 10 and SetItemShown(11, ...) below is
    // refused with false.
    EXPECT_EQ(preferences.Count(), 11);
    EXPECT_FALSE(preferences.IsShown(WmTrayPreferences::ITEM_REAUTHENTICATE));
    // Text lookup ignores case: "show connection STATUS" finds the status item. Unknown text gives
    // -1, and so does command 0.
    EXPECT_EQ(preferences.FindByText("show connection STATUS"), WmTrayPreferences::ITEM_SHOW_STATUS);
    EXPECT_EQ(preferences.FindByText("Open Zelvo"), WmTrayPreferences::ITEM_OPEN);
    EXPECT_EQ(preferences.FindByText("nothing"), -1);
    EXPECT_EQ(preferences.FindByCommand(32781), WmTrayPreferences::PREFERENCES);
    EXPECT_EQ(preferences.FindByCommand(0), -1);
    EXPECT_FALSE(preferences.SetItemShown(11, false));

    // A value was already stored at the start of this test, and here changes are written at once.
    // The flag reads back 1 and NuboPreferences reads 0; the 7 passed as the default comes back
    // only when nothing was stored.
    EXPECT_TRUE(preferences.SetItemShown(WmTrayPreferences::ITEM_REAUTHENTICATE, true));
    EXPECT_EQ(WgSettings::UserDword("NuboReauthenticate", 7), 1u);
    EXPECT_TRUE(preferences.SetItemShown(WmTrayPreferences::PREFERENCES, false));
    EXPECT_EQ(WgSettings::UserDword("NuboPreferences", 7), 0u);
}

// Nothing is stored before this object is built. A change without the third argument returns false
// and lives only in this object. Passing true as the third argument returns true and writes the
// value.
TEST_F(TrayPreferences, OnlyTheUsersChoiceMakesTheSettingsKey) {
    WmTrayPreferences preferences(nullptr);  // no OEM features: Troubleshooting hidden, key not made
    EXPECT_FALSE(preferences.IsShown(WmTrayPreferences::ITEM_TROUBLESHOOTING));
    // The default 7 comes back, so hiding Troubleshooting on construction stored nothing here.
    EXPECT_EQ(WgSettings::UserDword("NuboTroubleshooting", 7), 7u);
    EXPECT_FALSE(preferences.SetItemShown(WmTrayPreferences::ITEM_HELP, false));  // skipped, kept for this run
    EXPECT_FALSE(preferences.IsShown(WmTrayPreferences::ITEM_HELP));
    EXPECT_EQ(WgSettings::UserDword("NuboHelp", 7), 7u);
    EXPECT_TRUE(preferences.SetItemShown(WmTrayPreferences::ITEM_EXIT, false, true));
    EXPECT_EQ(WgSettings::UserDword("NuboExit", 7), 0u);
}

class FirstRun : public SimUiTest {};

// With InitZelvo stored as 1, this is treated as the first run, and the machine's tray limit
// applies. Open is hidden and stored as 0, and the offered mask is written. With Vendor 3 stored,
// Radio is left out of the offered items while its shown flag stays true, so offered and shown are
// separate states.
TEST_F(FirstRun, LimitedTrayHidesOpenAndStoresTheOfferedMask) {
    ASSERT_TRUE(WgSettings::SetUserDword("InitZelvo", 1, true));
    ASSERT_TRUE(WgSettings::SetMachineDword("LimitTrayFunctionalities", 1, true));
    ASSERT_TRUE(WgSettings::SetMachineDword("Vendor", 3, true));
    WmTrayPreferences preferences(m_source.get());
    EXPECT_FALSE(preferences.IsShown(WmTrayPreferences::ITEM_OPEN));
    EXPECT_EQ(WgSettings::UserDword("NuboOpenZelvo", 7), 0u);
    EXPECT_EQ(WgSettings::UserDword("VemoPreferences", 7), 0x3FBu);  // all but Open
    EXPECT_FALSE(preferences.ItemAt(WmTrayPreferences::ITEM_OPEN)->offered);
    EXPECT_FALSE(preferences.ItemAt(WmTrayPreferences::ITEM_RADIO)->offered);  // vendor 3
    EXPECT_TRUE(preferences.IsShown(WmTrayPreferences::ITEM_RADIO));
}

// Without InitZelvo, the same tray limit changes nothing: Open stays shown and VemoPreferences
// keeps the default 7, so it was never written.
TEST_F(FirstRun, NotFirstRunLeavesTheMaskAlone) {
    ASSERT_TRUE(WgSettings::SetMachineDword("LimitTrayFunctionalities", 1, true));
    WmTrayPreferences preferences(m_source.get());
    EXPECT_TRUE(preferences.IsShown(WmTrayPreferences::ITEM_OPEN));
    EXPECT_EQ(WgSettings::UserDword("VemoPreferences", 7), 7u);
}

// Writes changed content into the administrator file in the program folder. The first object,
// built without DatFileReq, never imports it and leaves InitZelvo unset. Once DatFileReq is 1,
// construction imports the file exactly once and InitZelvo becomes 1, so the tray limit hides Open
// as on a first run.
TEST_F(FirstRun, ChangedAdministratorFileMarksTheFirstRun) {
    { std::ofstream(m_root + "/app/KovantaAdminConfig.dat") << "changed"; }
    SimControl::ResetCounts();
    { WmTrayPreferences without(m_source.get()); }  // not asked for: the file is not looked at
    EXPECT_EQ(SimControl::CallCount("WcConfigManager::ImportAdminConfig"), 0u);
    EXPECT_EQ(WgSettings::UserDword("InitZelvo", 7), 7u);

    ASSERT_TRUE(WgSettings::SetMachineDword("DatFileReq", 1, true));
    ASSERT_TRUE(WgSettings::SetMachineDword("LimitTrayFunctionalities", 1, true));
    WmTrayPreferences preferences(m_source.get());
    EXPECT_EQ(SimControl::CallCount("WcConfigManager::ImportAdminConfig"), 1u);
    // A user without settings yet: first run, so the administrator's tray limit applies.
    EXPECT_EQ(WgSettings::UserDword("InitZelvo", 7), 1u);
    EXPECT_FALSE(preferences.IsShown(WmTrayPreferences::ITEM_OPEN));
}

using PreferencesDialog = UiTest;

// Unchecks Exit, checks autostart and presses OK. The dialog is accepted and writes only the
// changed flag. It also updates the preferences object it was given and writes a desktop entry at
// AutostartFile(), under m_root.
TEST_F(PreferencesDialog, OkStoresChecksAndAutostart) {
    WmTrayPreferences preferences(nullptr);
    WmTrayPreferencesDlg dlg(&preferences);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.Caption(), "System Tray Utility Preferences");
    EXPECT_FALSE(dlg.IsChecked(WmTrayPreferencesDlg::IDC_AUTOSTART));
    ASSERT_EQ(dlg.ItemText(1), "Exit");
    ASSERT_TRUE(dlg.SetItemChecked(1, false));
    ASSERT_TRUE(dlg.SetChecked(WmTrayPreferencesDlg::IDC_AUTOSTART, true));
    Press(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(WgSettings::UserDword("NuboExit", 7), 0u);
    EXPECT_EQ(WgSettings::UserDword("NuboHelp", 7), 7u);  // unchanged items write nothing
    EXPECT_FALSE(preferences.IsShown(WmTrayPreferences::ITEM_EXIT));

    const std::string file = m_root + "/autostart/zelvo.desktop";
    EXPECT_EQ(WmTrayPreferences::AutostartFile(), file);
    const std::string entry = ReadFile(file);
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    // The Exec line puts the program path under m_root/app in double quotes and adds -nogui.
    EXPECT_NE(entry.find("Exec=\"" + m_root + "/app/Zelvo\" -nogui\n"), std::string::npos) << entry;

    // Opening again shows what was stored; switching autostart off removes the entry.
    WmTrayPreferences again(nullptr);
    // A new object and dialog start only from stored state. The checks below therefore prove that
    // the first OK stored both the Exit flag and the autostart entry. Calling OnOK directly with
    // autostart off then deletes the entry file.
    WmTrayPreferencesDlg second(&again);
    second.OnInitDialog();
    EXPECT_TRUE(second.IsChecked(WmTrayPreferencesDlg::IDC_AUTOSTART));
    EXPECT_FALSE(second.IsItemChecked(1));
    second.SetChecked(WmTrayPreferencesDlg::IDC_AUTOSTART, false);
    second.OnOK();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Cancel comes after unchecking Help and checking autostart. Every stored value and the in-memory
// Help flag stay as they were, and the autostart folder is not even created.
TEST_F(PreferencesDialog, CancelStoresNothing) {
    WmTrayPreferences preferences(nullptr);
    WmTrayPreferencesDlg dlg(&preferences);
    dlg.OnInitDialog();
    dlg.SetItemChecked(0, false);
    dlg.SetChecked(WmTrayPreferencesDlg::IDC_AUTOSTART, true);
    Press(dlg, 2);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(WgSettings::UserDword("NuboHelp", 7), 7u);
    EXPECT_TRUE(preferences.IsShown(WmTrayPreferences::ITEM_HELP));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/autostart"));
}

// In the Exec line a percent sign is doubled. Each $ or double quote gets two backslashes in the
// file: one for the Exec quoting and one for the escaping of string values in the desktop entry
// format. A space needs only the surrounding quotes.
TEST_F(PreferencesDialog, AutostartEntryQuotesThePath) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/zelvo/Zelvo", "Exec=\"/opt/zelvo/Zelvo\" -nogui\n"},
        {"/home/a b/Zelvo", "Exec=\"/home/a b/Zelvo\" -nogui\n"},
        {"/x/100%/Zelvo", "Exec=\"/x/100%%/Zelvo\" -nogui\n"},
        {"/x/$HOME/\"q\"/Zelvo", "Exec=\"/x/\\\\$HOME/\\\\\"q\\\\\"/Zelvo\" -nogui\n"},
    };
    for (const auto& c : cases) {
        const std::string entry = WmTrayPreferences::AutostartEntry(c.path, "Zelvo\nInjected=1");
        EXPECT_NE(entry.find(c.exec), std::string::npos) << entry;
        EXPECT_EQ(entry.find("\nInjected=1"), std::string::npos);  // a name never adds a line
    }
}

// A plain file sits at m_root/autostart, so the folder for the entry cannot be made. SetAutostart
// returns false, IsAutostart stays false, and the failure line goes to the trace file that Trace()
// reads.
TEST_F(PreferencesDialog, UnwritableAutostartFolderKeepsTheOldState) {
    // A file where the folder should be: the entry cannot be written.
    { std::ofstream(m_root + "/autostart") << "x"; }
    WmTrayPreferences preferences(nullptr);
    EXPECT_FALSE(preferences.SetAutostart(true));
    EXPECT_FALSE(preferences.IsAutostart());
    EXPECT_NE(Trace().find("WmTrayPreferences::SetAutostart() Failed to write"), std::string::npos);
}

// show() alone loads the dialog from stored values; OnInitDialog is never called here. An uncheck
// of row 0 (Help) that is cancelled is gone on the next show. An uncheck accepted with OK survives
// the next show and is stored as 0.
TEST_F(PreferencesDialog, EveryOpeningStartsFromWhatIsStored) {
    WmTrayPreferences preferences(nullptr);
    WmTrayPreferencesDlg dlg(&preferences);
    dlg.show();
    ASSERT_TRUE(dlg.IsItemChecked(0));
    dlg.SetItemChecked(0, false);
    Press(dlg, 2);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();  // opened again: the cancelled change is gone
    EXPECT_TRUE(dlg.IsItemChecked(0));
    dlg.SetItemChecked(0, false);
    Press(dlg, 1);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    EXPECT_FALSE(dlg.IsItemChecked(0));
    EXPECT_EQ(WgSettings::UserDword("NuboHelp", 7), 0u);
    dlg.hide();
}
