// Controls by id, label tables, the page base's activation notice, the history page and the
// title rule.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>

#include "UiFixture.h"
#include "platform/FileDialog.h"
#include "platform/WindowMessage.h"
#include "wmapp/profiles/WmConfigurationPage.h"
#include "wmapp/status/WmHistoryPage.h"
#include "wmapp/status/WmStatisticsPage.h"
#include "wmapp/window/WmDialogBase.h"
#include "wmapp/window/WmHelp.h"
#include "wmapp/window/WmTitle.h"

using DialogBase = UiTest;

// Four kinds of control are registered under ids 10 to 13, then a label table is applied. The
// table is read in order and stops at the {0, 0} entry, so id 12's entry after it is never used.
// The 999999 entry finds no string, so control 11 keeps its empty text. The caption entry sets
// both Caption() and the owning window's title.
TEST_F(DialogBase, ControlsByIdAndLabelTable) {
    QWidget window;
    WmDialogBase base(&window);
    auto* label = new QLabel("old", &window);
    auto* edit = new QLineEdit(&window);
    auto* check = new QCheckBox(&window);
    auto* combo = new QComboBox(&window);
    combo->addItems({"a", "b"});
    base.AddControl(10, label);
    base.AddControl(11, edit);
    base.AddControl(12, check);
    base.AddControl(13, combo);
    const WmLabel table[] = {{WmDialogBase::CAPTION_ID, 2350}, {10, 2351}, {11, 999999}, {0, 0}, {12, 2352}};
    base.ApplyLabels(table);
    EXPECT_EQ(base.Caption(), "Current Status");
    EXPECT_EQ(window.windowTitle(), "Current Status");
    EXPECT_EQ(base.ControlText(10), "Profile Name:");
    EXPECT_EQ(base.ControlText(11), "");  // no such string: left alone
    EXPECT_EQ(base.ControlText(12), "");  // after the table's end

    // Each setter returns true when the id is registered; the getters below read back what was
    // set.
    EXPECT_TRUE(base.SetControlText(11, "typed"));
    EXPECT_EQ(base.ControlText(11), "typed");
    EXPECT_TRUE(base.SetChecked(12, true));
    EXPECT_TRUE(base.IsChecked(12));
    EXPECT_TRUE(base.EnableControl(10, false));
    EXPECT_FALSE(base.IsControlEnabled(10));
    EXPECT_TRUE(base.ShowControl(10, false));
    EXPECT_FALSE(base.IsControlVisible(10));
    EXPECT_TRUE(base.IsControlVisible(11));  // visible as far as the window goes, though not on screen
    // Id 14 belongs to a label inside a separate box, so hiding the box is enough to make the
    // control count as not visible even though the label itself was never hidden.
    auto* box = new QWidget(&window);
    auto* inner = new QLabel("inner", box);
    base.AddControl(14, inner);
    box->hide();
    EXPECT_FALSE(base.IsControlVisible(14));  // inside a hidden box
    EXPECT_TRUE(base.SetSelection(13, 1));
    EXPECT_EQ(base.Selection(13), 1);
    // The combo holds two items, so only indices 0 and 1 are accepted; index 5 is refused and the
    // selection stays at 1.
    EXPECT_FALSE(base.SetSelection(13, 5));

    // Unknown ids answer "nothing" and change nothing.
    EXPECT_EQ(base.Control(77), nullptr);
    // Id 77 was never added, so each call reports failure, -1 or nullptr instead of touching a
    // control.
    EXPECT_FALSE(base.SetControlText(77, "x"));
    EXPECT_FALSE(base.EnableControl(77, true));
    EXPECT_FALSE(base.IsChecked(77));
    EXPECT_EQ(base.Selection(77), -1);
}

