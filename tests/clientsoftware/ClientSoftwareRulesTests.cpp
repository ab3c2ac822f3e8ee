// The rules of the client software selection and of the zero-configuration question, on scripted
// contexts: when the selection is offered, what its dialog shows and what OK stores and switches, the
// tray's quick choices, one selection at a time, the progress window's ticks, and the question's
// answers.
#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

#include "tests/support/ProgramEnvironment.h"
#include "wmapp/system/WmClientSoftware.h"
#include "wmapp/system/WmClientSoftwareChoice.h"
#include "wmapp/system/WmClientSoftwareContext.h"
#include "wmapp/system/WmClientSoftwareProgress.h"
#include "wmapp/system/WmSelectClientSoftwareDlg.h"
#include "wmapp/system/WmZeroConfigPrompt.h"
#include "wmapp/system/WmZeroConfigPromptContext.h"

namespace {

using Button = WmClientSoftwareChoice::Button;

// Each row gives the current value, the vendor and whether the dialog opens at start, and expects
// the preset button and which optional boxes show. In these rows the third-party button is hidden
// only for vendor 2 at start, and the don't-show box appears only at start. An unknown current
// value such as 7 presets no button.
TEST(ClientSoftwareChoice, PresetAndOffer) {
    const struct {
        DWORD current, vendor;
        bool automatic;
        Button preset;
        bool thirdParty, dontShow;
    } cases[] = {
        {0, 0, false, Button::ThisUtility, true, false},
        {1, 0, false, Button::SystemService, true, false},
        {2, 0, false, Button::ThirdParty, true, false},
        {2, 2, true, Button::None, false, true},  // the variant without a third-party tool
        {1, 2, true, Button::SystemService, false, true},
        {0, 3, true, Button::ThisUtility, true, true},
        {7, 0, false, Button::None, true, false},  // a value nobody offers
    };
    for (const auto& c : cases) {
        WmClientSoftwareChoice choice(c.current, c.vendor, c.automatic);
        // Labels a failure with the row's inputs, since a failure inside the loop would otherwise
        // not say which row broke.
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.vendor << "/" << c.automatic);
        EXPECT_EQ(choice.Preset(), c.preset);
        EXPECT_EQ(choice.ShowsThirdParty(), c.thirdParty);
        EXPECT_EQ(choice.ShowsDontShowAgain(), c.dontShow);
    }
}

// Value is 1 for a ticked system service, 2 for a ticked third-party tool and otherwise 0.
// ShowFastSwitchDialog is 0 only when the don't-show box is ticked in a dialog that shows it,
// which here is vendor 2 at start. In that variant a third-party tick still yields 0.
TEST(ClientSoftwareChoice, OkGivesTheValueAndTheOfferSetting) {
    const struct {
        DWORD vendor;
        bool automatic, systemService, thirdParty, dontShow;
        DWORD value, showFastSwitch;
    } cases[] = {
        {0, false, true, false, false, 1, 1},
        {0, false, false, true, false, 2, 1},
        {0, false, false, false, false, 0, 1},
        {0, false, false, false, true, 0, 1},  // a box the menu's dialog does not show counts as unticked
        {2, true, false, false, true, 0, 0},
        {2, true, true, false, false, 1, 1},
        {2, true, false, true, false, 0, 1},  // no third-party tool in this variant
    };
    for (const auto& c : cases) {
        // The current value stays 0 throughout: these rows check only what OK yields, not the
        // preset.
        WmClientSoftwareChoice choice(0, c.vendor, c.automatic);
        choice.Accept(c.systemService, c.thirdParty, c.dontShow);
        SCOPED_TRACE(testing::Message() << c.vendor << c.automatic << c.systemService << c.thirdParty << c.dontShow);
        EXPECT_TRUE(choice.Accepted());
        EXPECT_EQ(choice.Value(), c.value);
        EXPECT_EQ(choice.ShowFastSwitchDialog(), c.showFastSwitch);
    }
}

