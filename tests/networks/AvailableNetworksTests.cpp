// The Available Networks dialog on the simulated adapter and the program's adapter context: the
// columns it shows, the signal texts, a refresh that keeps rows, drops the networks that left and
// survives a lost radio, the sort order kept for the run, Activate's enabling, and what activating
// a row does: activate the stored profile, offer to fix an invalid one, or close with a request for
// a new profile.
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "NetworksFixture.h"
#include "platform/FakeTrayIcon.h"
#include "platform/PowerEvents.h"
#include "platform/WindowMessage.h"
#include "wmapp/profiles/WmAvailableNetworksDlg.h"
#include "wmapp/profiles/WmNetworkActivation.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "wmapp/profiles/WmScanColumnsDlg.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelgui/services/WgSettings.h"

namespace {

using Dlg = WmAvailableNetworksDlg;
using Kind = WmNetworkRequest::Kind;

// A main window that records the messages it receives.
class RecordingWindow : public QObject, public WindowMessageTarget {
public:
    // The base is handed this object as the receiver of the window messages delivered to it.
    RecordingWindow() : WindowMessageTarget(this) {}
    // Keeps only the message id, in arrival order, and answers 0.
    intptr_t OnWindowMessage(unsigned message, uintptr_t, intptr_t) override {
        messages.push_back(message);
        return 0;
    }
    // Window message events go to HandleWindowMessageEvent first; any other event falls through to
    // QObject, so messages arrive only once the event loop runs.
    bool event(QEvent* e) override { return HandleWindowMessageEvent(e) || QObject::event(e); }
    std::vector<unsigned> messages;
};

// Power events that claim to be listening, so the property sheet below can be built without real
// power notifications.
class QuietPowerEvents : public PowerEvents {
public:
    bool IsListening() const override { return true; }
};

class AvailableNetworks : public NetworksSimTest {
protected:
    // Opens the dialog as the first showing does, with a first tick that got the library lock.
    std::unique_ptr<Dlg> Open(WindowMessageTarget* mainWindow = nullptr) {
        // The dialog works on the fixture's adapter context; the tick is checked with EXPECT, so
        // the dialog is returned even if it fails.
        auto dialog = std::make_unique<Dlg>(*m_context, mainWindow);
        dialog->OnInitDialog();
        EXPECT_TRUE(Tick(*dialog));
        return dialog;
    }

    // Returns the row in the source model, not in the sorted view, by linear search; the first
    // match wins, and -1 means the SSID is absent.
    static int RowOf(const Dlg& dialog, const char* ssid) {
        const auto& rows = dialog.Model().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].ssid == QString::fromUtf8(ssid)) return static_cast<int>(i);
        return -1;
    }

    // Double-clicks the SSID cell of the network's row, as the user would.
    static void DoubleClick(Dlg& dialog, const char* ssid) {
        const int row = RowOf(dialog, ssid);
        ASSERT_GE(row, 0) << ssid;
        // OnDoubleClick takes an index of the view, so the source cell is mapped through the sort
        // proxy first.
        dialog.OnDoubleClick(dialog.Proxy().mapFromSource(dialog.Model().index(row, 0)));
    }

    // The SSIDs in the order the list shows them.
    static std::vector<QString> Shown(const Dlg& dialog) {
        // Reads through the view's model, the proxy, so the order is the sorted one the user sees.
        std::vector<QString> ssids;
        const QAbstractItemModel* model = dialog.List()->model();
        for (int row = 0; row < model->rowCount(); ++row) ssids.push_back(model->index(row, 0).data().toString());
        return ssids;
    }

    static std::vector<QString> Headers(const Dlg& dialog) {
        std::vector<QString> headers;
        const QAbstractItemModel* model = dialog.List()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString());
        return headers;
    }

    // Stores a profile that connects to the built-in WPA2 network and waits until it has.
    bool ConnectHome() {
        // Network type 1 marks the infrastructure kind, and 0 the ad hoc one, in the calls below.
        WcProfile* home = StoreProfile("Home", {"HomeNet", "", ""}, 1, [](WcProfileData& d) {
            d.securityType = WC_SECURITY_PSK;
            d.wpaMode = 1;
            d.encryptionOn = 1;
            d.passphrase = "correct horse battery";
            // The passphrase has 21 characters, so this gives 168 bits.
            d.passphraseBits = static_cast<uint32_t>(d.passphrase.size() * 8);
        });
        // Fails at once, without waiting, if the profile could not be stored or made active.
        if (!home || !m_config->SetActiveProfile(WmAppConfig::Adapter(), home, 0)) return false;
        // Polls the adapter state until it reaches 901.
        const bool connected = Deadline::WaitUntil([&] {
            uint32_t state = 0;
            return m_config->GetState(WmAppConfig::Adapter(), state) && state == 901;
        });
        // One cycle runs even when the wait timed out, so the monitor's data reflects whatever
        // connection the adapter reached.
        WmAppConfig::Monitor()->RunCycle();
        return connected;
    }
};

