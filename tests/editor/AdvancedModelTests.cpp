// The Advanced page's rules without a window, on the simulated client library's capability
// answers: what an adapter offers, the click rules, the network type switch with its questions,
// the checks on leaving and the record after the store.
#include <gtest/gtest.h>

#include "AdvancedFixture.h"
#include "zelgui/editor/WgConfigAdvancedModel.h"
#include "zelgui/services/WgHelper.h"

using namespace advanced;
using M = WgConfigAdvancedModel;

namespace {

class AdvancedModel : public AdvancedFixture {
protected:
    // The model opened on the adapter and profile, as the page's first activation opens it.
    M& Open(uint32_t wModeSelect = 0) {
        model = std::make_unique<M>(utility, &WgHelper::Shared());
        model->SetRecords(adapter, &profile, wModeSelect);
        model->Enter();
        return *model;
    }
    bool Shown(int id) const { return model->Control(id).shown; }
    bool Checked(int id) const { return model->Control(id).checked; }
    bool Enabled(int id) const { return model->IsEnabled(id); }

    std::unique_ptr<M> model;
};

}  // namespace

TEST(AdvancedModelStatic, WModeSelectNarrowsButNeverWidensTheCapability) {
    struct Case {
        uint32_t caps, setting, expected;
    };
    const Case cases[] = {
        {A | B | G, B, B},                  // the setting's own example
        {A | VA | B | G | VG, VA, A | VA},  // double-rate a brings 802.11a along
        {A | VA | B | G | VG, VG, G | VG},  // and double-rate g brings 802.11g
        {A | B | G, VA, A | B | G},         // a mode the adapter lacks is never offered
        {B | G, A, B | G},                  //
        {A | B | G, A | B | 0x20, A | B},   // unknown bits are ignored
        {A | B | G, 0x800, A | B | G},      // no filter bit: no filter
        {A | B | G, 0, A | B | G},          //
        {A | B | G | PS, 0x100, 0x100},     // a band bit narrows to the band
        {B | VG, VG, VG},                   // no 802.11g to bring along
    };
    for (const Case& c : cases) {
        EXPECT_EQ(M::FilterModes(c.caps, c.setting), c.expected)
            << std::hex << "caps 0x" << c.caps << " setting 0x" << c.setting;
    }
}

TEST(AdvancedModelStatic, BandCodesAndDefaultAdHocModes) {
    const std::pair<uint32_t, uint32_t> bands[] = {{1, 0x100}, {2, 0x200}, {3, 0x400}, {4, 0x300},
                                                   {5, 0x500}, {6, 0x600}, {7, 0x700}};
    for (const auto& [code, bits] : bands) {
        EXPECT_EQ(M::BandBits(code), bits);
        EXPECT_EQ(M::BandCode(bits | B), code);
    }
    EXPECT_EQ(M::BandBits(0), 0u);
    EXPECT_EQ(M::BandBits(8), 0u);

    struct Case {
        uint32_t mask, caps, expected;
    };
    const Case cases[] = {{A | B | G, A | B | G, B},
                          {A | G, A | B | G, G},
                          {A, A | B | G, A},
                          {A | VA, VA, VA},
                          {A | B, A, A},
                          {PS & 0x100, A | B, B},
                          {B, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(M::DefaultAdHocMode(c.mask, c.caps), c.expected) << c.mask;
}

// An adapter with 802.11b and g only shows those two boxes; a profile mask of 0x1D loads as 0x0C and
// QoS and extended range take the values of an adapter without them.
TEST_F(AdvancedModel, BAndGAdapterOffersOnlyItsModes) {
    Adapter(B | G, B | G, 0);
    profile.wirelessModes = A | B | G | VG;
    profile.qosEnabled = 0;
    profile.extendedRange = 1;
    Open();
    EXPECT_EQ(model->WirelessModes(), B | G);
    for (int id : {M::IDC_MODE_B, M::IDC_MODE_G}) {
        EXPECT_TRUE(Shown(id)) << id;
        EXPECT_TRUE(Checked(id)) << id;
    }
    for (int id : {M::IDC_MODE_A, M::IDC_MODE_VELA, M::IDC_MODE_PS, M::IDC_PS_BANDS, M::IDC_MODE_QX, M::IDC_QX_TM,
                   M::IDC_QOS, M::IDC_SEPARATOR_UPPER, M::IDC_SEPARATOR_LOWER, M::IDC_ADHOC_A, M::IDC_ADHOC_VELA_A})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Checked(M::IDC_QOS));  // hidden and on
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.wirelessModes, B | G);
    EXPECT_EQ(profile.qosEnabled, 1);
    EXPECT_EQ(profile.extendedRange, 0);
}