// Settings, dialogs and the adapter as a case says; records what was asked.
class ScriptedSoftware : public WmClientSoftwareContext {
public:
    // The vendor reported to the code under test; among the prompt rows below, only 2 leads to the
    // start-up offer.
    DWORD vendor = 0;
    // Reported as the value in control; the selection rows request a switch only when the chosen
    // value differs from it.
    DWORD active = 0;
    // The stored offer setting. SetShowFastSwitchDialog overwrites it, so a later read sees the
    // last write.
    DWORD showFast = 1;
    // Returned by SetActiveSupplicant; false is the library refusing, and the progress window then
    // receives requested as false.
    bool supplicantAccepts = true;
    // The dialog's answer: none for Cancel, else the buttons ticked at OK.
    struct Answer {
        bool systemService, thirdParty, dontShow;
    };
    // Empty means Cancel: RunSelectDialog then returns false without calling Accept, so the choice
    // stays unaccepted.
    std::optional<Answer> answer;
    // Called from inside both the selection dialog and the progress window, so a test can act
    // while a selection is still running.
    std::function<void()> whileOpen;

    // One entry per opened selection dialog; nested attempts that are refused add none.
    std::vector<bool> dialogs;  // automatic flag of each opened dialog
    std::vector<DWORD> written;
    std::vector<DWORD> requests;
    std::vector<std::pair<DWORD, bool>> progress;

    DWORD GetVendor() override { return vendor; }
    DWORD GetActiveSuppType() override { return active; }
    DWORD GetShowFastSwitchDialog() override { return showFast; }
    bool SetShowFastSwitchDialog(DWORD value) override {
        written.push_back(value);
        showFast = value;
        return true;
    }
    // Records the automatic flag first, then runs whileOpen as if during the modal run, then
    // answers as OK with the scripted ticks or as Cancel.
    bool RunSelectDialog(WmClientSoftwareChoice& choice) override {
        dialogs.push_back(choice.Automatic());
        if (whileOpen) whileOpen();
        if (!answer) return false;
        choice.Accept(answer->systemService, answer->thirdParty, answer->dontShow);
        return true;
    }
    bool SetActiveSupplicant(DWORD value) override {
        requests.push_back(value);
        return supplicantAccepts;
    }
    // whileOpen runs before the record, so an attempt made while the window is open happens before
    // this selection's progress entry.
    void RunProgressDialog(DWORD value, bool requested) override {
        if (whileOpen) whileOpen();
        progress.emplace_back(value, requested);
    }
};

// Vendors 0 and 3 are never offered: the call returns false and opens no dialog. Vendor 2 is
// offered even when open is false, but the dialog opens only when open is true and the setting is
// not 0. So 7 counts as on.
TEST(ClientSoftwarePrompt, OfferedOnlyInTheVariantThatAsksAndUntilSwitchedOff) {
    const struct {
        DWORD vendor;
        bool open;
        DWORD showFast;
        bool offered;
        std::vector<bool> dialogs;
    } cases[] = {
        {0, true, 1, false, {}},    {3, true, 1, false, {}}, {2, false, 1, true, {}},
        {2, true, 1, true, {true}}, {2, true, 0, true, {}},  {2, true, 7, true, {true}},
    };
    for (const auto& c : cases) {
        ScriptedSoftware context;
        context.vendor = c.vendor;
        context.showFast = c.showFast;
        WmClientSoftware software(context);
        SCOPED_TRACE(testing::Message() << c.vendor << "/" << c.open << "/" << c.showFast);
        // The return says only whether the variant offers the prompt; whether the dialog actually
        // opened is read from the recorded dialogs.
        EXPECT_EQ(software.ShowClientSoftwarePrompt(c.open), c.offered);
        EXPECT_EQ(context.dialogs, c.dialogs);
    }
}

