// The Profile Management page on the simulated client library, with the editor's answers scripted:
// the list and its pictures, the details, the buttons and boxes, New and Modify storing through the
// editor (and failing to), the private copy, credentials, Remove, Activate, Scan, Order Profiles,
// the Disable WLAN box, deferred edits, help.
#include "ProfilesFixture.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include "wmapp/profiles/WmProfileListModel.h"
#include "zelgui/editor/WgConfigSecurityClientEnvironment.h"
#include "zelgui/services/WgSettings.h"

namespace {

using Page = WmConfigurationPage;

// The eight push-button ids in a fixed order. Enabled walks this array first, so an expected
// vector in a test must list the buttons in this same order.
constexpr int kButtons[] = {Page::IDC_NEW,    Page::IDC_MODIFY, Page::IDC_REMOVE, Page::IDC_ACTIVATE,
                            Page::IDC_IMPORT, Page::IDC_EXPORT, Page::IDC_SCAN,   Page::IDC_ORDER};

// The enabled buttons by their ids, for readable failures.
std::vector<int> Enabled(const WmConfigurationPage& page) {
    std::vector<int> ids;
    for (int id : kButtons)
        if (page.IsControlEnabled(id)) ids.push_back(id);
    // The two check boxes are appended after the buttons, auto-select before Disable WLAN. That is
    // why IDC_DISABLE_ON_LAN comes last in the expected lists of the button test.
    for (int id : {Page::IDC_AUTO_SELECT, Page::IDC_DISABLE_ON_LAN})
        if (page.IsControlEnabled(id)) ids.push_back(id);
    return ids;
}

// The simulated library's call counter for one operation name. It grows through the whole test, so
// checks take a snapshot before an action and compare the difference. The few absolute comparisons
// rely on the operation not having run earlier in that test.
uint64_t Calls(const char* op) { return SimControl::CallCount(op); }

}  // namespace

// Three stored profiles with Home activated. The page lists them in store order and selects the
// active row (row 0). The pictures are compared as raw numbers in row order, and the captions,
// labels and accessible names are checked as exact texts.
TEST_F(ProfilesTest, ListShowsTheStoreWithItsPicturesTheActiveSelectedAndItsDetails) {
    Store(HomeRecord("Home"));
    WcProfileData peer = Record("Peer", "PeerLink");
    peer.networkType = WC_NETWORK_TYPE_ADHOC;
    peer.adHocMode = WC_WIRELESS_MODE_B;
    Store(peer);
    WcProfileData office = Record("Office", "CorpWLAN");
    // Two names and an empty third, so the row table below expects "Guest" in the second name box.
    office.ssid = {"CorpWLAN", "Guest", ""};
    // A locked profile turns the Modify button's text into View, as the table's last row checks.
    office.locked = 1;
    Store(office);
    ASSERT_TRUE(Activate("Home"));
    MakePage();

    EXPECT_EQ(Rows(), (QStringList{"Home", "Peer", "Office"}));
    EXPECT_EQ(Icons(), (std::vector<unsigned>{158, 152, 156}));
    EXPECT_EQ(page->SelectedRow(), 0);
    EXPECT_EQ(page->Caption(), "Profile Management");
    EXPECT_EQ(page->ControlText(Page::IDC_NEW), "&New...");
    EXPECT_EQ(page->ControlText(Page::IDC_ORDER), "Order &Profiles...");
    EXPECT_EQ(page->ControlText(Page::IDC_DISABLE_ON_LAN), "Disable WLAN if LAN is Connected");
    EXPECT_EQ(page->ControlText(Page::IDC_SSID1_LABEL), "Network Name 1 (SSID1):");  // the adapter has three
    EXPECT_EQ(page->List()->accessibleName(), "Profiles");
    EXPECT_EQ(page->Control(Page::IDC_SECURITY)->accessibleName(), "Security Mode");

    // Expected details per row. Both infrastructure rows show the second and third name labels,
    // while the ad hoc row hides them and leaves the second name box empty. Home, with no second
    // name, shows "<empty>" instead. Only the locked profile offers View in place of Modify.
    const struct {
        const char* name;
        QString type, security, ssid1, ssid2;
        bool more;
        QString modify;
    } rows[] = {
        {"Home", "Infrastructure", "WPA Passphrase", "HomeNet", "<empty>", true, "&Modify..."},
        {"Peer", "Ad Hoc", "Disabled", "PeerLink", "", false, "&Modify..."},
        {"Office", "Infrastructure", "Disabled", "CorpWLAN", "Guest", true, "Vie&w..."},
    };
    for (const auto& r : rows) {
        // Selecting a row refills the details; streaming r.name into each expectation names the
        // failing row.
        ASSERT_TRUE(Select(QString::fromUtf8(r.name)));
        EXPECT_EQ(page->ControlText(Page::IDC_NETWORK_TYPE), r.type) << r.name;
        EXPECT_EQ(page->ControlText(Page::IDC_SECURITY), r.security) << r.name;
        EXPECT_EQ(page->ControlText(Page::IDC_SSID1), r.ssid1) << r.name;
        EXPECT_EQ(page->ControlText(Page::IDC_SSID2), r.ssid2) << r.name;
        EXPECT_EQ(page->IsControlVisible(Page::IDC_SSID2_LABEL), r.more) << r.name;
        EXPECT_EQ(page->IsControlVisible(Page::IDC_SSID3_LABEL), r.more) << r.name;
        EXPECT_EQ(page->ControlText(Page::IDC_MODIFY), r.modify) << r.name;
    }
}

