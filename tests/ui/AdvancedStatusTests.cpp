// The Advanced Status dialog on the simulated adapter: one table of the situations a user meets
// (signal in dBm and percent, no link, no data yet, 5 GHz, each kind of security, ad hoc, no QoS,
// no monitor, failing reads, a replaced text table), the signal arithmetic, the timer and a busy
// library.
#include <QLabel>

#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "UiFixture.h"
#include "wmapp/status/WmAdvancedStatus.h"
#include "wmapp/status/WmAdvancedStatusSourceClient.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgLibraryLock.h"

namespace {

using Model = WmAdvancedStatusModel;

// A source whose monitor can be taken away, as when the adapter is gone.
class DetachableStatusSource : public WmAdvancedStatusSourceClient {
public:
    using WmAdvancedStatusSourceClient::WmAdvancedStatusSourceClient;
    // With detached set, the dialog gets no monitor from this source, as the "no monitor" case
    // needs. Otherwise the call passes straight through to the wrapped client.
    WgAdapterMonitor* Monitor() override { return detached ? nullptr : WmAdvancedStatusSourceClient::Monitor(); }
    // This flag is read on every Monitor() call. Setting it after connecting therefore takes
    // effect both at opening and at each later tick.
    bool detached = false;
};

// Checks the signal text arithmetic without a dialog. In dBm the value is the noise floor negated
// and the strength is the floor plus RSSI: noise 95 and RSSI 40 give -95 dBm and -55 dBm, and RSSI
// 0 gives the floor itself. In percent the value is the quality and the strength comes from a bar
// scale: RSSI 9 reads 67%, 45 reads 100% and 0 reads 0%.
TEST(AdvancedStatusSignal, DbmCountsAboveTheNoiseFloorPercentUsesTheBarScale) {
    ProgramEnvironment environment;
    // Open reports trouble as a non-empty text, so an empty result means the environment is ready.
    ASSERT_EQ(environment.Open("advstatus", ZELVO_TEST_BINDIR), "");
    const struct {
        bool dbm;
        long noise, quality, rssi;
        const char* label;
        const char* value;
        const char* strength;
    } cases[] = {
        {true, 95, 0, 40, "Current Noise Level:", "-95 dBm", "-55 dBm"},
        {true, 95, 80, 0, "Current Noise Level:", "-95 dBm", "-95 dBm"},  // no link: the floor itself
        {true, 0, 0, 0, "Current Noise Level:", "0 dBm", "0 dBm"},
        {false, 95, 80, 9, "Current Signal Quality:", "80%", "67%"},
        {false, 95, 100, 45, "Current Signal Quality:", "100%", "100%"},
        {false, 95, 0, 0, "Current Signal Quality:", "0%", "0%"},
    };
    for (const auto& c : cases) {
        const Model::SignalTexts t = Model::Signal(c.dbm, c.noise, c.quality, c.rssi);
        // The RSSI is streamed with each failure to point at the row that broke.
        EXPECT_EQ(t.label, QString::fromUtf8(c.label)) << c.rssi;
        EXPECT_EQ(t.value, QString::fromUtf8(c.value)) << c.rssi;
        EXPECT_EQ(t.strength, QString::fromUtf8(c.strength)) << c.rssi;
    }
}

}  // namespace

// Declared ahead so that StatusCase's steps can take the fixture by reference before the fixture
// is defined.
class AdvancedStatusTest;

namespace {

// One situation: the world it happens in, how the adapter gets there before the dialog opens,
// what happens between the opening and the next tick, and what the dialog then shows.
struct StatusCase {
    const char* name = "";
    // Edits the simulated world before the fixture writes it. World() applies this edit, so a
    // world rebuilt inside act carries it too.
    std::function<void(SimWorld&)> world = nullptr;
    // Runs before the dialog opens; a false result stops the case with a fatal failure.
    std::function<bool(AdvancedStatusTest&)> arrange = nullptr;
    // Optional. When set, it runs after the opening checks and is followed by exactly one OnTimer,
    // whose result must be true.
    std::function<bool(AdvancedStatusTest&)> act = nullptr;
    std::map<int, QString> opening = {};  // value controls, and label 1010, right after opening
    std::map<int, QString> expect = {};   // after act and one more tick (or right after opening)
    // When left unset, the visibility of the QoS value and its label is not checked.
    std::optional<bool> qosVisible = std::nullopt;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// Parameterised fixture that runs each StatusCase. The using-declarations make base members public
// so that the lambdas in kCases can reach them.
class AdvancedStatusTest : public SimUiTest, public ::testing::WithParamInterface<StatusCase> {
public:
    // The table's steps are written outside the class.
    using SimUiTest::Connect;
    using SimUiTest::m_source;
    using SimUiTest::WriteWorld;

