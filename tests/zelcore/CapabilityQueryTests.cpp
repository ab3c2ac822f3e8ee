// The capability tests the profile editor asks answer from the adapter as the world file describes
// it, and each is counted and can be made to answer otherwise like every other operation.
#include "ZelcoreFixture.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcProfileData.h"

namespace {

// Short names for the wireless mode bits used in the case tables below.
constexpr uint32_t A = WC_WIRELESS_MODE_A, VA = WC_WIRELESS_MODE_VELA_A, B = WC_WIRELESS_MODE_B, G = WC_WIRELESS_MODE_G,
                   VG = WC_WIRELESS_MODE_VELA_G, PS = WC_WIRELESS_MODE_PS_MASK;

}  // namespace

// Each row gives the world's first adapter the listed modes and security bits and the country
// "JP", then reloads the world. GetAdapterCapabilities must echo these back, and every editor
// check must give the row's answer.
TEST_F(ZelcoreTest, EditorCapabilityTestsAnswerFromTheWorldFilesAdapter) {
    struct Case {
        uint32_t infra, adHoc, security;
        bool velaMode, extendedRange, qos, velaA, velaG, bOnly, publicSafety;
    };
    // Vela mode, extended range and QoS follow the security bits. The Vela A and Vela G checks
    // follow the infrastructure modes. B-only is true only for the row whose infrastructure modes
    // are B alone. For example, the row B | VG gives HasVelaG true and HasVelaA false.
    const Case cases[] = {
        {B | G, B | G, 0, false, false, false, false, false, false, false},
        {A | B | G | PS, A | B | G, WC_SECCAP_VELA | WC_SECCAP_QOS, true, false, true, false, false, false, true},
        {A | VA | G | VG, A | VA | G, WC_SECCAP_EXTENDED_RANGE, false, true, false, true, true, false, false},
        {B, B, WC_SECCAP_VELA | WC_SECCAP_EXTENDED_RANGE | WC_SECCAP_QOS, true, true, true, false, false, true, false},
        {B | VG, B, 0, false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // The row's modes and security bits are printed in hex with any failure, so it is clear
        // which row failed.
        SCOPED_TRACE(::testing::Message() << std::hex << "infra 0x" << c.infra << " security 0x" << c.security);
        SimWorld world = QuickWorld();
        world.adapters[0].infraModes = c.infra;
        world.adapters[0].adHocModes = c.adHoc;
        world.adapters[0].securityCaps = c.security;
        world.adapters[0].country = "JP";
        WriteWorld(world);
        ASSERT_TRUE(SimControl::ReloadWorld());
        WcAdapterCapabilities caps{};
        ASSERT_EQ(utility->GetAdapterCapabilities(nullptr, &caps), WC_STATUS_SUCCESS);
        EXPECT_EQ(caps.infraModeCaps, c.infra);
        EXPECT_EQ(caps.adHocModeCaps, c.adHoc);
        EXPECT_EQ(caps.securityCaps, c.security);
        // The two letters are packed lowest byte first: 'J' (0x4A) | 'P' (0x50) << 8 gives 0x504A.
        EXPECT_EQ(caps.countryCode, uint32_t('J') | uint32_t('P') << 8);
        EXPECT_EQ(utility->HasVelaMode(caps.securityCaps), c.velaMode);
        EXPECT_EQ(utility->HasExtendedRange(caps.securityCaps), c.extendedRange);
        EXPECT_EQ(utility->IsQosCapable(caps.securityCaps), c.qos);
        EXPECT_EQ(utility->HasVelaA(caps.infraModeCaps), c.velaA);
        EXPECT_EQ(utility->HasVelaG(caps.infraModeCaps), c.velaG);
        EXPECT_EQ(utility->IsBOnlyAdHoc(caps.infraModeCaps), c.bOnly);
        EXPECT_EQ(utility->HasPublicSafety(caps.infraModeCaps), c.publicSafety);
    }
}

// Each operation is called once normally, answering 1. It is then called with one injected
// failure, and once more after it, so its counter must read 3.
TEST_F(ZelcoreTest, EditorCapabilityTestsAreCountedAndCanAnswerOtherwise) {
    uint32_t out = 0;
    const std::pair<const char*, std::function<uint32_t()>> cases[] = {
        {"WcUtility::HasVelaMode", [&] { return uint32_t(utility->HasVelaMode(WC_SECCAP_VELA)); }},
        {"WcUtility::HasExtendedRange", [&] { return uint32_t(utility->HasExtendedRange(WC_SECCAP_EXTENDED_RANGE)); }},
        {"WcUtility::IsQosCapable", [&] { return uint32_t(utility->IsQosCapable(WC_SECCAP_QOS)); }},
        {"WcUtility::HasVelaA", [&] { return uint32_t(utility->HasVelaA(VA)); }},
        {"WcUtility::HasVelaG", [&] { return uint32_t(utility->HasVelaG(VG)); }},
        {"WcUtility::IsBOnlyAdHoc", [&] { return uint32_t(utility->IsBOnlyAdHoc(B)); }},
        {"WcUtility::HasPublicSafety", [&] { return uint32_t(utility->HasPublicSafety(WC_WIRELESS_MODE_PS_2)); }},
        {"WcUtility::ChannelToPosition", [&] { return uint32_t(utility->ChannelToPosition(6, B, &out) == 0); }},
        {"WcUtility::PositionToChannel", [&] { return uint32_t(utility->PositionToChannel(6, B, &out) == 0); }},
    };
    for (const auto& [op, call] : cases) {
        SCOPED_TRACE(op);
        // The two channel conversions are told apart by name. Their lambdas turn a zero status
        // into 1, so they need a real error injected rather than 0.
        const bool answersStatus = std::string(op).find("Channel") != std::string::npos;
        SimControl::ResetCounts();
        EXPECT_EQ(call(), 1u);
        // A test answers the injected status as its value (0 false); a conversion fails with it.
        SimControl::FailNext(op, answersStatus ? WcStatus(WC_STATUS_BUSY) : WcStatus(0), 1);
        EXPECT_EQ(call(), 0u);
        // The third call answers 1 again, showing the injection covered exactly one call.
        EXPECT_EQ(call(), 1u);
        EXPECT_EQ(SimControl::CallCount(op), 3u);
    }
}

// The ad hoc channel is kept as its number ("Auto" is 0), so positions and channels agree for every
// entry of the editor's longest list; anything past channel 14 is refused, whatever the mode.
TEST_F(ZelcoreTest, AdHocChannelPositionsCoverTheEditorsLists) {
    for (uint32_t mode : {A, B, G}) {
        for (uint32_t channel = 0; channel <= 14; ++channel) {
            // 99 is stored first, so a call that reports success without filling in its output
            // cannot pass.
            uint32_t position = 99, back = 99;
            ASSERT_EQ(utility->ChannelToPosition(channel, mode, &position), WC_STATUS_SUCCESS);
            EXPECT_EQ(position, channel);
            ASSERT_EQ(utility->PositionToChannel(position, mode, &back), WC_STATUS_SUCCESS);
            EXPECT_EQ(back, channel);
        }
        uint32_t position = 0;
        EXPECT_EQ(utility->ChannelToPosition(15, mode, &position), WC_STATUS_INVALID_ARGUMENT);
        EXPECT_EQ(utility->PositionToChannel(15, mode, &position), WC_STATUS_INVALID_ARGUMENT);
    }
}