class AvailableNetworksTwoSsids : public AvailableNetworks {
protected:
    SimWorld World() override {
        SimWorld world = AvailableNetworks::World();
        // Setting maxSsids to 1 makes the adapter too limited for the Vela and QX columns.
        world.adapters[0].maxSsids = 1;
        return world;
    }
};

}  // namespace

TEST_F(AvailableNetworks, OpensWithTheDefaultColumnsAndEveryNetworkInRange) {
    std::unique_ptr<Dlg> dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Available Infrastructure and Ad Hoc Networks");
    EXPECT_EQ(dialog->ControlText(Dlg::IDC_ACTIVATE), "&Activate");
    EXPECT_EQ(dialog->ControlText(Dlg::IDC_REFRESH), "Refresh");
    EXPECT_EQ(dialog->List()->accessibleName(), dialog->windowTitle());
    // Column ids 0 to 6 are shown by default; id 7, the BSSID, is left in the available list.
    EXPECT_EQ(dialog->Model().Columns(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Headers(*dialog), (std::vector<QString>{"Network Name (SSID)", "Privacy", "Vela", "QX", "Signal Strength",
                                                      "Channel", "Wireless Mode"}));
    // BSSID is offered in the column settings instead.
    EXPECT_EQ(WmScanColumns::LoadScanColumns().available, (std::vector<int>{7}));
    EXPECT_TRUE(dialog->IsTimerActive());
    EXPECT_EQ(dialog->TimerInterval(), 5000);
    EXPECT_TRUE(dialog->IsControlEnabled(Dlg::IDC_REFRESH));
    // Activate starts disabled because no row is selected yet.
    EXPECT_FALSE(dialog->IsControlEnabled(Dlg::IDC_ACTIVATE));
    // Sorted by name, ascending, case aside.
    EXPECT_EQ(Shown(*dialog), (std::vector<QString>{"CafeFree", "CorpWLAN", "FastLane5", "HomeNet", "OldLab",
                                                    "PeerLink", "PublicSafety49"}));
    // Rows are in source order, so they are indexed with RowOf rather than with view positions.
    const auto& rows = dialog->Model().Rows();
    const WmNetworkRow& fast = rows[static_cast<size_t>(RowOf(*dialog, "FastLane5"))];
    EXPECT_EQ(fast.wirelessMode, "5 GHz 108 Mbps");
    EXPECT_EQ(fast.channel, "52");
    EXPECT_EQ(fast.vela, 1u);
    EXPECT_TRUE(rows[static_cast<size_t>(RowOf(*dialog, "PeerLink"))].adHoc);
    EXPECT_EQ(rows[static_cast<size_t>(RowOf(*dialog, "PublicSafety49"))].wirelessMode, "4.9 GHz 27 Mbps");
}

TEST_F(AvailableNetworksTwoSsids, LeavesOutVelaAndQxWithoutThreeSsids) {
    std::unique_ptr<Dlg> dialog = Open();
    // Columns 2 and 3 drop out, but all seven networks are still listed.
    EXPECT_EQ(dialog->Model().Columns(), (std::vector<int>{0, 1, 4, 5, 6}));
    EXPECT_EQ(Shown(*dialog).size(), 7u);
}

TEST_F(AvailableNetworks, StoredColumnsInTheirOrder) {
    // The stored text lists column ids in display order, BSSID then signal; the name column is not
    // part of it and always comes first.
    ASSERT_TRUE(WgSettings::SetUserText(WmScanColumns::SELECTED_VALUE, "7,4", true));
    std::unique_ptr<Dlg> dialog = Open();
    EXPECT_EQ(Headers(*dialog), (std::vector<QString>{"Network Name (SSID)", "BSSID", "Signal Strength"}));
    const QAbstractItemModel* model = dialog->List()->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "BSSID");
    // The view is sorted, so the HomeNet row is looked up through the proxy before reading its
    // BSSID cell.
    const int home = dialog->Proxy().mapFromSource(dialog->Model().index(RowOf(*dialog, "HomeNet"), 0)).row();
    EXPECT_EQ(model->index(home, 1).data().toString(), "00-14-6C-10-20-01");
    // Column widths in units of the list's width / 80.
    const int unit = dialog->List()->maximumViewportSize().width() / 80;
    EXPECT_GT(unit, 4);
    EXPECT_EQ(dialog->List()->columnWidth(0), 20 * unit);
    EXPECT_EQ(dialog->List()->columnWidth(1), 21 * unit);
    EXPECT_EQ(dialog->List()->columnWidth(2), 25 * unit);
}

