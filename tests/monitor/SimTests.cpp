// The monitor on the simulated client library: failure injection per operation, and adapter
// removal and insertion through the world file and the manager's notification sink.
#include "MonitorFixture.h"
#include "tests/support/Deadline.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"

namespace {

// Fixture that runs a real monitor on the simulated client: each test starts from the default
// world on disk, one loaded client, adapter 0, and the monitor the manager files for it, and every
// reference taken here is released again in TearDown.
class SimMonitor : public MonitorFixture {
protected:
    // The world file is written before SimControl::Reset and WcLoadAPI2 run, so the client loads
    // with the default world already in place.
    void SetUp() override {
        MonitorFixture::SetUp();
        world_ = SimDefaultWorld::Build();
        WriteWorld();
        SimControl::Reset();
        client_ = WcLoadAPI2(0, nullptr);
        ASSERT_NE(client_, nullptr);
        WgClientRoot::Set(client_);
        ASSERT_EQ(client_->GetAdapterManager(&adapterManager_, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(adapterManager_->GetAdapter(0, &adapter_), WC_STATUS_SUCCESS);
        manager_ = WgAdapterMonitorManager::GetAdapterMonitorManager();
        ASSERT_NE(manager_, nullptr);
        ASSERT_EQ(manager_->GetAdapterMonitor(adapter_, &monitor_), WG_SUCCESS);
    }
    // The manager is destroyed and every monitor must be gone before the adapter, adapter manager
    // and client are released, so no monitor is still live when what it was made from goes away.
    void TearDown() override {
        if (monitor_) monitor_->Release();
        WgAdapterMonitorManager::destroy();
        EXPECT_TRUE(Eventually([] { return WgAdapterMonitor::LiveCount() == 0; }));
        if (adapter_) adapter_->Release();
        if (adapterManager_) adapterManager_->Release();
        SimControl::ClearFailures();
        // The root is cleared before the client is released.
        WgClientRoot::Set(nullptr);
        if (client_) client_->Release();
        MonitorFixture::TearDown();
    }
    void WriteWorld() {
        std::filesystem::create_directories(root_ / "zelcore");
        std::ofstream(root_ / "zelcore" / "world.json") << SimWorldParser::Write(world_);
    }
    // Removes or restores adapter 0 through the world file, then waits up to 5000 for the sim's
    // events to reach the manager's sink; an ASSERT failing here returns only from this helper,
    // not from the test.
    void SetPresent(bool present) {
        world_.adapters[0].present = present;
        WriteWorld();
        ASSERT_TRUE(SimControl::ReloadWorld());
        ASSERT_TRUE(SimControl::WaitForEvents(5000));
    }
    // True only while GetRadioEnableStatus succeeds; the radio value itself is ignored, so this
    // reports whether the last cycle left radio data at all.
    bool RadioKnown() {
        WcDriverRadioState radio;
        return monitor_->GetRadioEnableStatus(&radio) == WG_SUCCESS;
    }

    SimWorld world_;
    Zelcore* client_ = nullptr;
    WcAdapterManager* adapterManager_ = nullptr;
    WcAdapter* adapter_ = nullptr;
    WgAdapterMonitorManager* manager_ = nullptr;
    WgAdapterMonitor* monitor_ = nullptr;
};

TEST_F(SimMonitor, FailedOperationsClearTheirGroups) {
    monitor_->RunCycle();
    ASSERT_TRUE(RadioKnown());
    std::string name;
    EXPECT_EQ(manager_->GetAdapterName(monitor_, &name), WG_SUCCESS);
    EXPECT_EQ(name, "Kovanta 802.11a/b/g Wireless Adapter");

    // Each row fails one driver call once. For GetBSSIDList (true, false, false) the radio stays
    // known but the list comes back empty, while GetRadioState (false, true, false) keeps the scan
    // list group yet still reports a count of 0, because the radio is unknown.
    const struct {
        const char* op;
        bool radioKnown;  // the diagnostic record and radio state survive
        bool scanList;    // the scan list group survives
        bool cleared;     // every flag and counter of the cycle is cleared
    } cases[] = {
        {"WcAdapterDriver::GetDiagnosticData", false, false, true},
        {"WcAdapterDriver::GetStatistics", false, false, true},
        {"WcAdapterDriver::GetStatistics2", false, false, true},
        {"WcAdapterDriver::GetRadioState", false, true, false},
        {"WcAdapterDriver::GetBSSIDList", true, false, false},
    };
    for (const auto& c : cases) {
        // The count of 1 fails only the next call, so the recovery cycle below sees the operation
        // succeed again.
        SimControl::FailNext(c.op, WC_STATUS_FAILURE, 1);
        monitor_->RunCycle();
        EXPECT_EQ(RadioKnown(), c.radioKnown) << c.op;
        // Seeded with 99 so a getter that left the count untouched would wrongly show a non-empty
        // list.
        uint32_t count = 99;
        EXPECT_EQ(monitor_->GetBssidList(nullptr, &count), WG_SUCCESS) << c.op;
        EXPECT_EQ(count > 0, c.scanList && c.radioKnown) << c.op;
        QString text;
        monitor_->GetWirelessMode(text);
        // A single space is the wireless mode text while the radio state is unknown.
        EXPECT_EQ(text == " ", !c.radioKnown) << c.op;
        if (c.cleared) {
            long rssi = 5;
            EXPECT_EQ(monitor_->GetRSSI(&rssi), WG_NO_DATA) << c.op;
            // Left uninitialised, so the loop below also checks that GetDriverStatistics writes
            // all STATISTICS_COUNT entries.
            uint64_t counters[WgAdapterMonitor::STATISTICS_COUNT];
            monitor_->GetDriverStatistics(counters);
            for (uint64_t counter : counters) EXPECT_EQ(counter, 0u) << c.op;
        }
        // The next cycle recovers.
        monitor_->RunCycle();
        // Each case thus starts from a full, successful cycle.
        EXPECT_TRUE(RadioKnown()) << c.op;
    }
    // Besides the first cycle, the loop runs ten cycles, two per case, so every cycle that reaches
    // the diagnostic read counts here.
    EXPECT_GE(SimControl::CallCount("WcAdapterDriver::GetDiagnosticData"), 10u);
}

TEST_F(SimMonitor, RadioSwitchedOffInTheWorld) {
    // The radio is switched off in hardware in the world file; the sim sees the change only after
    // ReloadWorld.
    world_.adapters[0].hardwareRadioOff = true;
    WriteWorld();
    ASSERT_TRUE(SimControl::ReloadWorld());
    monitor_->RunCycle();
    WcDriverRadioState radio = WC_RADIO_ON;
    EXPECT_EQ(monitor_->GetRadioEnableStatus(&radio), WG_SUCCESS);
    EXPECT_EQ(radio & WC_RADIO_OFF_HARDWARE, WC_RADIO_OFF_HARDWARE);
    QString text;
    monitor_->GetLinkStatus(text);
    EXPECT_EQ(text.toStdString(), "Not Associated");
    monitor_->GetChannel(text);
    EXPECT_EQ(text.toStdString(), " ");
}

// Same fixture under a Threads name, so this suite sits with the thread suites.
class ThreadsSimMonitor : public SimMonitor {};

TEST_F(ThreadsSimMonitor, RemovalAndInsertionThroughTheWorldFile) {
    WgMonitorState state;
    // A 10 interval keeps the polling thread cycling quickly enough for the Eventually waits.
    state.SetRefreshInterval(10);
    monitor_->SetMonitorState(state);
    ASSERT_EQ(monitor_->StartMonitoring(), WG_SUCCESS);
    ASSERT_TRUE(Eventually([&] { return RadioKnown(); }));

    // Removal must pause the thread: the getters answer WG_NO_ADAPTER, and the diagnostic call
    // count must stay flat for 100 ms.
    SetPresent(false);
    EXPECT_TRUE(Eventually([&] { return monitor_->GetRunState() == WgAdapterMonitor::RUN_STATE_PAUSED; }));
    EXPECT_FALSE(RadioKnown());
    QString text;
    EXPECT_EQ(monitor_->GetLinkStatus(text), WG_NO_ADAPTER);
    uint32_t count = 0;
    EXPECT_EQ(monitor_->GetBssidList(nullptr, &count), WG_NO_ADAPTER);
    const uint64_t calls = SimControl::CallCount("WcAdapterDriver::GetDiagnosticData");
    EXPECT_TRUE(Deadline::HoldsFor(  // idle
        [&] { return SimControl::CallCount("WcAdapterDriver::GetDiagnosticData") == calls; },
        std::chrono::milliseconds(100)));

    // Insertion resumes polling without a new StartMonitoring.
    SetPresent(true);
    EXPECT_TRUE(Eventually([&] { return monitor_->GetRunState() == WgAdapterMonitor::RUN_STATE_RUNNING; }));
    EXPECT_TRUE(Eventually([&] { return RadioKnown(); }));
    // Still filed under the same name; a fresh lookup finds the same monitor.
    WcAdapter* again = nullptr;
    ASSERT_EQ(adapterManager_->GetAdapter(0, &again), WC_STATUS_SUCCESS);
    WgAdapterMonitor* same = nullptr;
    ASSERT_EQ(manager_->GetAdapterMonitor(again, &same), WG_SUCCESS);
    EXPECT_EQ(same, monitor_);
    same->Release();
    again->Release();
}

}  // namespace