// A page built without a context must survive every entry point. Setup, refresh, reload, New,
// Remove and Scan all run without effect, the list stays empty and none of the ten controls
// Enabled looks at is enabled.
TEST_F(ProfilesTest, SingleNameAdapterAndPageWithoutContext) {
    WmConfigurationPage bare;
    bare.EnsureInitialized();
    bare.RefreshPage();
    bare.ReloadList();
    bare.OnNew();
    bare.OnRemove();
    bare.OnScan();
    EXPECT_EQ(bare.Model().Count(), 0);
    EXPECT_TRUE(Enabled(bare).empty());

    // An adapter with one network name per profile labels the first name plainly.
    context.reset();
    class OneName : public TestProfileContext {
    public:
        using TestProfileContext::TestProfileContext;
        // Reporting one name per profile switches the first label to the plain wording and hides
        // the second label.
        bool SupportsThreeSSIDs() override { return false; }
    };
    context = std::make_unique<OneName>(*config);
    MakePage();
    EXPECT_EQ(page->ControlText(Page::IDC_SSID1_LABEL), "Network Name (SSID):");
    EXPECT_FALSE(page->IsControlVisible(Page::IDC_SSID2_LABEL));
}

// Activating Cafe outside the page and refreshing swaps the two pictures through dataChanged
// signals, one per row, with no model reset. A second refresh with nothing changed emits nothing
// more.
TEST_F(ProfilesTest, ActivePictureMovesInPlaceAndStoreChangesRefillTheList) {
    Store(HomeRecord("Home"));
    Store(Record("Cafe", "CafeFree"));
    ASSERT_TRUE(Activate("Home"));
    MakePage();
    // The page hands out only a const model, while QSignalSpy needs a non-const sender; the cast
    // is used only to connect the spies.
    auto* model = const_cast<WmProfileListModel*>(&page->Model());
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(Activate("Cafe"));
    page->RefreshPage();
    EXPECT_EQ(Icons(), (std::vector<unsigned>{156, 158}));
    // Two rows changed picture (Home lost the active one, Cafe gained it), hence exactly two
    // dataChanged signals.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    page->RefreshPage();  // nothing changed: nothing redrawn
    EXPECT_EQ(changed.count(), 2);

    // Stored elsewhere: the next refresh shows it, the selection stays with its profile.
    ASSERT_TRUE(Select(QStringLiteral("Home")));
    // Stored behind the page's back: the next refresh appends Lab, and the selection stays on Home
    // at row 0.
    Store(Record("Lab", "OldLab"));
    page->RefreshPage();
    EXPECT_EQ(Rows(), (QStringList{"Home", "Cafe", "Lab"}));
    EXPECT_EQ(page->SelectedRow(), 0);

    // Removed elsewhere while selected: its row goes and nothing is left selected.
    ASSERT_EQ(store->DeleteProfile(Find("Home")), WC_STATUS_SUCCESS);
    page->RefreshPage();
    EXPECT_EQ(Rows(), (QStringList{"Cafe", "Lab"}));
    EXPECT_EQ(page->SelectedRow(), -1);
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_MODIFY));
    EXPECT_TRUE(page->ControlText(Page::IDC_NETWORK_TYPE).isEmpty());

    // The window's profile-change request keeps a selection and otherwise shows the active profile.
    page->ReloadList();
    EXPECT_EQ(page->SelectedRow(), 0);
    ASSERT_TRUE(Select(QStringLiteral("Lab")));
    page->ReloadList();
    EXPECT_EQ(page->SelectedRow(), 1);
}

// Each case first puts the scripted context back to its defaults, then applies its own settings,
// reselects and refreshes. It then compares the full list of enabled controls, in the order
// Enabled produces.
TEST_F(ProfilesTest, ButtonsFollowTheAdministratorAndWhoControlsTheAdapter) {
    Store(HomeRecord("Home"));
    Store(Record("Cafe", "CafeFree"));
    ASSERT_TRUE(Activate("Home"));
    MakePage();
    // IDC_AUTO_SELECT is absent from every expected list, so the box stays disabled in every case
    // here. The active profile's case differs from all by lacking only Remove and Activate.
    const std::vector<int> all = {Page::IDC_NEW,      Page::IDC_MODIFY, Page::IDC_REMOVE,
                                  Page::IDC_ACTIVATE, Page::IDC_IMPORT, Page::IDC_EXPORT,
                                  Page::IDC_SCAN,     Page::IDC_ORDER,  Page::IDC_DISABLE_ON_LAN};
    const struct {
        const char* name;
        std::function<void(TestProfileContext&)> set;
        const char* selected;
        std::vector<int> enabled;
    } cases[] = {
        {"other profile selected", [](TestProfileContext&) {}, "Cafe", all},
        {"active profile selected",
         [](TestProfileContext&) {},
         "Home",
         {Page::IDC_NEW, Page::IDC_MODIFY, Page::IDC_IMPORT, Page::IDC_EXPORT, Page::IDC_SCAN, Page::IDC_ORDER,
          Page::IDC_DISABLE_ON_LAN}},
        {"vendor 2 and the system's service",
         [](TestProfileContext& c) { c.vendor = 2, c.suppType = 1; },
         "Cafe",
         {Page::IDC_DISABLE_ON_LAN}},
        {"nothing may be changed",
         [](TestProfileContext& c) {
             // The first five option slots are set to zero explicitly rather than left absent.
             // With them, New, Modify, Remove, Import and Export all go disabled.
             for (int i = 0; i < 5; ++i) c.options[i] = 0;
         },
         "Cafe",
         {Page::IDC_ACTIVATE, Page::IDC_SCAN, Page::IDC_ORDER, Page::IDC_DISABLE_ON_LAN}},
    };
    for (const auto& c : cases) {
        // Without clearing options and resetting vendor and suppType, a case would inherit the
        // previous case's settings, and the expectations would depend on table order.
        context->options.clear();
        context->vendor.reset();
        context->suppType.reset();
        c.set(*context);
        ASSERT_TRUE(Select(QString::fromUtf8(c.selected)));
        page->RefreshPage();
        EXPECT_EQ(Enabled(*page), c.enabled) << c.name;
    }
    // Setting the option and refreshing checks the box, so the box's state is read from the
    // context on refresh.
    context->options[WmProfileContext::OPTION_DISABLE_ON_LAN] = 1;
    page->RefreshPage();
    EXPECT_TRUE(page->IsChecked(Page::IDC_DISABLE_ON_LAN));
}