TEST_F(AdvancedModel, WModeSelectLimitsTheOfferedBoxes) {
    Adapter(A | B | G, A | B | G, 0);
    Open(B);
    EXPECT_EQ(model->ModeCaps(), B);
    EXPECT_EQ(model->AdHocCaps(), B);
    EXPECT_TRUE(Shown(M::IDC_MODE_B));
    EXPECT_FALSE(Shown(M::IDC_MODE_A));
    EXPECT_FALSE(Shown(M::IDC_MODE_G));
    EXPECT_FALSE(Shown(M::IDC_ADHOC_G));
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.wirelessModes, B);

    // A setting naming only modes the adapter lacks leaves the adapter's own.
    Adapter(B | G, B | G, 0);
    Open(A);
    EXPECT_EQ(model->ModeCaps(), B | G);
}

TEST_F(AdvancedModel, ChannelListFollowsCountryAndAdHocModes) {
    struct Case {
        const char* country;
        uint32_t adHoc;
        int count;
        const char* last;
    };
    const Case cases[] = {{"JP", B, 15, "14"}, {"JP", B | G, 14, "13"}, {"US", B | G, 12, "11"}, {"US", B, 12, "11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.country << " 0x" << std::hex << c.adHoc);
        Adapter(B | G, c.adHoc, 0, c.country);
        Open();
        ASSERT_EQ(model->ChannelTexts().size(), c.count);
        EXPECT_EQ(model->ChannelTexts().front(), QStringLiteral("Auto"));
        EXPECT_EQ(model->ChannelTexts().back(), QString::fromUtf8(c.last));
    }
}

// A stored channel the list does not hold is shown as "Auto" and stored as such; one it holds
// keeps its place.
TEST_F(AdvancedModel, StoredChannelOutsideTheListIsAuto) {
    struct Case {
        const char* country;
        uint32_t stored;
        int row;
        uint32_t saved;
    };
    const Case cases[] = {{"US", 6, 6, 6}, {"US", 13, 0, 0}, {"JP", 14, 14, 14}, {"US", 36, 0, 0}, {"JP", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.country << " channel " << c.stored);
        Adapter(B | G, B, 0, c.country);
        profile.networkType = WC_NETWORK_TYPE_ADHOC;
        profile.adHocChannel = c.stored;
        Open();
        EXPECT_EQ(model->ChannelRow(), c.row);
        ASSERT_FALSE(model->Leave().Refused());
        EXPECT_EQ(profile.adHocChannel, c.saved);
    }
}

TEST_F(AdvancedModel, VelaAndBOnlyLabelsFollowTheAdapter) {
    struct Case {
        uint32_t infra, adHoc, security;
        bool velaShown;
        unsigned velaText, adHocBgText, powerBgLabel;
    };
    const Case cases[] = {
        {A | B | G, A | B | G, WC_SECCAP_VELA, true, M::IDS_VELA_AG, 5055, M::IDS_POWER_BG},
        {A, A, WC_SECCAP_VELA, true, M::IDS_VELA_A, 5055, M::IDS_POWER_BG},
        {B | G, B | G, WC_SECCAP_VELA, true, M::IDS_VELA_G, 5055, M::IDS_POWER_BG},
        {A | B | G, A | B | G, 0, false, 0, 5055, M::IDS_POWER_BG},
        {B, B, WC_SECCAP_VELA, false, 0, M::IDS_ADHOC_B_ONLY, M::IDS_POWER_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "infra 0x" << c.infra << " security 0x" << c.security);
        Adapter(c.infra, c.adHoc, c.security);
        Open();
        EXPECT_EQ(Shown(M::IDC_MODE_VELA), c.velaShown);
        EXPECT_EQ(Shown(M::IDC_SEPARATOR_UPPER), c.velaShown);
        EXPECT_EQ(model->VelaTextId(), c.velaText);
        EXPECT_EQ(model->AdHocBgTextId(), c.adHocBgText);
        EXPECT_EQ(model->PowerBgLabelId(), c.powerBgLabel);
    }
}

TEST_F(AdvancedModel, ModeClicksDriveVelaExtendedRangeAndTheBands) {
    Adapter(A | B | G | PS, A | B | G, WC_SECCAP_VELA | WC_SECCAP_EXTENDED_RANGE | WC_SECCAP_QOS);
    profile.wirelessModes = B;
    profile.extendedRange = 1;
    Open();
    EXPECT_FALSE(Checked(M::IDC_MODE_VELA));
    EXPECT_FALSE(Enabled(M::IDC_MODE_VELA));  // neither a nor g
    model->SetModeChecked(M::IDC_MODE_G, true);
    EXPECT_TRUE(Checked(M::IDC_MODE_VELA));  // checked along with g
    EXPECT_TRUE(Enabled(M::IDC_MODE_VELA));
    model->SetModeChecked(M::IDC_MODE_VELA, false);
    model->SetModeChecked(M::IDC_MODE_A, true);
    EXPECT_TRUE(Checked(M::IDC_MODE_VELA));  // and with a
    model->SetModeChecked(M::IDC_MODE_A, false);
    model->SetModeChecked(M::IDC_MODE_G, false);
    EXPECT_FALSE(Checked(M::IDC_MODE_VELA));
    EXPECT_FALSE(Enabled(M::IDC_MODE_VELA));

    ASSERT_TRUE(Shown(M::IDC_MODE_PS));
    EXPECT_TRUE(Checked(M::IDC_MODE_QX));
    EXPECT_FALSE(Enabled(M::IDC_PS_BANDS));
    model->SetModeChecked(M::IDC_MODE_PS, true);
    EXPECT_TRUE(Enabled(M::IDC_PS_BANDS));
    EXPECT_FALSE(Checked(M::IDC_MODE_QX));
    EXPECT_FALSE(Enabled(M::IDC_MODE_QX));
    EXPECT_FALSE(Enabled(M::IDC_QX_TM));
    EXPECT_EQ(model->BandTexts(),
              QStringList({QStringLiteral("13.5 Mbps"), QStringLiteral("27 Mbps"), QStringLiteral("54 Mbps"),
                           QStringLiteral("13.5/27 Mbps"), QStringLiteral("13.5/54 Mbps"), QStringLiteral("27/54 Mbps"),
                           QStringLiteral("13.5/27/54 Mbps")}));
    model->SelectBand(4);  // code 5: bands 1 and 3
    model->SetModeChecked(M::IDC_MODE_B, false);
    ASSERT_FALSE(model->Leave().Refused());  // the band alone is a mode
    EXPECT_EQ(profile.wirelessModes, 0x500u);
    EXPECT_EQ(profile.extendedRange, 0);
    EXPECT_FALSE(Enabled(M::IDC_PREAMBLE_GROUP));  // no 802.11b
}

TEST_F(AdvancedModel, StoredBandIsSelectedAndUncheckingClearsIt) {
    Adapter(A | B | G | PS, A | B | G, 0);
    profile.wirelessModes = B | 0x600;
    Open();
    EXPECT_TRUE(Checked(M::IDC_MODE_PS));
    EXPECT_EQ(model->BandRow(), 5);  // code 6
    model->SetModeChecked(M::IDC_MODE_PS, false);
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.wirelessModes, B);
}

