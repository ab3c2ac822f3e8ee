// The Connection Status window on the simulated adapter: the badge table, the refresh in each state
// of the adapter, the badge read from the adapter's capabilities (and from failed reads), and the
// window's rows, picture and timers.
#include <QDialog>
#include <QLabel>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "UiFixture.h"
#include "wmapp/status/WmConnectionStatus.h"
#include "wmapp/status/WmConnectionStatusBadge.h"
#include "wmapp/status/WmConnectionStatusBadgeSourceClient.h"
#include "wmapp/status/WmConnectionStatusModel.h"
#include "zelcore/WcUtility.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgLibraryLock.h"

namespace {

using Badge = WmConnectionStatusBadge;
using Model = WmConnectionStatusModel;

// Short names for the wireless mode bits and capability bits used by the tables.
constexpr uint32_t kA = WC_WIRELESS_MODE_A;
constexpr uint32_t kB = WC_WIRELESS_MODE_B;
constexpr uint32_t kG = WC_WIRELESS_MODE_G;
// QX and Vela are the two capability bits that pick a badge family.
constexpr uint32_t kQx = WC_SECCAP_EXTENDED_RANGE;
constexpr uint32_t kVela = WC_SECCAP_VELA;

// A source whose monitor can be taken away, as when the adapter context has none.
class DetachableSource : public WmStatusSourceClient {
public:
    using WmStatusSourceClient::WmStatusSourceClient;
    // When detached, callers get no monitor; otherwise they get the wrapped client's monitor.
    WgAdapterMonitor* Monitor() override { return m_detached ? nullptr : WmStatusSourceClient::Monitor(); }
    // Set by the test after a first refresh, to show what the model does when the monitor
    // disappears.
    bool m_detached = false;
};

// Holds the GUI library's lock on a thread of its own until released.
class LockHolder {
public:
    // Returns only after the thread reports the lock held, so code run next on the calling thread
    // finds the lock busy.
    LockHolder() {
        m_thread = std::thread([this] {
            // A recursive mutex lets only its owning thread re-enter, so holding it here blocks
            // the test's thread.
            std::lock_guard<std::recursive_mutex> library(WgLibraryLock());
            std::unique_lock<std::mutex> lock(m_mutex);
            m_held = true;
            m_cv.notify_all();
            // Keeps the library lock until Release sets m_release.
            m_cv.wait(lock, [this] { return m_release; });
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_held; });
    }
    // Releasing in the destructor frees the lock when the holder's scope ends.
    ~LockHolder() { Release(); }
    // The flag is set under the mutex before notifying, so the waiting thread cannot miss it. The
    // joinable check makes a second call do nothing, such as the destructor's call after an
    // explicit Release.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // Both flags are guarded by m_mutex. m_held tells the constructor the lock is taken; m_release
    // tells the thread to let it go.
    bool m_held = false, m_release = false;
    std::thread m_thread;
};

}  // namespace

