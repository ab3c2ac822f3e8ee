// The program's view of the system's wireless service: whether it controls an adapter, and
// whether this user may start and stop it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/zeroconfig/ZeroConfigFixture.h"
#include "wmapp/system/WmZeroConfigState.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgZeroConfig.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

namespace {

class ZeroConfigState : public ServiceRootTest {
protected:
    void SetUp() override {
        ServiceRootTest::SetUp();
        SimControl::Reset();  // the built-in world: one adapter with an interface identifier
        m_root = WcLoadAPI2(0, nullptr);
        ASSERT_NE(m_root, nullptr);
        WgClientRoot::Set(m_root);
        ASSERT_EQ(m_root->GetAdapterManager(&m_adapters, 0), 0u);
        ASSERT_EQ(m_adapters->GetAdapter(0, &m_adapter), 0u);
        m_manager->SetStartAction([this](const std::string&) { WgZeroConfigInterfaces::CreateKeys(m_root); });
        WgZeroConfig::ForgetRestarts();
    }
    void TearDown() override {
        if (m_adapter) m_adapter->Release();
        if (m_adapters) m_adapters->Release();
        WgClientRoot::Set(nullptr);
        if (m_root) m_root->Release();
        ServiceRootTest::TearDown();
    }

    Zelcore* m_root = nullptr;
    WcAdapterManager* m_adapters = nullptr;
    WcAdapter* m_adapter = nullptr;
};

TEST_F(ZeroConfigState, FollowsTheServiceAndItsControl) {
    // No service at all: nothing controls the adapter, nothing to control.
    EXPECT_FALSE(WmZeroConfigState::IsZeroConfigEnabled(m_adapter));
    EXPECT_FALSE(WmZeroConfigState::CanControlZeroConfigService());
    EXPECT_FALSE(WmZeroConfigState::IsZeroConfigEnabled(nullptr));

    SimServiceBehaviour quick;
    quick.startMs = 0;
    quick.stopMs = 0;
    Install("WZCSVC", quick, true);  // takes control of the adapter as it starts
    EXPECT_TRUE(WmZeroConfigState::IsZeroConfigEnabled(m_adapter));
    EXPECT_TRUE(WmZeroConfigState::CanControlZeroConfigService());

    WgZeroConfig zeroConfig;
    ASSERT_EQ(zeroConfig.SetEnabled(m_adapter, 0), WG_SUCCESS);
    EXPECT_FALSE(WmZeroConfigState::IsZeroConfigEnabled(m_adapter));
    ASSERT_EQ(zeroConfig.SetEnabled(m_adapter, 1), WG_SUCCESS);
    EXPECT_TRUE(WmZeroConfigState::IsZeroConfigEnabled(m_adapter));

    ASSERT_EQ(m_manager->Behave("WZCSVC", "controllable", "false"), 0u);
    EXPECT_FALSE(WmZeroConfigState::CanControlZeroConfigService());
    EXPECT_TRUE(WmZeroConfigState::IsZeroConfigEnabled(m_adapter));

    SimControl::FailNext("WcAdapter::GetAdapterId", WC_STATUS_NOT_AVAILABLE, 1);
    EXPECT_FALSE(WmZeroConfigState::IsZeroConfigEnabled(m_adapter));
}

}  // namespace
