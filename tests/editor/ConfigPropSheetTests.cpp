// The profile editor sheet: with recording pages, how it builds, switches, validates, stores and
// answers help; with the editor's own pages, what a record looks like after OK.
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FullProfileRecord.h"
#include "KeyDialogSupport.h"
#include "zelgui/editor/WgConfigGeneral.h"
#include "zelgui/editor/WgConfigPageFactory.h"
#include "zelgui/editor/WgConfigPropSheet.h"
#include "zelgui/editor/WgConfigPropSheetSteps.h"

namespace {

using Sheet = WgConfigPropSheet;
using General = WgConfigGeneral;

// Keeps every topic the sheet asks it to show, in call order, and answers each request as shown,
// so a test can compare the whole sequence of help requests with the topics it expects.
class RecordingHelp : public WgHelpService {
public:
    bool ShowHelp(QWidget*, unsigned helpId) override {
        topics.push_back(helpId);
        return true;
    }
    std::vector<unsigned> topics;
};

// A page that writes down what the sheet asks of it and answers as the test says.
class RecordingPage : public WgConfigPage {
public:
    // Control ids local to this page; the help table below maps only IDC_FIELD, so F1 on IDC_PLAIN
    // is expected to fall back to the page's own topic.
    static constexpr int IDC_FIELD = 7000;
    static constexpr int IDC_PLAIN = 7001;
    static constexpr unsigned IDH_FIELD = 0x7777;

    // The index picks the base arguments, with page 0 given its own second value, and prefixes
    // every log entry; both line edits are registered by id so tests can reach them through
    // Control().
    RecordingPage(int index, std::vector<std::string>* log)
        : WgConfigPage(4001 + index, index == 0 ? 5060 : 9990 + index), m_index(index), m_log(log) {
        auto* layout = new QVBoxLayout(this);
        auto* field = new QLineEdit(this);
        field->setAccessibleName(QStringLiteral("field"));
        AddControl(IDC_FIELD, field);
        layout->addWidget(field);
        auto* plain = new QLineEdit(this);
        plain->setAccessibleName(QStringLiteral("plain"));
        AddControl(IDC_PLAIN, plain);
        layout->addWidget(plain);
    }
    // Keeps the pointers and the invoker as handed over, so a test can check that the sheet passed
    // its own adapter, record and invoker to each page.
    void SetRecords(const WgVirtualAdapter* a, WcProfileData* p, WgInvoker i) override {
        Log("SetRecords");
        adapter = a;
        profile = p;
        invoker = i;
    }
    void OnSetActive() override { Log("OnSetActive"); }
    // The redirect happens inside the consent call and before the answer, which models a page that
    // refuses and sends the user to another page; the return value alone decides whether the sheet
    // may leave.
    bool OnKillActive() override {
        Log("OnKillActive");
        if (sendTo >= 0) Host()->SetActivePage(sendTo);
        return accepts;
    }
    // The copy is taken before the test's store runs, so seen holds the record as the sheet's
    // steps left it for this page, not as this page changed it.
    void UpdateProfile(WcProfileData* p) override {
        Log("UpdateProfile");
        seen = *p;
        if (store) store(*p);
    }
    // Each page answers with a distinct topic offset by its index (page 1 gives 131224), so a help
    // test can tell which page answered.
    unsigned PageHelpTopic() const override { return 131223 + m_index; }

