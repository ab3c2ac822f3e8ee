// Shaping of the main window's menus each time they open.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "UiFixture.h"
#include "platform/ResourceMenuBuilder.h"
#include "wmapp/window/WmMainMenuShaper.h"
#include "zelcore/WcProfileData.h"

using MenuShaper = UiTest;

namespace {

// Baseline context that every case edits: an active LEAP profile with the manual prompt on, the
// radio read and in state 0, automatic selection read and off. Vendor, tray, LAN and supplicant
// fields keep the values WmMenuContext gives them.
WmMenuContext RadioOn(int32_t security = WC_SECURITY_LEAP, bool manualPrompt = true) {
    WmMenuContext c;
    c.productName = "Zelvo";
    c.hasActiveProfile = true;
    c.securityType = security;
    c.manualPrompt = manualPrompt;
    c.radioRead = true;
    c.radioState = 0;
    c.apsRead = true;
    c.apsOn = false;
    return c;
}

}  // namespace

// Each case starts from RadioOn, applies one edit, and checks six items' enabled state plus the
// radio item's text, which is left as the menu's own text when the radio could not be read.
TEST_F(MenuShaper, ItemsByRadioSecurityAndSettings) {
    // Items looked at: radio, display, scan list, client software, reauthenticate, manual login.
    const unsigned ids[] = {ID_ACTION_RADIO,          ID_OPTIONS_DISPLAY,
                            ID_OPTIONS_SCAN_LIST,     ID_OPTIONS_CLIENT_SOFTWARE,
                            ID_ACTION_REAUTHENTICATE, ID_ACTION_MANUAL_LOGIN};
    struct Case {
        const char* name;
        std::function<void(WmMenuContext&)> edit;
        // One flag per entry of ids, in the same order.
        bool enabled[6];
        const char* radioText;  // null: the menu's own text
    };
    // In these rows reauthenticate goes off for PSK, for no profile, for automatic selection on or
    // unreadable, and for ActiveSuppType 2. Manual login is on for LEAP or EAP-FAST with the
    // prompt, and also when automatic selection is on or unreadable.
    const Case cases[] = {
        {"radio on, LEAP with prompt", [](WmMenuContext&) {}, {1, 1, 1, 1, 1, 1}, "Disable &Radio"},
        {"EAP-FAST with prompt",
         [](WmMenuContext& c) { c.securityType = WC_SECURITY_EAP_FAST; },
         {1, 1, 1, 1, 1, 1},
         "Disable &Radio"},
        {"LEAP without prompt", [](WmMenuContext& c) { c.manualPrompt = false; }, {1, 1, 1, 1, 1, 0}, "Disable &Radio"},
        {"PEAP: reauthenticate only",
         [](WmMenuContext& c) { c.securityType = WC_SECURITY_PEAP_GTC; },
         {1, 1, 1, 1, 1, 0},
         "Disable &Radio"},
        {"pre-shared key",
         [](WmMenuContext& c) { c.securityType = WC_SECURITY_PSK; },
         {1, 1, 1, 1, 0, 0},
         "Disable &Radio"},
        {"no active profile",
         [](WmMenuContext& c) {
             // Replaces the whole context so every other field takes its default, which leaves no
             // active profile and no security type.
             c = WmMenuContext{.productName = "Zelvo", .radioRead = true, .radioState = 0, .apsRead = true};
         },
         {1, 1, 1, 1, 0, 0},
         "Disable &Radio"},
        // Manual login follows its own final rule, whatever automatic selection says.
        {"automatic selection on", [](WmMenuContext& c) { c.apsOn = true; }, {1, 1, 1, 1, 0, 1}, "Disable &Radio"},
        {"automatic selection unreadable",
         [](WmMenuContext& c) { c.apsRead = false; },
         {1, 1, 1, 1, 0, 1},
         "Disable &Radio"},
        {"radio off by software", [](WmMenuContext& c) { c.radioState = 1; }, {1, 0, 0, 0, 0, 0}, "Enable &Radio"},
        {"radio off by hardware", [](WmMenuContext& c) { c.radioState = 2; }, {0, 0, 0, 0, 0, 0}, "Enable &Radio"},
        {"radio off by both", [](WmMenuContext& c) { c.radioState = 3; }, {0, 0, 0, 0, 0, 0}, "Enable &Radio"},
        {"radio unreadable",
         [](WmMenuContext& c) {
             c.radioRead = false;
             c.radioState = -1;
         },
         {0, 0, 0, 0, 0, 0},
         nullptr},
        {"disable on LAN", [](WmMenuContext& c) { c.disableOnLAN = 1; }, {0, 1, 1, 1, 1, 1}, "Disable &Radio"},
        {"another vendor's tool in control",
         [](WmMenuContext& c) { c.activeSuppType = 2; },
         {1, 1, 1, 1, 0, 0},
         "Disable &Radio"},
    };
    // A fresh RadioOn context per case keeps one row's edit from leaking into the next.
    for (const Case& c : cases) {
        WmMenuContext context = RadioOn();
        c.edit(context);
        const WmMainMenuShaper shape = WmMainMenuShaper::Shape(context);
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(shape.IsEnabled(ids[i], true), c.enabled[i]) << c.name << ", item " << ids[i];
        // Text returns the fallback "menu" when the shaper leaves the radio text alone, which the
        // table marks with null.
        EXPECT_EQ(shape.Text(ID_ACTION_RADIO, "menu"), c.radioText ? QString::fromUtf8(c.radioText) : QString("menu"))
            << c.name;
        // None of these cases hides the radio item; vendor 3 hides it in the next test.
        EXPECT_TRUE(shape.IsPresent(ID_ACTION_RADIO)) << c.name;
    }
}