// The box depends on the adapter's list of automatically selected profiles and on whether that
// selection is on. SetAutoList sets both before each reload.
TEST_F(ProfilesTest, AutoSelectBoxFollowsTheListAndTheAdapter) {
    Store(HomeRecord("Home"));
    Store(Record("Cafe", "CafeFree"));
    // With one profile in the list there is nothing to select among: the box is off and the
    // adapter's selection is switched off with it.
    SetAutoList({"Home"}, false);
    // A one-name list makes the box unchecked and disabled even though there are two stored
    // profiles.
    MakePage();
    EXPECT_FALSE(page->IsChecked(Page::IDC_AUTO_SELECT));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));

    SetAutoList({"Home", "Cafe"}, true);
    // ReloadList rereads the adapter's list. With two names and selection on, the box is checked
    // and enabled.
    page->ReloadList();
    EXPECT_TRUE(page->IsChecked(Page::IDC_AUTO_SELECT));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));
    // The list shrinks to one elsewhere: the box goes off, and the adapter's selection with it.
    SetAutoList({"Home"}, true);
    page->ReloadList();
    EXPECT_FALSE(page->IsChecked(Page::IDC_AUTO_SELECT));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));
    // ApsOn reads the adapter itself, showing the page switched the selection off there, not only
    // on the box.
    EXPECT_FALSE(ApsOn());

    SetAutoList({"Home", "Cafe"}, true);
    page->ReloadList();
    ASSERT_TRUE(page->IsChecked(Page::IDC_AUTO_SELECT));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));
    // A profile in the list can be neither modified nor removed while selection is on.
    ASSERT_TRUE(Select(QStringLiteral("Cafe")));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_MODIFY));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_REMOVE));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_ACTIVATE));

    // Clicking the box turns the adapter's selection off and frees Modify and Remove for listed
    // profiles again.
    page->ControlAs<QCheckBox>(Page::IDC_AUTO_SELECT)->click();
    EXPECT_FALSE(ApsOn());
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_MODIFY));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_REMOVE));

    // A forced selection is switched on again and cannot be changed or reordered.
    context->options[WmProfileContext::OPTION_FORCE_AUTO_PROFILE] = 1;
    page->RefreshPage();
    EXPECT_TRUE(ApsOn());
    EXPECT_TRUE(page->IsChecked(Page::IDC_AUTO_SELECT));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_ORDER));
}

// With sixteen profiles stored, New and Import both stop before the editor or a file chooser
// opens. Each shows the limit message once and leaves one trace line.
TEST_F(ProfilesTest, SixteenProfilesRefuseNewAndImportWithTheLimitMessage) {
    for (int i = 0; i < 16; ++i) Store(Record("P" + std::to_string(i)));
    MakePage();
    page->OnNew();
    page->OnImport();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "Zelvo can hold only 16 profiles. To add another profile, either delete an existing profile or modify an "
              "existing profile.");
    EXPECT_EQ(boxes[0].caption, "Zelvo Wireless LAN Utility");
    EXPECT_EQ(boxes[1].text, boxes[0].text);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(fileRequests.empty());
    // The first search uses the full line with its newline, to check the exact wording. Later
    // searches use the prefix only and start one past the last hit, so each line counts once: two
    // hits, one per refusal.
    size_t traced = 0;
    const std::string trace = Trace();
    for (size_t at = trace.find("MAX_PROFILE_COUNT reached. Cannot create more profiles\n"); at != std::string::npos;
         at = trace.find("MAX_PROFILE_COUNT reached", at + 1))
        ++traced;
    EXPECT_EQ(traced, 2u);

    // At seventeen profiles New shows the crossed-limit message instead of the limit message, and
    // still opens no editor.
    Store(Record("P16"));  // imported elsewhere past the limit
    boxes.clear();
    page->OnNew();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, F(2517, {"Zelvo"}));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Zelvo has crossed the limit of 16 profiles.")));
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(ProfilesTest, NewStoresWhatTheEditorReturnsWithoutActivatingIt) {
    Store(HomeRecord("Home"));
    ASSERT_TRUE(Activate("Home"));
    MakePage();
    // The scripted editor fills the record in place and returns true for OK. The cursor check runs
    // while the editor is open.
    editor.answer = [](WcProfileData& r) {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // no wait cursor over the editor
        r.profileName = "Office";
        r.ssid[0] = "CorpWLAN";
        return true;
    };
    page->OnNew();
    ASSERT_EQ(editor.calls.size(), 1u);
    const EditorScript::Call& call = editor.calls[0];
    // The record starts with the store's default name because no stored profile uses it. It also
    // starts with an empty first network name and all-users scope.
    EXPECT_EQ(call.record.profileName, "Default");  // the store's default name is free
    EXPECT_EQ(call.record.ssid[0], "");
    EXPECT_EQ(call.record.ownerScope, WC_OWNER_SCOPE_ALL_USERS);
    EXPECT_FALSE(call.inAutoList);
    // New opens the editor at page 0. The adapter facts passed with it come from the context:
    // existing names, country, three names per profile and the admin settings.
    EXPECT_EQ(call.page, 0);
    EXPECT_EQ(call.adapter.existingProfiles, QStringList{"Home"});
    EXPECT_EQ(call.adapter.countryCode, "US");
    EXPECT_EQ(call.adapter.capabilities.maxSsids, 3u);
    EXPECT_EQ(call.adapter.activeSupplicant, 0);
    EXPECT_EQ(call.adapter.allowAutoPac, 1);
    EXPECT_EQ(call.adapter.adminMode, 0);

    // The store gets Office after Home and the list follows. The new row (1) is selected, yet the
    // active profile stays Home.
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{"Home", "Office"}));
    EXPECT_EQ(Data("Office").ssid[0], "CorpWLAN");
    EXPECT_EQ(Rows(), (QStringList{"Home", "Office"}));
    EXPECT_EQ(page->SelectedRow(), 1);
    EXPECT_EQ(ActiveName(), "Home");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(boxes.empty());

    // Cancel stores nothing.
    editor.answer = [](WcProfileData&) { return false; };
    page->OnNew();
    EXPECT_EQ(StoreNames().size(), 2u);
}