TEST_F(AdvancedModel, AdHocRadiosFollowTheModesAndTheChoiceIsCompleted) {
    Adapter(A | B | G, A | B | G, 0);
    profile.networkType = WC_NETWORK_TYPE_ADHOC;
    profile.adHocMode = G;
    profile.wirelessModes = B | G;
    Open();
    EXPECT_TRUE(Checked(M::IDC_ADHOC_G));
    EXPECT_TRUE(Enabled(M::IDC_CHANNEL));
    EXPECT_FALSE(Enabled(M::IDC_ADHOC_A));  // 802.11a is not checked
    model->SetModeChecked(M::IDC_MODE_G, false);
    // 802.11g is gone, so its radio is; 802.11b still allows the b/g radio, which takes over.
    EXPECT_FALSE(Enabled(M::IDC_ADHOC_G));
    EXPECT_TRUE(Checked(M::IDC_ADHOC_BG));
    model->SetModeChecked(M::IDC_MODE_A, true);
    EXPECT_TRUE(Checked(M::IDC_ADHOC_BG));  // a choice made stays
    model->SetModeChecked(M::IDC_MODE_B, false);
    EXPECT_TRUE(Checked(M::IDC_ADHOC_A));
    EXPECT_FALSE(Checked(M::IDC_ADHOC_BG));
    EXPECT_FALSE(Enabled(M::IDC_CHANNEL));
    model->SelectAdHocRadio(M::IDC_ADHOC_G);  // disabled: no effect
    EXPECT_TRUE(Checked(M::IDC_ADHOC_A));
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.adHocMode, A);
    EXPECT_EQ(profile.wirelessModes, A);

    // In Infrastructure the ad hoc choice is off.
    profile.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    Open();
    for (int id : {M::IDC_ADHOC_GROUP, M::IDC_ADHOC_A, M::IDC_ADHOC_BG, M::IDC_ADHOC_G})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(AdvancedModel, LeavingChecksModesAndAdHocMode) {
    Adapter(A | B | G, B, 0);
    Open();
    for (int id : {M::IDC_MODE_A, M::IDC_MODE_B, M::IDC_MODE_G}) model->SetModeChecked(id, false);
    M::Refusal refusal = model->Leave();
    EXPECT_EQ(refusal.messageId, M::IDS_NO_WIRELESS_MODE);
    EXPECT_EQ(refusal.focusId, M::IDC_MODE_A);
    EXPECT_EQ(profile.wirelessModes, A | B | G);  // nothing written

    // Infrastructure without an ad hoc radio takes 802.11b when it is checked.
    model->SetModeChecked(M::IDC_MODE_B, true);
    profile.adHocMode = 0;
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.adHocMode, B);

    // Ad Hoc with only 802.11a checked on an adapter that starts only 802.11b networks.
    profile.networkType = WC_NETWORK_TYPE_ADHOC;
    Open();
    model->SetModeChecked(M::IDC_MODE_A, true);
    model->SetModeChecked(M::IDC_MODE_B, false);
    model->SetModeChecked(M::IDC_MODE_G, false);
    refusal = model->Leave();
    EXPECT_EQ(refusal.messageId, M::IDS_NO_ADHOC_MODE);
    EXPECT_EQ(refusal.focusId, M::IDC_ADHOC_BG);

    // On a b/g adapter the first mode box is 802.11g.
    Adapter(B | G, B | G, 0);
    Open();
    model->SetModeChecked(M::IDC_MODE_B, false);
    model->SetModeChecked(M::IDC_MODE_G, false);
    EXPECT_EQ(model->Leave().focusId, M::IDC_MODE_G);
}