// Badge::Choose maps the adapter facts and the badge shown now to a bitmap number. Both no-adapter
// rows give NONE, whatever the current badge or other facts. Otherwise QX and Vela pick the family
// and a, b and g the bands, with the mode word and infrastructure capabilities deciding next. When
// nothing fits, the current badge stays.
TEST(ConnectionStatusBadge, ChoiceTable) {
    struct Case {
        const char* name;
        Badge::Facts facts;
        unsigned current;
        unsigned expected;
    };
    // Builds facts with an adapter present; every other field comes straight from the arguments.
    auto facts = [](bool qx, bool vela, bool a, bool b, bool g, uint32_t word, uint32_t infra) {
        Badge::Facts f;
        f.adapter = true;
        f.qx = qx;
        f.vela = vela;
        f.a = a;
        f.b = b;
        f.g = g;
        f.modeWord = word;
        f.infraModeCaps = infra;
        return f;
    };
    // The a, b and g mode bits together.
    const uint32_t abg = kA | kB | kG;
    const Case cases[] = {
        {"no adapter removes the picture", Badge::Facts{}, 176, Badge::NONE},
        {"no adapter, whatever else is known",
         [] {
             Badge::Facts f;
             f.qx = f.vela = f.a = f.g = true;
             f.modeWord = f.infraModeCaps = 0xD;
             return f;
         }(),
         169, Badge::NONE},
        {"QX and Vela, a and g", facts(true, true, true, false, true, 0xD, 0xD), 0, 176},
        {"QX and Vela, g only", facts(true, true, false, true, true, kB | kG, kB | kG), 0, 178},
        {"QX and Vela, a only", facts(true, true, true, false, false, kA, kA), 0, 174},
        {"QX, a and g", facts(true, false, true, true, true, abg, abg), 0, 170},
        {"QX, a with b counts as dual band", facts(true, false, true, true, false, kA | kB, kA | kB), 0, 170},
        {"QX, g", facts(true, false, false, false, true, kG, kG), 0, 172},
        {"QX, a", facts(true, false, true, false, false, kA, kA), 0, 168},
        {"Vela, a and g", facts(false, true, true, false, true, kA | kG, kA | kG), 0, 175},
        {"Vela, g", facts(false, true, false, true, true, kB | kG, kB | kG), 0, 177},
        {"Vela, a", facts(false, true, true, false, false, kA, kA), 0, 173},
        {"neither, a/b/g word", facts(false, false, true, true, true, 0xD, 0xD), 0, 169},
        {"neither, word 0x8 with infrastructure g", facts(false, false, false, false, true, kG, kG), 0, 171},
        {"neither, a only", facts(false, false, true, false, false, kA, kA), 0, 167},
        {"neither, g beats a in the capabilities", facts(false, false, true, false, true, kA | kG, kA | kG), 0, 171},
        {"QX, but the mode tests all fail: word decides", facts(true, false, false, false, false, abg, 0), 0, 169},
        {"QX with b only falls back to the capabilities", facts(true, false, false, true, false, kB, kG), 0, 171},
        {"nothing fits: the current badge stays", facts(false, false, false, true, false, kB, kB), 172, 172},
        {"nothing fits and none yet", facts(true, true, false, true, false, kB, kB), 0, Badge::NONE},
        {"all zeros keeps the current one", facts(false, false, false, false, false, 0, 0), 169, 169},
    };
    // For example, QX with only b matches no QX row, so the infrastructure capabilities, g, decide
    // and give 171. b alone with nothing else matches nothing, so the current 172 stays.
    for (const Case& c : cases) EXPECT_EQ(Badge::Choose(c.facts, c.current), c.expected) << c.name;
}

using ConnectionStatusWords = UiTest;

// Each of the twelve badges 167 to 178 has its words, an accessible name with those words after a
// fixed prefix, and a loadable bitmap.
TEST_F(ConnectionStatusWords, EveryBadgeSaysWhatItShows) {
    const struct {
        unsigned bitmap;
        const char* words;
    } badges[] = {
        {167, "A"},        {168, "A with QX"},        {169, "A/B/G"},  {170, "A/G with QX"},
        {171, "G"},        {172, "G with QX"},        {173, "Vela A"}, {174, "Vela A with QX"},
        {175, "Vela A/G"}, {176, "Vela A/G with QX"}, {177, "Vela G"}, {178, "Vela G with QX"},
    };
    for (const auto& b : badges) {
        EXPECT_EQ(Badge::Text(b.bitmap), QString::fromUtf8(b.words)) << b.bitmap;
        EXPECT_EQ(Badge::AccessibleName(b.bitmap), "Supported bands and modes: " + QString::fromUtf8(b.words));
        EXPECT_FALSE(ResourceChain::Instance().LoadBitmapImage(b.bitmap).isNull()) << b.bitmap;
    }
    // NONE and 179, one past the last badge, have no words. NONE's accessible name is the prefix
    // alone, without a colon.
    EXPECT_EQ(Badge::Text(Badge::NONE), "");
    EXPECT_EQ(Badge::Text(179), "");
    EXPECT_EQ(Badge::AccessibleName(Badge::NONE), "Supported bands and modes");
}

