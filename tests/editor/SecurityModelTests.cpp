// The Security page's rules without a window: the radios and lists that show a type, the type read
// back from them, the enabling per type in Infrastructure and Ad Hoc, the checks on leaving with
// their messages, both second ranges, the owner fields and the sheet's final store.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ResourceChain.h"
#include "zelcore/WcProfileData.h"
#include "zelgui/editor/WgConfigSecurityFastRule.h"
#include "zelgui/editor/WgConfigSecurityModel.h"

namespace {

using Model = WgConfigSecurityModel;
using E = Model::Enabling;

QString U(const char* text) { return QString::fromUtf8(text); }

const QStringList kEapTypes = {U("LEAP"),    U("EAP-FAST"), U("PEAP (EAP-GTC)"), U("PEAP (EAP-MSCHAP V2)"),
                               U("EAP-TLS"), U("EAP-TTLS"), U("EAP-MD5"),        U("Host Based EAP"),
                               U("EAP-SIM")};

// Builds a record of one security type with a single network name and a private owner named
// "previous". A later owner of "ann" therefore shows that Leave rewrote the owner fields, and
// "previous" shows that they were kept.
WcProfileData Record(int32_t type, bool wpaMode, int32_t networkType = WC_NETWORK_TYPE_INFRASTRUCTURE) {
    WcProfileData r;
    r.securityType = type;
    // The record keeps wpaMode as 0 or 1, and the tests compare it with these integers after
    // ReadType and Leave.
    r.wpaMode = wpaMode ? 1 : 0;
    r.networkType = networkType;
    // Only the first network name is set, so the passphrase question and the single-name rule stay
    // quiet unless a test replaces these names.
    r.ssid = {"home", "", ""};
    r.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    r.ownerUserName = "previous";
    return r;
}

// Returns a model that has the EAP names and the group policy visibility set and is then loaded
// from the record. Passing false for groupPolicyShown models a system without the group policy
// delay, as the enabling and range tests do at their ends.
Model Loaded(const WcProfileData& record, bool groupPolicyShown = true) {
    Model m;
    m.SetEapTypes(kEapTypes);
    m.SetGroupPolicyShown(groupPolicyShown);
    m.Load(record);
    return m;
}

// Controls as a page holding valid values leaves them.
Model::LeaveInput Valid() {
    // Both second fields hold "0", which lies inside both ranges (0 to 65535 and 0 to 300). Leave
    // is therefore refused only by the method checks, while every other input keeps its default
    // value.
    Model::LeaveInput in;
    in.groupPolicyVisible = true;
    in.groupPolicyText = U("0");
    in.dcText = U("0");
    return in;
}

}  // namespace

// WpaTypes returns the full list as given. Dot1xTypes returns the same list without Host Based
// EAP, with the other names kept in their order.
TEST(SecurityModel, HostBasedEapIsOfferedOnlyUnderWpa) {
    Model m;
    m.SetEapTypes(kEapTypes);
    EXPECT_EQ(m.WpaTypes(), kEapTypes);
    QStringList dot1x = kEapTypes;
    dot1x.removeAll(U("Host Based EAP"));
    EXPECT_EQ(m.Dot1xTypes(), dot1x);
}