    // Undoes Replace: the resource chain stops using the replaced library before it is unloaded.
    // The status source built from m_source is released before the base teardown runs.
    void TearDown() override {
        if (m_replaced) {
            ResourceChain::Instance().SetCurrent(nullptr);
            ResourceChain::Instance().Unload(m_replaced);
        }
        m_replaced = nullptr;
        m_status.reset();
        SimUiTest::TearDown();
    }

    // Returns the base world with the case's edit applied. The edit runs again on every call, so
    // every rebuilt world carries it.
    SimWorld World() override {
        SimWorld world = SimUiTest::World();
        if (GetParam().world) GetParam().world(world);
        return world;
    }

    // Goes through m_source, not m_status, so the helpers keep their monitor when a case detaches
    // the dialog's source.
    WgAdapterMonitor* Monitor() { return m_source->Monitor(); }

    // Changes only the dBm setting and writes the rest of the monitor state back as it was read.
    void SetDbm(bool dbm) {
        WgMonitorState state = Monitor()->GetMonitorState();
        state.SetDbm(dbm ? 1 : 0);
        EXPECT_EQ(Monitor()->SetMonitorState(state), WG_SUCCESS);
    }

    // Stores a profile made from the defaults by change.
    WcProfile* Store(const std::function<void(WcProfileData&)>& change) {
        WcProfile* profile = nullptr;
        EXPECT_EQ(m_source->ProfileManager()->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
        // A failed creation returns null, which Activate and ConnectOpen turn into a false
        // arrange.
        if (!profile) return nullptr;
        WcProfileData d;
        EXPECT_EQ(profile->GetData(&d), WC_STATUS_SUCCESS);
        // change edits the data read back from the new profile, so any field it leaves alone keeps
        // its default.
        change(d);
        EXPECT_EQ(profile->SetData(&d), WC_STATUS_SUCCESS);
        return profile;
    }

    // A null profile, as from a failed Store, gives false without touching the adapter.
    bool Activate(WcProfile* profile) {
        return profile && m_source->AdapterConfig()->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) == WC_STATUS_SUCCESS;
    }

    // Polls the adapter state until it equals wanted or the deadline's default limit runs out.
    bool WaitForState(uint32_t wanted) {
        return Deadline::WaitUntil([&] {
            uint32_t state = 0;
            return m_source->GetAdapterState(state) && state == wanted;
        });
    }

    // Associated and waiting in state for the next step of the connection.
    bool WaitForAssociation(uint32_t state) {
        if (!WaitForState(state)) return false;
        // Reaching the state does not refresh the monitor. One collection makes IsAssociated
        // reflect the association.
        m_source->RunMonitorCycle();
        return Associated();
    }

    // Connected to a network without authentication.
    bool ConnectOpen(WcProfile* profile) {
        // Waits only for the connected state, which is all a profile without security needs. The
        // collection afterwards lets the dialog's first read see the link.
        if (!Activate(profile) || !WaitForState(WC_ADAPTER_STATE_CONNECTED)) return false;
        m_source->RunMonitorCycle();
        return true;
    }

    bool Associated() {
        int associated = 0;
        // Only a successful call that reports exactly 1 counts as associated.
        return Monitor()->IsAssociated(&associated) == WG_SUCCESS && associated == 1;
    }