TEST_F(AvailableNetworks, SignalTextsInPercentAndDb) {
    // A dialog is opened afresh for each unit setting.
    for (bool dbm : {false, true}) {
        SetDbm(dbm);
        std::unique_ptr<Dlg> dialog = Open();
        const QAbstractItemModel* model = dialog->List()->model();
        const int signalColumn = dialog->Model().ColumnOf(WmScanColumns::COLUMN_SIGNAL);
        for (int row = 0; row < model->rowCount(); ++row) {
            const WmNetworkRow& network = dialog->Model().Row(dialog->Proxy().mapToSource(model->index(row, 0)).row());
            const QModelIndex cell = model->index(row, signalColumn);
            // dB mode shows the row's signal text with " dB"; percent mode converts signalValue
            // with SignalPercent and appends " %".
            const QString expected =
                dbm ? network.signal + QStringLiteral(" dB")
                    : QString::number(WmNetworkRow::SignalPercent(network.signalValue, true)) + QStringLiteral(" %");
            EXPECT_EQ(cell.data().toString(), expected) << network.ssid.toStdString();
            // The signal picture says the signal's text.
            EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), expected);
            EXPECT_FALSE(cell.data(Qt::DecorationRole).value<QIcon>().isNull());
        }
        // The home network is strong enough for the top of the scale, whatever the drift.
        const int home = RowOf(*dialog, "HomeNet");
        if (!dbm) {
            EXPECT_EQ(dialog->Model().Row(home).signalText, "100 %");
        }
        // The icon is the same in both units, since HomeNet stays at the top of the scale.
        EXPECT_EQ(dialog->Model().Row(home).signalIcon, 8058u);
    }
}

