// What "Configure..." hands each method's dialog and takes back after OK, against recording
// stand-ins of the dialogs: every field in both directions, the double copies, the names filled in
// before a dialog opens (kept when it is cancelled), single sign-on, and which dialog each type opens.
#include <QDialog>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

#include "SecurityTestSupport.h"
#include "zelgui/editor/WgConfigSecurityCopy.h"
#include "zelgui/editor/WgSecurityMethodConfigurator.h"
#include "zelgui/editor/WgSecurityMethodTransfer.h"
#include "zelgui/editor/WgVirtualAdapter.h"

namespace {

using T = WgSecurityMethodTransfer;

QString U(const char* text) { return QString::fromUtf8(text); }

CallLog Calls(std::initializer_list<const char*> lines) {
    CallLog log;
    for (const char* line : lines) log.push_back(U(line));
    return log;
}

// `setup` is a plain function pointer, so only captureless lambdas fit. The record is loaded into
// the copy the way the page would load it, which fills the extra LEAP, PIN and confirmation
// copies.
WgConfigSecurityCopy CopyOf(int32_t type, void (*setup)(WcProfileData&) = nullptr) {
    WcProfileData record;
    record.securityType = type;
    if (setup) setup(record);
    WgConfigSecurityCopy copy;
    copy.Load(record);
    return copy;
}

// The fixed logon name "ann" and the MAC address let the tests see exactly where a name was
// proposed rather than taken from the record.
T::Context Context(bool singleSignOn) {
    T::Context c;
    c.singleSignOn = singleSignOn;
    c.logonName = U("ann");
    c.macAddress = U("00-11-22-AA-BB-CC");
    return c;
}

}  // namespace

TEST(SecurityMethodTransfer, LeapTakesTheLeapCopiesAndGivesBothCopiesBack) {
    WgConfigSecurityCopy copy = CopyOf(1, [](WcProfileData& r) {
        r.loginName = "leap-user";
        r.loginPassword = "leap-pw";
        r.domain = "DOM";
        r.noNetworkUntilLogon = 1;
        r.includeLogonDomain = 1;
        r.leapTimeout = 90;
        r.resumeSession = 1;
    });
    // The general login name is changed after loading, yet the dialog still shows "leap-user".
    // This proves that LeapIn reads the separate LEAP copy, not `fields`.
    copy.fields.loginName = "general";
    LeapStandIn dlg(nullptr);
    T::Context context = Context(true);
    context.locked = true;
    T::LeapIn(copy, context, dlg);
    const auto& v = dlg.values;
    EXPECT_EQ(v.userName, U("leap-user"));
    EXPECT_EQ(v.password, U("leap-pw"));
    EXPECT_EQ(v.confirmation, U("leap-pw"));
    EXPECT_EQ(v.domain, U("DOM"));
    EXPECT_TRUE(v.noNetwork && v.includeDomain && v.resume && v.singleSignOn && v.locked);
    EXPECT_EQ(v.timeout, 90u);
    // All three are false because the record has no Windows-logon setting.
    EXPECT_FALSE(v.useWindows || v.autoPrompt || v.manualPrompt);

    // The values are reset so that every flag not set below is false, and LeapOut writes those as
    // 0, as the last three checks show.
    dlg.values = {};
    dlg.values.userName = U("new-user");
    dlg.values.password = U("p\xc3\xa4ss");  // four characters, five bytes
    dlg.values.domain = U("NEWDOM");
    dlg.values.timeout = 120;
    dlg.values.manualPrompt = true;
    T::LeapOut(dlg, copy);
    EXPECT_EQ(copy.leapLoginName, "new-user");
    // LeapOut writes both the LEAP copy and the general fields. The PIN copy also receives the
    // password.
    EXPECT_EQ(copy.fields.loginName, "new-user");
    EXPECT_EQ(copy.leapPassword, "p\xc3\xa4ss");
    EXPECT_EQ(copy.pin, "p\xc3\xa4ss");
    // The bits count characters, not bytes: four characters times 8 gives 32, although the string
    // is five bytes long.
    EXPECT_EQ(copy.fields.loginPasswordBits, 32u);
    EXPECT_EQ(copy.leapDomain, "NEWDOM");
    EXPECT_EQ(copy.fields.leapTimeout, 120u);
    EXPECT_EQ(copy.fields.manualPrompt, 1);
    EXPECT_EQ(copy.fields.noNetworkUntilLogon, 0);
    EXPECT_EQ(copy.fields.includeLogonDomain, 0);
    EXPECT_EQ(copy.fields.resumeSession, 0);
}