// Each row scripts the dialog's answer and the library's response. written is the offer setting
// stored on OK, and nothing is stored on Cancel. requests holds a switch only when the chosen
// value differs from the active one. progress runs once per request with whether the library took
// it. For example, "at start, ticked" stores 0 and asks for no switch, since 0 is already active.
TEST(ClientSoftwareSelection, OkStoresTheOfferAndSwitchesOnlyToAnotherValue) {
    using Answer = ScriptedSoftware::Answer;
    const struct {
        const char* name;
        bool automatic;
        DWORD vendor, active;
        std::optional<Answer> answer;
        bool supplicantAccepts;
        std::vector<DWORD> written, requests;
        std::vector<std::pair<DWORD, bool>> progress;
    } cases[] = {
        {"menu, the value in control: the offer is stored again, nothing switches",
         false,
         0,
         0,
         Answer{false, false, false},
         true,
         {1},
         {},
         {}},
        {"menu, Cancel", false, 0, 0, std::nullopt, true, {}, {}, {}},
        {"menu, the system's service", false, 0, 0, Answer{true, false, false}, true, {1}, {1}, {{1, true}}},
        {"menu, third-party tool", false, 0, 1, Answer{false, true, false}, true, {1}, {2}, {{2, true}}},
        {"at start, ticked, same value", true, 2, 0, Answer{false, false, true}, true, {0}, {}, {}},
        {"at start, back to this program", true, 2, 1, Answer{false, false, false}, true, {1}, {0}, {{0, true}}},
        {"the library refuses the switch", false, 0, 0, Answer{true, false, false}, false, {1}, {1}, {{1, false}}},
    };
    for (const auto& c : cases) {
        ScriptedSoftware context;
        context.vendor = c.vendor;
        context.active = c.active;
        context.answer = c.answer;
        context.supplicantAccepts = c.supplicantAccepts;
        WmClientSoftware software(context);
        SCOPED_TRACE(c.name);
        // True on every row, including Cancel and a refused switch, so the return does not report
        // the outcome.
        EXPECT_TRUE(software.SelectClientSoftware(c.automatic));
        EXPECT_EQ(context.dialogs, std::vector<bool>{c.automatic});
        EXPECT_EQ(context.written, c.written);
        EXPECT_EQ(context.requests, c.requests);
        EXPECT_EQ(context.progress, c.progress);
        // Busy is static and shared by the process; false after each row means the guard is
        // released on every path, Cancel and refusal included.
        EXPECT_FALSE(WmClientSoftware::Busy());
    }
}

// The tray path opens no dialog and returns true only when it asks for a switch. From 2, choosing
// 0 still asks for 0.
TEST(ClientSoftwareSelection, TrayChoicesSwitchOnlyToAnotherValue) {
    const struct {
        DWORD active, value;
        std::vector<DWORD> requests;
    } cases[] = {{0, 0, {}}, {1, 1, {}}, {0, 1, {1}}, {1, 0, {0}}, {2, 0, {0}}};
    for (const auto& c : cases) {
        ScriptedSoftware context;
        context.active = c.active;
        WmClientSoftware software(context);
        SCOPED_TRACE(testing::Message() << c.active << " -> " << c.value);
        EXPECT_EQ(software.OnTrayClientSoftware(c.value), !c.requests.empty());
        EXPECT_EQ(context.requests, c.requests);
        EXPECT_TRUE(context.dialogs.empty());
    }
}

// Two instances with separate contexts share one guard. While the first selection's dialog or
// progress window is open, every attempt through either instance, from menu, tray or start, is
// refused.
TEST(ClientSoftwareSelection, OneAtATimeInTheProcess) {
    ScriptedSoftware context;
    context.answer = ScriptedSoftware::Answer{true, false, false};
    WmClientSoftware software(context);
    ScriptedSoftware otherContext;
    otherContext.answer = ScriptedSoftware::Answer{true, false, false};
    WmClientSoftware other(otherContext);
    std::vector<bool> refused;
    // While the dialog and then the progress window are open, the menu and the tray try again.
    context.whileOpen = [&] {
        refused.push_back(!other.SelectClientSoftware(false));
        refused.push_back(!other.OnTrayClientSoftware(1));
        refused.push_back(!software.SelectClientSoftware(true));
    };
    EXPECT_TRUE(software.SelectClientSoftware(false));
    EXPECT_EQ(refused, std::vector<bool>(6, true));
    // The refused attempts never reached the second context: no dialog was opened and no switch
    // was requested.
    EXPECT_TRUE(otherContext.dialogs.empty());
    EXPECT_TRUE(otherContext.requests.empty());
    EXPECT_EQ(context.progress, (std::vector<std::pair<DWORD, bool>>{{1, true}}));
    // Once over, the next one runs.
    context.whileOpen = {};
    // With the first selection over, the guard is free and the other instance runs.
    EXPECT_TRUE(other.SelectClientSoftware(false));
}