// "DEFAULT" already takes the default name when compared ignoring case, so New hands the editor an
// empty name. The private-profile option gives private scope, owned by the current logon name.
TEST_F(ProfilesTest, NewClearsATakenDefaultNameIgnoringCaseAndMakesPrivateProfiles) {
    Store(Record("DEFAULT"));
    context->options[WmProfileContext::OPTION_USE_PRIVATE_PROFILES] = 1;
    MakePage();
    page->OnNew();
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].record.profileName, "");
    EXPECT_EQ(editor.calls[0].record.ownerScope, WC_OWNER_SCOPE_PRIVATE);
    EXPECT_EQ(QString::fromStdString(editor.calls[0].record.ownerUserName),
              WgConfigSecurityClientEnvironment::CurrentLogonName());
}

// A NewProfile request from the networks dialog pre-fills the first name and the network type.
// Without automatic selection, the stored profile becomes active and the window receives a
// message. Both are awaited by spinning the event loop rather than checked at once.
TEST_F(ProfilesTest, NewFromTheScanListJoinsAtOnceOnlyWithoutAutomaticSelection) {
    Store(Record("Cafe", "CafeFree"));
    Store(Record("Lab", "OldLab"));
    SetAutoList({"Cafe", "Lab"}, false);
    MakePage();
    WmNetworkRequest request;
    request.kind = WmNetworkRequest::Kind::NewProfile;
    request.ssid = "HomeNet";
    request.networkType = 1;
    page->SetNetworksDialogRunner([&](QWidget*) { return request; });
    editor.answer = [](WcProfileData& r) {
        r.profileName = "Home";
        r.securityType = WC_SECURITY_PSK;
        r.wpaMode = 1;
        r.encryptionOn = 1;
        r.passphrase = "correct horse battery";
        // "correct horse battery" has 21 characters, so 21 * 8 = 168 bits.
        r.passphraseBits = 21 * 8;
        return true;
    };
    page->OnScan();
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].record.ssid[0], "HomeNet");
    EXPECT_EQ(editor.calls[0].record.networkType, 1);
    EXPECT_TRUE(SpinUntil([&] { return ActiveName() == "Home"; }));
    EXPECT_TRUE(SpinUntil([&] { return !sink.received.empty(); }));
    EXPECT_EQ(sink.received[0].first, WM_APP + 60u);

    // With automatic selection on, a new ad hoc profile from the list waits for the selection.
    SetAutoList({"Cafe", "Lab"}, true);
    page->ReloadList();
    ASSERT_TRUE(page->IsChecked(Page::IDC_AUTO_SELECT));
    request.ssid = "PeerLink";
    request.networkType = 0;
    editor.answer = [](WcProfileData& r) {
        r.profileName = "Peer";
        return true;
    };
    const uint64_t activations = Calls("WcAdapterConfig::SetActiveProfile");
    page->OnScan();
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[1].record.networkType, 0);
    EXPECT_EQ(editor.calls[1].record.preambleShortLong, 0);  // long preamble only for ad hoc
    EXPECT_EQ(Data("Peer").networkType, 0);
    EXPECT_EQ(Calls("WcAdapterConfig::SetActiveProfile"), activations);
}