TEST_F(AdvancedModel, SwitchingToAdHocAsksAndKeepsOrChangesTheSecurity) {
    struct Case {
        const char* name;
        int32_t security;
        uint8_t wpa;
        std::array<std::string, 3> ssid;
        std::vector<bool> answers;
        std::vector<unsigned> asked;
        M::Switch result;
        int32_t securityAfter;
    };
    using S = M::Switch;
    const Case cases[] = {
        {"open", 0, 0, {"Home", "", ""}, {}, {}, S::Switched, 0},
        {"static WEP", 7, 0, {"Home", "", ""}, {}, {}, S::Switched, 7},
        {"two SSIDs", 0, 0, {"Home", "Work", ""}, {}, {4049}, S::Switched, 0},
        {"WPA refused", 7, 1, {"Home", "", ""}, {false}, {4095}, S::Refused, 7},
        {"WPA accepted", 7, 1, {"Home", "", ""}, {true}, {4095}, S::Switched, 0},
        {"EAP accepted", 3, 1, {"Home", "x", "y"}, {true}, {4049, 4095}, S::Switched, 0},
        {"no SSID, to General", 0, 0, {"", "", ""}, {true}, {4122}, S::SwitchedShowGeneral, 0},
        {"no SSID, stay", 0, 0, {"", "", ""}, {false}, {4122}, S::Refused, 0},
        // Declining the network name keeps Infrastructure, and the security given up comes back.
        {"WPA, no SSID, stay", 7, 1, {"", "", ""}, {true, false}, {4095, 4122}, S::Refused, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter(A | B | G, A | B | G, 0);
        profile.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
        profile.securityType = c.security;
        profile.wpaMode = c.wpa;
        profile.ssid = c.ssid;
        Open();
        ScriptedPrompt prompt(c.answers);
        EXPECT_EQ(model->ChooseNetworkType(M::ROW_ADHOC, prompt), c.result);
        EXPECT_EQ(prompt.Texts(), c.asked);
        EXPECT_EQ(profile.securityType, c.securityAfter);
        const bool adHoc = c.result == S::Switched || c.result == S::SwitchedShowGeneral;
        EXPECT_EQ(model->IsAdHoc(), adHoc);
        EXPECT_EQ(model->NetworkTypeRow(), adHoc ? M::ROW_ADHOC : M::ROW_INFRASTRUCTURE);
        for (const auto& [text, caption] : prompt.shown)
            EXPECT_EQ(caption, text == M::IDS_ONE_SSID ? M::IDS_ADVANCED_CAPTION : M::IDS_GENERAL_CAPTION);
    }
}

// Ad Hoc and back on one visit: power save, preamble and the security type come back; on the way
// the Ad Hoc rules hold.
TEST_F(AdvancedModel, BackToInfrastructureRestoresWhatAdHocTookAway) {
    Adapter(A | B | G | PS, A | B | G, 0);
    WpaPassphrase(profile);
    profile.powerSaveMode = WC_PWR_MGMT_NORMAL;
    profile.preambleShortLong = 0;
    profile.wirelessModes = B | G | 0x100;
    Open();
    EXPECT_TRUE(Checked(M::IDC_MODE_PS));
    EXPECT_TRUE(Enabled(M::IDC_PREFERRED_APS));
    EXPECT_TRUE(Checked(M::IDC_PREAMBLE_LONG));
    ScriptedPrompt yes({true});
    ASSERT_EQ(model->ChooseNetworkType(M::ROW_ADHOC, yes), M::Switch::Switched);
    EXPECT_EQ(profile.securityType, WC_SECURITY_DISABLED);
    EXPECT_EQ(profile.wpaMode, 0);
    EXPECT_EQ(model->PowerSaveMode(), WC_PWR_MGMT_OFF);
    EXPECT_FALSE(Enabled(M::IDC_POWER_SAVE));
    EXPECT_FALSE(Enabled(M::IDC_PREFERRED_APS));
    EXPECT_FALSE(Shown(M::IDC_MODE_PS));
    EXPECT_FALSE(Checked(M::IDC_MODE_PS));
    EXPECT_TRUE(Checked(M::IDC_PREAMBLE_LONG));
    EXPECT_FALSE(Enabled(M::IDC_PREAMBLE_SHORT_LONG));
    EXPECT_TRUE(Enabled(M::IDC_ADHOC_GROUP));
    EXPECT_TRUE(Checked(M::IDC_ADHOC_BG));

    // A visit to another page in between does not lose the type to restore.
    model->Enter();
    ScriptedPrompt none;
    ASSERT_EQ(model->ChooseNetworkType(M::ROW_INFRASTRUCTURE, none), M::Switch::Switched);
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(profile.securityType, WC_SECURITY_PSK);
    EXPECT_EQ(profile.wpaMode, 1);
    EXPECT_EQ(model->PowerSaveMode(), WC_PWR_MGMT_NORMAL);
    EXPECT_TRUE(Shown(M::IDC_MODE_PS));
    EXPECT_TRUE(Enabled(M::IDC_PREFERRED_APS));
    EXPECT_TRUE(Checked(M::IDC_PREAMBLE_LONG));
    EXPECT_FALSE(Enabled(M::IDC_ADHOC_GROUP));
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.networkType, WC_NETWORK_TYPE_INFRASTRUCTURE);
    EXPECT_EQ(profile.powerSaveMode, WC_PWR_MGMT_NORMAL);
    EXPECT_EQ(profile.preambleShortLong, 0);
    EXPECT_EQ(profile.wirelessModes, B | G);  // 4.9 GHz was unchecked on the way
}