    const WgVirtualAdapter* adapter = nullptr;
    WcProfileData* profile = nullptr;
    WgInvoker invoker = WG_INVOKER_PROGRAM;
    bool accepts = true;
    int sendTo = -1;
    WcProfileData seen;  // the record as the page's store found it
    // Lets a test change the record the way a real page's store would; when empty the page changes
    // nothing.
    std::function<void(WcProfileData&)> store;

protected:
    const WgHelpEntry* HelpMap() const override { return kHelp; }

private:
    // The {0, 0} entry ends the table; lookups are not expected to read past it.
    static constexpr WgHelpEntry kHelp[] = {{IDC_FIELD, IDH_FIELD}, {0, 0}};
    void Log(const char* what) { m_log->push_back(std::to_string(m_index) + ":" + what); }
    int m_index;
    std::vector<std::string>* m_log;
};

// Records the auto-list flag of the last request and returns no page where makes is false;
// ownership of each page passes to the sheet, so the raw pointers in pages are only valid while
// that sheet lives.
class RecordingFactory : public WgConfigPageFactory {
public:
    std::unique_ptr<WgConfigPage> CreatePage(int index, bool inAutoList) override {
        autoList = inAutoList;
        // index must lie in 0..2, since makes and pages have three slots and nothing here checks
        // the bound.
        if (!makes[index]) return nullptr;
        // Each page keeps a pointer to this factory's log, so all pages write into one shared
        // sequence; reassigning the factory keeps the same log object and so keeps those pointers
        // valid.
        auto page = std::make_unique<RecordingPage>(index, &log);
        pages[index] = page.get();
        log.push_back(std::to_string(index) + ":Create");
        return page;
    }
    bool makes[3] = {true, true, true};
    RecordingPage* pages[3] = {};
    bool autoList = false;
    std::vector<std::string> log;
};

class SheetWithRecordingPages : public ::testing::Test {
protected:
    // Factory and help service must be set before Initialize, because Initialize already creates
    // the pages (the Create entries appear during Make); a result of 1 means the sheet accepted
    // its inputs.
    void Make(int firstPage = 0) {
        sheet = std::make_unique<Sheet>(QStringLiteral("Profile Management"), nullptr, firstPage);
        sheet->SetPageFactory(&factory);
        sheet->SetHelpService(&help);
        ASSERT_EQ(sheet->Initialize(&adapter, &record, 0, WG_INVOKER_SSO_HOST), 1);
    }
    // Showing enters the first page; the log is then cleared so each test sees only the calls its
    // own actions cause.
    void Run(int firstPage = 0) {
        Make(firstPage);
        sheet->show();  // enters the first page
        factory.log.clear();
    }
    QTabBar* Tabs() { return sheet->ControlAs<QTabBar>(Sheet::IDC_TABS); }
    // A click on the tab of a page.
    void ClickTab(int index) {
        // Tab positions are not assumed to match page indexes, since a page that is not made
        // leaves no tab; the tab whose data holds the index is selected, which goes through the
        // same consent path as a click.
        for (int tab = 0; tab < Tabs()->count(); ++tab)
            if (Tabs()->tabData(tab).toInt() == index) Tabs()->setCurrentIndex(tab);
    }
    // Reads the page index from the current tab's data rather than from the tab position, for the
    // same reason.
    int ShownPage() { return Tabs()->tabData(Tabs()->currentIndex()).toInt(); }
    std::vector<std::string> TakeLog() { return std::exchange(factory.log, {}); }

    // Collects any message box shown during the test; the tests read it through rec.boxes.
    BoxRecorder rec;
    RecordingHelp help;
    RecordingFactory factory;
    WgVirtualAdapter adapter;
    WcProfileData record = FullProfileRecord();
    std::unique_ptr<Sheet> sheet;
};

using Log = std::vector<std::string>;

// Make must produce Create and SetRecords page by page, not all creations first, and every page
// must see the same record, adapter and invoker.
TEST_F(SheetWithRecordingPages, InitializeMakesThePagesInOrderAndHandsThemTheRecords) {
    Make();
    EXPECT_EQ(factory.log, (Log{"0:Create", "0:SetRecords", "1:Create", "1:SetRecords", "2:Create", "2:SetRecords"}));
    for (RecordingPage* page : factory.pages) {
        EXPECT_EQ(page->profile, &record);
        EXPECT_EQ(page->adapter, &adapter);
        EXPECT_EQ(page->invoker, WG_INVOKER_SSO_HOST);
    }
    EXPECT_EQ(Tabs()->count(), 3);
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("General"));
    // Initialize was given 0 for the auto-list argument, so the factory must have been asked with
    // false.
    EXPECT_FALSE(factory.autoList);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Profile Management"));
    // Pages are parts of the sheet, not windows of their own.
    for (RecordingPage* page : factory.pages) EXPECT_FALSE(page->isWindow());