// Position starts at START_POSITION and the rows show each tick adding 5 until the outcome, ending
// at RANGE_MAX, which is 25 here. In "taken over at the first check", one tick at 5 precedes the
// matching read that ends at 25. With no match, the sixth tick ends in failure. A refused request
// or NO_SWITCH is finished before any tick.
TEST(ClientSoftwareProgress, TicksToTheOutcome) {
    const struct {
        const char* name;
        DWORD value;
        bool requested;
        int matchFromCheck;          // 0: never
        std::vector<int> positions;  // after each tick, until the outcome
        bool success;
    } cases[] = {
        {"taken over at the first check", 1, true, 1, {5, 25}, true},
        {"at the third", 0, true, 3, {5, 10, 15, 25}, true},
        {"at the fifth", 2, true, 5, {5, 10, 15, 20, 25, 25}, true},
        {"never: the sixth tick fails", 1, true, 0, {5, 10, 15, 20, 25, 25}, false},
        {"refused by the library: over at once", 1, false, 1, {}, false},
        {"no switch asked for", WmClientSoftwareProgress::NO_SWITCH, true, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WmClientSoftwareProgress progress(c.value, c.requested);
        int check = 0;
        const auto read = [&] {
            ++check;
            // Gives a value other than c.value until the matchFromCheck-th read, and c.value from
            // then on; with 0 it never matches.
            return c.matchFromCheck != 0 && check >= c.matchFromCheck ? c.value : c.value + 1;
        };
        // Rows without positions must already be finished; the others must start in progress at
        // START_POSITION.
        if (c.positions.empty()) {
            EXPECT_TRUE(progress.Finished());
        } else {
            EXPECT_EQ(progress.Position(), WmClientSoftwareProgress::START_POSITION);
            EXPECT_EQ(progress.TextId(), WmClientSoftwareProgress::IDS_IN_PROGRESS);
        }
        std::vector<int> positions;
        // The cap of 20 ticks ends the loop if the progress never finishes; the rows need at most
        // six.
        while (!progress.Finished() && positions.size() < 20) {
            progress.Tick(read);
            positions.push_back(progress.Position());
        }
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(progress.Succeeded(), c.success);
        EXPECT_EQ(progress.Position(), WmClientSoftwareProgress::RANGE_MAX);
        EXPECT_EQ(progress.TextId(),
                  c.success ? WmClientSoftwareProgress::IDS_SUCCESSFUL : WmClientSoftwareProgress::IDS_FAILED);
        // Ticks after the outcome change nothing and read nothing.
        const int checks = check;
        progress.Tick(read);
        EXPECT_EQ(check, checks);
        EXPECT_EQ(progress.Position(), WmClientSoftwareProgress::RANGE_MAX);
    }
}

// The group and each of the three choices have their own help topic; the don't-show box and OK map
// to 0.
TEST(SelectClientSoftwareHelp, TopicsOfTheChoices) {
    const struct {
        int control;
        unsigned topic;
    } cases[] = {{WmSelectClientSoftwareDlg::IDC_GROUP, 0x60901},
                 {WmSelectClientSoftwareDlg::IDC_SYSTEM_SERVICE, 0x60902},
                 {WmSelectClientSoftwareDlg::IDC_THIS_UTILITY, 0x60903},
                 {WmSelectClientSoftwareDlg::IDC_THIRD_PARTY, 0x60904},
                 {WmSelectClientSoftwareDlg::IDC_DONT_SHOW, 0},
                 {WmSelectClientSoftwareDlg::IDOK, 0}};
    // The control id is streamed so that a failure names the control.
    for (const auto& c : cases) EXPECT_EQ(WmSelectClientSoftwareDlg::HelpTopic(c.control), c.topic) << c.control;
}

// The question's context as a case says: whether the service may be controlled, the user's answer,
// and whether storing and the take-over work.
class ScriptedQuestion : public WmZeroConfigPromptContext {
public:
    bool canControl = true;
    bool yes = true;
    bool dontAskAgain = false;
    bool stores = true;
    bool takes = true;

    // Counts opened dialogs; stored and taken are set on the attempt, whether or not it succeeds.
    int dialogs = 0;
    bool stored = false;
    bool taken = false;
    QStringList messages;
    std::vector<bool> warnings;

    bool CanControlZeroConfigService() override { return canControl; }
    // Answers through the prompt's own OnAnswer, so storing and the take-over run as in the real
    // dialog, and returns Accepted exactly when OnAnswer is true.
    int RunDialog(WmZeroConfigPrompt& prompt) override {
        ++dialogs;
        return prompt.OnAnswer(yes, dontAskAgain) ? QDialog::Accepted : QDialog::Rejected;
    }
    void ShowMessage(const QString& text, bool warning) override {
        messages << text;
        warnings.push_back(warning);
    }
    bool SetNoZeroConfigMsg() override {
        stored = true;
        return stores;
    }
    bool TakeAdapter() override {
        taken = true;
        return takes;
    }
};

class ZeroConfigQuestion : public ::testing::Test {
protected:
    // The environment is opened in SetUp so that resource strings load before the test reads them.
    void SetUp() override { ASSERT_EQ(m_environment.Open("zcquestion", ZELVO_TEST_BINDIR), ""); }
    ProgramEnvironment m_environment;
};

TEST_F(ZeroConfigQuestion, AnswersAndWhatTheyDo) {
    // The device name goes into the notice, the question and the take-failed text. The question
    // must have no unfilled %s left.
    const QString device = ResourceChain::Instance().LoadString(WmZeroConfigPrompt::IDS_DEVICE_NAME);
    ASSERT_FALSE(device.isEmpty());
    const QString notice = WmZeroConfigPrompt::NoticeText();
    const QString failure = ResourceChain::Instance().FormatString(WmZeroConfigPrompt::IDS_TAKE_FAILED, {device});
    EXPECT_TRUE(notice.contains(device));
    EXPECT_TRUE(WmZeroConfigPrompt::QuestionText().contains(device));
    EXPECT_FALSE(WmZeroConfigPrompt::QuestionText().contains(QStringLiteral("%s")));
    EXPECT_TRUE(failure.contains(device));

    const struct {
        const char* name;
        bool canControl, yes, dontAskAgain, stores, takes;
        bool result, dialog, stored, taken;
        QString message;
        bool warning;
    } cases[] = {
        {"Yes", true, true, false, true, true, true, true, false, true, {}, false},
        {"Yes, don't ask again", true, true, true, true, true, true, true, true, true, {}, false},
        {"No", true, false, false, true, true, false, true, false, false, {}, false},
        {"No, don't ask again", true, false, true, true, true, false, true, true, false, {}, false},
        {"Yes, the library refuses", true, true, false, true, false, false, true, false, true, failure, true},
        {"the setting cannot be stored: the take-over still runs",
         true,
         true,
         true,
         false,
         true,
         true,
         true,
         true,
         true,
         {},
         false},
        {"this user may not control the service: only the notice", false, true, true, true, true, false, false, false,
         false, notice, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedQuestion context;
        context.canControl = c.canControl;
        context.yes = c.yes;
        context.dontAskAgain = c.dontAskAgain;
        context.stores = c.stores;
        context.takes = c.takes;
        // In these rows Ask is true only when the take-over ran and succeeded. A failed store does
        // not stop the take-over. A refusal gives a warning with the failure text. A user who may
        // not control the service gets only the notice, and nothing is stored or taken.
        EXPECT_EQ(WmZeroConfigPrompt(context).Ask(), c.result);
        EXPECT_EQ(context.dialogs, c.dialog ? 1 : 0);
        EXPECT_EQ(context.stored, c.stored);
        EXPECT_EQ(context.taken, c.taken);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(context.messages.isEmpty());
        } else {
            EXPECT_EQ(context.messages, QStringList{c.message});
            EXPECT_EQ(context.warnings, std::vector<bool>{c.warning});
        }
    }
}

}  // namespace
