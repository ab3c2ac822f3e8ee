// The Profile Management page's rules without a window: which buttons and boxes are usable, the
// Auto Select Profiles box, the details of a record, profile file names and import answers, the
// profile limit, the credentials that clear the supplicant's cache, and the list's rows.
#include <gtest/gtest.h>
#include "tests/support/ProgramEnvironment.h"

#include <QSignalSpy>

#include <functional>
#include <optional>

#include "wmapp/profiles/WmAutoSelectRule.h"
#include "wmapp/profiles/WmProfileButtonRules.h"
#include "wmapp/profiles/WmProfileCredentials.h"
#include "wmapp/profiles/WmProfileDetails.h"
#include "wmapp/profiles/WmProfileFiles.h"
#include "wmapp/profiles/WmProfileLimit.h"
#include "wmapp/profiles/WmProfileListModel.h"
#include "zelcore/WcProfileData.h"

namespace {

using Rules = WmProfileButtonRules;
using States = WmProfileButtonRules::States;

// A usable adapter with a selected profile that is neither active nor in the automatic list.
Rules::Input Usable() {
    // The baseline from which every button case starts. Its expected result is All(true), so the
    // Input defaults for fields left unset, such as the permissions, must leave every button on.
    Rules::Input in;
    in.hasAdapterConfig = true;
    in.adapterUnavailable = false;
    in.autoSelectEnabled = true;
    in.hasSelection = true;
    in.selectedRecordRead = true;
    in.selectedScope = WC_OWNER_SCOPE_ALL_USERS;
    return in;
}

// Sets each button and the Auto Select box enabled state to on; the two checked flags keep the
// States defaults.
States All(bool on) {
    States s;
    s.newProfile = s.modify = s.remove = s.activate = s.importProfile = s.exportProfile = s.scan = s.order = on;
    s.autoSelectEnabled = on;
    // Stays true even in All(false); only the no-adapter case clears it explicitly.
    s.disableOnLanEnabled = true;
    return s;
}

// Lists the names of the flags that are on, in a fixed order and separated by spaces, so a failure
// prints both sets and shows which flags differ. For example, All(true) with modify off gives "new
// remove activate import export scan order auto lan".
std::string Describe(const States& s) {
    std::string text;
    const std::pair<const char*, bool> flags[] = {
        {"new", s.newProfile},
        {"modify", s.modify},
        {"remove", s.remove},
        {"activate", s.activate},
        {"import", s.importProfile},
        {"export", s.exportProfile},
        {"scan", s.scan},
        {"order", s.order},
        {"auto", s.autoSelectEnabled},
        {"auto-checked", s.autoSelectChecked},
        {"lan", s.disableOnLanEnabled},
        {"lan-checked", s.disableOnLanChecked},
    };
    // A space is added before every name except the first.
    for (const auto& [name, on] : flags)
        if (on) text += std::string(text.empty() ? "" : " ") + name;
    return text;
}

// Opens a program environment so the message and row texts load; tests written with plain TEST
// need no texts.
class ProfileRules : public ::testing::Test {
protected:
    // Texts come from the program's and the library's tables.
    void SetUp() override { ASSERT_EQ(m_environment.Open("profilerules", ZELVO_TEST_BINDIR), ""); }
    // Closes the environment SetUp opened.
    void TearDown() override { m_environment.Close(); }
    ProgramEnvironment m_environment;
};

}  // namespace

