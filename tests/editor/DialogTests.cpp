// The editor's dialog base: texts by number with their statuses, label tables, enabling all but a
// few controls, the validators on OK (only while saving, focus to the field, dialog stays open)
// and context help through the help service it is handed.
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/MessageBox.h"
#include "zelgui/editor/WgDialog.h"
#include "zelgui/editor/WgMaskEdit.h"

namespace {

// Control ids for the small dialog below; MISSING_STRING is a number the tests expect to have no
// string.
constexpr int IDC_KEY1 = 5015;
constexpr int IDC_KEY2 = 5016;
constexpr int IDC_CONFIRM = 5061;
constexpr int IDC_DOMAIN = 5045;
constexpr int IDC_LABEL = 2007;
constexpr int IDC_CHECK = 5023;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr unsigned MISSING_STRING = 999999;

// A small dialog with the kinds of fields the editor's dialogs have; its exchange runs whatever the
// test gives it.
class TestDialog : public WgDialog {
public:
    // The dialog is built with 4004, which TemplateId returns; each widget is put in the layout
    // and registered by id.
    TestDialog() : WgDialog(4004) {
        auto* layout = new QVBoxLayout(this);
        auto add = [&](int id, QWidget* w) {
            layout->addWidget(w);
            AddControl(id, w);
            return w;
        };
        label = static_cast<QLabel*>(add(IDC_LABEL, new QLabel(QStringLiteral("old label"), this)));
        auto* key1 = new QLineEdit(this);
        // The key checks expect the required length to come from the control's limit: 10 for this
        // line edit and 26 for the masked edit, as the expected messages show.
        key1->setMaxLength(10);
        add(IDC_KEY1, key1);
        auto* key2 = new WgMaskEdit(this);
        key2->SetLimitText(26);
        add(IDC_KEY2, key2);
        add(IDC_USER_NAME, new QLineEdit(this));
        add(IDC_PASSWORD, new QLineEdit(this));
        add(IDC_CONFIRM, new QLineEdit(this));
        add(IDC_DOMAIN, new QLineEdit(this));
        add(IDC_CHECK, new QCheckBox(QStringLiteral("check"), this));
        add(IDOK, new QPushButton(QStringLiteral("OK"), this));
        add(IDCANCEL, new QPushButton(QStringLiteral("Cancel"), this));
    }
    // Run by DoDataExchange in either direction; when it is empty, the exchange does nothing.
    std::function<void(WgDialog&)> exchange;
    QLabel* label = nullptr;

protected:
    // The direction flag is ignored; whether validators check anything is decided by WgDialog, not
    // here.
    void DoDataExchange(bool) override {
        if (exchange) exchange(*this);
    }
    const WgHelpEntry* HelpMap() const override { return m_dwHelpMap; }
    static const WgHelpEntry m_dwHelpMap[];
};

// The {0, 0} entry ends the table, so the IDC_DOMAIN entry after it is never found and that
// control gets no topic.
const WgHelpEntry TestDialog::m_dwHelpMap[] = {{IDC_KEY1, 0x20095}, {IDC_CHECK, 0x20096}, {0, 0}, {IDC_DOMAIN, 7}};

// Keeps each topic the dialog asks to show, in order, and reports it as shown.
class RecordingHelp : public WgHelpService {
public:
    bool ShowHelp(QWidget*, unsigned helpId) override {
        shown.push_back(helpId);
        return true;
    }
    std::vector<unsigned> shown;
};

class EditorDialog : public ::testing::Test {
protected:
    EditorDialog() {
        // Every message box is captured instead of being shown and answered with Ok; the
        // destructor removes the hook so later tests run without it.
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return MessageBox::Answer::Ok;
        });
    }
    ~EditorDialog() override { MessageBox::SetTestHook({}); }
    std::vector<MessageBox::Request> boxes;
};

}  // namespace