class ConnectionStatusSim : public SimUiTest {
protected:
    // m_badges is made only once the base setup has succeeded, since it reads m_client and
    // m_source.
    void SetUp() override {
        SimUiTest::SetUp();
        if (HasFatalFailure()) return;
        m_badges = std::make_unique<WmConnectionStatusBadgeSourceClient>(m_client, m_source->Adapter());
    }
    void TearDown() override {
        // The badge source is released before the base fixture's teardown.
        m_badges.reset();
        SimUiTest::TearDown();
    }

    // The adapter's wireless modes and security capabilities, changed in the world file.
    void SetAdapterCaps(uint32_t infraModes, uint32_t securityCaps) {
        // Changes only adapter 0's mode and capability words, then reloads the world. The ASSERT
        // ends only this helper, not the test.
        SimWorld world = World();
        world.adapters[0].infraModes = infraModes;
        world.adapters[0].securityCaps = securityCaps;
        WriteWorld(world);
        ASSERT_TRUE(SimControl::ReloadWorld());
    }

    // Calls one of the monitor's text getters through a member pointer, so expected rows come from
    // the same monitor the model reads. A failed getter is a non-fatal failure and returns empty
    // text.
    QString MonitorText(WgStatus (WgAdapterMonitor::*getter)(QString&) const) {
        QString text;
        EXPECT_EQ((m_source->Monitor()->*getter)(text), WG_SUCCESS);
        return text;
    }

    std::unique_ptr<WmConnectionStatusBadgeSourceClient> m_badges;
};

using ConnectionStatusModel = ConnectionStatusSim;

TEST_F(ConnectionStatusModel, ConnectedShowsEveryValueFromItsSource) {
    ASSERT_TRUE(Connect(HomeProfile()));
    Model model;
    // One refresh fills the row texts and, since this model has no badge yet, chooses one.
    model.Refresh(*m_source, *m_badges);
    QString linkStatus;
    ASSERT_EQ(m_source->Monitor()->GetLinkStatus(linkStatus), WG_SUCCESS);
    std::string ip;
    ASSERT_TRUE(m_source->GetIPAddress(ip));
    const struct {
        int control;
        QString expected;
    } rows[] = {
        {Model::IDC_ACTIVE_PROFILE, "Home"},
        {Model::IDC_AUTO_PROFILE, "Disabled"},
        {Model::IDC_LINK_STATUS, linkStatus},
        {Model::IDC_LINK_QUALITY, MonitorText(&WgAdapterMonitor::GetSignalStrength)},
        {Model::IDC_SSID, "HomeNet"},
        {Model::IDC_RX_RATE, MonitorText(&WgAdapterMonitor::GetRxRate)},
        {Model::IDC_TX_RATE, MonitorText(&WgAdapterMonitor::GetTxRate)},
        {Model::IDC_IP_ADDRESS, QString::fromStdString(ip)},
        {Model::IDC_AP_NAME, "HomeNet-AP"},
        {Model::IDC_AP_IP_ADDRESS, "192.168.1.1"},
    };
    for (const auto& row : rows) {
        // Each expected text must be non-empty, so a row cannot pass by being blank on both sides.
        EXPECT_FALSE(row.expected.trimmed().isEmpty()) << row.control;
        EXPECT_EQ(model.Text(row.control), row.expected) << row.control;
    }
    EXPECT_TRUE(ip.starts_with("192.168.1.")) << ip;
    EXPECT_EQ(model.Badge(), 169u);  // the built-in adapter: a/b/g, neither QX nor Vela
}