TEST(SecurityMethodTransfer, LeapWithTheLoginButNoSingleSignOnOpensAsPrompting) {
    // The record always asks for the Windows logon. Single sign-on keeps it; without single
    // sign-on it opens as automatic prompting, unless manual prompting was already set.
    const struct {
        bool singleSignOn, manual;
        bool useWindows, autoPrompt, manualPrompt;
    } cases[] = {
        {true, false, true, false, false},
        {false, false, false, true, false},
        {false, true, false, false, true},
    };
    for (const auto& c : cases) {
        WgConfigSecurityCopy copy = CopyOf(1, [](WcProfileData& r) { r.useWindowsLogon = 1; });
        copy.fields.manualPrompt = c.manual;
        LeapStandIn dlg(nullptr);
        T::LeapIn(copy, Context(c.singleSignOn), dlg);
        SCOPED_TRACE(testing::Message() << c.singleSignOn << " " << c.manual);
        EXPECT_EQ(dlg.values.useWindows, c.useWindows);
        EXPECT_EQ(dlg.values.autoPrompt, c.autoPrompt);
        EXPECT_EQ(dlg.values.manualPrompt, c.manualPrompt);
        // Unlike GTC, LeapIn proposes no logon name for an empty user name.
        EXPECT_TRUE(dlg.values.userName.isEmpty());
    }
}

TEST(SecurityMethodTransfer, GtcProposesTheLoginAndMacAddressForEmptyNames) {
    WgConfigSecurityCopy copy = CopyOf(2, [](WcProfileData& r) {
        r.rootAuthority = "CA1";
        r.validateServer = 1;
        r.useMachineInfo = 1;
        r.password = "pw";
        r.domain = "corp";
        r.useWindowsLogon = 1;
        r.gtcStaticPassword = 1;
        r.resumeSession = 1;
    });
    CallLog log;
    GtcStandIn dlg(&log);
    T::GtcIn(copy, Context(false), dlg);
    // Without single sign-on, SetUseWindows is 0 even though the record asks for it. The empty
    // login name is first passed as is, then replaced by the MAC proposal later in the sequence.
    EXPECT_EQ(log, Calls({"SetTitle=Configure PEAP (EAP-GTC)", "SetCA=CA1", "SetAuthServer=1", "SetUseMachineInfo=1",
                          "SetUserName=ann", "SetPassword=pw", "SetDomain=corp", "SetLoginName=", "SetUseWindows=0",
                          "SetUseStaticPassword=1", "SetLoginName=00-11-22-AA-BB-CC", "SingleSignOn=0",
                          "SetSessionResume=1"}));
    // The proposed user name is written into the copy, while the MAC address only reached the
    // dialog.
    EXPECT_EQ(copy.fields.userName, "ann");
    EXPECT_TRUE(copy.fields.loginName.empty());

    // With single sign-on and names of its own, nothing is proposed.
    log.clear();
    copy.fields.userName = "bob";
    copy.fields.loginName = "bob-login";
    T::GtcIn(copy, Context(true), dlg);
    // Indexes 4, 7, 8 and 10 are the same positions as in the first log: the user name, the login
    // name, the Windows logon and single sign-on.
    EXPECT_EQ(log[4], U("SetUserName=bob"));
    EXPECT_EQ(log[7], U("SetLoginName=bob-login"));
    EXPECT_EQ(log[8], U("SetUseWindows=1"));
    EXPECT_EQ(log[10], U("SingleSignOn=1"));

    dlg.ca = U("CA2");
    dlg.authServer = 0;
    dlg.domain = U("other");
    dlg.loginName = U("outer");
    dlg.useWindows = 0;
    dlg.userName = U("carl");
    dlg.password = U("123456");
    dlg.staticPassword = 0;
    dlg.machineInfo = 0;
    dlg.resume = 0;
    T::GtcOut(dlg, copy);
    const WcProfileData& f = copy.fields;
    EXPECT_EQ(f.rootAuthority, "CA2");
    EXPECT_EQ(f.validateServer, 0);
    EXPECT_EQ(f.domain, "other");
    EXPECT_EQ(f.loginName, "outer");
    EXPECT_EQ(f.useWindowsLogon, 0);
    EXPECT_EQ(f.userName, "carl");
    EXPECT_EQ(f.password, "123456");
    // GtcOut sets the confirmation copy equal to the password. The bits are 6 characters times 8,
    // which is 48.
    EXPECT_EQ(copy.confirmedPassword, "123456");
    EXPECT_EQ(f.passwordBits, 48u);
    EXPECT_EQ(f.gtcStaticPassword, 0);
    EXPECT_EQ(f.useMachineInfo, 0);
    EXPECT_EQ(f.resumeSession, 0);
}