TEST_F(EditorDialog, ValidatorsRefuseOnOkWithMessageFocusAndTheDialogOpen) {
    const QString k10 = QStringLiteral("0123456789");
    const QString name20 = QString(20, QLatin1Char('u'));
    const QString domain255 = QString(255, QLatin1Char('d'));
    const struct Case {
        const char* what;
        std::function<bool(WgDialog&)> check;
        int control;
        // An empty message means the validator accepts; otherwise it is the exact text of the
        // expected box.
        QString message;  // empty: accepted
        QString caption = QStringLiteral("Profile Management (Security)");
    } cases[] = {
        {"key of the limit's length",
         [&](WgDialog& d) { return d.DDV_ValidateKeyLength(IDC_KEY1, k10, 1, 4021, 5700); },
         IDC_KEY1,
         {}},
        {"empty key", [](WgDialog& d) { return d.DDV_ValidateKeyLength(IDC_KEY1, {}, 1, 4021, 5700); }, IDC_KEY1, {}},
        {"short key with its number",
         [](WgDialog& d) { return d.DDV_ValidateKeyLength(IDC_KEY1, QStringLiteral("12345"), 1, 4021, 5700); },
         IDC_KEY1, QStringLiteral("Key 1 must be 10 characters long. Please enter 5 more characters.")},
        {"short key without a number, caption given",
         [](WgDialog& d) { return d.DDV_ValidateKeyLength(IDC_KEY1, QStringLiteral("123456789"), 0, 4022, 5701); },
         IDC_KEY1, QStringLiteral("The key must be 10 characters long. Please enter 1 more characters."),
         QStringLiteral("Profile Management (Advanced)")},
        {"masked key, format that cannot take the numbers",
         [](WgDialog& d) { return d.DDV_ValidateKeyLength(IDC_KEY2, QString(25, QLatin1Char('a')), 3, 4021, 4021); },
         IDC_KEY2, QStringLiteral("Key 3 must be 26 characters long. Please enter 1 more characters.")},
        {"key longer than the limit",
         [&](WgDialog& d) { return d.DDV_ValidateKeyLength(IDC_KEY1, k10 + QLatin1Char('A'), 2, 4021, 5700); },
         IDC_KEY1, QStringLiteral("Key 2 must be 10 characters long. Please remove 1 characters.")},
        {"same passwords",
         [](WgDialog& d) { return d.DDV_ComparePassword(IDC_CONFIRM, QStringLiteral("pw"), QStringLiteral("pw")); },
         IDC_CONFIRM,
         {}},
        {"password with a trailing space, typed alike twice",
         [](WgDialog& d) { return d.DDV_ComparePassword(IDC_CONFIRM, QStringLiteral("pw "), QStringLiteral("pw ")); },
         IDC_CONFIRM,
         {}},
        {"passwords differing in case",
         [](WgDialog& d) { return d.DDV_ComparePassword(IDC_CONFIRM, QStringLiteral("pw"), QStringLiteral("PW")); },
         IDC_CONFIRM, QStringLiteral("The passwords you entered do not match.  Please enter them again.")},
        {"user name of spaces",
         [](WgDialog& d) { return d.DDV_TextCantBeEmpty(WgDialog::IDC_USER_NAME, QStringLiteral("  ")); },
         WgDialog::IDC_USER_NAME, QStringLiteral("The user name is empty.  Please enter a user name.")},
        {"empty password", [](WgDialog& d) { return d.DDV_TextCantBeEmpty(WgDialog::IDC_PASSWORD, {}); },
         WgDialog::IDC_PASSWORD, QStringLiteral("The password is empty.  Please enter a password.")},
        {"other empty field", [](WgDialog& d) { return d.DDV_TextCantBeEmpty(IDC_DOMAIN, {}); }, IDC_DOMAIN,
         QStringLiteral("This field cannot be empty. Please fill it in.")},
        {"filled field",
         [](WgDialog& d) { return d.DDV_TextCantBeEmpty(IDC_DOMAIN, QStringLiteral(" x ")); },
         IDC_DOMAIN,
         {}},
        {"login name of 20",
         [&](WgDialog& d) { return d.DDV_ValidWinUserName(WgDialog::IDC_USER_NAME, name20); },
         WgDialog::IDC_USER_NAME,
         {}},
        {"login name of 21",
         [&](WgDialog& d) { return d.DDV_ValidWinUserName(WgDialog::IDC_USER_NAME, name20 + QLatin1Char('u')); },
         WgDialog::IDC_USER_NAME,
         QStringLiteral("User names may have 1 to 20 characters\nand may not contain the characters (\"  /  \\  [  "
                        "]  |  < > +  =  ;  ,  :  ?  *).")},
        {"login name with a backslash",
         [](WgDialog& d) { return d.DDV_ValidWinUserName(WgDialog::IDC_USER_NAME, QStringLiteral("a\\b")); },
         WgDialog::IDC_USER_NAME,
         QStringLiteral("User names may have 1 to 20 characters\nand may not contain the characters (\"  /  \\  [  "
                        "]  |  < > +  =  ;  ,  :  ?  *).")},
        {"user name with a backslash, any length",
         [&](WgDialog& d) { return d.DDV_ValidUserName(WgDialog::IDC_USER_NAME, QStringLiteral("dom\\") + name20); },
         WgDialog::IDC_USER_NAME,
         {}},
        {"user name with a star",
         [](WgDialog& d) { return d.DDV_ValidUserName(WgDialog::IDC_USER_NAME, QStringLiteral("a*b")); },
         WgDialog::IDC_USER_NAME,
         QStringLiteral("Username/Loginname may not contain the characters (\"  /   [  ]  |  < > +  =  ;  ,  :  ?  "
                        "*).")},
        {"domain of 255", [&](WgDialog& d) { return d.DDV_IsValidDomain(IDC_DOMAIN, domain255); }, IDC_DOMAIN, {}},
        {"domain of 256", [&](WgDialog& d) { return d.DDV_IsValidDomain(IDC_DOMAIN, domain255 + QLatin1Char('d')); },
         IDC_DOMAIN, QStringLiteral("Domain names may have 1 to 255 characters.")},
        {"empty domain", [](WgDialog& d) { return d.DDV_IsValidDomain(IDC_DOMAIN, {}); }, IDC_DOMAIN,
         QStringLiteral("Domain names may have 1 to 255 characters.")},
        {"login",
         [](WgDialog& d) { return d.DDV_IsValidLogin(WgDialog::IDC_USER_NAME, QStringLiteral("x")); },
         WgDialog::IDC_USER_NAME,
         {}},
        {"empty login", [](WgDialog& d) { return d.DDV_IsValidLogin(WgDialog::IDC_USER_NAME, {}); },
         WgDialog::IDC_USER_NAME,
         QStringLiteral("User names may have 1 to 20 characters\nand may not contain the characters (\"  /  \\  [  "
                        "]  |  < > +  =  ;  ,  :  ?  *).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        TestDialog dialog;
        dialog.show();
        // Focus starts on Cancel, so a move of focus to the failing field can be seen.
        dialog.ControlAs<QWidget>(IDCANCEL)->setFocus();
        // verdict starts opposite to what each step must leave: for an accepted case load must set
        // it true, and for a refused case OK must set it false, so every expectation proves the
        // exchange really ran.
        bool verdict = !c.message.isEmpty();
        dialog.exchange = [&](WgDialog& d) { verdict = c.check(d); };

        // Loading runs no check at all.
        EXPECT_TRUE(dialog.UpdateData(false));
        EXPECT_TRUE(verdict);
        EXPECT_TRUE(boxes.empty());

        // OnOK runs the exchange in the saving direction, where the validators check and show
        // their box.
        dialog.OnOK();
        EXPECT_EQ(verdict, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::Ok);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.Control(c.control));
    }
}

TEST_F(EditorDialog, AnAbandonedSaveShowsOnlyTheFirstRefusalAndCancelSavesNothing) {
    TestDialog dialog;
    dialog.show();
    std::vector<bool> verdicts;
    int exchanges = 0;
    dialog.exchange = [&](WgDialog& d) {
        ++exchanges;
        // Three validators in one exchange: only the first refusal shows a box, and the later ones
        // then return false without a box, even the login check on "fine", which would pass alone.
        verdicts = {d.DDV_IsValidDomain(IDC_DOMAIN, {}), d.DDV_TextCantBeEmpty(WgDialog::IDC_PASSWORD, {}),
                    d.DDV_IsValidLogin(IDC_KEY1, QStringLiteral("fine"))};
    };
    dialog.OnOK();
    EXPECT_EQ(verdicts, (std::vector<bool>{false, false, false}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Domain names may have 1 to 255 characters."));
    // Focus goes to the field of the first refusal, not the last.
    EXPECT_EQ(dialog.focusWidget(), dialog.Control(IDC_DOMAIN));
    EXPECT_TRUE(dialog.isVisible());

    // The button box's accept goes the same way as OnOK.
    dialog.accept();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(dialog.isVisible());

    // Outside an exchange the validators check nothing.
    EXPECT_TRUE(dialog.DDV_IsValidDomain(IDC_DOMAIN, {}));
    EXPECT_EQ(boxes.size(), 2u);

    // Cancel runs no exchange, so the count stays at the two saves above.
    dialog.OnCancel();
    EXPECT_EQ(exchanges, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EditorDialog, TextsByNumberReportMissingControlsAndStrings) {
    TestDialog dialog;
    QLabel loose(QStringLiteral("loose"));
    EXPECT_EQ(dialog.TemplateId(), 4004u);
    EXPECT_EQ(dialog.GetInvoker(), WG_INVOKER_PROGRAM);
    dialog.SetInvoker(WG_INVOKER_SSO_HOST);
    EXPECT_EQ(dialog.GetInvoker(), WG_INVOKER_SSO_HOST);

    // Each case checks the status returned and the text afterward; a missing string or control
    // leaves the text as the earlier case set it, so the cases depend on running in this order.
    const struct {
        const char* what;
        std::function<WgStatus()> call;
        std::function<QString()> text;
        WgStatus status;
        QString after;
    } cases[] = {
        {"control text", [&] { return dialog.SetControlText(IDC_LABEL, 4021u); },
         [&] { return dialog.ControlText(IDC_LABEL); }, WG_SUCCESS, QStringLiteral("Profile Management (Security)")},
        {"control text, missing string", [&] { return dialog.SetControlText(IDC_LABEL, MISSING_STRING); },
         [&] { return dialog.ControlText(IDC_LABEL); }, WG_RESOURCE_NOT_FOUND,
         QStringLiteral("Profile Management (Security)")},
        {"control text, missing control", [&] { return dialog.SetControlText(777, 4022u); },
         [&] { return dialog.ControlText(IDC_LABEL); }, WG_ITEM_NOT_FOUND,
         QStringLiteral("Profile Management (Security)")},
        {"label object", [&] { return dialog.SetLabelText(&loose, 4022); }, [&] { return loose.text(); }, WG_SUCCESS,
         QStringLiteral("Profile Management (Advanced)")},
        {"label object, missing string", [&] { return dialog.SetLabelText(&loose, MISSING_STRING); },
         [&] { return loose.text(); }, WG_RESOURCE_NOT_FOUND, QStringLiteral("Profile Management (Advanced)")},
        {"null label", [&] { return dialog.SetLabelText(nullptr, 4021); }, [&] { return loose.text(); },
         WG_ITEM_NOT_FOUND, QStringLiteral("Profile Management (Advanced)")},
        {"caption", [&] { return dialog.SetDialogCaption(4022); }, [&] { return dialog.windowTitle(); }, WG_SUCCESS,
         QStringLiteral("Profile Management (Advanced)")},
        {"caption, missing string", [&] { return dialog.SetDialogCaption(MISSING_STRING); },
         [&] { return dialog.windowTitle(); }, WG_RESOURCE_NOT_FOUND, QStringLiteral("Profile Management (Advanced)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.status);
        EXPECT_EQ(c.text(), c.after);
    }
}

TEST_F(EditorDialog, LabelTablesAndEnableAllExcept) {
    TestDialog dialog;
    // The table is applied until {0, 0}: CAPTION_ID sets the window title, a missing string leaves
    // the old text, unknown control 777 is skipped, and the IDC_KEY1 entry after the end is never
    // applied.
    const WgLabel table[] = {{WgDialog::CAPTION_ID, 4021},
                             {IDC_CHECK, 4022},
                             {IDC_LABEL, MISSING_STRING},
                             {777, 4050},
                             {0, 0},
                             {IDC_KEY1, 4050}};
    dialog.ApplyLabels(table);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Profile Management (Security)"));
    EXPECT_EQ(dialog.ControlText(IDC_CHECK), QStringLiteral("Profile Management (Advanced)"));
    EXPECT_EQ(dialog.ControlText(IDC_LABEL), QStringLiteral("old label"));  // no such string
    EXPECT_EQ(dialog.ControlText(IDC_KEY1), QString());                     // after the table's end

    // The keep list also ends at 0, so IDC_CHECK after it is disabled along with every other
    // control except Cancel and the password field; the dialog itself stays enabled.
    const int keep[] = {IDCANCEL, WgDialog::IDC_PASSWORD, 0, IDC_CHECK};
    dialog.EnableAllExcept(keep, false);
    const int all[] = {
        IDC_LABEL, IDC_KEY1, IDC_KEY2, WgDialog::IDC_USER_NAME, WgDialog::IDC_PASSWORD, IDC_CONFIRM, IDC_DOMAIN,
        IDC_CHECK, IDOK,     IDCANCEL};
    for (int id : all) {
        const bool kept = id == IDCANCEL || id == WgDialog::IDC_PASSWORD;
        EXPECT_EQ(dialog.IsControlEnabled(id), kept) << id;
    }
    EXPECT_TRUE(dialog.isEnabled());
    // A null keep list with true enables every control.
    dialog.EnableAllExcept(nullptr, true);
    for (int id : all) EXPECT_TRUE(dialog.IsControlEnabled(id)) << id;
}

TEST_F(EditorDialog, ContextHelpFromTheDialogsTable) {
    TestDialog dialog;
    // Without a help service nothing can be shown and the call reports false.
    EXPECT_FALSE(dialog.OnHelpInfo(IDC_KEY1));  // no help service yet
    RecordingHelp help;
    dialog.SetHelpService(&help);
    const struct {
        int control;
        bool shown;
    } cases[] = {
        {IDC_KEY1, true}, {IDC_CHECK, true}, {IDC_DOMAIN, false} /* after the end */, {0, false}, {777, false}};
    for (const auto& c : cases) EXPECT_EQ(dialog.OnHelpInfo(c.control), c.shown) << c.control;
    EXPECT_EQ(help.shown, (std::vector<unsigned>{0x20095, 0x20096}));
    // With no table, the lookup finds nothing and returns 0.
    EXPECT_EQ(WgDialog::FindHelpId(nullptr, IDC_KEY1), 0u);

    // F1 on the focused field, and a "What's This?" click on a control.
    help.shown.clear();
    dialog.show();
    QWidget* key1 = dialog.Control(IDC_KEY1);
    key1->setFocus();
    QTest::keyClick(key1, Qt::Key_F1);
    QWidget* check = dialog.Control(IDC_CHECK);
    // The point is the check box's centre mapped into dialog coordinates, so the What's This event
    // hits that control and shows its topic.
    const QPoint at = check->mapTo(&dialog, check->rect().center());
    QHelpEvent whatsThis(QEvent::WhatsThis, at, dialog.mapToGlobal(at));
    QCoreApplication::sendEvent(&dialog, &whatsThis);
    EXPECT_EQ(help.shown, (std::vector<unsigned>{0x20095, 0x20096}));
}