TEST_F(ConnectionStatusModel, ProfileAndSelectionTextsInEachState) {
    ASSERT_TRUE(Connect(HomeProfile()));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* profile;
        const char* selection;
        bool ipShown;
        std::function<void()> restore;
    };
    // Each case changes one condition, checks a fresh model, then undoes the change, so the next
    // case starts connected again. An ASSERT inside a lambda ends only that lambda.
    const Case cases[] = {
        {"connected", [] {}, "Home", "Disabled", true, [] {}},
        {"automatic selection on", [&] { ASSERT_EQ(m_source->AdapterConfig()->SetAPSActive(1), WC_STATUS_SUCCESS); },
         "Home", "Enabled", true, [&] { m_source->AdapterConfig()->SetAPSActive(0); }},
        {"the system's wireless service in control", [&] { m_source->SetZeroConfigEnabled(true); }, "Unavailable",
         "Unavailable", true, [&] { m_source->SetZeroConfigEnabled(false); }},
        {"another client software in control",
         [] { ASSERT_TRUE(WgSettings::SetMachineDword("ActiveSuppType", 2, true)); }, "Unavailable", "Disabled", true,
         [] { WgSettings::SetMachineDword("ActiveSuppType", 0, true); }},
        {"active profile cannot be read",
         [] { SimControl::FailNext("WcAdapterConfig::GetActiveProfileName", WC_STATUS_FAILURE, SimControl::kForever); },
         "Unavailable", "Disabled", true, [] { SimControl::ClearFailures(); }},
        {"selection state cannot be read",
         [] { SimControl::FailNext("WcAdapterConfig::IsAPSActive", WC_STATUS_FAILURE, SimControl::kForever); }, "Home",
         "Unavailable", true, [] { SimControl::ClearFailures(); }},
        {"address cannot be read",
         [] { SimControl::FailNext("WcAdapter::GetIPAddress", WC_STATUS_FAILURE, SimControl::kForever); }, "Home",
         "Disabled", false, [] { SimControl::ClearFailures(); }},
        {"radio off by software", [&] { ASSERT_TRUE(SetRadio(WC_RADIO_OFF_SOFTWARE)); }, "", "Disabled", false,
         [&] { ASSERT_TRUE(SetRadio(WC_RADIO_ON)); }},
    };
    for (const Case& c : cases) {
        // Tags every failure with the case's name.
        SCOPED_TRACE(c.name);
        c.arrange();
        Model model;
        model.Refresh(*m_source, *m_badges);
        EXPECT_EQ(model.Text(Model::IDC_ACTIVE_PROFILE), QString::fromUtf8(c.profile));
        EXPECT_EQ(model.Text(Model::IDC_AUTO_PROFILE), QString::fromUtf8(c.selection));
        EXPECT_EQ(model.Text(Model::IDC_IP_ADDRESS).isEmpty(), !c.ipShown);
        c.restore();
    }
}

TEST_F(ConnectionStatusModel, WithoutMonitorLinkValuesEmptyAndNoBadge) {
    ASSERT_TRUE(Connect(HomeProfile()));
    DetachableSource source(m_client);
    // One collection first, so the monitor's snapshot has values to show.
    source.RunMonitorCycle();
    Model model;
    model.Refresh(source, *m_badges);
    ASSERT_NE(model.Text(Model::IDC_SSID), "");
    ASSERT_EQ(model.Badge(), 169u);

    // From here on, the model sees no monitor.
    source.m_detached = true;
    Model fresh;
    // Both the refreshed model and a fresh one blank the link rows. The active profile does not
    // come from the monitor, so it still reads Home.
    for (Model* m : {&model, &fresh}) {
        m->Refresh(source, *m_badges);
        for (int control : {Model::IDC_LINK_STATUS, Model::IDC_LINK_QUALITY, Model::IDC_SSID, Model::IDC_RX_RATE,
                            Model::IDC_TX_RATE, Model::IDC_AP_NAME, Model::IDC_AP_IP_ADDRESS})
            EXPECT_EQ(m->Text(control), "") << control;
        EXPECT_EQ(m->Text(Model::IDC_ACTIVE_PROFILE), "Home");
    }
    EXPECT_EQ(model.Badge(), 169u);  // a badge once chosen stays
    // The fresh model had no badge, and a refresh without a monitor chooses none.
    EXPECT_EQ(fresh.Badge(), Badge::NONE);
    fresh.ChooseBadge(*m_badges);  // a picture request needs no monitor
    EXPECT_EQ(fresh.Badge(), 169u);
}