    // Lets the simulated signal drift until the monitor's snapshot holds these values.
    bool SettleSignal(long rssi, std::optional<long> noise, std::optional<long> quality) {
        // Each attempt moves the simulated clock 137 ms and collects once. A noise or quality left
        // as nullopt matches anything. Attempts run for up to 20 seconds with no pause between
        // them.
        return Deadline::WaitUntil(
            [&] {
                SimControl::AdvanceClock(137);
                m_source->RunMonitorCycle();
                long r = 0, n = 0, q = 0;
                return Monitor()->GetRSSI(&r) == WG_SUCCESS && r == rssi &&
                       Monitor()->GetNoiseFloor(&n) == WG_SUCCESS && (!noise || n == *noise) &&
                       Monitor()->GetSignalQuality(&q) == WG_SUCCESS && (!quality || q == *quality);
            },
            std::chrono::seconds(20), std::chrono::milliseconds(0));
    }

    // A replacement library in front of everything else.
    bool Replace(const std::string& name) {
        // Loads name.so from the test binary directory. m_replaced is kept even when SetCurrent
        // fails, so TearDown still unloads it.
        m_replaced = ResourceChain::Instance().Load(std::string(ZELVO_TEST_BINDIR) + "/" + name + ".so");
        return m_replaced && ResourceChain::Instance().SetCurrent(m_replaced);
    }

    // Gives the table's steps public access to HomeProfile.
    WcProfile* Home() { return HomeProfile(); }