TEST_F(AvailableNetworks, RefreshKeepsRowsDropsTheGoneAndEmptiesWithoutRadio) {
    RecordingWindow window;
    std::unique_ptr<Dlg> dialog = Open(&window);
    const int peer = RowOf(*dialog, "PeerLink");
    ASSERT_GE(peer, 0);
    // The selection and the persistent index both follow PeerLink, so the test can check that a
    // refresh keeps the row instead of rebuilding it.
    dialog->SelectRow(peer);
    const QPersistentModelIndex peerIndex = dialog->Model().index(peer, 0);

    // Refresh asks the main window to scan again.
    qobject_cast<QPushButton*>(dialog->Control(Dlg::IDC_REFRESH))->click();
    // The request reaches the window as an event, so the loop is spun until it arrives; exactly
    // one message is expected.
    EXPECT_TRUE(SpinUntil([&] { return !window.messages.empty(); }));
    EXPECT_EQ(window.messages, (std::vector<unsigned>{WM_APP + 60}));

    // The ad hoc cell gets another BSSID and the cafe goes out of range.
    ASSERT_TRUE(ChangeWorld([](SimWorld& w) {
        const uint8_t moved[6] = {0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x99};
        for (SimAccessPoint& ap : w.accessPoints) {
            if (ap.ssid == "PeerLink") ap.bssid = WuMacAddress(moved);
            if (ap.ssid == "CafeFree") ap.inRange = false;
        }
    }));
    ASSERT_TRUE(Tick(*dialog));
    EXPECT_EQ(RowOf(*dialog, "CafeFree"), -1);
    EXPECT_EQ(Shown(*dialog).size(), 6u);
    // The persistent index stays valid, so the PeerLink row was updated in place, not removed and
    // re-added, and the selection stayed on it.
    ASSERT_TRUE(peerIndex.isValid());
    EXPECT_EQ(dialog->SelectedRow(), peerIndex.row());
    EXPECT_EQ(dialog->Model().Row(peerIndex.row()).ssid, "PeerLink");
    EXPECT_EQ(dialog->Model().Row(peerIndex.row()).bssid, "02-1A-2B-3C-4D-99");

    // Without the radio there is no scan list: the list is empty and Refresh disabled.
    WcAdapterDriver* driver = WmAppConfig::AdapterDriver();
    ASSERT_NE(driver, nullptr);
    // The radio is switched off in software; the events are then awaited and a monitor cycle is
    // run so the dialog's next tick sees no scan list.
    ASSERT_EQ(driver->SetRadioState(WC_RADIO_OFF_SOFTWARE), WC_STATUS_SUCCESS);
    SimControl::WaitForEvents(2000);
    WmAppConfig::Monitor()->RunCycle();
    ASSERT_TRUE(Tick(*dialog));
    EXPECT_EQ(dialog->Model().rowCount(), 0);
    EXPECT_FALSE(dialog->IsControlEnabled(Dlg::IDC_REFRESH));
}