// Each case rewrites the adapter's words and asks a fresh model. For example, a|b with QX counts
// as dual band and gives 170, while b alone with QX and Vela matches nothing and gives NONE.
TEST_F(ConnectionStatusModel, BadgeFromTheAdaptersCapabilities) {
    const struct {
        uint32_t modes;
        uint32_t caps;
        unsigned expected;
    } cases[] = {
        {kA | kB | kG | WC_WIRELESS_MODE_PS_MASK, 0, 169},
        {kA | kG, kQx | kVela, 176},
        {kA | kB, kQx, 170},
        {kB | kG, kVela, 177},
        {kG | WC_WIRELESS_MODE_VELA_G, kVela | kQx, 178},
        {kA, kQx, 168},
        {kA | WC_WIRELESS_MODE_VELA_A, kVela, 173},
        {kG, 0, 171},
        {kB | kG, 0, 171},
        {kA, WC_SECCAP_WPA2, 167},
        {kB, kQx | kVela, Badge::NONE},
    };
    for (const auto& c : cases) {
        SetAdapterCaps(c.modes, c.caps);
        Model model;
        model.ChooseBadge(*m_badges);
        // Printed in hex to match the bit constants.
        EXPECT_EQ(model.Badge(), c.expected) << std::hex << "modes 0x" << c.modes << ", caps 0x" << c.caps;
    }
}