TEST(ProfileButtonRules, ButtonsFollowAdapterLockSelectionAutoListAndPermissions) {
    // Each case changes the baseline input and the expected All(true). Vendor 2 with
    // activeSuppType 1 and Host Based EAP turns everything off, while vendor 1 in that state turns
    // off only order and the auto box. An unavailable adapter turns off every button but still
    // reflects disableOnLan in the LAN box, and only a missing adapter configuration disables that
    // box.
    const struct {
        const char* name;
        std::function<void(Rules::Input&)> input;
        std::function<void(States&)> expected;  // changes to All(true)
    } cases[] = {
        {"usable, other profile selected", [](Rules::Input&) {}, [](States&) {}},
        {"no adapter configuration", [](Rules::Input& in) { in.hasAdapterConfig = false; },
         [](States& s) { s = All(false), s.disableOnLanEnabled = false; }},
        {"adapter unavailable", [](Rules::Input& in) { in.adapterUnavailable = true; },
         [](States& s) { s = All(false); }},
        {"vendor 2 with the system's service in control",
         [](Rules::Input& in) { in.vendor = 2, in.activeSuppType = 1, in.activeIsHostBasedEap = true; },
         [](States& s) { s = All(false); }},
        {"vendor 2 with this program in control", [](Rules::Input& in) { in.vendor = 2; }, [](States&) {}},
        {"vendor 1 with the system's service, active Host Based EAP",
         [](Rules::Input& in) { in.vendor = 1, in.activeSuppType = 1, in.activeIsHostBasedEap = true; },
         [](States& s) { s.order = false, s.autoSelectEnabled = false; }},
        {"the system's service in control, active not Host Based EAP", [](Rules::Input& in) { in.activeSuppType = 1; },
         [](States& s) { s.activate = false; }},
        {"no selection", [](Rules::Input& in) { in.hasSelection = false; },
         [](States& s) { s.modify = s.remove = s.activate = false; }},
        {"active profile selected", [](Rules::Input& in) { in.selectedIsActive = true; },
         [](States& s) { s.remove = s.activate = false; }},
        {"in the automatic list while Auto Select is checked",
         [](Rules::Input& in) { in.selectedInAutoList = true, in.autoSelectChecked = true; },
         [](States& s) { s.modify = s.remove = s.activate = false, s.autoSelectChecked = true; }},
        {"in the automatic list, Auto Select unchecked", [](Rules::Input& in) { in.selectedInAutoList = true; },
         [](States&) {}},
        {"Auto Select checked, profile not in the list", [](Rules::Input& in) { in.autoSelectChecked = true; },
         [](States& s) { s.activate = false, s.autoSelectChecked = true; }},
        {"private profiles, shared profile", [](Rules::Input& in) { in.usePrivateProfiles = true; },
         [](States& s) { s.remove = false; }},
        {"private profiles, own profile",
         [](Rules::Input& in) { in.usePrivateProfiles = true, in.selectedScope = WC_OWNER_SCOPE_PRIVATE; },
         [](States&) {}},
        {"private profiles, record unreadable",
         [](Rules::Input& in) { in.usePrivateProfiles = true, in.selectedRecordRead = false; }, [](States&) {}},
        {"locked profile", [](Rules::Input& in) { in.selectedLocked = true; }, [](States& s) { s.remove = false; }},
        {"no create permission", [](Rules::Input& in) { in.permissions[0] = 0; },
         [](States& s) { s.newProfile = false; }},
        {"no edit permission", [](Rules::Input& in) { in.permissions[1] = 0; }, [](States& s) { s.modify = false; }},
        {"no delete permission", [](Rules::Input& in) { in.permissions[2] = 0; }, [](States& s) { s.remove = false; }},
        {"no export permission", [](Rules::Input& in) { in.permissions[3] = 0; },
         [](States& s) { s.exportProfile = false; }},
        {"no import permission", [](Rules::Input& in) { in.permissions[4] = 0; },
         [](States& s) { s.importProfile = false; }},
        {"permissions also when the adapter is unavailable",
         [](Rules::Input& in) { in.adapterUnavailable = true, in.disableOnLan = 1; },
         [](States& s) { s = All(false), s.disableOnLanChecked = true; }},
        {"forced selection with its list",
         [](Rules::Input& in) { in.forceAutoProfile = true, in.autoProfileCount = 2; },
         [](States& s) { s.order = false; }},
        {"forced selection without a list yet",
         [](Rules::Input& in) { in.forceAutoProfile = true, in.autoProfileCount = 1; }, [](States&) {}},
        {"Disable WLAN if LAN option set", [](Rules::Input& in) { in.disableOnLan = 1; },
         [](States& s) { s.disableOnLanChecked = true; }},
        {"active Host Based EAP unchecks Auto Select",
         [](Rules::Input& in) { in.activeIsHostBasedEap = true, in.autoSelectChecked = true; },
         [](States& s) { s.order = false, s.autoSelectEnabled = false, s.activate = false; }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh baseline, so no change carries over to the next case.
        Rules::Input in = Usable();
        c.input(in);
        States expected = All(true);
        c.expected(expected);
        // Decide is called only with the input, without a page or store.
        const States got = Rules::Decide(in);
        // The case name is added to a failure so the failing row can be found.
        EXPECT_EQ(Describe(got), Describe(expected)) << c.name;
    }
}

// Decide maps the list size, selection state, forced selection and Host Based EAP to the box
// state.
TEST(AutoSelectRule, BoxFollowsListSizeForcedSelectionAndHostBasedEap) {
    using Rule = WmAutoSelectRule;
    // In: list size, selection state known, selection on, forced, Host Based EAP active, box enabled, box checked.
    const auto in = [](uint32_t count, bool known, bool aps, bool forced, bool hbe, bool enabled, bool checked) {
        // The comma operator assigns every field listed; fields not listed keep the Input
        // defaults.
        Rule::Input i;
        i.autoProfileCount = count, i.apsKnown = known, i.aps = aps, i.forceAutoProfile = forced;
        i.activeIsHostBasedEap = hbe, i.boxEnabled = enabled, i.boxChecked = checked;
        return i;
    };
    // Out: box enabled, box checked, handler runs, Order disabled, selection switched.
    const auto out = [](bool enabled, bool checked, bool handler, bool order, std::optional<bool> aps) {
        // setAps stays empty when the rule leaves automatic selection as it is.
        Rule::Outcome o;
        o.boxEnabled = enabled, o.boxChecked = checked, o.runHandler = handler, o.orderDisabled = order;
        o.setAps = aps;
        return o;
    };
    // Traced from the table: fewer than two profiles disable the box, and with none a checked box
    // is cleared through its handler. When the state is unknown, the box keeps its check. Forced
    // selection with the state off switches it on, unless Host Based EAP is active, which switches
    // it off. Forced selection always disables Order.
    const struct {
        const char* name;
        Rule::Input in;
        Rule::Outcome out;
    } cases[] = {
        {"no list, box checked: unchecked through its handler", in(0, true, true, false, false, true, true),
         out(false, false, true, false, std::nullopt)},
        {"one profile, box unchecked", in(1, true, false, false, false, true, false),
         out(false, false, false, false, std::nullopt)},
        {"two profiles, selection on", in(2, true, true, false, false, false, false),
         out(true, true, false, false, std::nullopt)},
        {"two profiles, selection off", in(2, true, false, false, false, false, true),
         out(true, false, false, false, std::nullopt)},
        {"selection state unreadable keeps the check", in(2, false, false, false, false, false, true),
         out(true, true, false, false, std::nullopt)},
        {"active Host Based EAP", in(2, true, true, false, true, false, false),
         out(false, false, false, false, std::nullopt)},
        {"forced, selection off: switched on", in(3, true, false, true, false, true, false),
         out(false, true, false, true, true)},
        {"forced, selection on", in(3, true, true, true, false, false, false),
         out(false, true, false, true, std::nullopt)},
        {"forced with Host Based EAP active", in(3, true, false, true, true, false, false),
         out(false, false, false, true, false)},
    };
    // Each field is compared separately so a failure names the field that differs.
    for (const auto& c : cases) {
        const Rule::Outcome got = Rule::Decide(c.in);
        EXPECT_EQ(got.boxEnabled, c.out.boxEnabled) << c.name;
        EXPECT_EQ(got.boxChecked, c.out.boxChecked) << c.name;
        EXPECT_EQ(got.runHandler, c.out.runHandler) << c.name;
        EXPECT_EQ(got.orderDisabled, c.out.orderDisabled) << c.name;
        // Compares optionals, so "leave as is" and "switch off" count as different results.
        EXPECT_EQ(got.setAps, c.out.setAps) << c.name;
    }
}

TEST_F(ProfileRules, DetailsOfARecord) {
    // Records start as default WcProfileData, not the store's defaults; each case changes only
    // what it names.
    const struct {
        const char* name;
        std::function<void(WcProfileData&)> record;
        QString type, security, ssid1, ssid2, ssid3;
        bool more;
        unsigned modify;
    } cases[] = {
        {"WPA passphrase, three names",
         [](WcProfileData& r) {
             r.ssid = {"A", "B", "C"}, r.securityType = WC_SECURITY_PSK, r.wpaMode = 1;
         },
         "Infrastructure", "WPA Passphrase", "A", "B", "C", true, 2299},
        {"static WEP, one name",
         [](WcProfileData& r) {
             r.ssid = {"A", "", ""}, r.securityType = WC_SECURITY_PSK;
         },
         "Infrastructure", "Pre Shared Key", "A", "<empty>", "<empty>", true, 2299},
        {"network type 5 reads as Infrastructure", [](WcProfileData& r) { r.networkType = 5; }, "Infrastructure",
         "Disabled", "<empty>", "<empty>", "<empty>", true, 2299},
        {"ad hoc",
         [](WcProfileData& r) {
             r.networkType = 0, r.ssid = {"Peer", "X", "Y"};
         },
         "Ad Hoc", "Disabled", "Peer", "", "", false, 2299},
        {"LEAP, locked", [](WcProfileData& r) { r.securityType = WC_SECURITY_LEAP, r.locked = 1; }, "Infrastructure",
         "LEAP", "<empty>", "<empty>", "<empty>", true, 2306},
        {"Host Based EAP", [](WcProfileData& r) { r.securityType = WC_SECURITY_HOST_BASED_EAP; }, "Infrastructure",
         "Host Based EAP", "<empty>", "<empty>", "<empty>", true, 2299},
    };
    // Traced from the table: networkType 0 reads Ad Hoc, hides the extra names and leaves them as
    // empty strings rather than "<empty>". Type 5 and the default read Infrastructure. A locked
    // record expects a different modify text id.
    for (const auto& c : cases) {
        WcProfileData record;
        c.record(record);
        const WmProfileDetails d = WmProfileDetails::Describe(record);
        EXPECT_EQ(d.networkType, c.type) << c.name;
        EXPECT_EQ(d.securityMode, c.security) << c.name;
        EXPECT_EQ(d.ssid1, c.ssid1) << c.name;
        EXPECT_EQ(d.ssid2, c.ssid2) << c.name;
        EXPECT_EQ(d.ssid3, c.ssid3) << c.name;
        EXPECT_EQ(d.showMoreSsids, c.more) << c.name;
        EXPECT_EQ(d.modifyTextId, c.modify) << c.name;
    }
    // Empty() gives blank texts for a row with no record behind it.
    const WmProfileDetails none = WmProfileDetails::Empty();
    EXPECT_TRUE(none.networkType.isEmpty() && none.securityMode.isEmpty() && none.ssid1.isEmpty());
}

TEST(ProfileFiles, ExportNameStaysInTheChosenFolder) {
    // Path separators, colons, control characters and leading dots and spaces are removed.
    // "../../etc/passwd" loses its slashes and its leading dots and becomes "etcpasswd". Non-ASCII
    // UTF-8 text and inner spaces are kept, and ".." or an empty name gives an empty stem.
    const struct {
        const char* name;
        QString stem;
    } stems[] = {
        {"Office", "Office"},
        {"../../etc/passwd", "etcpasswd"},
        {"a/b\\c:d", "abcd"},
        {"..hidden", "hidden"},
        {" . .x", "x"},
        {"tab\tand\nline\x7f", "tabandline"},
        {"Caf\xc3\xa9 Ost", "Caf\xc3\xa9 Ost"},
        {"..", ""},
        {"", ""},
    };
    for (const auto& s : stems) EXPECT_EQ(WmProfileFiles::SafeFileStem(QString::fromUtf8(s.name)), s.stem) << s.name;
    // Folder and stem are joined with a single slash whether or not the folder ends in one, and
    // ".prf" is added.
    EXPECT_EQ(WmProfileFiles::ExportFileName(QStringLiteral("/opt/zelvo"), QStringLiteral("Office")),
              "/opt/zelvo/Office.prf");
    EXPECT_EQ(WmProfileFiles::ExportFileName(QStringLiteral("/opt/zelvo/"), QStringLiteral("../x")),
              "/opt/zelvo/x.prf");
    // An empty name gives the folder with a trailing slash and no extension.
    EXPECT_EQ(WmProfileFiles::ExportFileName(QStringLiteral("/opt/zelvo"), QString()), "/opt/zelvo/");
    // Import asks for every ".prf" file in the folder.
    EXPECT_EQ(WmProfileFiles::ImportFileName(QStringLiteral("/opt/zelvo")), "/opt/zelvo/*.prf");
}

TEST(ProfileFiles, ImportStatusAndProfileLimitMessages) {
    // Success expects id 0, an existing profile has its own id, and the other failures listed all
    // share one id.
    const std::pair<WcStatus, unsigned> imports[] = {
        {WC_STATUS_SUCCESS, 0},         {WC_STATUS_PROFILE_EXISTS, 152}, {WC_STATUS_BAD_FILE, 151},
        {WC_STATUS_STORAGE_ERROR, 151}, {WC_STATUS_NOT_FOUND, 151},
    };
    for (const auto& [status, message] : imports) EXPECT_EQ(WmProfileFiles::ImportMessageId(status), message) << status;
    // Up to 15 profiles expect 0, 16 one id, and 17 or more another; when the count is unknown, 0
    // is expected whatever it is.
    const struct {
        bool known;
        uint32_t count;
        unsigned message;
    } limits[] = {{true, 0, 0}, {true, 15, 0}, {true, 16, 158}, {true, 17, 2517}, {true, 400, 2517}, {false, 99, 0}};
    for (const auto& l : limits) EXPECT_EQ(WmProfileLimit::MessageId(l.known, l.count), l.message) << l.count;
}

TEST(ProfileCredentials, EveryLoginFieldCountsAndNothingElse) {
    // Each change touches one login field alone, so each field must count as a change on its own.
    const std::function<void(WcProfileData&)> logins[] = {
        [](WcProfileData& r) { r.loginName = "bob"; },      [](WcProfileData& r) { r.loginPassword = "x"; },
        [](WcProfileData& r) { r.loginPasswordBits = 8; },  [](WcProfileData& r) { r.domain = "CORP"; },
        [](WcProfileData& r) { r.useWindowsLogon = 1; },    [](WcProfileData& r) { r.autoPrompt = 1; },
        [](WcProfileData& r) { r.manualPrompt = 1; },       [](WcProfileData& r) { r.noNetworkUntilLogon = 1; },
        [](WcProfileData& r) { r.includeLogonDomain = 1; }, [](WcProfileData& r) { r.leapTimeout = 120; },
        [](WcProfileData& r) { r.resumeSession = 1; },
    };
    const WcProfileData before;
    int index = 0;
    for (const auto& change : logins) {
        // Each change starts from an untouched copy of the default record.
        WcProfileData after = before;
        change(after);
        EXPECT_TRUE(WmProfileCredentials::Changed(before, after)) << "field " << index++;
    }
    // Network names, the passphrase and userName are not login fields, so changing all three still
    // counts as no change.
    WcProfileData other = before;
    other.ssid[0] = "Elsewhere";
    other.passphrase = "not a login";
    other.userName = "inner";
    EXPECT_FALSE(WmProfileCredentials::Changed(before, other));
    // Of the types 0 to 10, only LEAP and EAP-FAST count as cached.
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(WmProfileCredentials::AreCached(type), type == WC_SECURITY_LEAP || type == WC_SECURITY_EAP_FAST);
}

TEST_F(ProfileRules, ListRowsChangeInPlace) {
    using Model = WmProfileListModel;
    // With the first argument true, types 1 and 5 share an id; with type 0, the id depends on the
    // first argument.
    EXPECT_EQ(Model::IconFor(true, 1), 158u);
    EXPECT_EQ(Model::IconFor(true, 5), 158u);
    EXPECT_EQ(Model::IconFor(false, 1), 156u);
    EXPECT_EQ(Model::IconFor(true, 0), 154u);
    EXPECT_EQ(Model::IconFor(false, 0), 152u);

    Model model;
    // Reset gives the rows in this order, with the icon id stored per row.
    model.Reset({{QStringLiteral("Home"), 158}, {QStringLiteral("Peer"), 152}, {QStringLiteral("Cafe"), 156}});
    // The spies prove that updates signal only the changed row and never reset the model.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // An unchanged row and a row past the end both return false and emit nothing.
    EXPECT_FALSE(model.Update(1, {QStringLiteral("Peer"), 152}));
    EXPECT_TRUE(model.Update(0, {QStringLiteral("Home"), 156}));
    EXPECT_TRUE(model.Update(2, {QStringLiteral("Cafe"), 158}));
    EXPECT_FALSE(model.Update(3, {QStringLiteral("Beyond"), 158}));
    // Only the updates to rows 0 and 2 signalled, in that order.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 2);
    EXPECT_EQ(reset.count(), 0);

    EXPECT_EQ(model.data(model.index(2), Qt::DisplayRole).toString(), "Cafe");
    EXPECT_FALSE(model.data(model.index(2), Qt::DecorationRole).value<QIcon>().isNull());
    // The accessible description follows the row's icon id: row 2, updated to 158, reads as the
    // active infrastructure profile.
    EXPECT_EQ(model.data(model.index(2), Qt::AccessibleDescriptionRole).toString(), "Active profile, Infrastructure");
    EXPECT_EQ(model.data(model.index(1), Qt::AccessibleDescriptionRole).toString(), "Ad Hoc");
    // Find matches names exactly, case included, and gives -1 when nothing matches.
    EXPECT_EQ(model.Find(QStringLiteral("Peer")), 1);
    EXPECT_EQ(model.Find(QStringLiteral("peer")), -1);
    // Removing a row past the end fails and leaves the count unchanged.
    EXPECT_TRUE(model.Remove(1));
    EXPECT_FALSE(model.Remove(5));
    EXPECT_EQ(model.Count(), 2);
    // At with an index past the end returns an empty row instead of failing.
    EXPECT_TRUE(model.At(7).name.isEmpty());
}