// ShowHelp is called with no parent widget and topic 0x20095. The open hook records the path
// instead of launching a viewer. The manual's index file must exist under m_root/app/manual for
// the call to succeed, and the expected fragment carries the topic's hex digits.
TEST_F(DialogBase, LibraryDialogsGetTheManualAtTheirTopic) {
    std::vector<QString> opened;
    WmHelp::SetOpenHook([&](const QString& path) {
        opened.push_back(path);
        return true;
    });
    std::filesystem::create_directories(m_root + "/app/manual");
    std::ofstream(m_root + "/app/manual/index.htm") << "<html></html>";
    EXPECT_TRUE(WmHelp::HelpService().ShowHelp(nullptr, 0x20095));
    // The hook is removed before the assertions, so a failing ASSERT cannot leave it installed for
    // later tests.
    WmHelp::SetOpenHook({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toStdString(), m_root + "/app/manual/index.htm#topic-20095");
}

namespace {
// Collects every window message it receives as a (message, wParam) pair. event() lets
// HandleWindowMessageEvent claim an incoming event first and passes anything it declines to
// QObject::event.
class MessageSink : public QObject, public WindowMessageTarget {
public:
    MessageSink() : WindowMessageTarget(this) {}
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t) override {
        received.push_back({message, wParam});
        return 0;
    }
    bool event(QEvent* e) override { return HandleWindowMessageEvent(e) || QObject::event(e); }
    std::vector<std::pair<unsigned, uintptr_t>> received;
};
}  // namespace

// Each page's caption comes from its own constructor. OnSetActive succeeds whether or not a notify
// target is set. With a target, it initializes the page and one message, WM_APP + 30 with wParam
// 0, reaches the sink.
TEST_F(DialogBase, PagesCarryCaptionsAndAskForAnUpdateWhenActivated) {
    MessageSink sink;
    WmStatisticsPage statistics;
    WmConfigurationPage configuration;
    WmHistoryPage history;
    EXPECT_EQ(statistics.Caption(), "Diagnostics");
    EXPECT_EQ(configuration.Caption(), "Profile Management");
    EXPECT_EQ(history.Caption(), "Events History");

    EXPECT_TRUE(statistics.OnSetActive());  // nobody to tell: still fine
    statistics.SetNotifyTarget(&sink);
    EXPECT_TRUE(statistics.OnSetActive());
    EXPECT_TRUE(statistics.IsInitialized());
    // The event queue is drained before counting, because the message reaches the sink through
    // event(), not by a direct call.
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0].first, WM_APP + 30);
    EXPECT_EQ(sink.received[0].second, 0u);
}

// Clear and Save start disabled on an empty page. Lines are joined with CRLF and carry no trailing
// separator. A hook answer of nullopt acts as a cancelled file dialog, so the history is
// untouched.
TEST_F(DialogBase, HistoryPageAppendsAndClears) {
    WmHistoryPage page;
    page.EnsureInitialized();
    EXPECT_FALSE(page.IsControlEnabled(WmHistoryPage::IDC_CLEAR));
    EXPECT_FALSE(page.IsControlEnabled(WmHistoryPage::IDC_SAVE));
    page.AddEvent("WC_EVENT_LINK_UP: HomeNet");
    page.AddEvent("WC_EVENT_AUTH_SUCCESS");
    EXPECT_EQ(page.History(), "WC_EVENT_LINK_UP: HomeNet\r\nWC_EVENT_AUTH_SUCCESS");
    EXPECT_TRUE(page.IsControlEnabled(WmHistoryPage::IDC_CLEAR));
    int saves = 0;
    FileDialog::SetTestHook([&](const FileDialog::Request&) -> std::optional<QString> {
        ++saves;
        return std::nullopt;
    });
    page.ControlAs<QAbstractButton>(WmHistoryPage::IDC_SAVE)->click();
    EXPECT_EQ(saves, 1);
    page.RefreshPage();  // nothing to recompute: the history stays
    EXPECT_EQ(page.History(), "WC_EVENT_LINK_UP: HomeNet\r\nWC_EVENT_AUTH_SUCCESS");
    page.ControlAs<QAbstractButton>(WmHistoryPage::IDC_CLEAR)->click();
    EXPECT_EQ(page.History(), "");
    EXPECT_FALSE(page.IsControlEnabled(WmHistoryPage::IDC_SAVE));
    // Calling OnSave directly bypasses the disabled button, yet the dialog count stays at 1, so
    // the empty-history check sits inside OnSave itself.
    page.OnSave();
    EXPECT_EQ(saves, 1);  // nothing to save
    FileDialog::SetTestHook({});
}

