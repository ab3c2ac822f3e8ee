// The program's dialogs and pages take every text from the string tables, so a locale library
// translates them all: the same windows in English and in German.
#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>

#include "ResourceTestSupport.h"
#include "wmapp/status/WmAbout.h"
#include "wmapp/status/WmHistoryPage.h"
#include "wmapp/tray/WmTrayPreferencesDlg.h"

// Builds the preferences dialog, history page and About box twice: once with only the built-in
// tables, and once with the German program and library pair loaded on top. It then compares their
// texts.
TEST_F(ResourceTest, PreferencesAndHistoryTextsComeFromTheTables) {
    WmResources::Register();
    // The OEM library is loaded once and serves both cases.
    Load(BinDir() + "/oemres.so");
    const struct {
        const char* locale;  // library pair loaded on top of the built-in tables, none for English
        const char* caption;
        const char* autostart;
        const char* menuGroup;
        const char* cancel;
        const char* clear;
        const char* save;
        const char* about;
    } cases[] = {
        {nullptr, "System Tray Utility Preferences", "Run the program automatically when I log in", "Menu Options",
         "Cancel", "Clear", "Save", "About"},
        {"loc7", "Einstellungen des Infobereichs", "Programm automatisch bei meiner Anmeldung starten", "Menüoptionen",
         "Abbrechen", "Leeren", "Speichern", "Info"},
    };
    for (const auto& c : cases) {
        // The German case loads both the Zelvo and the zelgui library because the dialogs take
        // texts from both tables. Both are unloaded at the end of the iteration.
        std::vector<ResourceLibrary*> locale;
        if (c.locale) {
            locale.push_back(Load(BinDir() + "/Zelvo" + c.locale + ".so"));
            locale.push_back(Load(BinDir() + "/zelgui" + c.locale + ".so"));
        }
        WmTrayPreferencesDlg dlg(nullptr);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dlg.ControlText(WmTrayPreferencesDlg::IDC_AUTOSTART), QString::fromUtf8(c.autostart));
        EXPECT_EQ(dlg.ControlText(WmTrayPreferencesDlg::IDC_MENU_GROUP), QString::fromUtf8(c.menuGroup));
        // The item list's accessible name is the menu group's label, so it changes language with
        // it.
        EXPECT_EQ(dlg.ItemList()->accessibleName(), QString::fromUtf8(c.menuGroup));
        EXPECT_EQ(dlg.ControlText(WmTrayPreferencesDlg::IDCANCEL), QString::fromUtf8(c.cancel));
        // These controls are only required to have some text, not a particular one.
        for (int id :
             {WmTrayPreferencesDlg::IDC_STARTUP_GROUP, WmTrayPreferencesDlg::IDC_MENU_TEXT, WmTrayPreferencesDlg::IDOK})
            EXPECT_FALSE(dlg.ControlText(id).isEmpty()) << id;

        WmHistoryPage page;
        page.EnsureInitialized();
        EXPECT_EQ(page.ControlText(WmHistoryPage::IDC_CLEAR), QString::fromUtf8(c.clear));
        EXPECT_EQ(page.ControlText(WmHistoryPage::IDC_SAVE), QString::fromUtf8(c.save));
        // The history editor's accessible name follows the page caption in either language.
        EXPECT_EQ(page.ControlAs<QPlainTextEdit>(WmHistoryPage::IDC_HISTORY)->accessibleName(), page.Caption());
        EXPECT_FALSE(page.Caption().isEmpty());

        WmAbout about(nullptr);
        about.OnInitDialog();
        EXPECT_EQ(about.Caption(), QString::fromUtf8(c.about));
        // The title stays "Zelvo" in both languages.
        EXPECT_EQ(about.ControlText(WmAbout::IDC_TITLE), "Zelvo");
        for (ResourceLibrary* library : locale) ResourceChain::Instance().Unload(library);
    }
}
