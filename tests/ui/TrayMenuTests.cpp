// The tray menu: menu 149 shaped by the link, the profiles and the user's menu preferences.
#include <QMenu>
#include <QPointer>

#include "UiFixture.h"
#include "platform/FakeTrayIcon.h"
#include "platform/ResourceMenuBuilder.h"
#include "wmapp/tray/WmTrayIcon.h"
#include "wmapp/tray/WmTrayMenu.h"
#include "wmapp/tray/WmTrayPreferences.h"

// Fixture for menu building without the simulator. Input is a baseline with the radio on, a PSK
// profile active, two profiles and automatic selection readable but off, and Full is the menu
// expected from it.
class TrayMenu : public UiTest {
protected:
    static WmTrayMenuInput Input() {
        WmTrayMenuInput in;
        in.menu.productName = "Zelvo";
        in.menu.hasActiveProfile = true;
        in.menu.securityType = WC_SECURITY_PSK;
        in.menu.radioRead = true;
        in.menu.radioState = 0;
        in.menu.apsRead = true;
        in.hasAdapterConfig = true;
        // Two profiles with an autoProfileCount of 2 bring the Use Auto Profile Selection item and
        // its separator; the one-profile case shows that with one of each they disappear.
        in.autoProfileCount = 2;
        // The second field of each profile is its disabled flag, which the disabled-profile case
        // sets.
        in.profiles = {{"Home", false, true}, {"Office", false, true}};
        in.activeProfileName = "Home";
        return in;
    }

    // Loads menu resource 149, shapes it with Build from the input and preferences, fills a real
    // QMenu and returns the fake's line-by-line description. When names is given it receives the
    // profile names, whose positions ProfileForCommand maps commands to.
    QStringList Lines(const WmTrayMenuInput& in, std::vector<std::string>* names = nullptr) {
        ResourceMenu resource;
        EXPECT_TRUE(ResourceChain::Instance().LoadMenu(149, resource));
        // These preferences have no status source, but they still reflect the user settings
        // written by the preference tests, because Lines is called after each write.
        WmTrayPreferences preferences(nullptr);
        QMenu menu;
        WmTrayMenu::Fill(&menu, WmTrayMenu::Build(resource, in, preferences, names));
        // In the description, "-" is a separator, two leading spaces mark a submenu item, " *"
        // marks the default, " [x]" a checked item and " (off)" a grayed one.
        return FakeTrayIcon::Describe(&menu);
    }

    static QStringList Full() {
        return {"E&xit",
                "-",
                "&Open Zelvo...",
                "-",
                "&Preferences...",
                "-",
                "Disable &Radio",
                "Manual &Login (off)",
                "Rea&uthenticate (off)",
                "-",
                "Show Connection Status *",
                "Select Profile",
                "  Use Auto Profile Selection",
                "  -",
                "  Home [x]",
                "  Office",
                "Select &Client Software",
                "  Zelvo [x]",
                "  System Wireless Service",
                "-",
                "Disable WLAN if LAN is Connected"};
    }
};

// names holds the profile names in the order they appear in the Select Profile submenu.
TEST_F(TrayMenu, AllItemsWithTheRadioOn) {
    std::vector<std::string> names;
    EXPECT_EQ(Lines(Input(), &names), Full());
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Office"}));
}