    // A sheet built with only a title; Initialize with a null adapter or a null record returns 0
    // and creates no page.
    Sheet bare(QStringLiteral("Profile Management"));
    bare.SetPageFactory(&factory);
    EXPECT_EQ(bare.Initialize(nullptr, &record, 0, WG_INVOKER_PROGRAM), 0);
    EXPECT_EQ(bare.Initialize(&adapter, nullptr, 0, WG_INVOKER_PROGRAM), 0);
    EXPECT_EQ(bare.GetPage(0), nullptr);
}

TEST_F(SheetWithRecordingPages, FirstPageIsTheChosenOneAndIsEnteredWhenShown) {
    const struct {
        int constructed;
        int chosen;  // by SetActivePage before the run, -1 none
        bool securityMade;
        int entered;
    } cases[] = {{0, -1, true, 0}, {2, -1, true, 2}, {0, 1, true, 1}, {1, -1, false, 2}, {7, -1, true, 0}};
    for (const auto& c : cases) {
        // A fresh factory for each case, so makes and pages do not carry over from the previous
        // sheet.
        factory = RecordingFactory{};
        factory.makes[1] = c.securityMade;
        Make(c.constructed);
        if (c.chosen >= 0) sheet->SetActivePage(c.chosen);
        // Choosing a page before show must not enter it; only showing the sheet calls OnSetActive.
        EXPECT_EQ(std::count(factory.log.begin(), factory.log.end(), std::string("1:OnSetActive")), 0);
        factory.log.clear();
        sheet->show();
        // Exactly one entry is expected: entering the chosen page, with no kill-active call for
        // any other page.
        EXPECT_EQ(TakeLog(), Log{std::to_string(c.entered) + ":OnSetActive"}) << c.constructed << " " << c.chosen;
        EXPECT_EQ(sheet->GetActiveIndex(), c.entered);
        EXPECT_EQ(ShownPage(), c.entered);
        EXPECT_TRUE(factory.pages[c.entered]->isVisible());
    }
}

TEST_F(SheetWithRecordingPages, LeavingAPageNeedsItsConsent) {
    Run();
    // A refusal keeps page 0 in front; only its OnKillActive is logged and the target page is
    // never entered.
    factory.pages[0]->accepts = false;
    ClickTab(2);
    EXPECT_EQ(TakeLog(), Log{"0:OnKillActive"});
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_TRUE(factory.pages[0]->isVisible());

    factory.pages[0]->accepts = true;
    ClickTab(2);
    EXPECT_EQ(TakeLog(), (Log{"0:OnKillActive", "2:OnSetActive"}));
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_TRUE(factory.pages[2]->isVisible());

    // A page may send the user to another page while it refuses (a missing network name).
    factory.pages[2]->accepts = false;
    // Page 2 refuses and calls SetActivePage(0) inside its consent call, so the expected log shows
    // page 0 entered and page 1, the clicked tab, never entered.
    factory.pages[2]->sendTo = 0;
    ClickTab(1);
    EXPECT_EQ(TakeLog(), (Log{"2:OnKillActive", "0:OnSetActive"}));
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);

    // Ctrl+Tab and Ctrl+Page Up move through the pages, asking the same consent.
    QTest::keyClick(factory.pages[0]->Control(RecordingPage::IDC_FIELD), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ShownPage(), 1);
    QTest::keyClick(factory.pages[1]->Control(RecordingPage::IDC_FIELD), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_EQ(TakeLog(), (Log{"0:OnKillActive", "1:OnSetActive", "1:OnKillActive", "0:OnSetActive"}));
}