TEST(SecurityMethodTransfer, TunnelledMethodsByType) {
    // Types 3 and 5 share one dialog. Only the title and the SetUseCertificate call differ between
    // them.
    for (const int32_t type : {3, 5}) {
        SCOPED_TRACE(type);
        WgConfigSecurityCopy copy = CopyOf(type, [](WcProfileData& r) {
            r.rootAuthority = "CA";
            r.useWindowsLogon = 1;
            r.userName = "old-user";
            r.password = "pw";
            r.domain = "corp";
            r.loginName = "outer";
            r.innerMethod = 1;
            r.certificate = "CERT";
        });
        CallLog log;
        TtlsStandIn dlg(&log);
        T::TtlsIn(copy, Context(true), dlg);
        CallLog expected = Calls({type == 3 ? "SetTitle=PEAP (EAP-MSCHAP V2)" : "SetTitle=EAP-TTLS", "SetCA=CA",
                                  "SetAuthServer=0", "SetUseMachineInfo=0", "SetUseWindows=1", "SetUserName=ann",
                                  "SetPassword=pw", "SetDomain=corp", "SetLoginName=outer"});
        // The dialog is given the raw type number.
        expected.push_back(QStringLiteral("SecurityType=%1").arg(type));
        if (type == 3) expected.push_back(U("SetUseCertificate=1"));
        expected.push_back(U("SetCertificate=CERT"));
        expected.push_back(U("SingleSignOn=1"));
        EXPECT_EQ(log, expected);
        // The login name replaces a user name while the login is used, also when cancelled.
        EXPECT_EQ(copy.fields.userName, "ann");

        dlg.loginName.clear();
        dlg.userName = U("inner");
        dlg.password = U("abc");
        dlg.useCertificate = 0;
        dlg.certificate.clear();
        dlg.useWindows = 0;
        dlg.machineInfo = 1;
        dlg.authServer = 1;
        T::TtlsOut(dlg, copy);
        // An empty login name becomes the user name only for PEAP (EAP-MSCHAP V2).
        EXPECT_EQ(copy.fields.loginName, type == 3 ? "inner" : "");
        EXPECT_EQ(copy.fields.userName, "inner");
        EXPECT_EQ(copy.fields.password, "abc");
        EXPECT_EQ(copy.confirmedPassword, "abc");
        // Three characters times 8 gives 24 bits.
        EXPECT_EQ(copy.fields.passwordBits, 24u);
        EXPECT_EQ(copy.fields.innerMethod, 0);
        EXPECT_EQ(copy.fields.useMachineInfo, 1);
        EXPECT_EQ(copy.fields.validateServer, 1);
        EXPECT_EQ(copy.fields.useWindowsLogon, 0);
    }
    // Without single sign-on the login choice is not passed on; an empty user name is proposed.
    WgConfigSecurityCopy copy = CopyOf(5, [](WcProfileData& r) { r.useWindowsLogon = 1; });
    CallLog log;
    TtlsStandIn dlg(&log);
    T::TtlsIn(copy, Context(false), dlg);
    // The record asks for the Windows logon, but without single sign-on the dialog gets 0. The
    // empty user name is replaced by the logon name "ann".
    EXPECT_EQ(log[4], U("SetUseWindows=0"));
    EXPECT_EQ(log[5], U("SetUserName=ann"));
}