// Each case edits the baseline input and applies its expected changes to a copy of Full, so those
// edits are the only difference from the full menu.
TEST_F(TrayMenu, ByLinkAndProfiles) {
    struct Case {
        const char* name;
        std::function<void(WmTrayMenuInput&)> edit;
        std::function<void(QStringList&)> expect;  // applied to the full menu
    };
    // ASSERT inside a lambda only returns from the lambda, so a missing line records a fatal
    // failure but the case still goes on to the comparison.
    auto replace = [](QStringList& l, const char* from, const char* to) {
        const qsizetype at = l.indexOf(QString::fromUtf8(from));
        ASSERT_GE(at, 0) << from;
        l[at] = QString::fromUtf8(to);
    };
    const Case cases[] = {
        {"radio off: choices grayed", [](WmTrayMenuInput& in) { in.menu.radioState = 1; },
         [&](QStringList& l) {
             // With the radio off, every choice in both submenus is grayed and the radio item
             // turns into Enable.
             replace(l, "Disable &Radio", "Enable &Radio");
             replace(l, "  Use Auto Profile Selection", "  Use Auto Profile Selection (off)");
             replace(l, "  Home [x]", "  Home [x] (off)");
             replace(l, "  Office", "  Office (off)");
             replace(l, "  Zelvo [x]", "  Zelvo [x] (off)");
             replace(l, "  System Wireless Service", "  System Wireless Service (off)");
         }},
        {"vendor 3: no radio item, Open is the default", [](WmTrayMenuInput& in) { in.menu.vendor = 3; },
         [&](QStringList& l) {
             // Without the radio item the submenus go in one place further down, after the separator.
             l = QStringList{"E&xit",
                             "-",
                             "&Open Zelvo... *",
                             "-",
                             "&Preferences...",
                             "-",
                             "Manual &Login (off)",
                             "Rea&uthenticate (off)",
                             "-",
                             "Show Connection Status",
                             "-",
                             "Select Profile",
                             "  Use Auto Profile Selection",
                             "  -",
                             "  Home [x]",
                             "  Office",
                             "Select &Client Software",
                             "  Zelvo [x]",
                             "  System Wireless Service",
                             "Disable WLAN if LAN is Connected"};
         }},
        {"automatic selection on", [](WmTrayMenuInput& in) { in.menu.apsOn = true; },
         [&](QStringList& l) {
             // With automatic selection on, its item is checked and no profile carries the check,
             // even though Home is active.
             replace(l, "  Use Auto Profile Selection", "  Use Auto Profile Selection [x]");
             replace(l, "  Home [x]", "  Home");
         }},
        {"one profile: no automatic selection item",
         [](WmTrayMenuInput& in) {
             in.autoProfileCount = 1;
             in.profiles.pop_back();
         },
         [&](QStringList& l) {
             // removeAll("  -") drops only the submenu separator; top-level separators are "-"
             // with no leading spaces.
             l.removeAll("  Use Auto Profile Selection");
             l.removeAll("  -");
             l.removeAll("  Office");
         }},
        {"host based EAP: no automatic selection item, reauthenticate",
         [](WmTrayMenuInput& in) { in.menu.securityType = WC_SECURITY_HOST_BASED_EAP; },
         [&](QStringList& l) {
             // Host-based EAP removes automatic selection despite two profiles, and it enables
             // Reauthenticate.
             l.removeAll("  Use Auto Profile Selection");
             l.removeAll("  -");
             replace(l, "Rea&uthenticate (off)", "Rea&uthenticate");
         }},
        {"LEAP with prompt: login and reauthenticate",
         [](WmTrayMenuInput& in) {
             in.menu.securityType = WC_SECURITY_LEAP;
             in.menu.manualPrompt = true;
         },
         [&](QStringList& l) {
             replace(l, "Manual &Login (off)", "Manual &Login");
             replace(l, "Rea&uthenticate (off)", "Rea&uthenticate");
         }},
        {"a disabled profile, names compared exactly",
         [](WmTrayMenuInput& in) {
             // "home" differs from "Home" only in case, and no profile ends up checked, so names
             // are compared case-sensitively.
             in.profiles[1].disabled = true;
             in.activeProfileName = "home";
         },
         [&](QStringList& l) {
             replace(l, "  Office", "  Office (Disabled)");
             replace(l, "  Home [x]", "  Home");
         }},
        {"no adapter configuration: empty profile submenu", [](WmTrayMenuInput& in) { in.hasAdapterConfig = false; },
         [&](QStringList& l) {
             // Without adapter configuration the Select Profile submenu is left with no items, but
             // the submenu itself stays.
             l.removeAll("  Use Auto Profile Selection");
             l.removeAll("  -");
             l.removeAll("  Home [x]");
             l.removeAll("  Office");
         }},
        {"disable on LAN", [](WmTrayMenuInput& in) { in.menu.disableOnLAN = 1; },
         [&](QStringList& l) {
             // Disable-on-LAN checks its own item and grays the radio item.
             replace(l, "Disable &Radio", "Disable &Radio (off)");
             replace(l, "Disable WLAN if LAN is Connected", "Disable WLAN if LAN is Connected [x]");
         }},
        {"radio toggle running", [](WmTrayMenuInput& in) { in.menu.radioToggleBusy = true; },
         [&](QStringList& l) {
             // A radio toggle in progress grays both the radio item and Open.
             replace(l, "Disable &Radio", "Disable &Radio (off)");
             replace(l, "&Open Zelvo...", "&Open Zelvo... (off)");
         }},
        {"system wireless service in control", [](WmTrayMenuInput& in) { in.menu.activeSuppType = 1; },
         [&](QStringList& l) {
             // An activeSuppType of 1 moves the check from the first client entry to the system
             // service.
             replace(l, "  Zelvo [x]", "  Zelvo");
             replace(l, "  System Wireless Service", "  System Wireless Service [x]");
         }},
    };
    for (const Case& c : cases) {
        WmTrayMenuInput in = Input();
        c.edit(in);
        QStringList expected = Full();
        c.expect(expected);
        EXPECT_EQ(Lines(in), expected) << c.name;
    }
}