TEST_F(AvailableNetworks, HeaderClicksFlipTheDirectionAndTheOrderOutlivesTheDialog) {
    std::unique_ptr<Dlg> dialog = Open();
    const int channel = dialog->Model().ColumnOf(WmScanColumns::COLUMN_CHANNEL);
    const int name = 0;
    const std::vector<QString> byChannel = {"CafeFree", "PeerLink",  "HomeNet",       "OldLab",
                                            "CorpWLAN", "FastLane5", "PublicSafety49"};
    // The descending order is the ascending channel order reversed.
    std::vector<QString> byChannelDown(byChannel.rbegin(), byChannel.rend());
    dialog->OnColumnClick(channel);
    EXPECT_EQ(Shown(*dialog), byChannel);
    EXPECT_EQ(dialog->List()->header()->sortIndicatorSection(), channel);
    EXPECT_EQ(dialog->List()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    dialog->OnColumnClick(channel);
    EXPECT_EQ(Shown(*dialog), byChannelDown);
    EXPECT_EQ(dialog->List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another header keeps flipping: ascending now.
    dialog->OnColumnClick(name);
    EXPECT_EQ(Shown(*dialog).front(), "CafeFree");
    dialog->OnColumnClick(channel);
    EXPECT_EQ(Shown(*dialog), byChannelDown);
    // A tick keeps the order, and so does the next dialog of this run.
    ASSERT_TRUE(Tick(*dialog));
    EXPECT_EQ(Shown(*dialog), byChannelDown);
    // The dialog is destroyed and a new one opened; the same order and sort indicator show that
    // the order is kept for the run, not by the dialog.
    dialog.reset();
    dialog = Open();
    EXPECT_EQ(Shown(*dialog), byChannelDown);
    EXPECT_EQ(dialog->List()->header()->sortIndicatorSection(), channel);
}

TEST_F(AvailableNetworks, ActivateIsEnabledOnlyForAnotherNetworkThanTheActiveProfiles) {
    std::unique_ptr<Dlg> dialog = Open();
    dialog->SelectRow(RowOf(*dialog, "CorpWLAN"));
    EXPECT_FALSE(dialog->IsControlEnabled(Dlg::IDC_ACTIVATE));  // no active profile

    ASSERT_TRUE(ConnectHome());
    ASSERT_TRUE(Tick(*dialog));
    // Each case sets the context's createProfile and suppType (empty optionals clear them) and
    // rewrites the security type of the active Home profile, then reselects the network; for
    // example, suppType 1 with a PSK Home profile disables Activate for CorpWLAN, while a
    // host-based EAP Home profile enables it.
    const struct {
        const char* ssid;
        std::optional<DWORD> createProfile, suppType;
        int32_t activeType;
        bool enabled;
    } cases[] = {
        {"CorpWLAN", {}, {}, WC_SECURITY_PSK, true},
        {"HomeNet", {}, {}, WC_SECURITY_PSK, false},  // the active profile's network
        {"PeerLink", {}, {}, WC_SECURITY_PSK, true},
        {"CorpWLAN", {}, 1, WC_SECURITY_PSK, false},
        {"CorpWLAN", {}, 1, WC_SECURITY_HOST_BASED_EAP, true},
        {"CorpWLAN", {}, 2, WC_SECURITY_PSK, true},
        {"CorpWLAN", 0, {}, WC_SECURITY_PSK, false},  // profile creation not allowed: never enabled
    };
    for (const auto& c : cases) {
        m_context->createProfile = c.createProfile;
        m_context->suppType = c.suppType;
        WcProfileManager* store = WmAppConfig::ProfileManager();
        WcProfile* home = nullptr;
        ASSERT_EQ(store->GetProfileByName("Home", &home), WC_STATUS_SUCCESS);
        WcProfileData d;
        home->GetData(&d);
        d.securityType = c.activeType;
        ASSERT_EQ(home->SetData(&d), WC_STATUS_SUCCESS);
        // Clearing the selection and forcing Activate off first means the state checked below
        // comes only from the new selection.
        dialog->SelectRow(-1);
        dialog->EnableControl(Dlg::IDC_ACTIVATE, false);
        dialog->SelectRow(RowOf(*dialog, c.ssid));
        // The case number is the pointer difference from the start of the table.
        EXPECT_EQ(dialog->IsControlEnabled(Dlg::IDC_ACTIVATE), c.enabled) << c.ssid << " case " << (&c - cases);
    }
}

TEST_F(AvailableNetworks, ActivatingAStoredProfileOfTheNetwork) {
    // An ad hoc profile of the name comes first in the store, but only the infrastructure one with
    // the name as its second SSID belongs to the access point.
    ASSERT_NE(StoreProfile("Peer", {"CorpWLAN", "", ""}, 0), nullptr);
    ASSERT_NE(StoreProfile("Office", {"Elsewhere", "CorpWLAN", ""}), nullptr);
    std::unique_ptr<Dlg> dialog = Open();
    // Counts are reset so only the double-click's SetActiveProfile call is counted.
    SimControl::ResetCounts();
    DoubleClick(*dialog, "CorpWLAN");
    EXPECT_TRUE(SpinUntil([&] { return ActiveProfileName() == "Office"; }));
    EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), 1u);
    EXPECT_EQ(dialog->Request().kind, Kind::None);
    // A result of 0 means the dialog stays open after activating a stored profile.
    EXPECT_EQ(dialog->result(), 0);  // still open
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(dialog->ActiveProfile(), nullptr);
    WcProfileData active;
    dialog->ActiveProfile()->GetData(&active);
    EXPECT_EQ(active.profileName, "Office");
}

TEST_F(AvailableNetworks, ControllingSoftwareIsNamedBeforeTheActivation) {
    ASSERT_NE(StoreProfile("Office", {"CorpWLAN", "", ""}), nullptr);
    const struct {
        DWORD suppType;
        std::optional<unsigned> message;
    } cases[] = {{0, std::nullopt}, {1, 146u}, {2, 2531u}};
    // In every case the profile is activated once; suppType decides only whether a message box
    // comes with it, and which text it shows.
    for (const auto& c : cases) {
        boxes.clear();
        m_context->suppType = c.suppType;
        std::unique_ptr<Dlg> dialog = Open();
        SimControl::ResetCounts();
        DoubleClick(*dialog, "CorpWLAN");
        EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), 1u);
        ASSERT_EQ(boxes.size(), c.message ? 1u : 0u) << c.suppType;
        if (c.message) {
            EXPECT_EQ(boxes[0].text, S(*c.message));
            EXPECT_EQ(boxes[0].caption, S(8102));
        }
    }
}