TEST(SecurityMethodTransfer, TlsUsesThePinCopyAndClearsSmartCardUse) {
    WgConfigSecurityCopy copy = CopyOf(4, [](WcProfileData& r) {
        r.certificate = "C1";
        r.rootAuthority = "R1";
        r.domain = "d";
        r.loginName = "l";
        r.useMachineInfo = 1;
        r.alwaysUserAuth = 1;
        r.useSmartCard = 1;
        r.validateServer = 1;
        r.loginPassword = "9876";
    });
    CallLog log;
    TlsStandIn dlg(&log);
    T::TlsIn(copy, Context(false), dlg);
    // The PIN passed to the dialog comes from the record's login password, through the PIN copy.
    EXPECT_EQ(log, Calls({"SetCertificate=C1", "SetCA=R1", "SetDomain=d", "SetLoginName=l", "SetUseMachineInfo=1",
                          "SetUserCertRequired=1", "SetUseSmartCard=1", "SetAuthServer=1", "SetPIN=9876"}));
    // The dialog offers no smart card: its answers clear the card use and the PIN.
    dlg.certificate = U("C2");
    dlg.smartCard = 0;
    dlg.pin.clear();
    dlg.userCertRequired = 0;
    T::TlsOut(dlg, copy);
    EXPECT_EQ(copy.fields.certificate, "C2");
    EXPECT_EQ(copy.fields.useSmartCard, 0);
    EXPECT_EQ(copy.pin, "");
    // With the PIN cleared its bit count drops to 0, and the cleared checkbox turns off the
    // always-authenticate-user setting.
    EXPECT_EQ(copy.fields.loginPasswordBits, 0u);
    EXPECT_EQ(copy.fields.alwaysUserAuth, 0);
    WcProfileData stored;
    // Store takes the logon name as an argument and writes the LEAP copy's password, not the
    // cleared PIN.
    copy.Store(stored, "ann");
    EXPECT_EQ(stored.loginPassword, "9876") << "the LEAP copy is stored without a card";
}

TEST(SecurityMethodTransfer, SimProposesTheLoginAndUsesTheCard) {
    WgConfigSecurityCopy copy = CopyOf(10, [](WcProfileData& r) {
        r.simCardName = "ATR#3B00";
        r.loginPassword = "1111";
    });
    CallLog log;
    SimStandIn dlg(&log);
    T::SimIn(copy, Context(false), dlg);
    // An empty login name is replaced by the logon name, both in the dialog and in the copy.
    EXPECT_EQ(log, Calls({"SetSCardName=ATR#3B00", "SetLoginName=ann", "SetPIN=1111"}));
    EXPECT_EQ(copy.fields.loginName, "ann");
    dlg.card = U("Any SIM Card");
    dlg.loginName = U("sim-user");
    dlg.pin = U("2222");
    T::SimOut(dlg, copy);
    WcProfileData stored;
    copy.Store(stored, "ann");
    EXPECT_EQ(stored.simCardName, "Any SIM Card");
    EXPECT_EQ(stored.loginName, "sim-user");
    // Store turns on smart card use for this type even though nothing in the copy set it.
    EXPECT_EQ(stored.useSmartCard, 1);
    EXPECT_EQ(stored.loginPassword, "2222");
}

