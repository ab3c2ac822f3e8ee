// The Current Status page: the bar rules as tables, and the page's values on the simulated
// adapter in each situation a user meets.
#include <QProgressBar>

#include "UiFixture.h"
#include "wmapp/status/WmLinkStatusModel.h"
#include "wmapp/status/WmLinkStatusPage.h"
#include "zelgui/monitor/WgAdapterMonitor.h"

using M = WmLinkStatusModel;

// Table of RSSI inputs and expected bar percent. Every value at or below zero gives 0 and every
// value from 30 up gives 100, so the rows pin both clamps as well as the points between them.
TEST(LinkStatusBar, RssiToPercentFollowsTheFormula) {
    const struct {
        long rssi;
        int percent;
    } cases[] = {{-40, 0}, {-1, 0}, {0, 0}, {4, 30}, {9, 67}, {10, 75}, {20, 88}, {29, 99}, {30, 100}, {35, 100}};
    // Each failing row names its RSSI in the message, so a single bad case can be told apart from
    // the rest.
    for (const auto& c : cases) EXPECT_EQ(M::RssiToPercent(c.rssi), c.percent) << "rssi " << c.rssi;
}

// BarPosition and BarColour are checked on the same rows. BarColour takes only the level and the
// previous colour, so mode and RSSI can move only the position column.
TEST(LinkStatusBar, ColourAndPositionByLevelAndMode) {
    // In mode 1, levels 1 to 4 give positions 20, 47, 67 and 100 whatever the RSSI, level 0 gives
    // 0, and level 5 returns the previous position 50 and colour. In modes 0 and 2 the position
    // follows RssiToPercent, e.g. RSSI 9 gives 67 as in the table above.
    const struct {
        int32_t mode;
        uint32_t level;
        long rssi;
        int previousPosition;
        uint32_t previousColour;
        int position;
        uint32_t colour;
    } cases[] = {
        {1, 0, 35, 50, M::GREEN, 0, M::GREEN},  // level 0 keeps the colour
        {1, 1, 35, 50, M::GREEN, 20, M::RED},
        {1, 2, 35, 50, M::GREEN, 47, M::YELLOW},  // mode 1: the level decides, not the RSSI
        {1, 3, 0, 50, M::RED, 67, M::GREEN},
        {1, 4, 0, 50, M::RED, 100, M::GREEN},
        {1, 5, 0, 50, M::RED, 50, M::RED},             // unknown level: nothing changes
        {2, 1, 9, 10, M::DEFAULT_COLOUR, 67, M::RED},  // other modes: the RSSI decides
        {0, 4, 35, 10, M::DEFAULT_COLOUR, 100, M::GREEN},
        {2, 0, 0, 70, M::YELLOW, 0, M::YELLOW},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::BarPosition(c.mode, c.level, c.rssi, c.previousPosition), c.position)
            << "mode " << c.mode << " level " << c.level;
        // The colour follows the level in every mode: the mode 2 row with level 1 turns red
        // although its position came from the RSSI.
        EXPECT_EQ(M::BarColour(c.level, c.previousColour), c.colour) << "level " << c.level;
    }
}