TEST_F(SheetWithRecordingPages, OkAsksThePageInFrontAndCancelLeavesTheRecordAsWritten) {
    // Starts on page 1, so the page asked on OK is not page 0.
    Run(1);
    factory.pages[1]->accepts = false;
    // OK must only ask the front page for consent; storing happens later through UpdateProfile, so
    // any store call during OK fails the test.
    factory.pages[1]->store = [](WcProfileData&) { FAIL() << "a page stored during OK"; };
    // With the front page refusing, accept leaves the sheet open.
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(TakeLog(), Log{"1:OnKillActive"});

    factory.pages[1]->accepts = true;
    // Return in a field acts as OK, and again only page 1 is asked.
    QTest::keyClick(factory.pages[1]->Control(RecordingPage::IDC_FIELD), Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(TakeLog(), Log{"1:OnKillActive"});

    // Cancel asks no page and stores nothing: the record holds what a page wrote when it was left.
    Run();
    factory.pages[0]->store = [](WcProfileData&) { FAIL() << "a page stored on Cancel"; };
    // The record is written directly, the way a page writes it when it is left; Escape must reject
    // without asking or storing, so this value survives.
    record.clientName = "written when left";
    QTest::keyClick(factory.pages[0]->Control(RecordingPage::IDC_FIELD), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(record.clientName, "written when left");
}

TEST_F(SheetWithRecordingPages, UpdateProfileStoresThePagesInOrderWithTheSheetsStepsBetween) {
    Run();
    record.securityType = WC_SECURITY_PSK;
    record.wpaMode = 1;
    record.encryptionOn = 0;
    record.eapOn = 1;
    factory.pages[0]->store = [](WcProfileData& r) { r.ssid = {"", "b", "c"}; };
    factory.pages[1]->store = [](WcProfileData& r) {
        r.securityType = WC_SECURITY_LEAP;
        r.wpaMode = 0;
        r.encryptionOn = 0;  // a page that forgets the flags does not break the record
        r.ssid[1] = "again";
        r.wepKey = {};
    };
    factory.pages[2]->store = [](WcProfileData& r) { r.networkType = WC_NETWORK_TYPE_ADHOC; };
    // Trace: page 0 leaves ssid {"", "b", "c"}; for a passphrase with wpaMode 1 only one name is
    // kept, which empties all three, and the PSK flags become 1 and 0; page 1 switches to LEAP and
    // writes "again" in slot 1; nothing is dropped before page 2, which sets Ad Hoc; the final
    // steps close the gap, keep one name for Ad Hoc, set the LEAP flags and choose Open for the
    // missing WEP keys.
    WcProfileData out = record;
    sheet->UpdateProfile(&out);
    EXPECT_EQ(TakeLog(), (Log{"0:UpdateProfile", "1:UpdateProfile", "2:UpdateProfile"}));
    // Before the Security store: one network name for a passphrase, the flags of its type.
    EXPECT_EQ(factory.pages[1]->seen.ssid, (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ(factory.pages[1]->seen.encryptionOn, 1);
    EXPECT_EQ(factory.pages[1]->seen.eapOn, 0);
    // Before the Advanced store nothing is dropped for Infrastructure.
    EXPECT_EQ(factory.pages[2]->seen.ssid[1], "again");
    // After all: no gaps, Ad Hoc has one network name, flags of LEAP, Open without WEP keys.
    EXPECT_EQ(out.ssid, (std::array<std::string, 3>{"again", "", ""}));
    EXPECT_EQ(out.encryptionOn, 1);
    EXPECT_EQ(out.eapOn, 1);
    EXPECT_EQ(out.authMode80211, WC_AUTH_MODE_OPEN);
    // A null record makes the sheet ask no page at all.
    sheet->UpdateProfile(nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

TEST(ConfigPropSheetSteps, FlagsFollowTheSecurityTypeAndAdHocDropsExtraNetworkNames) {
    const struct {
        int32_t type;
        uint8_t encryption;
        uint8_t eap;
    } flags[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1},
                 {6, 1, 1}, {7, 1, 0}, {8, 1, 1}, {9, 1, 0}, {10, 1, 1}};
    for (const auto& f : flags) {
        WcProfileData r;
        r.securityType = f.type;
        // Each flag starts as the inverse of the expected value, so a step that leaves the flags
        // untouched fails every row.
        r.encryptionOn = 1 - f.encryption;
        r.eapOn = 1 - f.eap;
        WgConfigPropSheetSteps::BeforeSecurityStore(r);
        EXPECT_EQ(r.encryptionOn, f.encryption) << f.type;
        EXPECT_EQ(r.eapOn, f.eap) << f.type;
    }
    const struct {
        int32_t networkType;
        int32_t type;
        uint8_t wpaMode;
        bool beforeSecurityDrops;
        bool beforeAdvancedDrops;
    } drops[] = {{1, 7, 1, true, false}, {1, 7, 0, false, false}, {0, 0, 0, false, true}, {5, 0, 0, false, false}};
    for (const auto& d : drops) {
        WcProfileData r;
        r.networkType = d.networkType;
        r.securityType = d.type;
        r.wpaMode = d.wpaMode;
        r.ssid = {"a", "b", "c"};
        // A copy taken before either step, so each step runs on the same starting record
        // independently of the other.
        WcProfileData s = r;
        WgConfigPropSheetSteps::BeforeSecurityStore(r);
        WgConfigPropSheetSteps::BeforeAdvancedStore(s);
        EXPECT_EQ(r.ssid[2].empty(), d.beforeSecurityDrops) << d.networkType << " " << d.type;
        EXPECT_EQ(s.ssid[2].empty(), d.beforeAdvancedDrops) << d.networkType << " " << d.type;
        // The first network name is never dropped by the security step.
        EXPECT_EQ(r.ssid[0], "a");
    }
}

TEST_F(SheetWithRecordingPages, HelpOnOkCancelUsesTheSheetsTableElsewhereThePageTopic) {
    Run();
    // OK and Cancel topics come from the sheet's static table and must differ; every other id,
    // including 0 and the tab bar, is expected to give the front page's topic.
    const unsigned okTopic = Sheet::FindHelpId(Sheet::m_dwHelpMap, Sheet::IDOK);
    const unsigned cancelTopic = Sheet::FindHelpId(Sheet::m_dwHelpMap, Sheet::IDCANCEL);
    ASSERT_NE(okTopic, 0u);
    ASSERT_NE(cancelTopic, 0u);
    EXPECT_NE(okTopic, cancelTopic);
    for (int index = 0; index < 3; ++index) {
        ClickTab(index);
        EXPECT_EQ(sheet->HelpTopic(Sheet::IDOK), okTopic);
        EXPECT_EQ(sheet->HelpTopic(Sheet::IDCANCEL), cancelTopic);
        EXPECT_EQ(sheet->HelpTopic(0), 131223u + index);
        EXPECT_EQ(sheet->HelpTopic(Sheet::IDC_TABS), 131223u + index);
    }
    ClickTab(1);
    help.topics.clear();
    // With page 1 in front, Cancel yields cancelTopic and id 0 yields 131224, the first two
    // entries expected below.
    EXPECT_TRUE(sheet->OnHelpInfo(Sheet::IDCANCEL));
    EXPECT_TRUE(sheet->OnHelpInfo(0));
    // F1 on a page's control: the page's own table, else the page's topic.
    for (QWidget* w : {factory.pages[1]->Control(RecordingPage::IDC_FIELD),
                       factory.pages[1]->Control(RecordingPage::IDC_PLAIN), sheet->Control(Sheet::IDOK)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F1);
    }
    EXPECT_EQ(help.topics, (std::vector<unsigned>{cancelTopic, 131224u, RecordingPage::IDH_FIELD, 131224u, okTopic}));
    // Asking for help must not close the sheet.
    EXPECT_TRUE(sheet->isVisible());
}

// The editor's own pages (the General page so far) on a record with every field set.
// The sheet's own steps with the real General page. The Security and Advanced pages ask the client
// library, so the sheet with all three is tested on the simulated library (EditorSheetTests).
class GeneralOnlyFactory : public WgConfigPageFactory {
public:
    std::unique_ptr<WgConfigPage> CreatePage(int index, bool inAutoList) override {
        // Delegates to the real factory only for the General page, so the sheet holds just that
        // page and skips the other indexes as it does for any page not made.
        return index == WgConfigSheetHost::GENERAL ? WgConfigPageFactory::CreatePage(index, inAutoList) : nullptr;
    }
};

class SheetWithOwnPages : public ::testing::Test {
protected:
    // qobject_cast returns null unless the page really is the General page, which the assertion
    // catches.
    void Open(int inAutoList = 0) {
        sheet = std::make_unique<Sheet>(QStringLiteral("Profile Management"));
        sheet->SetPageFactory(&factory);
        ASSERT_EQ(sheet->Initialize(&adapter, &record, inAutoList, WG_INVOKER_PROGRAM), 1);
        sheet->show();
        general = qobject_cast<General*>(sheet->GetPage(Sheet::GENERAL));
        ASSERT_NE(general, nullptr);
    }
    BoxRecorder rec;
    GeneralOnlyFactory factory;
    WgVirtualAdapter adapter;
    WcProfileData record = FullProfileRecord();
    std::unique_ptr<Sheet> sheet;
    General* general = nullptr;
};

TEST_F(SheetWithOwnPages, OkWithoutVisitingOtherPagesKeepsEveryFieldTheRulesLeaveAlone) {
    const struct {
        const char* name;
        // For each case the expected record is the changed record with the rules applied; for
        // example, "gap in the middle" opens with {"a", "", "c"} and expects {"a", "c", ""}.
        std::function<void(WcProfileData&)> change;  // the record as opened
        std::function<void(WcProfileData&)> rules;   // what the store rules change in it
    } cases[] = {
        {"every field set", [](WcProfileData&) {}, [](WcProfileData&) {}},
        {"flags out of step", [](WcProfileData& r) { r.encryptionOn = 0, r.eapOn = 0; },
         [](WcProfileData& r) { r.encryptionOn = 1, r.eapOn = 1; }},
        {"gaps",
         [](WcProfileData& r) {
             r.ssid = {"", "", "only"};
         },
         [](WcProfileData& r) {
             r.ssid = {"only", "", ""};
         }},
        {"gap in the middle",
         [](WcProfileData& r) {
             r.ssid = {"a", "", "c"};
         },
         [](WcProfileData& r) {
             r.ssid = {"a", "c", ""};
         }},
        {"no WEP key", [](WcProfileData& r) { r.wepKey = {}, r.authMode80211 = WC_AUTH_MODE_SHARED; },
         [](WcProfileData& r) { r.authMode80211 = WC_AUTH_MODE_OPEN; }},
        {"passphrase",
         [](WcProfileData& r) { r.securityType = WC_SECURITY_PSK, r.wpaMode = 1, r.eapOn = 1, r.ssid[1] = "x"; },
         [](WcProfileData& r) { r.eapOn = 0, r.ssid[1].clear(), r.ssid[2].clear(); }},
        {"ad hoc", [](WcProfileData& r) { r.networkType = WC_NETWORK_TYPE_ADHOC; },
         [](WcProfileData& r) { r.ssid[1].clear(), r.ssid[2].clear(); }},
        {"no security", [](WcProfileData& r) { r.securityType = WC_SECURITY_DISABLED; },
         [](WcProfileData& r) { r.encryptionOn = 0, r.eapOn = 0; }},
        {"host based", [](WcProfileData& r) { r.securityType = WC_SECURITY_HOST_BASED_EAP; },
         [](WcProfileData& r) { r.eapOn = 0; }},
        {"unknown type", [](WcProfileData& r) { r.securityType = 42, r.encryptionOn = 0, r.eapOn = 0; },
         [](WcProfileData& r) { r.encryptionOn = 1, r.eapOn = 1; }},
    };
    for (const auto& c : cases) {
        // Each case starts again from the full record and a newly opened sheet, so no earlier case
        // can leave changes behind.
        record = FullProfileRecord();
        c.change(record);
        WcProfileData expected = record;
        c.rules(expected);
        Open();
        sheet->accept();
        ASSERT_EQ(sheet->result(), QDialog::Accepted) << c.name;
        // OK must pass without any message box, so the General page's checks accept every case's
        // record.
        ASSERT_TRUE(rec.boxes.empty()) << c.name;
        sheet->UpdateProfile(&record);
        // Compares the whole record, printing the names of any differing fields, before the
        // field-by-field checks below.
        EXPECT_TRUE(record == expected) << c.name << ": " << ::testing::PrintToString(DifferingFields(record, expected));
        // Field by field where it matters most, so a failure names the field.
        EXPECT_EQ(record.ssid, expected.ssid) << c.name;
        EXPECT_EQ(record.encryptionOn, expected.encryptionOn) << c.name;
        EXPECT_EQ(record.eapOn, expected.eapOn) << c.name;
        EXPECT_EQ(record.authMode80211, expected.authMode80211) << c.name;
        EXPECT_EQ(record.networkType, expected.networkType) << c.name;
    }
}

TEST_F(SheetWithOwnPages, EditsOnTheGeneralPageReachTheRecord) {
    Open();
    // Leading and trailing spaces in the name are expected to be trimmed before storing, so "  Lab
    // " becomes "Lab".
    auto* name = general->ControlAs<QLineEdit>(General::IDC_NAME);
    name->setText(QStringLiteral("  Lab  "));
    // With the first two names cleared, the third (expected to be "guest") moves up into the first
    // slot.
    general->ControlAs<QLineEdit>(General::IDC_SSID1)->clear();
    general->ControlAs<QLineEdit>(General::IDC_SSID2)->clear();
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    WcProfileData out = record;
    sheet->UpdateProfile(&out);
    EXPECT_EQ(out.profileName, "Lab");
    EXPECT_EQ(out.ssid, (std::array<std::string, 3>{"guest", "", ""}));
}

TEST_F(SheetWithOwnPages, OkWithAFailingPageStaysOnIt) {
    adapter.existingProfiles = {QStringLiteral("Office"), QStringLiteral("Home")};
    Open();
    auto* name = general->ControlAs<QLineEdit>(General::IDC_NAME);
    // The name differs from an existing profile only in letter case, and the duplicate check is
    // expected to refuse it.
    name->setText(QStringLiteral("HOME"));
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("The configuration name you entered is already being used.  Enter a unique name."));
    // After the refusal, focus is on the name field and the General page stays in front; a unique
    // name then lets OK through.
    EXPECT_EQ(general->focusWidget(), name);
    EXPECT_EQ(sheet->GetActiveIndex(), Sheet::GENERAL);
    name->setText(QStringLiteral("Home 2"));
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(SheetWithOwnPages, AutoListShowsOnlySsid1AndALockedProfileNothingEditable) {
    // In the auto list only the first network name and its field stay visible; the second and
    // third names and their labels are hidden.
    Open(1);
    EXPECT_TRUE(general->IsControlVisible(General::IDC_SSID1));
    for (int id : {General::IDC_SSID2, General::IDC_SSID3, General::IDC_SSID2_LABEL, General::IDC_SSID3_LABEL})
        EXPECT_FALSE(general->IsControlVisible(id)) << id;
    sheet->reject();

    // A locked record disables every editable field on the General page, while Cancel stays
    // enabled and OK still accepts.
    record.locked = 1;
    Open();
    for (int id : {General::IDC_NAME, General::IDC_CLIENT, General::IDC_SSID1, General::IDC_SSID2, General::IDC_SSID3})
        EXPECT_FALSE(general->IsControlEnabled(id)) << id;
    EXPECT_TRUE(sheet->IsControlEnabled(Sheet::IDCANCEL));
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

}  // namespace