// Each write failure maps to a message: both storage errors to 2206, invalid argument to 2205.
// Each mapping is checked for New, for Modify and for a creation that fails outright.
TEST_F(ProfilesTest, FailedStoresShowWhyAndLeaveNothingBehind) {
    Store(HomeRecord("Home"));
    MakePage();
    const struct {
        WcStatus status;
        unsigned message;
    } failures[] = {
        {WC_STATUS_STORAGE_ERROR, 2206}, {WC_STATUS_STORAGE_ERROR_WRITE, 2206}, {WC_STATUS_INVALID_ARGUMENT, 2205}};
    for (const auto& f : failures) {
        // SCOPED_TRACE adds the status to any failure reported inside this pass of the loop.
        SCOPED_TRACE(f.status);
        // New: the half-made profile goes.
        boxes.clear();
        editor.answer = [](WcProfileData& r) {
            r.profileName = "Office";
            return true;
        };
        // FailNext makes the next single call of the named operation return the given status.
        SimControl::FailNext("WcProfile::SetData", f.status, 1);
        const uint64_t deletes = Calls("WcProfileManager::DeleteProfile");
        page->OnNew();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, S(f.message));
        // The profile created for the failed New is deleted again: exactly one more DeleteProfile,
        // and only Home remains in the store and the list.
        EXPECT_EQ(Calls("WcProfileManager::DeleteProfile"), deletes + 1);
        EXPECT_EQ(StoreNames(), std::vector<std::string>{"Home"});
        EXPECT_EQ(Rows(), QStringList{"Home"});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // Modify: the stored profile keeps its record.
        boxes.clear();
        ASSERT_TRUE(Select(QStringLiteral("Home")));
        editor.answer = [](WcProfileData& r) {
            r.ssid[1] = "Elsewhere";
            return true;
        };
        SimControl::FailNext("WcProfile::SetData", f.status, 1);
        page->OnModify();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, S(f.message));
        // The failed write leaves Home's stored second name empty, as before the edit.
        EXPECT_EQ(Data("Home").ssid[1], "");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // Creation itself failing says so as well.
        boxes.clear();
        editor.answer = [](WcProfileData& r) {
            r.profileName = "Office";
            return true;
        };
        SimControl::FailNext("WcProfileManager::CreateProfile", f.status, 1);
        page->OnNew();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, S(f.message));
        EXPECT_EQ(StoreNames(), std::vector<std::string>{"Home"});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // Checked once after the loop, since a failed creation happened in each of the three passes.
    EXPECT_NE(Trace().find("WmConfigurationPage ProfileManager failed to create a profile\n"), std::string::npos);
}