// Each row gives a stored type and wpaMode, the radio that Load checks, the text each list shows,
// and whether ReadType gives the pair back unchanged. A list that does not hold the type shows its
// first entry "LEAP". For example, type 9 sets the WPA list to Host Based EAP but leaves the
// 802.1x list on LEAP.
TEST(SecurityModel, EachTypeShowsItsRadioAndListsAndReadsBackUnchanged) {
    const struct {
        int32_t type;
        bool wpaMode;
        int radio;
        const char* wpaList;
        const char* dot1xList;
    } cases[] = {
        {1, true, Model::IDC_WPA, "LEAP", "LEAP"},
        {1, false, Model::IDC_8021X, "LEAP", "LEAP"},
        {2, false, Model::IDC_8021X, "PEAP (EAP-GTC)", "PEAP (EAP-GTC)"},
        {3, true, Model::IDC_WPA, "PEAP (EAP-MSCHAP V2)", "PEAP (EAP-MSCHAP V2)"},
        {4, false, Model::IDC_8021X, "EAP-TLS", "EAP-TLS"},
        {5, true, Model::IDC_WPA, "EAP-TTLS", "EAP-TTLS"},
        {6, false, Model::IDC_8021X, "EAP-MD5", "EAP-MD5"},
        {8, true, Model::IDC_WPA, "EAP-FAST", "EAP-FAST"},
        {10, false, Model::IDC_8021X, "EAP-SIM", "EAP-SIM"},
        // Host Based EAP is listed only under WPA; it is kept with wpaMode 0.
        {9, false, Model::IDC_WPA, "Host Based EAP", "LEAP"},
        {7, true, Model::IDC_WPA_PASSPHRASE, "LEAP", "LEAP"},
        {7, false, Model::IDC_STATIC_WEP, "LEAP", "LEAP"},
        {0, false, Model::IDC_NONE, "LEAP", "LEAP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " wpaMode " << c.wpaMode);
        WcProfileData record = Record(c.type, c.wpaMode);
        // Every record carries a WEP key in slot 0, so each row also shows whether ReadType clears
        // the keys. The key is kept only for type 7.
        record.wepKey[0].key = "0123456789";
        Model m = Loaded(record);
        EXPECT_EQ(m.Radio(), c.radio);
        EXPECT_EQ(m.WpaSelection(), U(c.wpaList));
        EXPECT_EQ(m.Dot1xSelection(), U(c.dot1xList));
        // ReadType writes the type and mode into the record as well as into the model, which is
        // why record.wpaMode is checked after it.
        m.ReadType(record);
        EXPECT_EQ(m.Type(), c.type);
        EXPECT_EQ(m.WpaMode(), c.wpaMode);
        EXPECT_EQ(record.wpaMode, c.wpaMode ? 1 : 0);
        // The WEP keys go at once, except for a pre-shared key.
        EXPECT_EQ(record.wepKey[0].key, c.type == 7 ? "0123456789" : "");
    }
}

// Drives the controls directly instead of loading a matching record. The radio, the WPA list and
// the 802.1x list decide the type and the three flags. The WPA radio reads only the WPA list and
// the 802.1x radio only its own list: 802.1x with "EAP-FAST" gives type 8 with wpaMode 0, while
// WPA with "EAP-TLS" gives type 4 with wpaMode 1.
TEST(SecurityModel, TheRadiosAndListsGiveTypeAndFlags) {
    const struct {
        int radio;
        const char* wpaList;
        const char* dot1xList;
        int32_t type;
        int wpaMode, encryptionOn, eapOn;
    } cases[] = {
        {Model::IDC_WPA_PASSPHRASE, "LEAP", "LEAP", 7, 1, 1, 0},
        {Model::IDC_STATIC_WEP, "LEAP", "LEAP", 7, 0, 1, 0},
        {Model::IDC_NONE, "EAP-TLS", "EAP-TLS", 0, 0, 0, 0},
        {Model::IDC_WPA, "EAP-TLS", "LEAP", 4, 1, 1, 1},
        {Model::IDC_8021X, "EAP-TLS", "LEAP", 1, 0, 1, 1},
        {Model::IDC_8021X, "LEAP", "EAP-FAST", 8, 0, 1, 1},
        {Model::IDC_WPA, "EAP-MD5", "LEAP", 6, 1, 1, 1},
        {Model::IDC_WPA, "EAP-SIM", "LEAP", 10, 1, 1, 1},
        {Model::IDC_WPA, "Host Based EAP", "LEAP", 9, 0, 1, 0},
        // A name the client library does not know matches nothing.
        {Model::IDC_WPA, "EAP-NEW", "LEAP", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radio << " " << c.wpaList << " " << c.dot1xList);
        // The record starts as static WEP, but wpaMode is forced to 1 and slot 2 holds a key. Rows
        // that expect wpaMode 0 or an empty key then show that ReadType rewrote them.
        WcProfileData record = Record(7, false);
        record.wpaMode = 1;
        record.wepKey[2].key = "abcde";
        Model m = Loaded(record);
        m.SetRadio(c.radio);
        m.SelectWpa(U(c.wpaList));
        m.SelectDot1x(U(c.dot1xList));
        m.ReadType(record);
        // Copy().fields holds the model's working values. Its encryptionOn and eapOn follow from
        // the type read back: Host Based EAP (9) gets encryption without EAP, and an unknown name
        // gives type 0 with every flag off.
        const WcProfileData& f = m.Copy().fields;
        EXPECT_EQ(f.securityType, c.type);
        EXPECT_EQ(f.wpaMode, c.wpaMode);
        EXPECT_EQ(f.encryptionOn, c.encryptionOn);
        EXPECT_EQ(f.eapOn, c.eapOn);
        EXPECT_EQ(record.wpaMode, c.wpaMode);
        EXPECT_EQ(record.wepKey[2].key, c.type == 7 ? "abcde" : "");
    }
}

// Each row loads a record and compares ApplyEnabling's eight flags, in the order of the comment
// above, with the radio Load chose. For example, EAP-MD5 (6) enables the 802.1x list but not
// Configure, and Host Based EAP (9) enables only the WPA list. The passphrase (7 with WPA) enables
// the group policy delay but not the domain controller controls.
TEST(SecurityModel, EnablingPerTypeInInfrastructureAndAdHoc) {
    // typeRadios, wpaList, dot1xList, configure, mixedCells, mixedChecked, groupPolicy, dcControls
    const struct {
        int32_t networkType, type;
        bool wpaMode;
        E expected;
        int radio;
    } cases[] = {
        {1, 0, false, {true, false, false, false, false, false, false, false}, Model::IDC_NONE},
        {1, 1, true, {true, true, false, true, false, false, true, true}, Model::IDC_WPA},
        {1, 1, false, {true, false, true, true, true, true, true, true}, Model::IDC_8021X},
        {1, 4, false, {true, false, true, true, true, true, true, true}, Model::IDC_8021X},
        {1, 8, true, {true, true, false, true, false, false, true, true}, Model::IDC_WPA},
        {1, 6, false, {true, false, true, false, true, true, true, true}, Model::IDC_8021X},
        {1, 9, false, {true, true, false, false, false, false, true, true}, Model::IDC_WPA},
        {1, 7, true, {true, false, false, true, false, false, true, false}, Model::IDC_WPA_PASSPHRASE},
        {1, 7, false, {true, false, false, true, true, true, false, false}, Model::IDC_STATIC_WEP},
        // A network type other than 0 is Infrastructure.
        {5, 3, false, {true, false, true, true, true, true, true, true}, Model::IDC_8021X},
        // Ad Hoc: only static WEP and none remain; a type that needs an access point becomes none.
        {0, 4, false, {false, false, false, false, false, false, false, false}, Model::IDC_NONE},
        {0, 9, false, {false, false, false, false, false, false, false, false}, Model::IDC_NONE},
        {0, 7, false, {false, false, false, true, false, false, false, false}, Model::IDC_STATIC_WEP},
        {0, 0, false, {false, false, false, false, false, false, false, false}, Model::IDC_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "network " << c.networkType << " type " << c.type << " wpa " << c.wpaMode);
        WcProfileData record = Record(c.type, c.wpaMode, c.networkType);
        // mixedCells is set in the record, so the mixedChecked flag comes out true wherever the
        // mixed cells box is enabled: for 802.1x and static WEP.
        record.mixedCells = 1;
        Model m = Loaded(record);
        EXPECT_EQ(m.ApplyEnabling(), c.expected);
        EXPECT_EQ(m.Radio(), c.radio);
        // When Load falls back to the none radio, as Ad Hoc does for types 4 and 9, the model's
        // type reads 0 as well.
        if (c.radio == Model::IDC_NONE) {
            EXPECT_EQ(m.Type(), 0);
        }
    }
    // Without the group policy delay on this system, it is never offered for editing.
    Model hidden = Loaded(Record(1, false), false);
    EXPECT_FALSE(hidden.ApplyEnabling().groupPolicy);
}

// Each row clicks `from` first, so the model remembers it, and then clicks `to`. Going from a
// radio without authentication (none, static WEP) to WPA, passphrase or 802.1x proposes 60. A move
// between authenticating radios returns -1, so the user's value stays. Going to none or static WEP
// gives 0.
TEST(SecurityModel, TheGroupPolicyDelayIsProposedWhenAuthenticationStarts) {
    const struct {
        int from, to;
        int delay;  // -1: the user's value stays
    } cases[] = {
        {Model::IDC_NONE, Model::IDC_WPA, 60},
        {Model::IDC_STATIC_WEP, Model::IDC_8021X, 60},
        {Model::IDC_STATIC_WEP, Model::IDC_WPA_PASSPHRASE, 60},
        {Model::IDC_WPA, Model::IDC_8021X, -1},
        {Model::IDC_8021X, Model::IDC_WPA_PASSPHRASE, -1},
        {Model::IDC_WPA, Model::IDC_NONE, 0},
        {Model::IDC_WPA_PASSPHRASE, Model::IDC_STATIC_WEP, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        WcProfileData record = Record(0, false);
        Model m = Loaded(record);
        m.OnRadioClicked(c.from, record);
        EXPECT_EQ(m.OnRadioClicked(c.to, record).groupPolicyDelay, c.delay);
        // OnRadioClicked records the clicked radio as LastRadio whatever delay it returns.
        EXPECT_EQ(m.LastRadio(), c.to);
    }
}

// The question comes only when the passphrase radio is clicked coming from another radio while the
// second or third network name is not empty. Clicking the passphrase radio again, or clicking WPA
// with extra names, asks nothing.
TEST(SecurityModel, ChoosingAPassphraseAsksOnlyWhenExtraNetworkNamesWouldGo) {
    const struct {
        int last, clicked;
        const char* ssid2;
        const char* ssid3;
        bool asks;
    } cases[] = {
        {Model::IDC_NONE, Model::IDC_WPA_PASSPHRASE, "second", "", true},
        {Model::IDC_WPA, Model::IDC_WPA_PASSPHRASE, "", "third", true},
        {Model::IDC_NONE, Model::IDC_WPA_PASSPHRASE, "", "", false},
        {Model::IDC_WPA_PASSPHRASE, Model::IDC_WPA_PASSPHRASE, "second", "", false},
        {Model::IDC_NONE, Model::IDC_WPA, "second", "third", false},
    };
    for (const auto& c : cases) {
        WcProfileData record = Record(0, false);
        record.ssid = {"one", c.ssid2, c.ssid3};
        Model m = Loaded(record);
        // This click only sets the last radio. AsksBeforeRadio then compares it with the radio
        // about to be clicked.
        m.OnRadioClicked(c.last, record);
        EXPECT_EQ(m.AsksBeforeRadio(c.clicked, record), c.asks) << c.last << " " << c.clicked;
    }
}

// Each row loads a record, applies its setup and calls Leave with seconds in range. A refusal
// carries a message id, its text, caption 4021 and focus on Configure. For example, LEAP with a
// user name but no password is still refused with 4030, while useWindowsLogon or autoPrompt alone
// lets it pass.
TEST(SecurityModel, LeavingChecksTheChosenMethod) {
    const struct {
        const char* what;
        int32_t type;
        bool wpaMode;
        void (*setup)(WcProfileData&);
        unsigned message;
        const char* text;
    } cases[] = {
        {"LEAP without credentials", 1, false, [](WcProfileData&) {}, 4030, "Please enter a User Name and Password."},
        {"LEAP with a user name only", 1, false, [](WcProfileData& r) { r.loginName = "ann"; }, 4030, nullptr},
        {"LEAP with saved credentials", 1, false,
         [](WcProfileData& r) {
             r.loginName = "ann";
             r.loginPassword = "secret";
         },
         0, nullptr},
        {"LEAP prompting", 1, true, [](WcProfileData& r) { r.autoPrompt = 1; }, 0, nullptr},
        {"LEAP with the login", 1, false, [](WcProfileData& r) { r.useWindowsLogon = 1; }, 0, nullptr},
        {"GTC without login name", 2, false, [](WcProfileData&) {}, 4284,
         "You must configure the PEAP-GTC settings properly.\nUser information,  password, or machine information is "
         "incomplete."},
        {"GTC with login name", 2, false, [](WcProfileData& r) { r.loginName = "00-11-22-33-44-55"; }, 0, nullptr},
        {"TLS without user authentication", 4, false, [](WcProfileData&) {}, 0, nullptr},
        {"TLS without certificate", 4, false, [](WcProfileData& r) { r.alwaysUserAuth = 1; }, 4128,
         "You must define a certificate to use EAP-TLS. Click Configure to select a certificate."},
        {"TLS without login name", 4, false,
         [](WcProfileData& r) {
             // For EAP-TLS with alwaysUserAuth set, a missing certificate gives 4128 and, once the
             // certificate is set, a missing login name gives 4129. Without alwaysUserAuth, TLS
             // passes with neither.
             r.alwaysUserAuth = 1;
             r.certificate = "AB12";
         },
         4129, "You must enter a valid login name to use EAP-TLS. Click Configure to enter a login name."},
        {"TLS complete", 4, true,
         [](WcProfileData& r) {
             r.alwaysUserAuth = 1;
             r.certificate = "AB12";
             r.loginName = "ann";
         },
         0, nullptr},
        {"passphrase missing", 7, true, [](WcProfileData&) {}, 4094, "You must select a Passphrase to use WPA/WPA2."},
        {"passphrase set", 7, true, [](WcProfileData& r) { r.passphrase = "correct horse"; }, 0, nullptr},
        {"four empty keys", 7, false, [](WcProfileData&) {}, 4010, "You must set at least one Pre-Shared Key."},
        {"one key", 7, false, [](WcProfileData& r) { r.wepKey[3].key = "12345"; }, 0, nullptr},
        {"EAP-FAST without PAC source", 8, true,
         [](WcProfileData& r) {
             // A usable inner method with a user name but no authority list is refused with 5207.
             // The next row adds fastAuthorities and passes.
             r.innerMethod = 2;
             r.userName = "ann";
         },
         5207, "Need to configure EAP-FAST. Click Configure and enter values."},
        {"EAP-FAST complete", 8, true,
         [](WcProfileData& r) {
             r.fastAuthorities = {"A1"};
             r.innerMethod = 2;
             r.userName = "ann";
         },
         0, nullptr},
        {"PEAP MSCHAP V2", 3, false, [](WcProfileData&) {}, 0, nullptr},
        {"EAP-TTLS", 5, false, [](WcProfileData&) {}, 0, nullptr},
        {"EAP-MD5", 6, false, [](WcProfileData&) {}, 0, nullptr},
        {"Host Based EAP", 9, false, [](WcProfileData&) {}, 0, nullptr},
        {"EAP-SIM", 10, false, [](WcProfileData&) {}, 0, nullptr},
        {"none", 0, false, [](WcProfileData&) {}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WcProfileData record = Record(c.type, c.wpaMode);
        c.setup(record);
        // The record is copied before Leave, so a refusal can be shown to leave the stored type
        // and the owner "previous" untouched.
        const WcProfileData before = record;
        Model m = Loaded(record);
        // The user "ann" differs from the record's owner, so a rewrite of ownerUserName would be
        // visible.
        const Model::Refusal r = m.Leave(Valid(), record, "ann");
        EXPECT_EQ(r.messageId, c.message);
        if (c.text) {
            EXPECT_EQ(r.text, U(c.text));
        }
        if (c.message) {
            EXPECT_EQ(r.captionId, 4021u);
            EXPECT_EQ(r.controlId, Model::IDC_CONFIGURE);
            EXPECT_FALSE(r.toGeneralPage);
            // Nothing but the choices written at once reached the record.
            EXPECT_EQ(record.securityType, before.securityType);
            EXPECT_EQ(record.ownerUserName, before.ownerUserName);
        } else {
            // On success the type reaches the record, and encryptionOn is 1 for every type except
            // none (0).
            EXPECT_EQ(record.securityType, c.type);
            EXPECT_EQ(record.encryptionOn, c.type == 0 ? 0 : 1);
        }
    }
}

// A WPA passphrase record with a passphrase but all three names empty passes the method check. It
// is refused only for the missing name, with message 4014 and caption 4020, and the refusal points
// the sheet to the General page rather than to Configure.
TEST(SecurityModel, APassphraseNetworkWithoutNameSendsTheUserToTheGeneralPage) {
    WcProfileData record = Record(7, true);
    record.passphrase = "correct horse";
    record.ssid = {"", "", ""};
    Model m = Loaded(record);
    const Model::Refusal r = m.Leave(Valid(), record, "ann");
    EXPECT_EQ(r.messageId, 4014u);
    EXPECT_EQ(r.captionId, 4020u);
    EXPECT_EQ(r.text, U("This configuration requires a network name. Please enter the SSID of the network."));
    EXPECT_TRUE(r.toGeneralPage);
    // The page's values are stored before the check.
    EXPECT_EQ(record.passphrase, "correct horse");
    EXPECT_EQ(record.ownerUserName, "ann");
}

// ParseSeconds accepts decimal digits, optionally surrounded by spaces, up to max inclusive. Empty
// text, a sign, an exponent and any value over max all fail, including 99999999999, which is too
// large for 32 bits.
TEST(SecurityModel, SecondsAreDigitsWithinTheirRange) {
    const struct {
        const char* text;
        unsigned max;
        bool valid;
        unsigned value;
    } cases[] = {
        {"0", 65535, true, 0},      {"65535", 65535, true, 65535},  {" 70 ", 65535, true, 70},
        {"65536", 65535, false, 0}, {"70000", 65535, false, 0},     {"", 65535, false, 0},
        {"-1", 65535, false, 0},    {"1e3", 65535, false, 0},       {"300", 300, true, 300},
        {"301", 300, false, 0},     {"99999999999", 300, false, 0},
    };
    for (const auto& c : cases) {
        // value starts at a marker value and is compared only when parsing succeeds. The test
        // therefore claims nothing about it after a failure.
        unsigned value = 12345;
        EXPECT_EQ(Model::ParseSeconds(U(c.text), c.max, &value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The group policy text must lie within 0 to 65535 and, with its box checked, the domain
// controller text within 0 to 300. Each refusal gives message 5188 with that range in its text and
// names the failing field. When both are in range, 120, 300 and limitDcTime 1 are stored.
TEST(SecurityModel, BothRangesAreCheckedWhenLeaving) {
    const struct {
        const char* groupPolicy;
        const char* dc;
        int control;
        const char* text;
    } cases[] = {
        {"70000", "10", Model::IDC_GROUP_POLICY_EDIT, "Please enter a value between 0 and 65535 seconds"},
        {"", "10", Model::IDC_GROUP_POLICY_EDIT, "Please enter a value between 0 and 65535 seconds"},
        {"120", "301", Model::IDC_DC_EDIT, "Please enter a value between 0 and 300 seconds"},
        {"120", "", Model::IDC_DC_EDIT, "Please enter a value between 0 and 300 seconds"},
        {"120", "300", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groupPolicy << " / " << c.dc);
        WcProfileData record = Record(3, false);
        Model m = Loaded(record);
        Model::LeaveInput in = Valid();
        in.groupPolicyText = U(c.groupPolicy);
        in.dcText = U(c.dc);
        in.dcChecked = true;
        const Model::Refusal r = m.Leave(in, record, "ann");
        if (!c.text) {
            EXPECT_FALSE(r.Refused());
            EXPECT_EQ(record.groupPolicyDelay, 120u);
            EXPECT_EQ(record.dcTimeLimit, 300u);
            EXPECT_EQ(record.limitDcTime, 1);
            continue;
        }
        EXPECT_EQ(r.messageId, 5188u);
        EXPECT_EQ(r.text, U(c.text));
        EXPECT_EQ(r.controlId, c.control);
        // A refused range leaves groupPolicyDelay at the loaded 0 rather than storing a partial
        // value.
        EXPECT_EQ(record.groupPolicyDelay, 0u);
    }
    // Without the delay on this system its text is not looked at.
    WcProfileData record = Record(3, false);
    record.groupPolicyDelay = 45;
    Model m = Loaded(record, false);
    Model::LeaveInput in = Valid();
    in.groupPolicyVisible = false;
    in.groupPolicyText.clear();
    EXPECT_FALSE(m.Leave(in, record, "ann").Refused());
    EXPECT_EQ(record.groupPolicyDelay, 45u);
}

// Loads a fixture text library into the shared resource chain and leaves with a domain controller
// value of 999, above 300. The range message then comes from that library unless its replacement
// does not fit.
TEST(SecurityModel, TheRangeMessageFallsBackWhenAReplacementDoesNotFitItsNumbers) {
    std::string error;
    ResourceLibrary* texts = ResourceChain::Instance().Load(ZELVO_TEST_FIXTURES "/testsecuritytexts.so", &error);
    // The test stops here if the fixture fails to load, and the loader's error text is printed.
    ASSERT_NE(texts, nullptr) << error;
    WcProfileData record = Record(0, false);
    Model m = Loaded(record);
    Model::LeaveInput in = Valid();
    in.dcText = U("999");
    // "%s" would read a text where a number is given: the library's own text stands in.
    EXPECT_EQ(m.Leave(in, record, "ann").text, U("Please enter a value between 0 and 300 seconds"));
    // The chain is shared through Instance(), so unloading the library keeps its texts away from
    // later tests in the same process.
    ResourceChain::Instance().Unload(texts);
}

// Leave writes both owner fields. A shared profile stays shared with no owner. A private one
// becomes shared with an empty owner only when the All Users box is visible and checked; otherwise
// its owner becomes the user given to Leave, so "ann" replaces "bob".
TEST(SecurityModel, OwnerFieldsFollowTheAllUsersChoice) {
    const struct {
        int32_t scope;
        bool visible, checked;
        int32_t storedScope;
        const char* owner;
    } cases[] = {
        // A shared profile stays shared (the box is not offered for it).
        {WC_OWNER_SCOPE_ALL_USERS, false, false, WC_OWNER_SCOPE_ALL_USERS, ""},
        {WC_OWNER_SCOPE_PRIVATE, true, false, WC_OWNER_SCOPE_PRIVATE, "ann"},
        {WC_OWNER_SCOPE_PRIVATE, true, true, WC_OWNER_SCOPE_ALL_USERS, ""},
        {WC_OWNER_SCOPE_PRIVATE, false, false, WC_OWNER_SCOPE_PRIVATE, "ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scope << " " << c.visible << " " << c.checked);
        WcProfileData record = Record(0, false);
        record.ownerScope = c.scope;
        record.ownerUserName = c.scope == WC_OWNER_SCOPE_PRIVATE ? "bob" : "";
        Model m = Loaded(record);
        Model::LeaveInput in = Valid();
        in.allUsersVisible = c.visible;
        in.allUsersChecked = c.checked;
        ASSERT_FALSE(m.Leave(in, record, "ann").Refused());
        EXPECT_EQ(record.ownerScope, c.storedScope);
        EXPECT_EQ(record.ownerUserName, c.owner);
    }
}

// mixedCells and locked are written only while their controls are enabled or visible. The first
// Leave keeps the record's 1s. The second stores LeaveInput's unchecked defaults, which gives 0.
TEST(SecurityModel, TheControlsValuesReachTheRecordOnlyWhereTheyAreOffered) {
    WcProfileData record = Record(1, false);
    record.useWindowsLogon = 1;
    record.mixedCells = 1;
    record.locked = 1;
    Model m = Loaded(record);
    Model::LeaveInput in = Valid();
    in.mixedEnabled = false;
    in.lockedVisible = false;
    ASSERT_FALSE(m.Leave(in, record, "ann").Refused());
    EXPECT_EQ(record.mixedCells, 1);
    EXPECT_EQ(record.locked, 1);
    in.mixedEnabled = true;
    in.lockedVisible = true;
    ASSERT_FALSE(m.Leave(in, record, "ann").Refused());
    EXPECT_EQ(record.mixedCells, 0);
    EXPECT_EQ(record.locked, 0);
}

// The copy keeps some values twice: LEAP's own name, password and domain beside the general ones,
// a PIN, one hex flag for WEP keys and one for the passphrase, and a typed and a confirmed
// password. Store picks one of each pair by type. For LEAP it takes the LEAP password and domain
// but the general login name, keyIsHex equal to the WEP flag, and the confirmed password.
TEST(SecurityModel, TheStoreTakesTheStoredOfEachDoubleCopy) {
    WcProfileData record = Record(1, false);
    Model m = Loaded(record);
    WgConfigSecurityCopy& copy = m.Copy();
    copy.leapLoginName = "leap-user";
    copy.leapPassword = "leap-secret";
    copy.leapDomain = "LEAPDOM";
    copy.pin = "1234";
    copy.fields.loginName = "general-login";
    copy.fields.domain = "general.example";
    copy.wepKeyIsHex = 1;
    copy.passphraseKeyIsHex = 0;
    copy.fields.password = "typed";
    copy.confirmedPassword = "confirmed";
    copy.fields.useMachineInfo = 7;

    WcProfileData leap = record;
    copy.Store(leap, "ann");
    EXPECT_EQ(leap.loginName, "general-login");
    EXPECT_EQ(leap.loginPassword, "leap-secret");
    EXPECT_EQ(leap.domain, "LEAPDOM");
    EXPECT_EQ(leap.keyIsHex, 1);
    EXPECT_EQ(leap.password, "confirmed");
    // A useMachineInfo of 7 in the copy is stored as 1.
    EXPECT_EQ(leap.useMachineInfo, 1);

    // The same copy is stored again as EAP-SIM. The PIN then becomes loginPassword, the general
    // domain is taken, and keyIsHex comes out 0, no longer matching the WEP flag.
    copy.fields.securityType = WC_SECURITY_EAP_SIM;
    copy.fields.useSmartCard = 1;
    copy.fields.wpaMode = 1;
    WcProfileData sim = record;
    copy.Store(sim, "ann");
    EXPECT_EQ(sim.loginPassword, "1234");
    EXPECT_EQ(sim.domain, "general.example");
    EXPECT_EQ(sim.keyIsHex, 0);
}

// Changes to the EAP-FAST fields in the copy reach the record through UpdateProfile only for type
// 8. For LEAP (1), the record keeps "OLD" and "old".
TEST(SecurityModel, EapFastFieldsAreStoredOnlyForEapFast) {
    for (const int32_t type : {8, 1}) {
        WcProfileData record = Record(type, true);
        record.fastAuthorities = {"OLD"};
        record.fastProvUserName = "old";
        Model m = Loaded(record);
        m.Copy().fields.fastAuthorities = {"NEW"};
        m.Copy().fields.fastProvUserName = "new";
        m.UpdateProfile(record, "ann");
        EXPECT_EQ(record.fastAuthorities, std::vector<std::string>{type == 8 ? "NEW" : "OLD"}) << type;
        EXPECT_EQ(record.fastProvUserName, type == 8 ? "new" : "old") << type;
    }
}

// A model that was never loaded writes the record's own type and mode back. UpdateProfile sets the
// encryption and EAP flags from the type, clears the second and third names only for a WPA
// passphrase (7 with wpaMode 1), forces open 802.11 authentication, and makes the given user the
// private owner.
TEST(SecurityModel, TheFinalStoreKeepsTheRecordRules) {
    const struct {
        int32_t type;
        bool wpaMode;
        int encryptionOn, eapOn;
        bool singleSsid;
    } cases[] = {
        {0, false, 0, 0, false}, {7, true, 1, 0, true},   {7, false, 1, 0, false}, {9, false, 1, 0, false},
        {1, true, 1, 1, false},  {6, false, 1, 1, false}, {10, true, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.wpaMode);
        WcProfileData record = Record(c.type, c.wpaMode);
        record.ssid = {"one", "two", "three"};
        // The flags start as the opposite of the expected values, so each row proves that
        // UpdateProfile recomputes them rather than keeping them.
        record.encryptionOn = 1 - c.encryptionOn;
        record.eapOn = 1 - c.eapOn;
        record.authMode80211 = WC_AUTH_MODE_SHARED;
        // The page was never shown: the record's own values are written back.
        Model m;
        m.SetEapTypes(kEapTypes);
        m.UpdateProfile(record, "ann");
        EXPECT_EQ(record.securityType, c.type);
        EXPECT_EQ(record.wpaMode, c.wpaMode ? 1 : 0);
        EXPECT_EQ(record.encryptionOn, c.encryptionOn);
        EXPECT_EQ(record.eapOn, c.eapOn);
        EXPECT_EQ(record.ssid[1], c.singleSsid ? "" : "two");
        EXPECT_EQ(record.ssid[2], c.singleSsid ? "" : "three");
        EXPECT_EQ(record.authMode80211, WC_AUTH_MODE_OPEN);
        EXPECT_EQ(record.ownerScope, WC_OWNER_SCOPE_PRIVATE);
        EXPECT_EQ(record.ownerUserName, "ann");
    }
}

// A full round of load, enabling, Leave and UpdateProfile for type 9 with wpaMode 0 keeps that
// pair, with encryption on, EAP off and the login name untouched. The user passed matches the
// record's owner, so no owner change interferes.
TEST(SecurityModel, AnUnchangedHostBasedEapProfileStaysHostBasedEap) {
    WcProfileData record = Record(9, false);
    const WcProfileData before = record;
    Model m = Loaded(record);
    m.ApplyEnabling();
    ASSERT_FALSE(m.Leave(Valid(), record, "previous").Refused());
    m.UpdateProfile(record, "previous");
    EXPECT_EQ(record.securityType, 9);
    EXPECT_EQ(record.wpaMode, 0);
    EXPECT_EQ(record.encryptionOn, 1);
    EXPECT_EQ(record.eapOn, 0);
    EXPECT_EQ(record.loginName, before.loginName);
}

// Holds checks a type 8 record for a PAC source (an authority list, the old authority, or
// automatic provisioning) plus an inner method with its data. Method 2 needs a user name; method 0
// holds with manualPrompt, or with a user name and password, but not with a user name alone;
// method 1 needs fastCertificate; method 6 fails. With provisioning through its own method, that
// method must hold too: method 1 fails even with a certificate set, while method 2 with
// fastProvUserName holds.
TEST(SecurityModel, EapFastCompleteness) {
    const struct {
        const char* what;
        void (*setup)(WcProfileData&);
        bool holds;
    } cases[] = {
        {"nothing", [](WcProfileData&) {}, false},
        {"old authority, GTC with user name",
         [](WcProfileData& r) {
             r.fastOldAuthority = "X";
             r.innerMethod = 2;
             r.userName = "ann";
         },
         true},
        {"authority, GTC without user name",
         [](WcProfileData& r) {
             r.fastAuthorities = {"A"};
             r.innerMethod = 2;
         },
         false},
        {"authority, MSCHAPv2 prompting",
         [](WcProfileData& r) {
             r.fastAuthorities = {"A"};
             r.innerMethod = 0;
             r.manualPrompt = 1;
         },
         true},
        {"authority, MSCHAPv2 without password",
         [](WcProfileData& r) {
             r.fastAuthorities = {"A"};
             r.innerMethod = 0;
             r.userName = "ann";
         },
         false},
        {"authority, certificate",
         [](WcProfileData& r) {
             r.fastAuthorities = {"A"};
             r.innerMethod = 1;
             r.fastCertificate = "AB";
         },
         true},
        {"unknown method",
         [](WcProfileData& r) {
             r.fastAuthorities = {"A"};
             r.innerMethod = 6;
         },
         false},
        {"provisioning with its own unusable method",
         [](WcProfileData& r) {
             r.fastAutoProvisioning = 1;
             r.innerMethod = 1;
             r.fastCertificate = "AB";
             r.fastProvMethod = 1;
         },
         false},
        {"provisioning with its own usable method",
         [](WcProfileData& r) {
             r.fastAutoProvisioning = 1;
             r.innerMethod = 1;
             r.fastCertificate = "AB";
             r.fastProvMethod = 2;
             r.fastProvUserName = "prov";
         },
         true},
        {"provisioning with the same method",
         [](WcProfileData& r) {
             r.fastAutoProvisioning = 1;
             r.fastProvSameMethod = 1;
             r.innerMethod = 0;
             r.userName = "ann";
             r.password = "pw";
         },
         true},
    };
    for (const auto& c : cases) {
        // Each record is default apart from type 8, so only the fields set by setup decide the
        // result.
        WcProfileData record;
        record.securityType = 8;
        c.setup(record);
        EXPECT_EQ(WgConfigSecurityFastRule::Holds(record), c.holds) << c.what;
    }
}
