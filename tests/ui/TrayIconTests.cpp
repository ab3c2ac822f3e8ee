// The tray picture for each link state and band, the tooltip, the click rule and default action,
// the modal guard, and the icon following the tray setting on the simulated adapter.
#include <QAction>
#include <QMenu>

#include "UiFixture.h"
#include "platform/FakeTrayIcon.h"
#include "platform/ResourceMenuBuilder.h"
#include "wmapp/tray/WmTrayClickRule.h"
#include "wmapp/tray/WmTrayIcon.h"
#include "wmapp/tray/WmTrayPreferences.h"
#include "wmapp/window/WmMainMenuShaper.h"

using Pic = WmTrayPictureInput;

// Table-driven check of WmTrayIcon::ChoosePicture: each row fixes the mode, the two capability
// flags, radio state, association, signal and adapter state, and names the picture number
// expected.
TEST(TrayPicture, ByLinkStateBandAndMode) {
    // adapterState defaults to 0, the value for every row except the two that take precedence over
    // everything else.
    auto with = [](int32_t mode, bool qx, bool vela, int32_t radio, int associated, long signal, uint32_t state = 0) {
        Pic p;
        p.connectionMode = mode;
        p.extendedRange = qx;
        p.velaMode = vela;
        p.radioState = radio;
        p.associated = associated;
        p.signal = signal;
        p.adapterState = state;
        return p;
    };
    // Rows sit on the edges of each band: in the general set 4 and 5, 9 and 10, and 19 and 20 fall
    // on either side of a change, and a negative signal gets the same picture as 4. Mode 1 uses
    // its own set only when extendedRange is true, and mode 0 only when velaMode is true;
    // otherwise both fall back to the general set. In the general set and in mode 1, radio states
    // 1, 2 and 3 all give 8052, while -1 is treated like 0. Adapter state 502 gives 8054 over
    // radio off and over the mode sets.
    const struct {
        const char* name;
        Pic input;
        unsigned picture;
    } cases[] = {
        {"general, radio off by software", with(2, false, false, 1, 1, 30), 8052},
        {"general, radio off by hardware", with(2, false, false, 2, 0, 0), 8052},
        {"general, radio unread counts as on", with(2, false, false, -1, 0, 0), 8053},
        {"general, not associated", with(2, false, false, 0, 0, 30), 8053},
        {"general, 4", with(2, false, false, 0, 1, 4), 8055},
        {"general, 5", with(2, false, false, 0, 1, 5), 8056},
        {"general, 9", with(2, false, false, 0, 1, 9), 8056},
        {"general, 10", with(2, false, false, 0, 1, 10), 8057},
        {"general, 19", with(2, false, false, 0, 1, 19), 8057},
        {"general, exactly 20", with(2, false, false, 0, 1, 20), 8058},
        {"general, negative", with(2, false, false, 0, 1, -60), 8055},
        {"mode 1 without the capability is general", with(1, false, false, 0, 1, -2), 8055},
        {"mode 1, radio off", with(1, true, false, 3, 1, 0), 8052},
        {"mode 1, not associated", with(1, true, false, 0, 0, 0), 8066},
        {"mode 1, -5", with(1, true, false, 0, 1, -5), 8060},
        {"mode 1, exactly -4", with(1, true, false, 0, 1, -4), 8063},
        {"mode 1, 0", with(1, true, false, 0, 1, 0), 8064},
        {"mode 1, 20", with(1, true, false, 0, 1, 20), 8062},
        {"mode 0 without the capability is general", with(0, false, false, 0, 1, 20), 8058},
        {"mode 0, radio off", with(0, false, true, 1, 1, 0), 8073},
        {"mode 0, not associated", with(0, false, true, 0, 0, 0), 8072},
        {"mode 0, -5", with(0, false, true, 0, 1, -5), 8067},
        {"mode 0, -4", with(0, false, true, 0, 1, -4), 8070},
        {"mode 0, 19", with(0, false, true, 0, 1, 19), 8071},
        {"mode 0, 25", with(0, false, true, 0, 1, 25), 8069},
        {"authenticating overrides radio off", with(2, false, false, 1, 0, 0, 502), 8054},
        {"authenticating overrides the mode sets", with(1, true, false, 0, 1, 30, 502), 8054},
    };
    // Each row's name is streamed into its failure message, so a failing case can be identified in
    // the output.
    for (const auto& c : cases) EXPECT_EQ(WmTrayIcon::ChoosePicture(c.input), c.picture) << c.name;
}

