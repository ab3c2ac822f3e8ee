// Handing the adapter to other client software: the simulated library writes the choice into the
// machine's settings after the delay its world gives, or never.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/Deadline.h"
#include "tests/zeroconfig/ZeroConfigFixture.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/services/WgRegKey.h"

namespace {

using namespace std::chrono_literals;

class Supplicant : public ServiceRootTest {
protected:
    void Start(int delayMs) {
        // The world is written before SimControl::Reset and WcLoadAPI2, so the library reads this
        // delay at load; -1 gives a world where the hand-over does not arrive.
        WriteText(Root() + "/zelcore/world.json",
                  R"({"supplicantDelayMs": )" + std::to_string(delayMs) +
                      R"(, "adapters": [{"id": "a1", "name": "Wireless", "mac": "00-11-22-33-44-55"}]})");
        SimControl::Reset();
        m_root = WcLoadAPI2(0, nullptr);
        ASSERT_NE(m_root, nullptr);
        ASSERT_EQ(m_root->GetAdapterManager(&m_adapters, 0), 0u);
        ASSERT_EQ(m_adapters->GetAdapter(0, &m_adapter), 0u);
    }
    void TearDown() override {
        if (m_adapter) m_adapter->Release();
        if (m_adapters) m_adapters->Release();
        if (m_root) m_root->Release();
        ServiceRootTest::TearDown();
    }
    // ActiveSuppType in the machine's settings, -1 when absent.
    static long Stored() {
        WgRegKey key;
        DWORD value = 0;
        // A missing key or a missing value both read as -1, meaning nothing has been written yet.
        if (!key.OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kovanta\\Zelvo\\Settings") ||
            !key.GetValue("ActiveSuppType", &value))
            return -1;
        return static_cast<long>(value);
    }

    Zelcore* m_root = nullptr;
    WcAdapterManager* m_adapters = nullptr;
    WcAdapter* m_adapter = nullptr;
};

TEST_F(Supplicant, HandedOverAfterTheWorldsDelay) {
    Start(300);
    const auto asked = std::chrono::steady_clock::now();
    // The call succeeds before the setting is written, so right after it the value is still
    // absent.
    ASSERT_EQ(m_adapter->SetActiveSupplicant(1), 0u);
    EXPECT_EQ(Stored(), -1);
    ASSERT_TRUE(Deadline::WaitUntil([] { return Stored() == 1; }, 10s));
    // The elapsed time since the request must be at least the world's 300 ms delay.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 300ms);
    ASSERT_EQ(m_adapter->SetActiveSupplicant(0), 0u);
    EXPECT_TRUE(Deadline::WaitUntil([] { return Stored() == 0; }, 10s));
    // 0, 1 and 2 are accepted here; 3 is rejected with invalid argument.
    EXPECT_EQ(m_adapter->SetActiveSupplicant(3), uint32_t{WC_STATUS_INVALID_ARGUMENT});
}

TEST_F(Supplicant, NeverHandedOverWhenTheOtherSoftwareDoesNotAnswer) {
    Start(-1);
    ASSERT_EQ(m_adapter->SetActiveSupplicant(2), 0u);
    // For 500 ms the value must stay absent.
    EXPECT_TRUE(Deadline::HoldsFor([] { return Stored() == -1; }, 500ms));
    // Without an interface identifier the service's control cannot be switched.
    EXPECT_EQ(m_adapter->SetZeroConfigState(1), uint32_t{WC_STATUS_NOT_AVAILABLE});
}

}  // namespace