TEST_F(AvailableNetworks, ANetworkWithoutAProfileClosesWithANewProfileRequest) {
    const struct {
        const char* ssid;
        int type;
    } cases[] = {{"CafeFree", 1}, {"PeerLink", 0}};
    for (const auto& c : cases) {
        std::unique_ptr<Dlg> dialog = Open();
        // Shown first, so the check that it is hidden after the double-click is meaningful.
        dialog->show();
        DoubleClick(*dialog, c.ssid);
        EXPECT_EQ(dialog->Request().kind, Kind::NewProfile) << c.ssid;
        EXPECT_EQ(dialog->Request().ssid, c.ssid);
        // The request carries the network's type: 1 for the infrastructure cafe, 0 for the ad hoc
        // PeerLink.
        EXPECT_EQ(dialog->Request().networkType, c.type);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->IsTimerActive());
    }
}

TEST_F(AvailableNetworks, AnInvalidProfileIsOfferedForFixing) {
    // Each case stores an OldLab profile that is invalid in one way and expects its own message
    // and the property page to open.
    const struct {
        const char* name;
        std::function<void(WcProfileData&)> invalid;
        bool wpa2Unsupported;
        unsigned message;
        int page;
    } cases[] = {
        {"Modes", [](WcProfileData& d) { d.wirelessModes = WC_WIRELESS_MODE_VELA_G; }, false, 144, 2},
        {"Wpa2", [](WcProfileData& d) { d.wpaMode = 1; }, true, 143, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared at the start of each case so a kForever injection from an earlier case never
        // carries over.
        SimControl::ClearFailures();
        WcProfile* profile = StoreProfile(c.name, {"OldLab", "", ""}, 1, c.invalid);
        ASSERT_NE(profile, nullptr);
        // The adapter answers that it cannot do WPA2.
        if (c.wpa2Unsupported)
            SimControl::FailNext("WcUtility::IsWpa2Supported", WC_STATUS_SUCCESS, SimControl::kForever);
        // Each answer is queued for the single box expected per double-click.
        for (MessageBox::Answer answer : {MessageBox::Answer::No, MessageBox::Answer::Yes}) {
            boxes.clear();
            answers = {answer};
            std::unique_ptr<Dlg> dialog = Open();
            SimControl::ResetCounts();
            DoubleClick(*dialog, "OldLab");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, S(c.message));
            EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::YesNo);
            // An invalid profile is never activated, whatever the answer.
            EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), 0u);
            // No leaves the dialog open with no request; Yes closes it with a request to modify
            // this profile on the case's page.
            if (answer == MessageBox::Answer::No) {
                EXPECT_EQ(dialog->Request().kind, Kind::None);
                EXPECT_EQ(dialog->result(), 0);
            } else {
                EXPECT_EQ(dialog->Request().kind, Kind::Modify);
                EXPECT_EQ(dialog->Request().profile, profile);
                EXPECT_EQ(dialog->Request().page, c.page);
                EXPECT_EQ(dialog->result(), QDialog::Accepted);
            }
        }
        // The profile is deleted so the next case's OldLab finds only its own profile.
        ASSERT_EQ(WmAppConfig::ProfileManager()->DeleteProfile(profile), WC_STATUS_SUCCESS);
    }
    SimControl::ClearFailures();
}