// A failed capability read counts as no QX or Vela and no bands, and a failed device read counts
// as a zero mode word.
TEST_F(ConnectionStatusModel, FailedReadsCountAsZeros) {
    SetAdapterCaps(kA | kB | kG, kQx);  // 170 when every read works
    const struct {
        const char* name;
        std::vector<std::string> failing;
        unsigned current;
        unsigned expected;
    } cases[] = {
        {"every read works", {}, 0, 170},
        {"capabilities fail: no QX, the device's a/b/g word decides", {"WcUtility::GetAdapterCapabilities"}, 0, 169},
        {"device information fails: the capabilities' g decides", {"WcAdapterDriver::GetDeviceInfo"}, 0, 171},
        {"both fail: the current badge stays",
         {"WcUtility::GetAdapterCapabilities", "WcAdapterDriver::GetDeviceInfo"},
         172,
         172},
        {"both fail and none yet", {"WcUtility::GetAdapterCapabilities", "WcAdapterDriver::GetDeviceInfo"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures are armed before the model is made, and cleared at the end of each case.
        for (const std::string& op : c.failing) SimControl::FailNext(op, WC_STATUS_FAILURE, SimControl::kForever);
        Model model;
        // For a current badge, failures are lifted and the caps set to g with QX to choose 172.
        // The caps are then restored and the failures armed again before the choice under test.
        if (c.current) {
            SimControl::ClearFailures();
            SetAdapterCaps(kG, kQx);
            model.ChooseBadge(*m_badges);
            ASSERT_EQ(model.Badge(), c.current);
            SetAdapterCaps(kA | kB | kG, kQx);
            for (const std::string& op : c.failing) SimControl::FailNext(op, WC_STATUS_FAILURE, SimControl::kForever);
        }
        model.ChooseBadge(*m_badges);
        EXPECT_EQ(model.Badge(), c.expected);
        // Cleared so that no failure leaks into the next case.
        SimControl::ClearFailures();
    }
}

// Refresh does not read the capabilities again once a badge is chosen; only ChooseBadge does.
TEST_F(ConnectionStatusModel, RefreshKeepsTheBadgeAPictureRequestChoosesAgain) {
    ASSERT_TRUE(Connect(HomeProfile()));
    Model model;
    model.Refresh(*m_source, *m_badges);
    ASSERT_EQ(model.Badge(), 169u);
    // Counts start from zero here, so the zero checked below covers only the second refresh.
    SimControl::ResetCounts();
    SetAdapterCaps(kA | kG, kQx | kVela);
    m_source->RunMonitorCycle();
    model.Refresh(*m_source, *m_badges);
    EXPECT_EQ(model.Badge(), 169u);
    EXPECT_EQ(SimControl::CallCount("WcUtility::GetAdapterCapabilities"), 0u);
    model.ChooseBadge(*m_badges);
    // a|g with QX and Vela gives 176, as in the choice table.
    EXPECT_EQ(model.Badge(), 176u);
}

using ConnectionStatusNoAdapter = NoAdapterUiTest;

// Without an adapter, every row is empty except automatic selection, which reads Unavailable, and
// no badge is chosen.
TEST_F(ConnectionStatusNoAdapter, NothingToShowAndNoBadge) {
    WmConnectionStatusBadgeSourceClient badges(m_client, m_source->Adapter());
    Model model;
    model.Refresh(*m_source, badges);
    for (const Model::Row& row : Model::Rows()) {
        const QString text = model.Text(row.value);
        if (row.value == Model::IDC_AUTO_PROFILE) EXPECT_EQ(text, "Unavailable");
        else EXPECT_EQ(text, "") << row.value;
    }
    model.ChooseBadge(badges);
    EXPECT_EQ(model.Badge(), Badge::NONE);
}

using ConnectionStatusDialog = ConnectionStatusSim;

TEST_F(ConnectionStatusDialog, RowsPictureAndTimer) {
    ASSERT_TRUE(Connect(HomeProfile()));
    // The dialog takes both sources by pointer; m_source and m_badges outlive it within the test.
    WmConnectionStatus dialog(m_source.get(), m_badges.get());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.Caption(), "Connection Status");
    EXPECT_EQ(dialog.windowTitle(), "Connection Status");
    // A top-level, modeless window with its own icon.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(dialog.windowIcon().isNull());
    const struct {
        int label;
        const char* text;
        int value;
        bool shown;
    } rows[] = {
        {1013, "Active Profile:", 1111, true},
        {1014, "Auto Profile Selection:", 1112, true},
        {1016, "Connection Status:", 1113, true},
        {1017, "Link Quality:", 1114, true},
        {1018, "SSID:", 1015, true},
        {1036, "Current Receive Rate:", 1037, true},
        {1048, "Current Transmit Rate:", 1049, true},
        {1024, "Client Adapter IP Address:", 1116, true},
        {1019, "Access Point Name:", 1021, false},
        {1020, "Access Point IP Address:", 1023, false},
    };
    // For each row, the label text and visibility are checked, and the value must match the model
    // and be non-empty. Its accessible name is the label without the trailing colon, so "SSID:"
    // becomes "SSID".
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(dialog.ControlText(r.label), QString::fromUtf8(r.text));
        EXPECT_EQ(dialog.ControlText(r.value), dialog.Model().Text(r.value));
        EXPECT_FALSE(dialog.ControlText(r.value).isEmpty());
        EXPECT_EQ(dialog.IsControlVisible(r.label), r.shown);
        EXPECT_EQ(dialog.IsControlVisible(r.value), r.shown);
        QString name = QString::fromUtf8(r.text);
        name.chop(1);
        EXPECT_EQ(dialog.Control(r.value)->accessibleName(), name);
    }
    EXPECT_EQ(dialog.ControlText(1021), "HomeNet-AP");  // filled, though never shown
    EXPECT_EQ(dialog.ControlText(WmConnectionStatus::IDOK), "OK");

    auto* picture = dialog.ControlAs<QLabel>(WmConnectionStatus::IDC_BADGE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(dialog.ShownBadge(), 169u);
    // Both images are converted to ARGB32, so a difference in pixel format alone cannot fail the
    // match.
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              ResourceChain::Instance().LoadBitmapImage(169).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(picture->accessibleName(), "Supported bands and modes: A/B/G");
    EXPECT_EQ(picture->accessibleDescription(), "A/B/G");

    EXPECT_TRUE(dialog.IsTimerActive());
    // The refresh period here is 4000 ms.
    EXPECT_EQ(dialog.TimerInterval(), 4000);
    // Accepting the dialog stops its timer.
    dialog.accept();
    EXPECT_FALSE(dialog.IsTimerActive());
}

TEST_F(ConnectionStatusDialog, PictureRequestRedrawsOnlyThePicture) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmConnectionStatus dialog(m_source.get(), m_badges.get());
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.ShownBadge(), 169u);
    const QString ssid = dialog.ControlText(Model::IDC_SSID);
    ASSERT_EQ(ssid, "HomeNet");

    // The capabilities now give 177 (g with Vela), and turning the radio off changes the texts.
    SetAdapterCaps(kG, kVela);
    ASSERT_TRUE(SetRadio(WC_RADIO_OFF_SOFTWARE));  // the texts would change on a refresh
    // The tick refreshes the texts only: the profile goes blank while the badge stays 169.
    ASSERT_TRUE(dialog.OnTimer());
    EXPECT_EQ(dialog.ShownBadge(), 169u);
    EXPECT_EQ(dialog.ControlText(Model::IDC_ACTIVE_PROFILE), "");
    ASSERT_TRUE(SetRadio(WC_RADIO_ON));
    // With the radio back on, only the picture is chosen again; the profile text keeps the blank
    // from the last tick.
    dialog.RefreshPicture();
    EXPECT_EQ(dialog.ShownBadge(), 177u);
    EXPECT_EQ(dialog.Control(WmConnectionStatus::IDC_BADGE)->accessibleName(), "Supported bands and modes: Vela G");
    EXPECT_EQ(dialog.ControlText(Model::IDC_ACTIVE_PROFILE), "");  // untouched by the picture request
}