TEST_F(AdvancedModel, AuthenticationRadiosFollowTheKeysAndTheType) {
    struct Case {
        bool key;
        uint8_t wpa;
        int32_t network;
        int32_t stored;
        int checked;
        bool enabled;
        int32_t saved;
    };
    const Case cases[] = {
        {false, 0, 1, WC_AUTH_MODE_SHARED, M::IDC_AUTH_OPEN, false, WC_AUTH_MODE_OPEN},
        {true, 0, 1, WC_AUTH_MODE_SHARED, M::IDC_AUTH_SHARED, true, WC_AUTH_MODE_SHARED},
        {true, 0, 1, WC_AUTH_MODE_AUTO, M::IDC_AUTH_AUTO, true, WC_AUTH_MODE_AUTO},
        {true, 0, 1, 7, M::IDC_AUTH_OPEN, true, WC_AUTH_MODE_OPEN},
        {true, 1, 1, WC_AUTH_MODE_AUTO, M::IDC_AUTH_AUTO, false, WC_AUTH_MODE_AUTO},
        {true, 0, 0, WC_AUTH_MODE_SHARED, M::IDC_AUTH_SHARED, false, WC_AUTH_MODE_SHARED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "key " << c.key << " wpa " << int(c.wpa) << " type " << c.network << " stored " << c.stored);
        Adapter(A | B | G, A | B | G, 0);
        profile.wepKey[2] = {c.key ? "abcde" : "", 40};
        profile.wpaMode = c.wpa;
        profile.networkType = c.network;
        profile.authMode80211 = c.stored;
        Open();
        for (int id : {M::IDC_AUTH_AUTO, M::IDC_AUTH_OPEN, M::IDC_AUTH_SHARED}) {
            EXPECT_EQ(Checked(id), id == c.checked) << id;
            EXPECT_EQ(Enabled(id), c.enabled) << id;
        }
        EXPECT_EQ(Enabled(M::IDC_AUTH_GROUP), c.enabled);
        ASSERT_FALSE(model->Leave().Refused());
        EXPECT_EQ(profile.authMode80211, c.saved);
    }
    // A click changes what is stored.
    Adapter(A | B | G, A | B | G, 0);
    StaticWep(profile);
    profile.networkType = 1;
    Open();
    model->SelectAuthentication(M::IDC_AUTH_AUTO);
    EXPECT_TRUE(Checked(M::IDC_AUTH_AUTO));
    EXPECT_FALSE(Checked(M::IDC_AUTH_OPEN));
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.authMode80211, WC_AUTH_MODE_AUTO);
}