// Each case writes a user setting as 0 to hide one item and expects the lines at the listed
// positions of Full to disappear. It then writes 1 back so the next case starts from the full
// menu. For example, hiding Exit removes positions 0 and 1, so no separator is left leading the
// menu.
TEST_F(TrayMenu, ByPreferences) {
    const struct {
        const char* value;
        std::vector<int> gone;  // positions in the full menu of the lines that disappear
    } cases[] = {
        {"NuboPreferences", {4, 5}},    {"NuboExit", {0, 1}},  // and the separator left at the top
        {"NuboDisableRadio", {6}},      {"NuboSelectProfile", {11, 12, 13, 14, 15}},
        {"NuboDisableOnLAN", {19, 20}},  // and the separator left at the bottom
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WgSettings::SetUserDword(c.value, 0, true));
        QStringList expected = Full();
        // Positions are removed from the highest down so the lower ones stay valid; removing 4
        // first would shift the line at 5 onto 4.
        for (auto it = c.gone.rbegin(); it != c.gone.rend(); ++it) expected.removeAt(*it);
        // Hiding Select Profile changes more than the listed lines, because a separator comes in
        // before the client software submenu, so a full expected list replaces the computed one.
        if (std::string(c.value) == "NuboSelectProfile") {
            // The client software submenu goes after the separator; no other separator is lost.
            expected = QStringList{"E&xit",
                                   "-",
                                   "&Open Zelvo...",
                                   "-",
                                   "&Preferences...",
                                   "-",
                                   "Disable &Radio",
                                   "Manual &Login (off)",
                                   "Rea&uthenticate (off)",
                                   "-",
                                   "Show Connection Status *",
                                   "-",
                                   "Select &Client Software",
                                   "  Zelvo [x]",
                                   "  System Wireless Service",
                                   "Disable WLAN if LAN is Connected"};
        }
        EXPECT_EQ(Lines(Input()), expected) << c.value;
        ASSERT_TRUE(WgSettings::SetUserDword(c.value, 1, true));
    }
}

// Worked values: 32900 gives Home and 32901 gives Office, the first and second names. 32902 is one
// past the end, 32899 one before the start and 33302 far out, and each is not found with name
// staying empty.
TEST(TrayMenuCommands, ProfileByCommand) {
    const std::vector<std::string> names = {"Home", "Office"};
    const struct {
        unsigned command;
        bool found;
        const char* name;
    } cases[] = {
        {32900, true, "Home"}, {32901, true, "Office"}, {32902, false, ""}, {32899, false, ""}, {33302, false, ""}};
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(WmTrayMenu::ProfileForCommand(names, c.command, name), c.found) << c.command;
        EXPECT_EQ(name, c.name) << c.command;
    }
}