// Build appends " (Disabled)" only when the state is true. A nullopt state is built like false and
// also writes the TitleBarTimer trace line checked below.
TEST_F(DialogBase, TitleChangesOnlyWithProfileOrDisabledState) {
    EXPECT_EQ(WmTitle::Build("Home", false), "Zelvo Wireless LAN Utility - Current Profile: Home");
    EXPECT_EQ(WmTitle::Build("Home", true), "Zelvo Wireless LAN Utility - Current Profile: Home (Disabled)");
    EXPECT_EQ(WmTitle::Build("", false), "Zelvo Wireless LAN Utility - Current Profile: ");
    EXPECT_EQ(WmTitle::Build("Home", std::nullopt), "Zelvo Wireless LAN Utility - Current Profile: Home");
    EXPECT_NE(Trace().find("WmAppPropSheet::TitleBarTimer(): Failed to get disable status\n"), std::string::npos);

    WmTitle title;
    const struct {
        QString name;
        bool disabled;
        bool changes;
    } steps[] = {
        {"Home", false, true}, {"Home", false, false}, {"HOME", false, false},  // letter case alone: no change
        {"Home", true, true},  {"Office", true, true}, {"Office", false, true}, {"", false, true},
    };
    // Update returns true only when the new text differs from the last one kept. "HOME" after
    // "Home" reports no change, so the comparison ignores letter case. Adding or dropping the
    // suffix, or changing the name, counts as a change. The last step, the empty name, becomes
    // Last().
    for (const auto& s : steps) {
        const QString text = WmTitle::Build(s.name, s.disabled);
        EXPECT_EQ(title.Update(text), s.changes) << s.name.toStdString() << " " << s.disabled;
    }
    EXPECT_EQ(title.Last(), "Zelvo Wireless LAN Utility - Current Profile: ");
}

using TitleSim = SimUiTest;

// With no connection the profile part is empty. After connecting, the active profile's name is
// shown.
TEST_F(TitleSim, FromTheActiveProfile) {
    EXPECT_EQ(WmTitle::Build(*m_source), "Zelvo Wireless LAN Utility - Current Profile: ");
    WcProfile* home = HomeProfile();
    ASSERT_TRUE(Connect(home));
    EXPECT_EQ(WmTitle::Build(*m_source), "Zelvo Wireless LAN Utility - Current Profile: Home");
    EXPECT_EQ(Trace().find("Failed to get disable status"), std::string::npos);
    // FailNext makes only the next IsProfileDisabled call fail. Build then keeps the title without
    // the suffix and logs the trace line.
    SimControl::FailNext("WcAdapterConfig::IsProfileDisabled", WC_STATUS_FAILURE, 1);
    EXPECT_EQ(WmTitle::Build(*m_source), "Zelvo Wireless LAN Utility - Current Profile: Home");
    EXPECT_NE(Trace().find("WmAppPropSheet::TitleBarTimer(): Failed to get disable status\n"), std::string::npos);

    // Another user's private profile cannot be used here.
    WcProfileData data;
    // The profile is rewritten as private to a different user name, and the title then reports it
    // disabled while keeping its name.
    ASSERT_EQ(home->GetData(&data), WC_STATUS_SUCCESS);
    data.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    data.ownerUserName = "somebody-else";
    ASSERT_EQ(home->SetData(&data), WC_STATUS_SUCCESS);
    EXPECT_EQ(WmTitle::Build(*m_source), "Zelvo Wireless LAN Utility - Current Profile: Home (Disabled)");
}