// Builds a real menu bar from menu resource 129 and shapes the same bar twice, so the second pass
// must replace the texts and visibility set by the first.
TEST_F(MenuShaper, VendorTrayTextAndProductNameOnTheMenuBar) {
    ResourceMenu menu;
    ASSERT_TRUE(ResourceChain::Instance().LoadMenu(129, menu));
    QMenuBar bar;
    ResourceMenuBuilder::FillBar(&bar, menu);

    WmMenuContext c = RadioOn(WC_SECURITY_PSK);
    c.trayEnabled = true;
    c.vendor = 3;
    WmMainMenuShaper::Shape(c).Apply(&bar);
    // Menus are reached by position on the bar: 0 for the action menu, 1 for options, 2 for help.
    QMenu* action = bar.actions().at(0)->menu();
    ASSERT_NE(action, nullptr);
    QAction* radio = ResourceMenuBuilder::FindCommand(action, ID_ACTION_RADIO);
    ASSERT_NE(radio, nullptr);
    EXPECT_FALSE(radio->isVisible());  // vendor 3: no radio item
    ASSERT_NE(ResourceMenuBuilder::FindCommand(action, ID_ACTION_TRAY_ICON), nullptr);
    EXPECT_EQ(ResourceMenuBuilder::FindCommand(action, ID_ACTION_TRAY_ICON)->text(), "Disable &Tray Icon");
    // Reauthenticate is off because RadioOn was given a pre-shared key type.
    EXPECT_FALSE(ResourceMenuBuilder::FindCommand(action, ID_ACTION_REAUTHENTICATE)->isEnabled());
    EXPECT_TRUE(ResourceMenuBuilder::FindCommand(action, ID_ACTION_EXIT)->isEnabled());
    QMenu* help = bar.actions().at(2)->menu();
    // The about item's text carries the context's product name.
    EXPECT_EQ(ResourceMenuBuilder::FindCommand(help, ID_HELP_ABOUT)->text(), "&About Zelvo");

    // Shaping again on the next opening gives the same texts (the product name is in place).
    c.trayEnabled = false;
    c.vendor = 0;
    c.radioState = 1;
    WmMainMenuShaper::Shape(c).Apply(&bar);
    EXPECT_EQ(ResourceMenuBuilder::FindCommand(help, ID_HELP_ABOUT)->text(), "&About Zelvo");
    EXPECT_EQ(ResourceMenuBuilder::FindCommand(action, ID_ACTION_TRAY_ICON)->text(), "Enable &Tray Icon");
    // Vendor 0 brings the radio item back, now with the software-off text.
    EXPECT_TRUE(radio->isVisible());
    EXPECT_EQ(radio->text(), "Enable &Radio");
    QMenu* options = bar.actions().at(1)->menu();
    // A radio switched off in software disables display, as in the table above.
    EXPECT_FALSE(ResourceMenuBuilder::FindCommand(options, ID_OPTIONS_DISPLAY)->isEnabled());
}

using MenuShaperSim = SimUiTest;

// Vendor and DisableOnLAN are written to the settings first, so Gather is seen picking them up
// alongside the adapter's profile and radio.
TEST_F(MenuShaperSim, ContextFromTheAdapter) {
    WcProfile* home = HomeProfile();
    ASSERT_TRUE(Connect(home));
    ASSERT_TRUE(WgSettings::SetMachineDword("Vendor", 3, true));
    ASSERT_TRUE(WgSettings::SetUserDword("DisableOnLAN", 1, true));
    WmMenuContext c = WmMainMenuShaper::Gather(*m_source, false, true, false);
    EXPECT_TRUE(c.hasActiveProfile);
    EXPECT_EQ(c.securityType, WC_SECURITY_PSK);
    EXPECT_TRUE(c.radioRead);
    EXPECT_EQ(c.radioState, 0);
    EXPECT_TRUE(c.apsRead);
    EXPECT_EQ(c.vendor, 3u);
    EXPECT_EQ(c.disableOnLAN, 1u);
    EXPECT_EQ(c.productName, "Zelvo");

    // A forced radio-read failure makes Gather report radioRead false, and Shape then disables
    // display as in the "radio unreadable" case.
    SimControl::FailNext("WcAdapterDriver::GetRadioState", WC_STATUS_FAILURE, SimControl::kForever);
    c = WmMainMenuShaper::Gather(*m_source, false, true, false);
    EXPECT_FALSE(c.radioRead);
    EXPECT_FALSE(WmMainMenuShaper::Shape(c).IsEnabled(ID_OPTIONS_DISPLAY));
}