    // Made in the test body before arrange runs, so a step can set detached on it.
    std::unique_ptr<DetachableStatusSource> m_status;
    ResourceLibrary* m_replaced = nullptr;
};

namespace {

using T = AdvancedStatusTest;

// Returns null when no access point has the ssid. The world edits dereference the result directly,
// so each name they use must exist in the world being edited.
SimAccessPoint* FindAp(SimWorld& w, const char* ssid) {
    for (SimAccessPoint& ap : w.accessPoints)
        if (ap.ssid == ssid) return &ap;
    return nullptr;
}

// The value controls.
constexpr int NAME = 1015, SERVER_AUTH = 1047, ENCRYPTION = 1017, AUTH_TYPE = 1019, MIC = 1035, QOS = 1197,
              AP_NAME = 1021, AP_IP = 1023, AP_MAC = 1025, STRENGTH = 1009, SIGNAL_LABEL = 1010, SIGNAL = 1011,
              UP_TIME = 1013, PREAMBLE = 1033, RX = 1037, TX = 1049, CHANNEL = 1039, FREQUENCY = 1041;

// Label of the signal row when the display is in dBm.
const QString kNoise = QStringLiteral("Current Noise Level:");
// Label of the signal row when the display is in percent.
const QString kQuality = QStringLiteral("Current Signal Quality:");

// Expected texts are full control texts. Controls a case does not list go unchecked, apart from
// the accessible names that every case compares.
const StatusCase kCases[] = {
    {.name = "dBm with noise 95 and RSSI 40",
     .world = [](SimWorld& w) { FindAp(w, "HomeNet")->rssi = -55; },
     .arrange =
         [](T& t) {
             // Set before the dialog exists, so the dialog reads dBm mode at opening.
             t.SetDbm(true);
             // An access point at -55 against a floor of 95 settles at RSSI 40. Then -95 plus 40
             // gives the -55 dBm strength expected below.
             return t.Connect(t.Home()) && t.SettleSignal(40, 95, std::nullopt);
         },
     .expect = {{SIGNAL_LABEL, kNoise},
                {SIGNAL, "-95 dBm"},
                {STRENGTH, "-55 dBm"},
                {NAME, "HomeNet"},
                {SERVER_AUTH, "None"},  // a passphrase has no server behind it
                {ENCRYPTION, "AES"},
                {AUTH_TYPE, "Open"},
                {QOS, "WMM"},
                {AP_NAME, "HomeNet-AP"},
                {AP_IP, "192.168.1.1"},
                {AP_MAC, "00-14-6C-10-20-01"},
                {PREAMBLE, "Short & Long"},  // the profile's default: "Short && Long" in the table
                {CHANNEL, "6"}},
     .qosVisible = true},
    {.name = "not associated keeps the noise floor and the authentication type",
     .arrange =
         [](T& t) {
             t.SetDbm(true);
             return t.Connect(t.Home());
         },
     .act =
         [](T& t) {
             // Rebuilds the same world, takes HomeNet out of range and reloads it. It then
             // collects until the monitor sees that the association is gone.
             SimWorld w = t.World();
             FindAp(w, "HomeNet")->inRange = false;
             t.WriteWorld(w);
             if (!SimControl::ReloadWorld()) return false;
             return Deadline::WaitUntil([&] {
                 t.m_source->RunMonitorCycle();
                 return !t.Associated();
             });
         },
     .opening = {{AUTH_TYPE, "Open"}, {SERVER_AUTH, "None"}},
     .expect = {{SIGNAL_LABEL, kNoise},
                {SIGNAL, "-95 dBm"},
                {STRENGTH, "-95 dBm"},
                {AUTH_TYPE, "Open"},
                {SERVER_AUTH, "None"}}},
    {.name = "percent with RSSI 9",
     .world = [](SimWorld& w) { FindAp(w, "HomeNet")->rssi = -86; },
     .arrange =
         [](T& t) {
             // In percent mode the value is the quality, 11%, and RSSI 9 maps to 67% on the bar
             // scale, as in the arithmetic test.
             t.SetDbm(false);
             return t.Connect(t.Home()) && t.SettleSignal(9, std::nullopt, 11);
         },
     .expect = {{SIGNAL_LABEL, kQuality}, {SIGNAL, "11%"}, {STRENGTH, "67%"}}},
    {.name = "no data at opening, then a collection",
     .arrange = [](T&) { return true; },  // the monitor has not collected yet
     .act =
         [](T& t) {
             // The opening read comes before any collection, so the signal row starts blank. This
             // single cycle is what the tick then shows.
             t.m_source->RunMonitorCycle();
             return true;
         },
     .opening = {{SIGNAL_LABEL, ""}, {SIGNAL, ""}, {STRENGTH, ""}},
     .expect = {{SIGNAL_LABEL, kNoise}, {SIGNAL, "-95 dBm"}, {STRENGTH, "-95 dBm"}}},
    {.name = "5 GHz has no preamble",
     .world =
         [](SimWorld& w) {
             // A mode-A access point on channel 36, for which the dialog leaves the preamble
             // blank.
             FindAp(w, "HomeNet")->wirelessMode = WC_WIRELESS_MODE_A;
             FindAp(w, "HomeNet")->channel = 36;
         },
     .arrange = [](T& t) { return t.Connect(t.Home()); },
     .expect = {{PREAMBLE, ""}, {CHANNEL, "36"}, {AUTH_TYPE, "Open"}}},
    {.name = "no security",
     .arrange =
         [](T& t) {
             // Connects with ConnectOpen, which waits only for the connected state.
             // preambleShortLong 0 is shown as Long Only.
             return t.ConnectOpen(t.Store([](WcProfileData& d) {
                 d.profileName = "Cafe";
                 d.ssid = {"CafeFree", "", ""};
                 d.securityType = WC_SECURITY_DISABLED;
                 d.preambleShortLong = 0;
             }));
         },
     .expect = {{AUTH_TYPE, "None"}, {SERVER_AUTH, "None"}, {NAME, "CafeFree"}, {PREAMBLE, "Long Only"}}},
    {.name = "WPA passphrase not yet authenticated",
     .world = [](SimWorld& w) { w.stepMs = 60'000; },
     .arrange =
         [](T& t) {
             // Steps of 60 s and a 60 s clock advance bring the adapter to association and leave
             // it waiting at authentication. The authentication type is still blank at that point.
             if (!t.Activate(t.Home())) return false;
             SimControl::AdvanceClock(60'000);  // associates, then waits for the next step
             return t.WaitForAssociation(WC_ADAPTER_STATE_AUTH_IN_PROGRESS);
         },
     .expect = {{AUTH_TYPE, ""}, {SERVER_AUTH, "None"}, {NAME, "HomeNet"}}},
    {.name = "host based EAP not yet authenticated names the method",
     .world = [](SimWorld& w) { w.stepMs = 60'000; },
     .arrange =
         [](T& t) {
             // Same wait as the passphrase case, but here the server authentication row already
             // names the EAP method before authentication completes.
             WcProfile* p = t.Store([](WcProfileData& d) {
                 d.profileName = "Corp";
                 d.ssid = {"CorpWLAN", "", ""};
                 d.securityType = WC_SECURITY_HOST_BASED_EAP;
                 d.wpaMode = 1;
                 d.encryptionOn = 1;
                 d.eapOn = 1;
             });
             if (!t.Activate(p)) return false;
             SimControl::AdvanceClock(60'000);
             return t.WaitForAssociation(WC_ADAPTER_STATE_AUTH_IN_PROGRESS);
         },
     .expect = {{AUTH_TYPE, ""}, {SERVER_AUTH, "Host Based EAP"}}},
    {.name = "EAP authenticated names the method",
     .arrange =
         [](T& t) {
             // PEAP with credentials connects fully. The access point name comes from the CorpWLAN
             // access point in the world.
             return t.Connect(t.Store([](WcProfileData& d) {
                 d.profileName = "Corp";
                 d.ssid = {"CorpWLAN", "", ""};
                 d.securityType = WC_SECURITY_PEAP_MSCHAPV2;
                 d.wpaMode = 1;
                 d.encryptionOn = 1;
                 d.eapOn = 1;
                 d.userName = "alice";
                 d.password = "s3cret!";
             }));
         },
     .expect = {{AUTH_TYPE, "Open"}, {SERVER_AUTH, "PEAP (EAP-MSCHAP V2)"}, {AP_NAME, "CORP-AP-3F"}}},
    {.name = "static WEP on a shared key network",
     .world = [](SimWorld& w) { FindAp(w, "OldLab")->sharedKey = true; },
     .arrange =
         [](T& t) {
             // Static WEP (WPA mode off) uses a 40-bit hex key in slot 0 against an access point
             // edited to use a shared key. The authentication type reads Shared.
             return t.Connect(t.Store([](WcProfileData& d) {
                 d.profileName = "Lab";
                 d.ssid = {"OldLab", "", ""};
                 d.securityType = WC_SECURITY_PSK;
                 d.wpaMode = 0;
                 d.encryptionOn = 1;
                 d.txKeyIndex = 1;
                 d.keyIsHex = 1;
                 d.wepKey[0] = {"A1B2C3D4E5", 40};
             }));
         },
     .expect = {{AUTH_TYPE, "Shared"}, {NAME, "OldLab"}}},
    {.name = "ad hoc profile names no access point",
     .arrange =
         [](T& t) {
             // An ad hoc profile has no access point, so the three access point rows stay empty.
             return t.ConnectOpen(t.Store([](WcProfileData& d) {
                 d.profileName = "Peer";
                 d.ssid = {"PeerLink", "", ""};
                 d.networkType = WC_NETWORK_TYPE_ADHOC;
                 d.adHocMode = WC_WIRELESS_MODE_B;
                 d.securityType = WC_SECURITY_DISABLED;
             }));
         },
     .expect = {{AP_NAME, ""}, {AP_IP, ""}, {AP_MAC, ""}, {NAME, "PeerLink"}, {AUTH_TYPE, "None"}}},
    {.name = "adapter without QoS hides the row",
     .world = [](SimWorld& w) { w.adapters[0].securityCaps &= ~uint32_t(WC_SECCAP_QOS); },
     .arrange = [](T& t) { return t.Connect(t.Home()); },
     .expect = {{QOS, "None"}, {AUTH_TYPE, "Open"}},
     .qosVisible = false},
    {.name = "no monitor: every value empty",
     .arrange =
         [](T& t) {
             // Connects first, through the fixture's own source. Only then is the dialog's source
             // detached, so the dialog never receives a monitor.
             if (!t.Connect(t.Home())) return false;
             t.m_status->detached = true;
             return true;
         },
     .act = [](T&) { return true; },  // and so at every tick
     .expect = {{NAME, ""},
                {SERVER_AUTH, ""},
                {ENCRYPTION, ""},
                {AUTH_TYPE, ""},
                {MIC, ""},
                {QOS, ""},
                {AP_NAME, ""},
                {AP_IP, ""},
                {AP_MAC, ""},
                {STRENGTH, ""},
                {SIGNAL, ""},
                {SIGNAL_LABEL, ""},
                {UP_TIME, ""},
                {PREAMBLE, ""},
                {RX, ""},
                {TX, ""},
                {CHANNEL, ""},
                {FREQUENCY, ""}},
     .qosVisible = true},
    {.name = "authentication algorithm unreadable",
     .arrange =
         [](T& t) {
             if (!t.Connect(t.Home())) return false;
             // Only the authentication algorithm read fails, and it keeps failing; the other rows
             // still fill.
             SimControl::FailNext("WcAdapterDriver::GetAuthAlgorithm", WC_STATUS_FAILURE, SimControl::kForever);
             return true;
         },
     .expect = {{AUTH_TYPE, ""}, {SERVER_AUTH, "None"}, {NAME, "HomeNet"}}},
    {.name = "active profile unreadable counts as no security",
     .arrange =
         [](T& t) {
             if (!t.Connect(t.Home())) return false;
             // The failure is injected after connecting, so the connection itself used the
             // profile. The rows taken from the profile then read None and Long Only.
             SimControl::FailNext("WcProfile::GetData", WC_STATUS_FAILURE, SimControl::kForever);
             return true;
         },
     .expect = {{AUTH_TYPE, "None"}, {AP_NAME, "HomeNet-AP"}, {AP_IP, "192.168.1.1"}, {PREAMBLE, "Long Only"}}},
    {.name = "replaced formats that do not fit fall back to the built-in ones",
     .world = [](SimWorld& w) { FindAp(w, "HomeNet")->rssi = -55; },
     .arrange =
         [](T& t) {
             t.SetDbm(true);
             // The replacement is put in front before connecting. The label comes from the
             // replacement, while the value and strength keep the built-in dBm formats.
             return t.Replace("uibadformats") && t.Connect(t.Home()) && t.SettleSignal(40, 95, std::nullopt);
         },
     .expect = {{SIGNAL_LABEL, "Rauschen:"}, {SIGNAL, "-95 dBm"}, {STRENGTH, "-55 dBm"}}},
};

}  // namespace

TEST_P(AdvancedStatusTest, Shows) {
    const StatusCase& c = GetParam();
    // Made before arrange, which may set detached on it.
    m_status = std::make_unique<DetachableStatusSource>(*m_source);
    ASSERT_TRUE(c.arrange(*this)) << "the situation could not be set up";
    WmAdvancedStatus dialog(m_status.get());
    // Called directly; it fills the opening texts that are checked next.
    dialog.OnInitDialog();
    for (const auto& [control, text] : c.opening) EXPECT_EQ(dialog.ControlText(control), text) << "opening " << control;
    if (c.act) {
        ASSERT_TRUE(c.act(*this)) << "the change could not be made";
        // A true result means the tick ran; the busy-lock test shows that it can also return
        // false.
        ASSERT_TRUE(dialog.OnTimer());
    }
    for (const auto& [control, text] : c.expect) EXPECT_EQ(dialog.ControlText(control), text) << control;
    // Checked only when the case sets qosVisible; the value and its label must agree with it.
    if (c.qosVisible) {
        EXPECT_EQ(dialog.IsControlVisible(Model::IDC_QOS), *c.qosVisible);
        EXPECT_EQ(dialog.IsControlVisible(Model::IDC_QOS_LABEL), *c.qosVisible);
    }
    // Every value says what it is: its row's label as the row reads now.
    for (const Model::Row& row : Model::Rows())
        EXPECT_EQ(dialog.Control(row.value)->accessibleName(), dialog.ControlText(row.label)) << row.value;
    EXPECT_TRUE(dialog.IsTimerActive());  // nothing above closes it
}

// Test names come from each case's text with everything but letters and digits dropped. For
// example, "5 GHz has no preamble" becomes 5GHzhasnopreamble.
INSTANTIATE_TEST_SUITE_P(Cases, AdvancedStatusTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StatusCase>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

using AdvancedStatusDialog = SimUiTest;

TEST_F(AdvancedStatusDialog, LabelsTimerFixedAtOpeningAndHelp) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmAdvancedStatusSourceClient source(*m_source);
    WmAdvancedStatus dialog(&source);
    // Set before OnInitDialog, so the timer starts with this period.
    dialog.SetRefreshPeriod(1700);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Caption(), "Advanced Status");
    EXPECT_EQ(dialog.ControlText(1014), "Network Name (SSID):");
    EXPECT_EQ(dialog.ControlText(1008), "Current Signal Strength:");
    EXPECT_EQ(dialog.ControlText(1032), "802.11b Preamble:");
    EXPECT_EQ(dialog.ControlText(WmAdvancedStatus::IDOK), "OK");
    EXPECT_TRUE(dialog.IsTimerActive());
    EXPECT_EQ(dialog.TimerInterval(), 1700);
    // A later change of the display settings does not reach the open dialog.
    WgMonitorState state = m_source->Monitor()->GetMonitorState();
    // 9000 goes into the monitor's state only; the open dialog's tick keeps 1700.
    state.SetRefreshInterval(9000);
    ASSERT_EQ(m_source->Monitor()->SetMonitorState(state), WG_SUCCESS);
    ASSERT_TRUE(dialog.OnTimer());
    EXPECT_EQ(dialog.TimerInterval(), 1700);
    EXPECT_EQ(WmAdvancedStatus::MonitorRefreshPeriod(m_source->Monitor()), 9000u);
    // Without a monitor, the period falls back to the default.
    EXPECT_EQ(WmAdvancedStatus::MonitorRefreshPeriod(nullptr), WgMonitorState::DEFAULT_REFRESH_INTERVAL);
    // Closing the dialog stops its timer.
    dialog.accept();
    EXPECT_FALSE(dialog.IsTimerActive());

    // A period of 0 would spin: the default instead.
    WmAdvancedStatus zero(&source);
    // A zero period is replaced by the default when the timer starts.
    zero.SetRefreshPeriod(0);
    zero.OnInitDialog();
    EXPECT_EQ(zero.TimerInterval(), static_cast<int>(WgMonitorState::DEFAULT_REFRESH_INTERVAL));

    EXPECT_EQ(WmAdvancedStatus::HelpTopic(1011), 394557u);
    EXPECT_EQ(WmAdvancedStatus::HelpTopic(1196), 394440u);
    EXPECT_EQ(WmAdvancedStatus::HelpTopic(1), 394461u);
    EXPECT_EQ(WmAdvancedStatus::HelpTopic(1043), 0u);  // the channel set row is not built
}

TEST_F(AdvancedStatusDialog, BusyLibraryLockSkipsTheTick) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmAdvancedStatusSourceClient source(*m_source);
    WmAdvancedStatus dialog(&source);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.ControlText(1015), "HomeNet");
    // The network leaves; the next collection no longer names it.
    SimWorld w = World();
    // Removes the first access point of the world. The final check relies on that access point
    // being HomeNet.
    w.accessPoints.erase(w.accessPoints.begin());
    WriteWorld(w);
    ASSERT_TRUE(SimControl::ReloadWorld());
    ASSERT_TRUE(Deadline::WaitUntil([&] {
        m_source->RunMonitorCycle();
        // Starts at 1 so that an out value which is never written cannot pass as 0.
        int associated = 1;
        return m_source->Monitor()->IsAssociated(&associated) == WG_SUCCESS && associated == 0;
    }));
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    // Takes the library's recursive lock on another thread and keeps it until release is set.
    // Re-entry works only on the owning thread, so the dialog's thread cannot take it.
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> library(WgLibraryLock());
        std::unique_lock<std::mutex> lock(m);
        held = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // Waits until the lock is really held, so the tick below finds it busy.
        cv.wait(lock, [&] { return held; });
    }
    // With the lock busy the tick is skipped: it returns false and the SSID text from opening
    // stays.
    EXPECT_FALSE(dialog.OnTimer());
    EXPECT_EQ(dialog.ControlText(1015), "HomeNet");
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    // The flag was set under the mutex before this notify, so the holder cannot miss it. The join
    // makes sure the lock is free before the next tick.
    cv.notify_all();
    holder.join();
    // The next tick gets the lock and shows that HomeNet has gone.
    EXPECT_TRUE(dialog.OnTimer());
    EXPECT_NE(dialog.ControlText(1015), "HomeNet");
}
