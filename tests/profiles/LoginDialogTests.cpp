// The login dialog of the secret agent: its model as a table, the dialog driven headless by
// control id, and the prompt that turns the library's requests (from another thread) into
// dialogs and withdraws them.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "wmapp/app/WmResources.h"
#include "wmapp/profiles/WmLoginDlg.h"
#include "wmapp/profiles/WmLoginModel.h"
#include "wmapp/profiles/WmLoginPrompt.h"
#include "zelcore/WcProfileData.h"

namespace {

// Every request has id 7 and profile "Campus". The dialog tests look for "Campus" in the caption
// and intro text.
WcCredentialRequest Request(int32_t security, std::vector<uint32_t> fields, std::string user = {},
                            bool refused = false) {
    WcCredentialRequest r;
    r.id = 7;
    r.profileName = "Campus";
    r.securityType = security;
    r.fields = std::move(fields);
    r.userName = std::move(user);
    r.previousFailed = refused;
    return r;
}

TEST(LoginModel, FieldsAndTheAnswerTheyMake) {
    struct Case {
        const char* name;
        WcCredentialRequest request;
        std::vector<unsigned> labels;
        std::vector<bool> masked;
        std::vector<QString> initial, typed;
        WcCredentialAnswer expected;
    };
    // Builds the expected answer with entered set. Only the four texts are compared below.
    auto answer = [](std::string user, std::string password, std::string pin, std::string passphrase) {
        WcCredentialAnswer a;
        a.entered = true;
        a.userName = std::move(user);
        a.password = std::move(password);
        a.pin = std::move(pin);
        a.passphrase = std::move(passphrase);
        return a;
    };
    // Each case pairs a request's fields with the label, masking and start text the model must
    // give. It also pairs the typed values with the answer they make.
    const std::vector<Case> cases = {
        {"WPA passphrase",
         Request(WC_SECURITY_PSK, {WC_CREDENTIAL_PASSPHRASE}),
         {WmLoginModel::IDS_PASSPHRASE},
         {true},
         {QString()},
         {QStringLiteral("pass phrase 1")},
         answer("", "", "", "pass phrase 1")},
        {"static WEP key",
         Request(WC_SECURITY_PSK, {WC_CREDENTIAL_WEP_KEY}),
         {WmLoginModel::IDS_NETWORK_KEY},
         {true},
         {QString()},
         {QStringLiteral("0123456789")},
         answer("", "", "", "0123456789")},
        {"user name shown with the name known, password masked",
         Request(WC_SECURITY_PEAP_MSCHAPV2, {WC_CREDENTIAL_USER_NAME, WC_CREDENTIAL_PASSWORD}, "bob"),
         {WmLoginModel::IDS_USER_NAME, WmLoginModel::IDS_PASSWORD},
         {false, true},
         {QStringLiteral("bob"), QString()},
         {QStringLiteral("bob"), QStringLiteral("pw")},
         answer("bob", "pw", "", "")},
        {"smart card PIN",
         Request(WC_SECURITY_EAP_TLS, {WC_CREDENTIAL_PIN}),
         {WmLoginModel::IDS_PIN},
         {true},
         {QString()},
         {QStringLiteral("1234")},
         answer("", "", "1234", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is built from the request alone, with no dialog.
        const WmLoginModel model(c.request);
        ASSERT_EQ(model.Fields().size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(model.Fields()[i].labelId, c.labels[i]);
            EXPECT_EQ(model.Fields()[i].masked, c.masked[i]);
            EXPECT_EQ(model.Fields()[i].initial, c.initial[i]);
        }
        EXPECT_TRUE(model.CanAccept(c.typed));
        const WcCredentialAnswer a = model.Accept(c.typed);
        EXPECT_TRUE(a.entered);
        EXPECT_EQ(a.userName, c.expected.userName);
        EXPECT_EQ(a.password, c.expected.password);
        EXPECT_EQ(a.pin, c.expected.pin);
        EXPECT_EQ(a.passphrase, c.expected.passphrase);
        // An empty field, or values that do not fit the fields, give no answer.
        std::vector<QString> missing = c.typed;
        missing.back().clear();
        EXPECT_FALSE(model.CanAccept(missing));
        EXPECT_FALSE(model.Accept(missing).entered);
        // An empty list does not match the field count, so it is refused.
        EXPECT_FALSE(model.CanAccept({}));
    }
    EXPECT_FALSE(WmLoginModel::Cancel().entered);
    // Fields this program does not know are not shown and nothing can be accepted for them.
    const WmLoginModel unknown(Request(WC_SECURITY_PSK, {99}));
    EXPECT_TRUE(unknown.Fields().empty());
    EXPECT_FALSE(unknown.CanAccept({}));
}

class LoginDialog : public ::testing::Test {
protected:
    // WmResources is registered before each test, ahead of building any dialog.
    void SetUp() override { WmResources::Register(); }
};

TEST_F(LoginDialog, ShowsTheFieldsAskedWithNamesAndMaskedSecrets) {
    int answers = 0;
    WcCredentialAnswer got;
    WmLoginDlg dialog(
        Request(WC_SECURITY_PEAP_MSCHAPV2, {WC_CREDENTIAL_USER_NAME, WC_CREDENTIAL_PASSWORD}, "bob", true),
        [&](const WcCredentialAnswer& a) {
            ++answers;
            got = a;
        });
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(dialog.Caption().contains(QStringLiteral("Campus"))) << dialog.Caption().toStdString();
    EXPECT_TRUE(dialog.ControlText(WmLoginDlg::IDC_INTRO).contains(QStringLiteral("Campus")));
    EXPECT_TRUE(dialog.IsControlVisible(WmLoginDlg::IDC_REFUSED));
    auto* user = dialog.ControlAs<QLineEdit>(WmLoginDlg::IDC_USER_NAME);
    auto* password = dialog.ControlAs<QLineEdit>(WmLoginDlg::IDC_PASSWORD);
    EXPECT_EQ(user->text(), QStringLiteral("bob"));
    EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(user->accessibleName(), QStringLiteral("User name"));
    EXPECT_EQ(password->accessibleName(), QStringLiteral("Password"));
    // Only the fields the request asks for are visible. PIN and key are hidden here.
    for (int id : {WmLoginDlg::IDC_PIN, WmLoginDlg::IDC_KEY}) EXPECT_FALSE(dialog.IsControlVisible(id)) << id;
    for (int id : {WmLoginDlg::IDOK, WmLoginDlg::IDCANCEL}) EXPECT_FALSE(dialog.ControlText(id).isEmpty()) << id;

    // With the password empty, OK is disabled, and OnOK gives no answer.
    EXPECT_FALSE(dialog.IsControlEnabled(WmLoginDlg::IDOK)) << "no password yet";
    dialog.OnOK();
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(dialog.SetControlText(WmLoginDlg::IDC_PASSWORD, QStringLiteral("s3cret")));
    EXPECT_TRUE(dialog.IsControlEnabled(WmLoginDlg::IDOK));
    dialog.OnOK();
    // A Cancel after OK does not give a second answer; the count stays 1.
    dialog.OnCancel();  // the answer is given once
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(got.entered);
    EXPECT_EQ(got.userName, "bob");
    EXPECT_EQ(got.password, "s3cret");
    // Once the dialog closes, the password field has been cleared.
    EXPECT_TRUE(password->text().isEmpty()) << "the typed secret does not stay in the closed dialog";
}

// Both ways of cancelling are checked: the Cancel handler, and reject(), which QDialog runs on
// Escape.
TEST_F(LoginDialog, CancelAndEscapeAnswerCancelled) {
    for (bool escape : {false, true}) {
        int answers = 0;
        // entered starts true, so the check only passes if the answer really sets it false.
        bool entered = true;
        WmLoginDlg dialog(Request(WC_SECURITY_PSK, {WC_CREDENTIAL_PASSPHRASE}), [&](const WcCredentialAnswer& a) {
            ++answers;
            entered = a.entered;
        });
        dialog.OnInitDialog();
        EXPECT_FALSE(dialog.IsControlVisible(WmLoginDlg::IDC_REFUSED));
        // Text typed before a cancel still gives an answer with entered false.
        dialog.SetControlText(WmLoginDlg::IDC_KEY, QStringLiteral("typed, then cancelled"));
        if (escape) dialog.reject();
        else dialog.OnCancel();
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(entered);
    }
}

// Ask is called from another thread, which is joined at once, so Ask must return without waiting
// for a dialog.
TEST_F(LoginDialog, PromptShowsRequestsFromAnotherThreadAndWithdrawsThem) {
    WmLoginPrompt prompt;
    std::atomic<int> replies{0};
    WcCredentialAnswer got;
    auto ask = [&](uint64_t id) {
        WcCredentialRequest r = Request(WC_SECURITY_PSK, {WC_CREDENTIAL_PASSPHRASE});
        r.id = id;
        std::thread library([&] {
            prompt.Ask(r, [&](const WcCredentialAnswer& a) {
                got = a;
                ++replies;
            });
        });
        library.join();
    };
    ask(1);
    ask(2);
    // The dialogs exist only after the GUI thread's event loop has run.
    EXPECT_EQ(prompt.Dialog(1), nullptr) << "Ask returns before any dialog exists";
    QApplication::processEvents();
    ASSERT_NE(prompt.Dialog(1), nullptr);
    ASSERT_NE(prompt.Dialog(2), nullptr);
    EXPECT_TRUE(prompt.Dialog(1)->isVisible());

    // Withdraw also comes from another thread, and the dialog closes on the next event pass.
    std::thread([&] { prompt.Withdraw(2); }).join();
    QApplication::processEvents();
    EXPECT_EQ(prompt.Dialog(2), nullptr);
    // A withdrawn prompt gives no answer; replies is still 0.
    EXPECT_EQ(replies, 0) << "a withdrawn prompt gives no answer";

    WmLoginDlg* first = prompt.Dialog(1);
    first->SetControlText(WmLoginDlg::IDC_KEY, QStringLiteral("pass phrase 1"));
    // OK sends the passphrase through the callback after the event pass and drops the dialog from
    // the prompt.
    first->OnOK();
    QApplication::processEvents();
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(got.passphrase, "pass phrase 1");
    EXPECT_EQ(prompt.Dialog(1), nullptr);
}

}  // namespace