TEST(SecurityMethodTransfer, EapFastTakesItsFieldsBothWays) {
    WgConfigSecurityCopy copy = CopyOf(8, [](WcProfileData& r) {
        r.innerMethod = 2;
        r.useWindowsLogon = 1;
        r.userName = "u";
        r.password = "p";
        r.fastAuthorities = {"A1", "A2"};
        r.fastProvUserName = "prov";
        r.fastAutoProvisioning = 1;
        r.ssid[0] = "not for the dialog";
    });
    CallLog log;
    FastStandIn dlg(&log);
    T::FastIn(copy, Context(false), dlg);
    EXPECT_EQ(dlg.values.innerMethod, 2);
    EXPECT_EQ(dlg.values.useWindowsLogon, 0) << "cleared without single sign-on";
    EXPECT_EQ(dlg.values.userName, "u");
    EXPECT_EQ(dlg.values.password, "p");
    EXPECT_EQ(dlg.values.fastAuthorities, (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(dlg.values.fastProvUserName, "prov");
    EXPECT_EQ(dlg.values.fastAutoProvisioning, 1);
    // The first SSID is neither passed to the dialog nor taken back, so the copy keeps the
    // record's value even after the dialog changes it.
    EXPECT_TRUE(dlg.values.ssid[0].empty());
    EXPECT_EQ(log, Calls({"SingleSignOn=0"}));

    dlg.values.password = "new";
    dlg.values.passwordBits = 24;
    dlg.values.fastAuthorities = {"B"};
    dlg.values.fastNoNetworkUntilLogon = 1;
    dlg.values.noNetworkUntilLogon = 1;
    dlg.values.ssid[0] = "ignored";
    T::FastOut(dlg, copy);
    EXPECT_EQ(copy.fields.password, "new");
    EXPECT_EQ(copy.confirmedPassword, "new");
    EXPECT_EQ(copy.fields.passwordBits, 24u);
    EXPECT_EQ(copy.fields.fastAuthorities, std::vector<std::string>{"B"});
    EXPECT_EQ(copy.fields.fastNoNetworkUntilLogon, 1);
    EXPECT_EQ(copy.fields.noNetworkUntilLogon, 1);
    EXPECT_EQ(copy.fields.ssid[0], "not for the dialog");
}

TEST(SecurityMethodTransfer, PassphraseBitsAndEntryMode) {
    const struct {
        int length;
        uint32_t bits;
        int keyIsHex;
    } cases[] = {{64, 256, 1}, {63, 504, 0}, {20, 160, 0}, {8, 64, 0}};
    for (const auto& c : cases) {
        WgConfigSecurityCopy copy = CopyOf(7, [](WcProfileData& r) {
            r.wpaMode = 1;
            r.passphrase = "previous";
            r.keyIsHex = 1;
        });
        WgPassphraseDlg dlg;
        T::Context context = Context(false);
        context.locked = true;
        T::PassphraseIn(copy, context, dlg);
        EXPECT_EQ(dlg.m_passphrase, U("previous"));
        EXPECT_TRUE(dlg.m_locked);
        dlg.m_passphrase = QString(c.length, QLatin1Char('a'));
        T::PassphraseOut(dlg, copy);
        EXPECT_EQ(copy.fields.passphrase, copy.confirmedPassphrase);
        EXPECT_EQ(copy.fields.passphraseBits, c.bits) << c.length;
        EXPECT_EQ(copy.confirmedPassphraseBits, c.bits) << c.length;
        EXPECT_EQ(copy.passphraseKeyIsHex, c.keyIsHex) << c.length;
        // The record's hex flag of 1 was loaded into the WEP copy, and PassphraseOut leaves that
        // copy alone.
        EXPECT_EQ(copy.wepKeyIsHex, 1) << "the WEP copy is untouched";
    }
}

TEST(SecurityMethodTransfer, WepKeysGoIntoTheRecordAtOnce) {
    WgConfigSecurityCopy copy = CopyOf(7, [](WcProfileData& r) {
        r.wepKey[1] = {"0123456789", 40};
        r.txKeyIndex = 2;
        r.keyIsHex = 1;
    });
    WgWepKeysDlg dlg;
    T::WepKeysIn(copy, Context(false), dlg);
    EXPECT_EQ(dlg.m_keys[1], U("0123456789"));
    EXPECT_EQ(dlg.m_keySizes[1], 40u);
    EXPECT_TRUE(dlg.m_hex);
    // The record's key index 2 shows as 1 in the dialog and 2 goes back as 3, so the dialog index
    // is one lower than the record's. The key slots themselves keep the same index.
    EXPECT_EQ(dlg.m_txKey, 1);
    EXPECT_FALSE(dlg.m_locked);

    dlg.m_keys = {QString(), QString(), U("abcdefghijklm"), QString()};
    dlg.m_keySizes = {40, 40, 104, 40};
    dlg.m_hex = false;
    dlg.m_txKey = 2;
    WcProfileData record;
    // WepKeysOut writes the keys and the hex flag straight into the given record, clearing keys
    // the dialog emptied while keeping their sizes. The copy only keeps the transmit index, the
    // sizes and the hex flag.
    T::WepKeysOut(dlg, copy, record);
    EXPECT_EQ(record.wepKey[2], (WcWepKey{"abcdefghijklm", 104}));
    EXPECT_EQ(record.wepKey[1], (WcWepKey{"", 40}));
    EXPECT_EQ(record.keyIsHex, 0);
    EXPECT_EQ(copy.fields.txKeyIndex, 3);
    EXPECT_EQ(copy.confirmedKeySizes[2], 104u);
    EXPECT_EQ(copy.wepKeyIsHex, 0);
}

// The Configure flow with the stand-in factory.
class SecurityConfigure : public ::testing::Test {
protected:
    // Parent and adapter point at fixture members, so the tests can check that each dialog
    // receives this parent.
    WgSecurityMethodConfigurator::Request Request(WgInvoker invoker = WG_INVOKER_PROGRAM) {
        WgSecurityMethodConfigurator::Request r;
        r.parent = &parent;
        r.adapter = &adapter;
        r.invoker = invoker;
        return r;
    }
    FakeSecurityEnvironment env;
    StandInFactory factory;
    // Members are initialized in declaration order. `env` and `factory` are declared above the
    // configurator, so they already exist when it takes their addresses.
    WgSecurityMethodConfigurator configurator{&factory, &env};
    WgVirtualAdapter adapter;
    QWidget parent;
    WcProfileData record;
};

TEST_F(SecurityConfigure, EachTypeOpensItsDialogWithThePageAsParent) {
    const struct {
        int32_t type;
        bool wpaMode;
        const char* dialog;  // null: nothing opens
        bool asksSingleSignOn;
    } cases[] = {
        {1, false, "Leap", true},       {2, false, "Gtc", true},      {3, true, "Ttls", true},
        {4, false, "Tls", false},       {5, false, "Ttls", true},     {6, false, nullptr, false},
        {7, true, "Passphrase", false}, {7, false, "WepKeys", false}, {8, true, "Fast", true},
        {9, false, nullptr, false},     {10, false, "Sim", false},    {0, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.wpaMode);
        factory.made.clear();
        factory.parents.clear();
        factory.log.clear();
        env.singleSignOnAsked = 0;
        WgConfigSecurityCopy copy = CopyOf(c.type);
        copy.fields.wpaMode = c.wpaMode;
        QDialog* open = nullptr;
        // onRun runs while the dialog is shown. OpenDialog returns that dialog then and null after
        // Configure returns, and Rejected means nothing is taken back.
        factory.onRun = [&](QDialog* d) {
            open = configurator.OpenDialog();
            EXPECT_EQ(open, d);
            return int(QDialog::Rejected);
        };
        EXPECT_EQ(configurator.Configure(Request(WG_INVOKER_SSO_HOST), copy, record), c.dialog != nullptr);
        EXPECT_EQ(configurator.OpenDialog(), nullptr);
        EXPECT_EQ(env.singleSignOnAsked, 0) << "the invoker answers for single sign-on";
        if (!c.dialog) {
            EXPECT_TRUE(factory.made.empty());
            continue;
        }
        ASSERT_EQ(factory.made.size(), 1u);
        EXPECT_EQ(factory.made[0], U(c.dialog));
        EXPECT_EQ(factory.parents.at(0), &parent);
        EXPECT_NE(open, nullptr);
        // Type 7 dialogs receive no invoker call, so the first logged call is only checked for the
        // other types.
        if (c.type != 7) {
            EXPECT_EQ(factory.log.at(0), U("SetInvoker=1"));
        }
        // Without the invoker's word the helper is asked, only for the methods that offer the login.
        factory.made.clear();
        // With the default program invoker, the environment is asked about single sign-on, and
        // `singleSignOnAsked` counts those questions.
        configurator.Configure(Request(), copy, record);
        EXPECT_EQ(env.singleSignOnAsked, c.asksSingleSignOn ? 1 : 0);
    }
}

TEST_F(SecurityConfigure, CancelKeepsTheProposedNameAndTakesNothingBack) {
    WgConfigSecurityCopy copy = CopyOf(2, [](WcProfileData& r) { r.domain = "corp"; });
    factory.onRun = [&](QDialog*) {
        factory.gtc->domain = U("changed");
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(configurator.Configure(Request(), copy, record));
    EXPECT_EQ(copy.fields.userName, "ann");
    EXPECT_EQ(copy.fields.domain, "corp");
    EXPECT_TRUE(copy.fields.loginName.empty()) << "the MAC address was only proposed to the dialog";

    factory.onRun = [&](QDialog*) {
        factory.gtc->domain = U("changed");
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(configurator.Configure(Request(), copy, record));
    EXPECT_EQ(copy.fields.domain, "changed");
    // On OK, GtcOut takes back the dialog's login name, which still holds the MAC proposed from
    // the request's adapter.
    EXPECT_EQ(copy.fields.loginName, adapter.capabilities.macAddress.ToString());
}

TEST_F(SecurityConfigure, EapFastIsToldTheAdapterAndInvoker) {
    WgConfigSecurityCopy copy = CopyOf(8);
    factory.onRun = [&](QDialog*) {
        EXPECT_EQ(factory.fast->adapter, &adapter);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(configurator.Configure(Request(WG_INVOKER_SSO_HOST), copy, record));
    // The invoker call comes first, then the adapter and then single sign-on, which the single
    // sign-on host answers as 1.
    EXPECT_EQ(factory.log, Calls({"SetInvoker=1", "SetAdapter=1", "SingleSignOn=1"}));
}

TEST_F(SecurityConfigure, TheLibraryOpensNoEapDialogYet) {
    WgSecurityMethodFactory library;
    WgSecurityMethodConfigurator plain(&library, &env);
    // For each EAP type the library factory opens nothing, so Configure returns false and no
    // dialog is left open.
    for (const int32_t type : {1, 2, 3, 4, 5, 8, 10}) {
        WgConfigSecurityCopy copy = CopyOf(type);
        EXPECT_FALSE(plain.Configure(Request(), copy, record)) << type;
        EXPECT_EQ(plain.OpenDialog(), nullptr);
    }
}