TEST_F(AdvancedModel, PowerListsTheirTextsAndEnabling) {
    Adapter(A | B | G, A | B | G, 0);
    profile.wirelessModes = B;
    profile.txPowerBG = 30;
    profile.txPowerA = 99;  // not a level of the list
    profile.lockTxPower = 1;
    Open();
    ASSERT_EQ(model->PowerTexts(M::IDC_POWER_BG).size(), 15);
    EXPECT_EQ(model->PowerTexts(M::IDC_POWER_BG)[0], QStringLiteral("10 mW"));  // level 1
    EXPECT_EQ(model->PowerRow(M::IDC_POWER_BG), 3);
    EXPECT_EQ(model->PowerRow(M::IDC_POWER_A), -1);  // no row for a level the list lacks
    // Locked transmit power: the lists stay as they are for a user.
    for (int id : {M::IDC_POWER_A, M::IDC_POWER_A_LABEL, M::IDC_POWER_BG, M::IDC_POWER_BG_LABEL})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Shown(M::IDC_LOCK_TX_POWER));
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.txPowerBG, 30u);
    EXPECT_EQ(profile.txPowerA, 99u);  // kept, not replaced by the list's first entry
    EXPECT_EQ(profile.lockTxPower, 1);

    // An administrator may change them: b/g while 802.11b or g is checked, a while a (or 4.9 GHz) is.
    adapter.adminMode = 1;
    Open();
    EXPECT_TRUE(Shown(M::IDC_LOCK_TX_POWER));
    EXPECT_TRUE(Checked(M::IDC_LOCK_TX_POWER));
    EXPECT_TRUE(Enabled(M::IDC_POWER_BG));
    EXPECT_FALSE(Enabled(M::IDC_POWER_A));
    model->SetModeChecked(M::IDC_MODE_A, true);
    EXPECT_TRUE(Enabled(M::IDC_POWER_A));
    model->SelectPower(M::IDC_POWER_A, 2);
    model->SetLockTxPower(false);
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.txPowerA, 28u);
    EXPECT_EQ(profile.lockTxPower, 0);
}