TEST_F(ProfilesTest, ModifyStoresOnlyAChangeAndReconnectsTheProfileThatIsActive) {
    Store(HomeRecord("Home"));
    Store(Record("Cafe", "CafeFree"));
    ASSERT_TRUE(Activate("Home"));
    MakePage();
    // Toggling clientName between "A" and "B" makes every edit differ from the stored record,
    // whatever it held before.
    const auto change = [](WcProfileData& r) {
        r.clientName = r.clientName == "A" ? "B" : "A";
        return true;
    };

    // Unchanged: nothing stored, nobody reconnected.
    ASSERT_TRUE(Select(QStringLiteral("Home")));
    // The editor returns OK without changing anything. The page compares with the stored record
    // and writes nothing, nor does it reconnect.
    editor.answer = [](WcProfileData&) { return true; };
    uint64_t sets = Calls("WcProfile::SetData"), activations = Calls("WcAdapterConfig::SetActiveProfile");
    page->OnModify();
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].record, Data("Home"));
    EXPECT_EQ(editor.calls[0].page, 0);
    EXPECT_EQ(Calls("WcProfile::SetData"), sets);
    EXPECT_EQ(Calls("WcAdapterConfig::SetActiveProfile"), activations);

    // Whether the profile is the active one is the store's answer, whatever the list selects.
    const struct {
        const char* selected;
        const char* edited;
        bool reconnects;
    } cases[] = {{"Home", "Home", true}, {"Cafe", "Home", true}, {"Home", "Cafe", false}, {"Cafe", "Cafe", false}};
    editor.answer = change;
    for (const auto& c : cases) {
        ASSERT_TRUE(Select(QString::fromUtf8(c.selected)));
        sets = Calls("WcProfile::SetData");
        activations = Calls("WcAdapterConfig::SetActiveProfile");
        const std::string before = Data(c.edited).clientName;
        page->EditProfile(Find(c.edited), 0);
        EXPECT_NE(Data(c.edited).clientName, before) << c.edited;
        EXPECT_EQ(Calls("WcProfile::SetData"), sets + 1) << c.edited;
        EXPECT_EQ(Calls("WcAdapterConfig::SetActiveProfile"), activations + (c.reconnects ? 1 : 0))
            << c.selected << " selected, " << c.edited << " edited";
        EXPECT_EQ(page->Model().At(page->SelectedRow()).name, QString::fromUtf8(c.edited));
    }
    EXPECT_EQ(ActiveName(), "Home");

    // A new name shows in the list and stays selected.
    editor.answer = [](WcProfileData& r) {
        r.profileName = "Corner Cafe";
        return true;
    };
    ASSERT_TRUE(Select(QStringLiteral("Cafe")));
    page->OnModify();
    EXPECT_EQ(Rows(), (QStringList{"Home", "Corner Cafe"}));
    EXPECT_EQ(page->SelectedRow(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfilesTest, CachedCredentialsAreClearedOnlyWhenTheyChange) {
    WcProfileData leap = Record("Leap", "CorpWLAN");
    leap.securityType = WC_SECURITY_LEAP;
    leap.encryptionOn = 1;
    leap.eapOn = 1;
    leap.loginName = "alice";
    leap.loginPassword = "s3cret!";
    // "s3cret!" has 7 characters, so 7 * 8 = 56 bits; the new password "n3w!" below gives 4 * 8 =
    // 32.
    leap.loginPasswordBits = 56;
    Store(leap);
    WcProfileData fast = leap;
    fast.profileName = "Fast";
    fast.securityType = WC_SECURITY_EAP_FAST;
    Store(fast);
    Store(HomeRecord("Home"));
    MakePage();
    // For the LEAP and EAP-FAST profiles, changing the password, login name or LEAP timeout clears
    // the adapter's cached credentials, while a second network name or client name does not. The
    // passphrase profile Home never clears them, even for a new login name.
    const struct {
        const char* profile;
        std::function<void(WcProfileData&)> change;
        bool clears;
    } cases[] = {
        {"Leap", [](WcProfileData& r) { r.loginPassword = "n3w!", r.loginPasswordBits = 32; }, true},
        {"Leap", [](WcProfileData& r) { r.ssid[1] = "Backup"; }, false},
        {"Leap", [](WcProfileData& r) { r.leapTimeout = 120; }, true},
        {"Fast", [](WcProfileData& r) { r.loginName = "bob"; }, true},
        {"Fast", [](WcProfileData& r) { r.clientName = "laptop"; }, false},
        {"Home", [](WcProfileData& r) { r.loginName = "carol"; }, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Select(QString::fromUtf8(c.profile)));
        // The lambda captures c by reference; it only runs inside OnModify during this same
        // iteration.
        editor.answer = [&](WcProfileData& r) {
            c.change(r);
            return true;
        };
        const uint64_t clears = Calls("WcAdapterConfig::ClearCachedCredentials");
        const uint64_t sets = Calls("WcProfile::SetData");
        page->OnModify();
        // Every case changes the record, so one write happens each time and the clear count is
        // judged only against a stored change.
        ASSERT_EQ(Calls("WcProfile::SetData"), sets + 1) << c.profile;
        EXPECT_EQ(Calls("WcAdapterConfig::ClearCachedCredentials"), clears + (c.clears ? 1 : 0)) << c.profile;
    }
}

TEST_F(ProfilesTest, PrivateCopyIsStoredUnderItsOwnNameOrNeverLeftBehind) {
    Store(Record("Shared", "CafeFree"));
    SetAutoList({"Shared"}, false);
    MakePage();
    ASSERT_TRUE(Select(QStringLiteral("Shared")));
    page->OnModify();  // without private profiles the profile itself is edited
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].record.profileName, "Shared");
    // Shared is in the adapter's list, and the editor is told so.
    EXPECT_TRUE(editor.calls[0].inAutoList);

    // With private profiles, Modify copies the shared profile and edits the copy, with an empty
    // name, private scope and no place in the list. Cancel deletes the copy again.
    context->options[WmProfileContext::OPTION_USE_PRIVATE_PROFILES] = 1;
    const WcProfileData shared = Data("Shared");
    // Cancel: the copy goes again.
    const uint64_t deletes = Calls("WcProfileManager::DeleteProfile");
    page->OnModify();
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[1].record.profileName, "");
    EXPECT_EQ(editor.calls[1].record.ownerScope, WC_OWNER_SCOPE_PRIVATE);
    EXPECT_FALSE(editor.calls[1].inAutoList);
    // The first copy made in this test, hence the absolute count.
    EXPECT_EQ(Calls("WcProfileManager::CopyProfile"), 1u);
    EXPECT_EQ(Calls("WcProfileManager::DeleteProfile"), deletes + 1);

    // The copy cannot be stored: it goes too, with the message.
    editor.answer = [](WcProfileData& r) {
        r.profileName = "Mine";
        return true;
    };
    // A failed write of the copy deletes it as well and shows message 2206.
    SimControl::FailNext("WcProfile::SetData", WC_STATUS_STORAGE_ERROR_WRITE, 1);
    page->OnModify();
    EXPECT_EQ(BoxTexts(), QStringList{S(2206)});
    EXPECT_EQ(Calls("WcProfileManager::DeleteProfile"), deletes + 2);
    EXPECT_EQ(StoreNames(), std::vector<std::string>{"Shared"});

    // OK: the copy is the user's own profile, the shared one stays as it was.
    page->OnModify();
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{"Shared", "Mine"}));
    EXPECT_EQ(Data("Mine").ownerScope, WC_OWNER_SCOPE_PRIVATE);
    EXPECT_EQ(Data("Mine").ssid[0], "CafeFree");
    EXPECT_EQ(Data("Shared"), shared);
    EXPECT_EQ(Rows(), (QStringList{"Shared", "Mine"}));
    EXPECT_EQ(page->SelectedRow(), 1);
    EXPECT_EQ(Calls("WcProfileManager::DeleteProfile"), deletes + 2);
}