TEST_F(AvailableNetworks, TheCurrentConnectionAndHiddenNetworksAreLeftAlone) {
    ASSERT_TRUE(ConnectHome());
    std::unique_ptr<Dlg> dialog = Open();
    const int home = RowOf(*dialog, "HomeNet");
    // The row of the current connection gets icon 157.
    EXPECT_EQ(dialog->Model().Row(home).networkIcon, 157u);
    SimControl::ResetCounts();
    DoubleClick(*dialog, "HomeNet");
    EXPECT_EQ(SimControl::CallCount("WcAdapterConfig::SetActiveProfile"), 0u);
    EXPECT_EQ(dialog->Request().kind, Kind::None);

    // A hidden network (the scan gives no name) can be neither matched to a profile (every profile
    // has empty SSID fields, and none of them belongs to it) nor made into one: a double-click and
    // Activate leave it alone, as a double-click off the name or without leave to create profiles.
    EXPECT_EQ(WmNetworkActivation::FindProfileForNetwork(WmAppConfig::ProfileManager(), "", 1), nullptr);
    EXPECT_EQ(WmNetworkActivation::FindProfileForNetwork(WmAppConfig::ProfileManager(), "HomeNet", 1),
              dialog->ActiveProfile());
    // A copy of the cafe row with the name cleared, to stand for a hidden network without changing
    // the model.
    WmNetworkRow hidden = dialog->Model().Row(RowOf(*dialog, "CafeFree"));
    hidden.ssid.clear();
    const WmNetworkRow& cafe = dialog->Model().Row(RowOf(*dialog, "CafeFree"));
    const struct {
        DWORD create;
        int column;
        const WmNetworkRow* row;
        bool activates;
    } clicks[] = {{1, 0, &cafe, true},
                  {1, 0, &hidden, false},
                  {1, 1, &cafe, false},
                  {0, 0, &cafe, false},
                  {1, 0, nullptr, false}};
    // Only profile creation allowed, a click on column 0 and a named row activate; a hidden row,
    // another column, no leave to create, or a null row each block it.
    for (const auto& c : clicks)
        EXPECT_EQ(WmNetworkActivation::DoubleClickActivates(c.create, c.column, c.row), c.activates) << (&c - clicks);
    // Activate follows the same rule: allowed for the named cafe, refused for the hidden copy.
    EXPECT_TRUE(WmNetworkActivation::CanActivate(&cafe, dialog->ActiveProfile(), 0));
    EXPECT_FALSE(WmNetworkActivation::CanActivate(&hidden, dialog->ActiveProfile(), 0));

    // Without the administrator's leave to create profiles a double-click does nothing.
    m_context->createProfile = 0;
    DoubleClick(*dialog, "CafeFree");
    EXPECT_EQ(dialog->Request().kind, Kind::None);
}

TEST_F(AvailableNetworks, OptionsMenuOpensTheColumnSettings) {
    WmAppPropSheet::Parts parts;
    parts.trayIcon = std::make_unique<FakeTrayIcon>();
    parts.powerEvents = std::make_unique<QuietPowerEvents>();
    // The tray is reported as unavailable, so the sheet is built without one.
    parts.trayAvailable = [] { return false; };
    WmAppPropSheet sheet(QStringLiteral("Zelvo"), std::move(parts));
    // The sheet is registered as the main window for this test and unregistered at the end, before
    // it goes out of scope.
    m_config->SetMainWindow(&sheet);
    sheet.OnInitDialog();

    bool seen = false;
    // Queued before the command because OnCommand runs the column dialog modally and returns only
    // after it closes; the timer fires inside that dialog's loop.
    QTimer::singleShot(0, [&] {
        // Inside the dialog's own loop: the user adds BSSID and leaves with OK.
        auto* dialog = qobject_cast<WmScanColumnsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // Only BSSID (7) is offered; Add moves it to the selected list before OK saves.
        EXPECT_EQ(dialog->BoxEntries(WmScanColumnsDlg::IDC_AVAILABLE), (std::vector<int>{7}));
        dialog->ControlAs<QToolButton>(WmScanColumnsDlg::IDC_ADD)->click();
        dialog->ControlAs<QPushButton>(WmScanColumnsDlg::IDOK)->click();
    });
    EXPECT_TRUE(sheet.OnCommand(33303));
    EXPECT_TRUE(seen);
    // The saved selection is columns 1 to 7, with BSSID added at the end; column 0 is not stored.
    EXPECT_EQ(WmScanColumns::LoadScanColumns().selected, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    m_config->SetMainWindow(nullptr);
}