// Hiding Show Connection Status moves the default marker to Open, and hiding Open as well leaves
// no item marked as default.
TEST_F(TrayMenu, ShowConnectionStatusHiddenMakesOpenTheDefault) {
    ASSERT_TRUE(WgSettings::SetUserDword("NuboShowStatus", 0, true));
    const QStringList lines = Lines(Input());
    EXPECT_TRUE(lines.contains("&Open Zelvo... *"));
    EXPECT_FALSE(lines.contains("Show Connection Status"));
    ASSERT_TRUE(WgSettings::SetUserDword("NuboOpenZelvo", 0, true));
    // Joining all lines and searching for "*" checks that no line carries the default marker.
    EXPECT_FALSE(Lines(Input()).join("").contains("*"));  // no default action left
}

using TrayMenuSim = SimUiTest;

// Three stored profiles, the third made private to another user. The menu shows that profile as
// disabled but still lists it in names, so each profile's command follows the stored order.
TEST_F(TrayMenuSim, OpensFromTheTrayWithTheStoredProfiles) {
    WcProfile* home = HomeProfile("Home");
    HomeProfile("Spare");
    WcProfile* other = HomeProfile("Other");
    WcProfileData data;
    // The data is read, its owner fields are changed and the whole is written back.
    ASSERT_EQ(other->GetData(&data), WC_STATUS_SUCCESS);
    data.ownerScope = WC_OWNER_SCOPE_PRIVATE;  // another user's: not usable here
    data.ownerUserName = "somebody-else";
    ASSERT_EQ(other->SetData(&data), WC_STATUS_SUCCESS);
    ASSERT_TRUE(Connect(home));
    WmTrayPreferences preferences(m_source.get());
    auto* fake = new FakeTrayIcon;
    WmTrayIcon tray(m_source.get(), &preferences, std::unique_ptr<TrayIcon>(fake));
    std::vector<std::string> names;
    // The builder runs on every OpenMenu, refilling names from the simulated source through the
    // user's preferences.
    tray.SetMenuBuilder(
        [&](QMenu* menu) { EXPECT_TRUE(WmTrayMenu::BuildMenu(menu, *m_source, preferences, true, false, &names)); });
    std::vector<unsigned> commands;
    tray.SetCommandHandler([&](unsigned id) { commands.push_back(id); });

    const QStringList lines = fake->OpenMenu();
    EXPECT_TRUE(lines.contains("  Home [x]")) << lines.join("|").toStdString();
    EXPECT_TRUE(lines.contains("  Spare"));
    EXPECT_TRUE(lines.contains("  Other (Disabled)"));
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Spare", "Other"}));

    // Choosing an item hands its command to the window.
    QAction* spare = ResourceMenuBuilder::FindCommand(fake->Menu(), ID_TRAY_PROFILE_FIRST + 1);
    ASSERT_NE(spare, nullptr);
    spare->trigger();
    EXPECT_EQ(commands, (std::vector<unsigned>{ID_TRAY_PROFILE_FIRST + 1}));
}

// Each opening rebuilds the menu, and the submenus made for the previous opening must be deleted
// rather than piling up as children of the tray menu.
TEST_F(TrayMenuSim, RebuildingFreesTheSubmenusOfTheLastOpening) {
    ASSERT_TRUE(Connect(HomeProfile("Home")));
    WmTrayPreferences preferences(m_source.get());
    auto* fake = new FakeTrayIcon;
    WmTrayIcon tray(m_source.get(), &preferences, std::unique_ptr<TrayIcon>(fake));
    tray.SetMenuBuilder(
        [&](QMenu* menu) { EXPECT_TRUE(WmTrayMenu::BuildMenu(menu, *m_source, preferences, true, false, nullptr)); });
    auto submenus = [&] {
        // A QPointer becomes null when its QMenu is destroyed, which is how the test sees the old
        // submenus freed.
        std::vector<QPointer<QMenu>> found;
        for (QAction* action : tray.Menu()->actions())
            if (action->menu()) found.emplace_back(action->menu());
        return found;
    };
    const QStringList first = fake->OpenMenu();
    const std::vector<QPointer<QMenu>> old = submenus();
    ASSERT_EQ(old.size(), 2u) << first.join("|").toStdString();  // Select Profile, client software
    // Three more openings must give the same lines. Afterwards the first opening's submenus are
    // gone, and the tray menu has exactly two direct QMenu children, the current ones.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fake->OpenMenu(), first);
    for (const QPointer<QMenu>& menu : old) EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(tray.Menu()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 2);
}