using TrayTooltip = UiTest;

// A default input gives the disabled text. An available adapter gives SSID, link status, signal,
// rate with a short mode suffix, adapter name and IP address, one per line.
TEST_F(TrayTooltip, FormsAndLimits) {
    WmTrayTooltipInput in;
    EXPECT_EQ(WmTrayIcon::BuildTooltip(in), "Wireless network interface disabled");

    in.available = true;
    in.ssid = "HomeNet";
    in.linkStatus = "Authenticated";
    in.signalStrength = "Good";
    in.rate = "54.0 Mbps";
    in.wirelessMode = "802.11g 54 Mbps";
    in.adapterName = "Kovanta Wireless LAN Adapter";
    in.ipAddress = "192.168.1.100";
    EXPECT_EQ(WmTrayIcon::BuildTooltip(in),
              "HomeNet\nAuthenticated\nGood\n54.0 Mbps, 11g\nKovanta Wireless LAN Adapter\n192.168.1.100");

    // In profile form the profile name heads the tooltip. With this SSID value the expected second
    // line is empty, whereas a normal SSID such as HomeNet is printed after the profile name.
    in.profileForm = true;
    in.profileName = "Home";
    in.ssid = "dummyssiddonotconnect98765432xyz";
    EXPECT_EQ(WmTrayIcon::BuildTooltip(in),
              "Home\n\nAuthenticated\nGood\n54.0 Mbps, 11g\nKovanta Wireless LAN Adapter\n192.168.1.100");

    // A long profile name gives way, ending in "...", so the whole fits the 127 characters.
    in.ssid = "HomeNet";
    // Worked numbers: the tail from "\nHomeNet" through the IP address is 85 characters, so the
    // 100-character name is cut to 39 characters plus "..." (42 characters), and 42 + 85 = 127.
    in.profileName = QString(100, QLatin1Char('P'));
    const QString tip = WmTrayIcon::BuildTooltip(in);
    EXPECT_EQ(tip.size(), 127);
    EXPECT_TRUE(tip.startsWith(QString(39, QLatin1Char('P')) + "...\nHomeNet\n")) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith("192.168.1.100"));

    // When the other values alone are too long, the text is cut at the limit.
    in.profileName = "Home";
    // A 200-character adapter name pushes the other values past 127 on their own, so shortening
    // the profile name cannot help and the whole text is cut to 127 characters.
    in.adapterName = QString(200, QLatin1Char('A'));
    EXPECT_EQ(WmTrayIcon::BuildTooltip(in).size(), 127);
}