TEST_F(ConnectionStatusDialog, PictureGoesWithTheAdapter) {
    // No connection is made here, and the built-in adapter still gives 169.
    WmConnectionStatus dialog(m_source.get(), m_badges.get());
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.ShownBadge(), 169u);
    // A badge source with no adapter, as when the adapter is gone.
    WmConnectionStatusBadgeSourceClient none(m_client, nullptr);
    WmConnectionStatus gone(m_source.get(), &none);
    gone.OnInitDialog();
    // A picture request without an adapter gives NONE, an empty pixmap and the bare accessible
    // name.
    gone.RefreshPicture();
    EXPECT_EQ(gone.ShownBadge(), Badge::NONE);
    auto* picture = gone.ControlAs<QLabel>(WmConnectionStatus::IDC_BADGE);
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_EQ(picture->accessibleName(), "Supported bands and modes");
}

TEST_F(ConnectionStatusDialog, BusyLibraryLockIsTriedAgainSoon) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmConnectionStatus dialog(m_source.get(), m_badges.get());
    {
        // The lock stays busy for the whole opening.
        LockHolder holder;
        // Opening still succeeds: the timer starts and a retry is scheduled, while the rows and
        // picture stay empty.
        ASSERT_TRUE(dialog.OnInitDialog());
        EXPECT_TRUE(dialog.IsTimerActive());
        EXPECT_TRUE(dialog.IsRetryPending());
        EXPECT_EQ(dialog.ControlText(Model::IDC_SSID), "");
        EXPECT_EQ(dialog.ShownBadge(), Badge::NONE);
    }
    // The lock is free once the scope ends. Events are processed until the retry fills the SSID,
    // within 3 seconds.
    EXPECT_TRUE(Deadline::WaitUntil(
        [&] {
            QCoreApplication::processEvents();
            return dialog.ControlText(Model::IDC_SSID) == "HomeNet";
        },
        std::chrono::seconds(3)));
    // Once the retry has run, none is pending and the picture has been chosen too.
    EXPECT_FALSE(dialog.IsRetryPending());
    EXPECT_EQ(dialog.ShownBadge(), 169u);
}