TEST_F(ProfilesTest, RemoveKeepsTheActiveProfileAndSelectsANeighbour) {
    Store(HomeRecord("Home"));
    Store(Record("Cafe", "CafeFree"));
    Store(Record("Lab", "OldLab"));
    Store(Record("Attic", "OldLab"));
    ASSERT_TRUE(Activate("Home"));
    MakePage();

    // The active profile cannot be removed: message 2201, and all four profiles stay.
    ASSERT_TRUE(Select(QStringLiteral("Home")));
    page->OnRemove();
    EXPECT_EQ(BoxTexts(), QStringList{S(2201)});
    EXPECT_EQ(StoreNames().size(), 4u);

    // The last row: the one before it is selected.
    ASSERT_TRUE(Select(QStringLiteral("Attic")));
    // Each successful removal clears cached credentials once.
    const uint64_t clears = Calls("WcAdapterConfig::ClearCachedCredentials");
    page->OnRemove();
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{"Home", "Cafe", "Lab"}));
    EXPECT_EQ(Rows(), (QStringList{"Home", "Cafe", "Lab"}));
    // Removing the last of four rows selects row 2, the new last row.
    EXPECT_EQ(page->SelectedRow(), 2);
    EXPECT_EQ(Calls("WcAdapterConfig::ClearCachedCredentials"), clears + 1);
    // Any other row: the one that took its place.
    ASSERT_TRUE(Select(QStringLiteral("Cafe")));
    page->OnRemove();
    EXPECT_EQ(Rows(), (QStringList{"Home", "Lab"}));
    EXPECT_EQ(page->Model().At(page->SelectedRow()).name, "Lab");

    // A refused removal is traced, said and leaves the row as the store still has the profile.
    boxes.clear();
    SimControl::FailNext("WcProfileManager::DeleteProfile", WC_STATUS_STORAGE_ERROR_WRITE, 1);
    page->OnRemove();
    EXPECT_EQ(BoxTexts(), QStringList{F(2735, {"Lab"})});
    EXPECT_EQ(Rows(), (QStringList{"Home", "Lab"}));
    EXPECT_NE(Trace().find("WmConfigurationPage::OnRemove() Failed DeleteProfile\n"), std::string::npos);

    // Already gone from the store: only its row goes.
    ASSERT_EQ(store->DeleteProfile(Find("Lab")), WC_STATUS_SUCCESS);
    ASSERT_TRUE(Select(QStringLiteral("Lab")));
    page->OnRemove();
    EXPECT_EQ(Rows(), QStringList{"Home"});
    EXPECT_EQ(page->SelectedRow(), 0);
}

TEST_F(ProfilesTest, ActivateAndDoubleClickConnectTheSelectedProfile) {
    Store(HomeRecord("Home"));
    Store(Record("Cafe", "CafeFree"));
    MakePage();
    ASSERT_TRUE(Select(QStringLiteral("Home")));
    // Activation is awaited. The pictures then swap to Home, and Activate turns disabled because
    // the selection is now the active profile.
    page->OnActivate();
    EXPECT_TRUE(SpinUntil([&] { return ActiveName() == "Home"; }));
    EXPECT_EQ(Icons(), (std::vector<unsigned>{158, 156}));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_ACTIVATE));

    // Another vendor's tool in control: said, then done.
    context->suppType = 2;
    ASSERT_TRUE(Select(QStringLiteral("Cafe")));
    page->OnDoubleClick(1);
    EXPECT_EQ(BoxTexts(), QStringList{S(2531)});
    EXPECT_TRUE(SpinUntil([&] { return ActiveName() == "Cafe"; }));
    context->suppType.reset();

    // While automatic selection decides, a double click activates nothing.
    SetAutoList({"Home", "Cafe"}, true);
    page->ReloadList();
    ASSERT_TRUE(Select(QStringLiteral("Home")));
    ASSERT_FALSE(page->IsControlEnabled(Page::IDC_ACTIVATE));
    const uint64_t activations = Calls("WcAdapterConfig::SetActiveProfile");
    // Row 0 and row 7, beyond the two rows, both activate nothing while automatic selection is on.
    page->OnDoubleClick(0);
    page->OnDoubleClick(7);
    EXPECT_EQ(Calls("WcAdapterConfig::SetActiveProfile"), activations);
}

// The dialog runner returns a Modify request for Home at editor page 2 and stores Cafe while
// "open". The editor opens at that page, and the reload shows Cafe. The window's single message is
// checked after processEvents.
TEST_F(ProfilesTest, ScanPostsTheRefreshRunsTheRequestAndReloads) {
    Store(HomeRecord("Home"));
    MakePage();
    WmNetworkRequest request;
    request.kind = WmNetworkRequest::Kind::Modify;
    request.profile = Find("Home");
    request.page = 2;
    page->SetNetworksDialogRunner([&](QWidget*) {
        // The guard stores Cafe only on the first run; the second Scan below runs this runner
        // again.
        if (!Find("Cafe")) Store(Record("Cafe", "CafeFree"));  // stored while the dialog was open
        return request;
    });
    page->OnScan();
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].record.profileName, "Home");
    EXPECT_EQ(editor.calls[0].page, 2);
    EXPECT_EQ(Rows(), (QStringList{"Home", "Cafe"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0].first, WM_APP + 60u);

    // Nothing asked: only the reload.
    request.kind = WmNetworkRequest::Kind::None;
    page->OnScan();
    EXPECT_EQ(editor.calls.size(), 1u);
}