// The store keeps the record rules: Ad Hoc has one SSID, no power save and the long preamble; kept
// fields and the roaming policy survive; addresses are upper case; a page never shown writes the
// record's own values back.
TEST_F(AdvancedModel, StoreKeepsTheRecordRules) {
    Adapter(A | B | G, A | B | G, 0);
    profile.networkType = WC_NETWORK_TYPE_ADHOC;
    profile.ssid = {"Cell", "Two", "Three"};
    profile.powerSaveMode = WC_PWR_MGMT_MAXIMUM;
    profile.preambleShortLong = 1;
    profile.reserved028 = 77;
    profile.roamingPolicy = 4;
    profile.authMode80211 = WC_AUTH_MODE_SHARED;
    profile.preferredAp = {"00a0f8123456", "", "", ""};
    profile.adHocChannel = 11;
    const WcProfileData original = profile;

    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "page shown" : "page never shown");
        profile = original;
        model = std::make_unique<M>(utility, &WgHelper::Shared());
        model->SetRecords(adapter, &profile, 0);
        if (shown) {
            model->Enter();
            model->SetPreferredAps(
                {QStringLiteral("00a0f8abcdef"), QString(), QString(), QStringLiteral("0011223344ff")});
            ASSERT_FALSE(model->Leave().Refused());
        }
        WcProfileData stored = profile;
        model->UpdateProfile(&stored);
        EXPECT_EQ(stored.ssid, (std::array<std::string, 3>{"Cell", "", ""}));
        EXPECT_EQ(stored.networkType, WC_NETWORK_TYPE_ADHOC);
        EXPECT_EQ(stored.powerSaveMode, WC_PWR_MGMT_OFF);
        EXPECT_EQ(stored.preambleShortLong, 0);
        EXPECT_EQ(stored.reserved028, 77);
        EXPECT_EQ(stored.roamingPolicy, 4);
        EXPECT_EQ(stored.authMode80211, WC_AUTH_MODE_OPEN);  // no WEP key
        EXPECT_EQ(stored.adHocChannel, 11u);
        EXPECT_EQ(stored.adHocMode, B);
        EXPECT_EQ(stored.qosEnabled, 1);
        EXPECT_EQ(stored.preferredAp[0], shown ? "00A0F8ABCDEF" : "00A0F8123456");
        EXPECT_EQ(stored.preferredAp[3], shown ? "0011223344FF" : "");
        // Nothing else changes.
        stored.ssid = original.ssid;
        stored.powerSaveMode = original.powerSaveMode;
        stored.preambleShortLong = original.preambleShortLong;
        stored.authMode80211 = original.authMode80211;
        stored.preferredAp = original.preferredAp;
        stored.qosEnabled = original.qosEnabled;
        EXPECT_TRUE(stored == original);
    }
}

TEST_F(AdvancedModel, LockedProfileKeepsOnlyPreferredApsEnabled) {
    Adapter(A | B | G | PS, A | B | G, WC_SECCAP_VELA | WC_SECCAP_QOS | WC_SECCAP_EXTENDED_RANGE);
    StaticWep(profile);
    profile.locked = 1;
    Open();
    EXPECT_TRUE(model->IsLocked());
    for (int id :
         {M::IDC_NETWORK_TYPE, M::IDC_MODE_A, M::IDC_MODE_B, M::IDC_MODE_G, M::IDC_MODE_VELA, M::IDC_MODE_PS,
          M::IDC_MODE_QX, M::IDC_QOS, M::IDC_AUTH_OPEN, M::IDC_PREAMBLE_SHORT_LONG, M::IDC_CHANNEL, M::IDC_MODE_GROUP})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(M::IDC_PREFERRED_APS));

    adapter.adminMode = 1;
    Open();
    EXPECT_FALSE(model->IsLocked());
    EXPECT_TRUE(Enabled(M::IDC_MODE_B));
}

// Capability answers the client library refuses count as "not offered".
TEST_F(AdvancedModel, FailedCapabilityAnswersOfferLess) {
    Adapter(A | B | G, A | B | G, WC_SECCAP_EXTENDED_RANGE | WC_SECCAP_QOS);
    SimControl::FailNext("WcUtility::HasExtendedRange", 0, SimControl::kForever);
    SimControl::FailNext("WcUtility::ChannelToPosition", WC_STATUS_BUSY, 1);
    profile.adHocChannel = 6;
    profile.extendedRange = 1;
    Open();
    EXPECT_FALSE(Shown(M::IDC_MODE_QX));
    EXPECT_TRUE(Shown(M::IDC_QOS));
    EXPECT_EQ(model->ChannelRow(), 0);
    ASSERT_FALSE(model->Leave().Refused());
    EXPECT_EQ(profile.extendedRange, 0);
    EXPECT_GE(SimControl::CallCount("WcUtility::HasExtendedRange"), 1u);
}