// Radio states 1 to 3 each have their own text id and show the label; -1 and 4 share text id 119
// with state 0 and hide the label, so any state outside 1..3 is shown like state 0.
TEST(LinkStatusBar, RadioTextAndLabel) {
    const struct {
        int32_t state;
        unsigned text;
        bool label;
    } cases[] = {{-1, 119, false}, {0, 119, false}, {1, 117, true}, {2, 116, true}, {3, 118, true}, {4, 119, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(M::RadioTextId(c.state), c.text) << c.state;
        EXPECT_EQ(M::RadioLabelShown(c.state), c.label) << c.state;
    }
}

using LinkStatusPage = SimUiTest;

// Connects the simulated adapter with the home profile, then checks the model's view first and
// each control of the page second; RefreshPage must run before either is read.
TEST_F(LinkStatusPage, AssociatedWpa2LinkShowsEveryValue) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmLinkStatusPage page(m_source.get());
    page.RefreshPage();
    const WmLinkStatusView& v = page.Model().View();
    EXPECT_EQ(v.profileName, "Home");
    EXPECT_EQ(v.linkStatus, "Authenticated");
    EXPECT_EQ(v.networkType, "Infrastructure");
    EXPECT_EQ(v.encryption, "AES");
    EXPECT_EQ(v.serverAuthentication, "None");  // a passphrase network has no server
    // The wireless mode, channel and signal word vary with the simulated link, so only their form
    // is checked, not a fixed value.
    EXPECT_TRUE(v.wirelessMode.startsWith("802.11")) << v.wirelessMode.toStdString();
    EXPECT_FALSE(v.channel.trimmed().isEmpty());
    EXPECT_TRUE(QStringList({"Poor", "Fair", "Good", "Excellent"}).contains(v.signalWord))
        << v.signalWord.toStdString();
    EXPECT_FALSE(v.ipAddress.isEmpty());
    EXPECT_TRUE(v.advancedEnabled);
    EXPECT_FALSE(v.radioLabelVisible);
    EXPECT_NE(v.barColour, M::DEFAULT_COLOUR);  // a level colours the bar

    // What the window shows is what the model worked out, control by control.
    EXPECT_EQ(page.Caption(), "Current Status");
    // Static labels are addressed by raw control id, the values by the page's named ids.
    EXPECT_EQ(page.ControlText(1131), "Profile Name:");
    EXPECT_EQ(page.ControlText(1046), "Server Based Authentication:");
    EXPECT_EQ(page.ControlText(WmLinkStatusPage::IDC_PROFILE_NAME), "Home");
    EXPECT_EQ(page.ControlText(WmLinkStatusPage::IDC_LINK_STATUS), "Authenticated");
    EXPECT_EQ(page.ControlText(WmLinkStatusPage::IDC_IP_ADDRESS), v.ipAddress);
    EXPECT_EQ(page.ControlText(WmLinkStatusPage::IDC_SIGNAL_WORD), v.signalWord);
    // The progress bar shows the model's bar position unchanged.
    EXPECT_EQ(page.SignalBar()->value(), v.barPosition);
    EXPECT_TRUE(page.IsControlEnabled(WmLinkStatusPage::IDC_ADVANCED));
    // With the radio on only the label goes; its value stays in place, a blank.
    EXPECT_FALSE(page.IsControlVisible(WmLinkStatusPage::IDC_RADIO_LABEL));
    EXPECT_TRUE(page.IsControlVisible(WmLinkStatusPage::IDC_RADIO_STATE));
    // A single space, not an empty string, is the radio value while the label is hidden, the same
    // as radioState in the no-adapter view.
    EXPECT_EQ(page.ControlText(WmLinkStatusPage::IDC_RADIO_STATE), " ");
}

// Runs one monitor cycle without connecting, so the page reads an adapter that is present but not
// associated.
TEST_F(LinkStatusPage, DisconnectedAdapterShowsNoLink) {
    m_source->RunMonitorCycle();
    WmLinkStatusPage page(m_source.get());
    page.RefreshPage();
    const WmLinkStatusView& v = page.Model().View();
    EXPECT_EQ(v.linkStatus, "Not Associated");
    EXPECT_EQ(v.signalWord, "No Link");
    EXPECT_EQ(v.barPosition, 0);
    EXPECT_EQ(v.barColour, M::DEFAULT_COLOUR);  // nothing coloured it
    // Neither authenticated nor associated gives an empty server text, as in the
    // ServerBasedAuthentication table below.
    EXPECT_EQ(v.serverAuthentication, "");
    EXPECT_EQ(v.profileName, "Unavailable");  // no active profile to name
    EXPECT_EQ(v.ipAddress, "");
    // Advanced stays enabled here, unlike with the radio switched off or with no adapter.
    EXPECT_TRUE(v.advancedEnabled);
}

// Uses one model over several Refresh calls, so the bar colour and server text it holds carry over
// from one refresh to the next; the test depends on that kept state.
TEST_F(LinkStatusPage, LinkLostKeepsBarColourAndServerText) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmLinkStatusModel model;
    model.Refresh(*m_source);
    const uint32_t colour = model.View().barColour;
    ASSERT_NE(colour, M::DEFAULT_COLOUR);
    // Every later read of the active profile name fails until ClearFailures, which makes the
    // profile unreadable for this refresh.
    SimControl::FailNext("WcAdapterConfig::GetActiveProfileName", WC_STATUS_FAILURE, SimControl::kForever);
    model.Refresh(*m_source);
    EXPECT_EQ(model.View().serverAuthentication, "None");  // unreadable: the text shown stays
    EXPECT_EQ(model.View().profileName, "Unavailable");
    // Cleared here so the radio change below is read without the injected failure.
    SimControl::ClearFailures();

    // Switching the radio off in software drops the link: the position goes to 0 and the server
    // text empties, while the colour stays as last set.
    ASSERT_TRUE(SetRadio(1));
    model.Refresh(*m_source);
    EXPECT_EQ(model.View().barPosition, 0);
    EXPECT_EQ(model.View().barColour, colour);  // the colour is never reset
    EXPECT_EQ(model.View().serverAuthentication, "");
}