TEST_F(ProfilesTest, OrderProfilesWritesTheChangedListOfUsableProfiles) {
    Store(Record("A", "CafeFree"));
    Store(Record("B", "CafeFree"));
    Store(Record("C", "CafeFree"));
    WcProfileData theirs = Record("Theirs", "CafeFree");
    theirs.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    theirs.ownerUserName = "someone-else";
    Store(theirs);
    MakePage();
    QStringList offered, before;
    QStringList chosen = {"C", "A"};
    bool ok = true;
    // The runner records the names offered and the list it was given. It replaces that list with
    // chosen and returns ok as the dialog's OK or Cancel.
    page->SetOrderDialogRunner([&](const QStringList& all, QStringList& autoList, QWidget*) {
        offered = all;
        before = autoList;
        autoList = chosen;
        return ok;
    });
    page->OnOrder();
    EXPECT_EQ(offered, (QStringList{"A", "B", "C"}));  // another user's profile is not usable here
    // No automatic list exists yet, so the dialog starts empty.
    EXPECT_TRUE(before.isEmpty());
    uint32_t count = 0;
    ASSERT_EQ(adapterConfig->GetAutoProfileCount(&count), WC_STATUS_SUCCESS);
    ASSERT_EQ(count, 2u);
    std::string first, second;
    adapterConfig->GetAutoProfileName(0, &first);
    adapterConfig->GetAutoProfileName(1, &second);
    EXPECT_EQ(first, "C");
    EXPECT_EQ(second, "A");
    // After writing, the store is refreshed once, and two names now allow the auto-select box.
    EXPECT_EQ(Calls("WcProfileManager::RefreshFromStorage"), 1u);
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));  // two to select among now

    // The same list, or Cancel: nothing written.
    const uint64_t writes = Calls("WcAdapterConfig::SetAutoProfileList");
    page->OnOrder();
    EXPECT_EQ(before, (QStringList{"C", "A"}));
    ok = false;
    chosen = {"B"};
    page->OnOrder();
    EXPECT_EQ(Calls("WcAdapterConfig::SetAutoProfileList"), writes);

    // An emptied list is written too.
    ok = true;
    // An empty list is written: the count drops to 0 and the auto-select box is disabled again.
    chosen.clear();
    page->OnOrder();
    ASSERT_EQ(adapterConfig->GetAutoProfileCount(&count), WC_STATUS_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_AUTO_SELECT));
}

// Each click stores the choice both in the user settings and as the context's option. It also
// tells the window with a WM_APP + 130 message carrying 1 or 0; the three messages are checked
// together after processEvents.
TEST_F(ProfilesTest, DisableWlanBoxStoresTheChoiceAndTellsTheWindow) {
    MakePage();
    auto* box = page->ControlAs<QCheckBox>(Page::IDC_DISABLE_ON_LAN);
    ASSERT_TRUE(box->isEnabled());
    box->click();
    EXPECT_EQ(WgSettings::UserDword(WgSettings::User::DisableOnLAN.name, 7), 1u);
    EXPECT_EQ(config->GetInstallOption(WmProfileContext::OPTION_DISABLE_ON_LAN), 1u);
    EXPECT_TRUE(boxes.empty());
    box->click();
    EXPECT_EQ(WgSettings::UserDword(WgSettings::User::DisableOnLAN.name, 7), 0u);
    // The system's wireless service may override it: said when it is switched on.
    context->zeroConfig = true;
    box->click();
    EXPECT_EQ(BoxTexts(), QStringList{S(2527)});
    QCoreApplication::processEvents();
    const std::vector<std::pair<unsigned, uintptr_t>> expected = {
        {WM_APP + 130, 1}, {WM_APP + 130, 0}, {WM_APP + 130, 1}};
    EXPECT_EQ(sink.received, expected);
}

// The page is built directly and not set up. EditProfile before EnsureInitialized is only
// recorded; setup then runs it later, so the editor call is awaited. The call keeps page 1 and the
// profile.
TEST_F(ProfilesTest, AnEditRequestedBeforeTheSetupRunsAfterIt) {
    Store(HomeRecord("Home"));
    page = std::make_unique<WmConfigurationPage>(context.get());
    page->SetEditorRunner(editor.Runner());
    page->EditProfile(Find("Home"), 1);
    EXPECT_TRUE(page->HasDeferredEdit());
    EXPECT_TRUE(editor.calls.empty());
    page->EnsureInitialized();
    ASSERT_TRUE(SpinUntil([&] { return !editor.calls.empty(); }));
    EXPECT_EQ(editor.calls[0].page, 1);
    EXPECT_EQ(editor.calls[0].record.profileName, "Home");
    EXPECT_FALSE(page->HasDeferredEdit());
}

// HelpTopic maps control ids to topic numbers and gives 0 for an id with none, such as 1012. An
// index file is created under the test root's manual folder before the page opens.
TEST_F(ProfilesTest, HelpByControl) {
    const std::pair<int, unsigned> topics[] = {{1091, 394256}, {1105, 394258}, {1094, 394265}, {1095, 394267},
                                               {1096, 394544}, {1097, 394545}, {1212, 394269}, {1110, 394547}};
    for (const auto& [control, topic] : topics) EXPECT_EQ(Page::HelpTopic(control), topic) << control;
    EXPECT_EQ(Page::HelpTopic(1012), 0u);
    std::filesystem::create_directories(m_root + "/app/manual");
    std::ofstream(m_root + "/app/manual/index.htm") << "<html></html>";
    MakePage();
    page->show();
    page->activateWindow();
    QWidget* newButton = page->Control(Page::IDC_NEW);
    newButton->setFocus();
    // The focus needs the window shown and active, so it is awaited for up to five seconds.
    ASSERT_TRUE(SpinUntil([&] { return page->focusWidget() == newButton; }, std::chrono::seconds(5)));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers F1 at once. The help URL ends with "#topic-" and the New button's topic
    // number in lowercase hexadecimal, as QString::number with base 16 writes it.
    QCoreApplication::sendEvent(newButton, &f1);
    ASSERT_EQ(helpOpened.size(), 1u);
    EXPECT_TRUE(helpOpened[0].endsWith(QStringLiteral("#topic-") + QString::number(394263, 16)));
}