// Maps the wireless mode text to the suffix the tooltip adds after the rate. A band the table does
// not know and a blank string both give no suffix.
TEST_F(TrayTooltip, WirelessModeSuffixes) {
    const struct {
        const char* mode;
        const char* suffix;
    } cases[] = {{"5 GHz 108 Mbps", ", Vela A"},
                 {"802.11g 108 Mbps", ", Vela G"},
                 {"5 GHz 54 Mbps", ", 11a"},
                 {"802.11g 54 Mbps", ", 11g"},
                 {"802.11b 11 Mbps", ", 11b"},
                 {"4.9 GHz 54 Mbps", ""},
                 {" ", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(WmTrayIcon::WirelessModeSuffix(QString::fromUtf8(c.mode)), QString::fromUtf8(c.suffix)) << c.mode;
}

using TrayIconSim = SimUiTest;

namespace {
// Bundles a tray icon with its preferences and a fake platform icon. preferences is declared
// before tray because tray's constructor takes &preferences. The tray owns the fake through
// unique_ptr, so the raw fake pointer stays valid only while tray lives.
struct TrayRig {
    explicit TrayRig(WmStatusSource* source)
        : preferences(source), fake(new FakeTrayIcon), tray(source, &preferences, std::unique_ptr<TrayIcon>(fake)) {
        // Commands the tray issues are recorded in order instead of being handled, so tests can
        // compare the whole list.
        tray.SetCommandHandler([this](unsigned id) { commands.push_back(id); });
    }
    WmTrayPreferences preferences;
    FakeTrayIcon* fake;
    WmTrayIcon tray;
    std::vector<unsigned> commands;
};
}  // namespace

// Walks the tray through off, unassociated, connected, off again, radio off and a panel restart.
// UpdateTrayIcon returns the picture shown, or 0 when no icon is shown.
TEST_F(TrayIconSim, FollowsTheLinkAndTheTraySetting) {
    TrayRig rig(m_source.get());
    // One monitor cycle runs first so the tray has status to read.
    m_source->RunMonitorCycle();
    EXPECT_EQ(rig.tray.UpdateTrayIcon(false), 0u);  // tray off: nothing shown
    EXPECT_FALSE(rig.fake->IsShown());

    EXPECT_EQ(rig.tray.UpdateTrayIcon(true), 8053u);  // not associated
    EXPECT_TRUE(rig.fake->IsShown());
    EXPECT_FALSE(rig.fake->Picture().isNull());

    ASSERT_TRUE(Connect(HomeProfile()));
    const unsigned connected = rig.tray.UpdateTrayIcon(true);
    // The exact signal band is not pinned; the picture only has to be one of the four associated
    // pictures of the general set.
    EXPECT_GE(connected, 8055u);
    EXPECT_LE(connected, 8058u);
    const QString tip = rig.fake->Tooltip();
    // In profile form the tooltip starts with the profile name and then the SSID, and it still
    // stays within 127 characters.
    EXPECT_TRUE(tip.startsWith("Home\nHomeNet\nAuthenticated\n")) << tip.toStdString();
    EXPECT_LE(tip.size(), 127);

    // Switching the tray off takes the icon down at once.
    EXPECT_EQ(rig.tray.UpdateTrayIcon(false), 0u);
    EXPECT_FALSE(rig.fake->IsShown());
    EXPECT_FALSE(rig.tray.IsDisplayed());

    // Radio state 1 gives picture 8052 and the disabled tooltip once the tray is switched back on.
    ASSERT_TRUE(SetRadio(1));
    EXPECT_EQ(rig.tray.UpdateTrayIcon(true), 8052u);
    EXPECT_TRUE(rig.fake->IsShown());
    EXPECT_EQ(rig.fake->Tooltip(), "Wireless network interface disabled");

    // A restarted panel gets the icon back with its last picture.
    const size_t before = rig.fake->Changes().size();
    rig.tray.OnTaskbarCreated();
    EXPECT_TRUE(rig.fake->IsShown());
    ASSERT_EQ(rig.fake->Changes().size(), before + 2);
    EXPECT_EQ(rig.fake->Changes().back().kind, FakeTrayIcon::Change::Kind::Show);
    EXPECT_EQ(rig.tray.LastPicture(), 8052u);
}

// A monitor that keeps failing makes UpdateTrayIcon return 0 and hide the icon even with the tray
// on. Once the failures are cleared, the next cycle brings back the unassociated picture.
TEST_F(TrayIconSim, UnansweredMonitorRemovesTheIcon) {
    TrayRig rig(m_source.get());
    m_source->RunMonitorCycle();
    ASSERT_EQ(rig.tray.UpdateTrayIcon(true), 8053u);
    // The adapter's data cannot be collected any more: the monitor stops answering.
    SimControl::FailNext("WcAdapterDriver::GetDiagnosticData", WC_STATUS_FAILURE, SimControl::kForever);
    m_source->RunMonitorCycle();
    EXPECT_EQ(rig.tray.UpdateTrayIcon(true), 0u);
    EXPECT_FALSE(rig.fake->IsShown());
    SimControl::ClearFailures();
    m_source->RunMonitorCycle();
    EXPECT_EQ(rig.tray.UpdateTrayIcon(true), 8053u);
    EXPECT_TRUE(rig.fake->IsShown());
}

// Accept decides for each activation whether to run the default action, using a 400 ms interval. A
// Trigger and a DoubleClick 150 ms apart form one gesture, and so does a Trigger 160 ms after the
// first click. A Trigger at 1401 after one at 1000 is 401 ms later and starts a new gesture, as
// does 1600 after the 1000/1150 pair. Context and middle clicks never run, and a time earlier than
// the last one starts a new gesture.
TEST(TrayClickRule, OneRunPerGesture) {
    using A = TrayIcon::Activation;
    const struct {
        const char* name;
        std::vector<std::pair<A, int64_t>> clicks;  // activation and time in ms
        std::vector<bool> runs;
    } cases[] = {
        {"a panel that only reports single clicks", {{A::Trigger, 1000}}, {true}},
        {"two single clicks far apart", {{A::Trigger, 1000}, {A::Trigger, 1401}}, {true, true}},
        {"double click on an XEmbed tray", {{A::Trigger, 1000}, {A::DoubleClick, 1150}}, {true, false}},
        {"double click with a trailing release",
         {{A::Trigger, 1000}, {A::DoubleClick, 1150}, {A::Trigger, 1160}},
         {true, false, false}},
        {"a lone double click", {{A::DoubleClick, 1000}}, {true}},
        {"the next gesture after the interval",
         {{A::Trigger, 1000}, {A::DoubleClick, 1150}, {A::Trigger, 1600}},
         {true, false, true}},
        {"menu and middle clicks run nothing",
         {{A::Context, 1000}, {A::MiddleClick, 1001}, {A::Trigger, 1002}},
         {false, false, true}},
        {"a clock that went back starts a new gesture", {{A::Trigger, 5000}, {A::Trigger, 10}}, {true, true}},
    };
    for (const auto& c : cases) {
        // A fresh rule for each row, so no gesture carries over between cases.
        WmTrayClickRule rule;
        std::vector<bool> runs;
        for (const auto& [activation, at] : c.clicks) runs.push_back(rule.Accept(activation, at, 400));
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

// Drives clicks through the fake with a hand-advanced clock. The lone Trigger runs Show Connection
// Status. After the vendor setting is written, the Trigger/DoubleClick pair 150 ms apart yields
// Open once. Hiding Open then leaves no default, so the last DoubleClick adds nothing.
TEST_F(TrayIconSim, ClickRunsTheDefaultActionOncePerGesture) {
    TrayRig rig(m_source.get());
    int64_t now = 1000;
    rig.tray.SetClickClock([&] { return now; }, 400);
    rig.fake->Activate(TrayIcon::Activation::Trigger);  // the only click a notifier panel reports
    now += 1000;
    // Vendor 3 is the value under which the menu tests expect Open, not Show Connection Status, as
    // the default item.
    ASSERT_TRUE(WgSettings::SetMachineDword("Vendor", 3, true));
    rig.fake->Activate(TrayIcon::Activation::Trigger);  // an XEmbed double click...
    now += 150;
    rig.fake->Activate(TrayIcon::Activation::DoubleClick);  // ...runs once
    now += 1000;
    ASSERT_TRUE(rig.preferences.SetItemShown(WmTrayPreferences::ITEM_OPEN, false, true));
    rig.fake->Activate(TrayIcon::Activation::DoubleClick);
    EXPECT_EQ(rig.commands, (std::vector<unsigned>{ID_SHOW_CONNECTION_STATUS, ID_TRAY_OPEN}));
}

// While the modal guard returns true, the tray menu opens empty and menu commands and clicks are
// swallowed. The guard is called once for each of the three attempts: the Exit item, the click and
// the menu opening.
TEST_F(TrayIconSim, ModalDialogTakesClicksMenuAndCommands) {
    TrayRig rig(m_source.get());
    rig.tray.SetClickClock([] { return int64_t{0}; }, 400);
    const QStringList before = rig.fake->OpenMenu();
    ASSERT_FALSE(before.isEmpty());
    QAction* exitItem = ResourceMenuBuilder::FindCommand(rig.tray.Menu(), ID_TRAY_EXIT);
    ASSERT_NE(exitItem, nullptr);

    int broughtForward = 0;
    rig.tray.SetModalGuard([&] {
        ++broughtForward;
        return true;
    });
    // exitItem comes from the menu built before the guard was set, the way an item of a menu the
    // panel still shows would be triggered.
    exitItem->trigger();  // an item of a menu the panel still shows
    rig.fake->Activate(TrayIcon::Activation::Trigger);
    EXPECT_TRUE(rig.fake->OpenMenu().isEmpty());
    EXPECT_TRUE(rig.commands.empty());
    EXPECT_EQ(broughtForward, 3);

    rig.tray.SetModalGuard([] { return false; });  // the dialog closed
    // The menu rebuilt after the guard clears matches the one captured before, so the guard did
    // not alter how the menu is built.
    EXPECT_EQ(rig.fake->OpenMenu(), before);
    rig.fake->Activate(TrayIcon::Activation::Trigger);
    EXPECT_EQ(rig.commands, (std::vector<unsigned>{ID_SHOW_CONNECTION_STATUS}));
}

using TrayIconNoAdapter = NoAdapterUiTest;

// Without an adapter the tray shows nothing even with the tray setting on, and the gathered
// tooltip input reports the adapter unavailable.
TEST_F(TrayIconNoAdapter, NoIconWithoutAdapter) {
    TrayRig rig(m_source.get());
    EXPECT_EQ(rig.tray.UpdateTrayIcon(true), 0u);
    EXPECT_FALSE(rig.fake->IsShown());
    EXPECT_EQ(rig.tray.GatherTooltip().available, false);
}