// Here the profile name is empty rather than "Unavailable" as with a disconnected adapter, and the
// radio value and its label are both shown.
TEST_F(LinkStatusPage, RadioSwitchedOffInSoftware) {
    ASSERT_TRUE(Connect(HomeProfile()));
    ASSERT_TRUE(SetRadio(1));
    WmLinkStatusPage page(m_source.get());
    page.RefreshPage();
    const WmLinkStatusView& v = page.Model().View();
    EXPECT_FALSE(v.advancedEnabled);
    EXPECT_EQ(v.ipAddress, "");
    EXPECT_EQ(v.profileName, "");
    EXPECT_EQ(v.radioState, "Software Disabled");
    EXPECT_TRUE(v.radioLabelVisible);
    EXPECT_TRUE(page.IsControlVisible(WmLinkStatusPage::IDC_RADIO_LABEL));
    EXPECT_TRUE(page.IsControlVisible(WmLinkStatusPage::IDC_RADIO_STATE));
    EXPECT_FALSE(page.IsControlEnabled(WmLinkStatusPage::IDC_ADVANCED));
    EXPECT_EQ(page.ControlText(WmLinkStatusPage::IDC_RADIO_STATE), "Software Disabled");
}

// The profile name reads "Unavailable" both while zero config is enabled and while the machine
// setting ActiveSuppType is 2, yet the link values keep coming from the adapter.
TEST_F(LinkStatusPage, ProfileUnavailableWhileAnotherSoftwareControlsTheAdapter) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmLinkStatusModel model;
    m_source->SetZeroConfigEnabled(true);
    model.Refresh(*m_source);
    EXPECT_EQ(model.View().profileName, "Unavailable");
    EXPECT_EQ(model.View().linkStatus, "Authenticated");  // everything else still shows
    EXPECT_FALSE(model.View().ipAddress.isEmpty());

    // Zero config is turned off first so that the second refresh tests ActiveSuppType on its own.
    m_source->SetZeroConfigEnabled(false);
    ASSERT_TRUE(WgSettings::SetMachineDword("ActiveSuppType", 2, true));
    model.Refresh(*m_source);
    EXPECT_EQ(model.View().profileName, "Unavailable");
}

using LinkStatusNoAdapter = NoAdapterUiTest;

// With no adapter the strings are empty, the signal word still reads "No Link", and the radio
// value is the single space used when the label is hidden.
TEST_F(LinkStatusNoAdapter, NothingToShow) {
    ASSERT_FALSE(m_source->HasAdapter());
    WmLinkStatusPage page(m_source.get());
    page.RefreshPage();
    const WmLinkStatusView& v = page.Model().View();
    EXPECT_EQ(v.linkStatus, "");
    EXPECT_EQ(v.channel, "");
    EXPECT_EQ(v.signalWord, "No Link");
    EXPECT_EQ(v.barPosition, 0);
    EXPECT_FALSE(v.advancedEnabled);
    EXPECT_EQ(v.profileName, "");
    EXPECT_EQ(v.radioState, " ");
    EXPECT_FALSE(v.radioLabelVisible);
}

using LinkStatusText = UiTest;

// ServerAuthenticationText takes the authenticated and associated flags, the profile's security
// type if it could be read, the text currently shown, and a function that names a type.
TEST_F(LinkStatusText, ServerBasedAuthentication) {
    WmStatusSourceClient names(nullptr);  // the security type names of the string table
    auto typeText = [&](int32_t type) { return names.AuthenticationTypeText(type); };
    // When authenticated, PSK gives "None", other types their name, and an unreadable type keeps
    // the current text. When only associated, host based EAP is named and the other two rows give
    // "None". With neither flag the text is empty.
    const struct {
        const char* name;
        int authenticated, associated;
        std::optional<int32_t> type;
        const char* text;
    } cases[] = {
        {"authenticated, PSK", 1, 1, WC_SECURITY_PSK, "None"},
        {"authenticated, LEAP", 1, 1, WC_SECURITY_LEAP, "LEAP"},
        {"authenticated, EAP-TLS", 1, 1, WC_SECURITY_EAP_TLS, "EAP-TLS"},
        {"authenticated, unreadable profile keeps the text", 1, 1, std::nullopt, "before"},
        {"associated, host based EAP", 0, 1, WC_SECURITY_HOST_BASED_EAP, "Host Based EAP"},
        {"associated, LEAP", 0, 1, WC_SECURITY_LEAP, "None"},
        {"associated, no profile", 0, 1, std::nullopt, "None"},
        {"neither", 0, 0, WC_SECURITY_LEAP, ""},
    };
    // Every row passes "before" as the current text, so only the unreadable-profile row can return
    // it.
    for (const auto& c : cases)
        EXPECT_EQ(M::ServerAuthenticationText(c.authenticated, c.associated, c.type, "before", typeText),
                  QString::fromUtf8(c.text))
            << c.name;
}

// HelpTopic maps control ids to help topics; 1131 and 1132 share one topic, and controls without a
// topic, such as 1047 and 1145, give 0.
TEST(LinkStatusHelp, TopicsByControl) {
    const struct {
        int control;
        unsigned topic;
    } cases[] = {{1131, 394240}, {1132, 394240}, {1143, 394244}, {1144, 394247}, {1046, 394583},
                 {1161, 394584}, {1176, 394248}, {1047, 0},      {1145, 0}};
    for (const auto& c : cases) EXPECT_EQ(WmLinkStatusPage::HelpTopic(c.control), c.topic) << c.control;
}
