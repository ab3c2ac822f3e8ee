// The Diagnostics page and the Advanced Statistics dialog on the simulated adapter: every value
// from its source, the modes of the monitor, failed reads, and values beyond 32 bits.
#include <QDialog>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "UiFixture.h"
#include "wmapp/status/WmAdvancedStatistics.h"
#include "wmapp/status/WmStatisticsPage.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgLibraryLock.h"

namespace {

// A source whose monitor can be taken away, as when the adapter is gone.
class DetachableSource : public WmStatusSourceClient {
public:
    using WmStatusSourceClient::WmStatusSourceClient;
    // Returns no monitor once m_detached is set, so pages and dialogs built on this source meet a
    // missing monitor while the client stays connected.
    WgAdapterMonitor* Monitor() override { return m_detached ? nullptr : WmStatusSourceClient::Monitor(); }
    // Flipped directly by the tests between refreshes.
    bool m_detached = false;
};

// Formats an unsigned 64-bit value as the decimal text the controls show, going through qulonglong
// so QString::number keeps the full width.
QString Dec(uint64_t value) { return QString::number(static_cast<qulonglong>(value)); }

// Counters are asserted above this value to show that no value shown is cut to 32 bits.
constexpr uint64_t kBeyond32Bits = 1ull << 32;
// Simulated time after which the busiest counters have passed 32 bits.
constexpr uint64_t kLongRunMs = 150'000'000'000ull;

}  // namespace

// Fixture that adds access to the source's monitor: switching its cumulative mode and reading the
// raw statistic records the controls are compared against.
class StatisticsTest : public SimUiTest {
protected:
    WgAdapterMonitor* Monitor() { return m_source->Monitor(); }

    // Reads the current monitor state, changes only the cumulative flag and writes it back, so
    // other settings such as the refresh interval stay as they were.
    void SetCumulative(bool cumulative) {
        WgMonitorState state = Monitor()->GetMonitorState();
        state.SetCumulative(cumulative ? 1 : 0);
        ASSERT_EQ(Monitor()->SetMonitorState(state), WG_SUCCESS);
    }

    // Zero-initialised so that a failed read, already reported through EXPECT, yields zeros.
    WcDriverStatisticData Raw() {
        WcDriverStatisticData s{};
        EXPECT_EQ(Monitor()->GetDriverStatisticsData(&s), WG_SUCCESS);
        return s;
    }
    WcDriverStatisticData2 Raw2() {
        WcDriverStatisticData2 s{};
        EXPECT_EQ(Monitor()->GetDriverStatisticsData2(&s), WG_SUCCESS);
        return s;
    }
};

using AdvancedStatistics = StatisticsTest;

// After the long run the busiest counters pass 32 bits. Each row's control must show its value in
// full, taken from the first record, the second record or the monitor's counter array.
TEST_F(AdvancedStatistics, EveryRowFromItsSourceBeyond32Bits) {
    ASSERT_TRUE(Connect(HomeProfile()));
    SimControl::AdvanceClock(kLongRunMs);
    m_source->RunMonitorCycle();
    WmAdvancedStatistics dialog(m_source.get());
    dialog.OnInitDialog();
    const WcDriverStatisticData s = Raw();
    const WcDriverStatisticData2 r = Raw2();
    // Counter array read by position; three rows take their values from entries 9, 10 and 11.
    uint64_t c[WgAdapterMonitor::STATISTICS_COUNT] = {};
    ASSERT_EQ(Monitor()->GetDriverStatistics(c), WG_SUCCESS);
    ASSERT_GT(s.txFramesOk, kBeyond32Bits);
    ASSERT_GT(r.micOk, kBeyond32Bits);
    // RTS is above CTS here so No CTS Frames is a positive difference in this test.
    ASSERT_GT(s.txRts, s.txCts);

    const struct {
        int control;
        const char* label;
        uint64_t value;
    } rows[] = {
        {1051, "Frames Transmitted OK:", s.txFramesOk},
        {1053, "Frames Retried:", s.txRetried},
        {1055, "Frames Dropped:", s.txDropped},
        {1057, "No ACK Frames:", c[9]},
        {1069, "ACK Frames:", s.txFramesOk},
        {1063, "RTS Frames:", s.txRts},
        {1059, "CTS Frames:", s.txCts},
        {1061, "No CTS Frames:", s.txRts - s.txCts},
        {1067, "Retried RTS Frames:", c[10]},
        {1065, "Retried Data Frames:", s.txRetried},
        {1071, "Beacons Received:", s.rxBeacons},
        {1073, "Frames Received OK:", s.rxFramesOk},
        {1075, "Frames Received with Errors:", s.rxErrors},
        {1089, "CRC Errors:", c[11]},
        {1077, "Encryption Errors:", s.rxEncryptionErrors},
        {1079, "Duplicate Frames:", s.rxDuplicates},
        {1148, "AP Mismatches:", r.apMismatches},
        {1150, "Data Rate Mismatches:", r.dataRateMismatches},
        {1083, "Authentication Time-Out:", r.authTimeouts},
        {1158, "Authentication Rejects:", s.authRejects},
        {1152, "Association Time-Out:", r.assocTimeouts},
        {1160, "Association Rejects:", s.assocRejects},
        {1087, "Standard MIC OK:", r.micOk},
        {1085, "Standard MIC Errors:", r.micErrors},
        {1156, "CKIP MIC OK:", r.ckipMicOk},
        {1154, "CKIP MIC Errors:", r.ckipMicErrors},
    };
    // Each row's label control comes from the model's row definition. ACK Frames repeats Frames
    // Transmitted OK and Retried Data Frames repeats Frames Retried.
    for (const auto& row : rows) {
        const WmAdvancedStatisticsModel::Row* def = WmAdvancedStatisticsModel::FindRow(row.control);
        ASSERT_NE(def, nullptr) << row.control;
        EXPECT_EQ(dialog.ControlText(def->label), QString::fromUtf8(row.label)) << row.control;
        EXPECT_EQ(dialog.ControlText(row.control), Dec(row.value)) << row.label;
        EXPECT_TRUE(dialog.IsControlVisible(row.control)) << row.label;
    }
    EXPECT_EQ(dialog.Caption(), "Advanced Statistics");
    EXPECT_EQ(dialog.ControlText(WmAdvancedStatistics::IDC_TRANSMIT_GROUP), "Transmit");
    EXPECT_EQ(dialog.ControlText(WmAdvancedStatistics::IDC_RECEIVE_GROUP), "Receive");
    // The spare CTS row is never shown nor filled.
    EXPECT_FALSE(dialog.IsControlVisible(1080));
    EXPECT_FALSE(dialog.IsControlVisible(1081));
    EXPECT_EQ(dialog.ControlText(1081), "");
    // The No CTS Frames value control takes its label as its accessible name.
    EXPECT_EQ(dialog.Control(1061)->accessibleName(), "No CTS Frames:");
}

// Advances the clock in 25 ms steps until both orders of RTS and CTS have been seen, within 20 s.
// When CTS exceeds RTS the shown difference must be "0", not a wrapped unsigned value.
TEST_F(AdvancedStatistics, NoCtsFramesInBothOrdersNeverWraps) {
    // Per poll the RTS and CTS counts round apart, so either may be the larger one.
    ASSERT_TRUE(Connect(HomeProfile()));
    // Relative mode, so each tick shows one poll's change, where rounding lets either count lead.
    SetCumulative(false);
    m_source->RunMonitorCycle();
    WmAdvancedStatistics dialog(m_source.get());
    dialog.OnInitDialog();
    bool ctsAbove = false, rtsAbove = false;
    const bool seen = Deadline::WaitUntil(
        [&] {
            SimControl::AdvanceClock(25);
            m_source->RunMonitorCycle();
            // OnTimer reports whether the tick refreshed; it must succeed on every poll here.
            EXPECT_TRUE(dialog.OnTimer());
            const auto& c = dialog.Model().GetCounters();
            const QString shown = dialog.ControlText(1061);
            // Entries 8 and 20 of the counter array are the RTS and CTS counts behind this row, as
            // the failure message labels them.
            if (c[20] > c[8]) {
                ctsAbove = true;
                EXPECT_EQ(shown, "0") << c[8] << " RTS, " << c[20] << " CTS";
            } else {
                if (c[8] > c[20]) rtsAbove = true;
                // Equal counts also land here and must show "0".
                EXPECT_EQ(shown, Dec(c[8] - c[20]));
            }
            return ctsAbove && rtsAbove;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(seen) << "CTS above RTS seen: " << ctsAbove << ", RTS above CTS seen: " << rtsAbove;
}

// In relative mode the transmit rows show the last poll's change, while the MIC row, taken from
// the second record, keeps its running total.
TEST_F(AdvancedStatistics, RelativeCountersBesideRunningTotals) {
    ASSERT_TRUE(Connect(HomeProfile()));
    SetCumulative(false);
    // Traffic before the first poll too, so the running total is larger than one poll's change.
    SimControl::AdvanceClock(600'000);
    m_source->RunMonitorCycle();
    SimControl::AdvanceClock(600'000);
    m_source->RunMonitorCycle();
    WmAdvancedStatistics dialog(m_source.get());
    dialog.OnInitDialog();
    const WcDriverStatisticData s = Raw();
    // Parsed as unsigned 64-bit so the comparison is not cut at 32 bits.
    const uint64_t interval = dialog.ControlText(1051).toULongLong();
    EXPECT_GT(interval, 0u);
    EXPECT_LT(interval, s.txFramesOk);  // the last poll's change, not the total
    // In this mode too, ACK Frames and Retried Data Frames copy Frames Transmitted OK and Frames
    // Retried.
    EXPECT_EQ(dialog.ControlText(1069), dialog.ControlText(1051));
    EXPECT_EQ(dialog.ControlText(1065), dialog.ControlText(1053));
    EXPECT_EQ(dialog.ControlText(1087), Dec(Raw2().micOk));  // the record keeps its running total
}

// A failing counter read zeroes the rows taken from the first record, while the second record's
// rows keep their values.
TEST_F(AdvancedStatistics, FailedCounterReadZeroesOnlyTheCounterRows) {
    ASSERT_TRUE(Connect(HomeProfile()));
    SimControl::AdvanceClock(600'000);
    m_source->RunMonitorCycle();
    WmAdvancedStatistics dialog(m_source.get());
    dialog.OnInitDialog();
    ASSERT_NE(dialog.ControlText(1051), "0");
    const QString micOk = dialog.ControlText(1087);
    ASSERT_NE(micOk, "0");
    // Every following statistics read fails, so the next monitor cycle leaves the counters unread.
    SimControl::FailNext("WcAdapterDriver::GetStatistics", WC_STATUS_FAILURE, SimControl::kForever);
    m_source->RunMonitorCycle();
    ASSERT_TRUE(dialog.OnTimer());
    for (int control : {1051, 1053, 1063, 1059, 1061, 1071, 1073})
        EXPECT_EQ(dialog.ControlText(control), "0") << control;
    // The record's rows still show its running total, which the simulated traffic may have grown
    // meanwhile; it is neither zeroed nor smaller.
    EXPECT_GE(dialog.ControlText(1087).toULongLong(), micOk.toULongLong());
}

// The detachable source wraps the same client. Once it is detached, OnTimer still returns true but
// leaves the last shown values in place.
TEST_F(AdvancedStatistics, WithoutMonitorKeepsLastValues) {
    ASSERT_TRUE(Connect(HomeProfile()));
    auto source = std::make_unique<DetachableSource>(m_client);
    SimControl::AdvanceClock(600'000);  // some traffic, so the kept values are not zeros
    source->RunMonitorCycle();
    WmAdvancedStatistics dialog(source.get());
    dialog.OnInitDialog();
    const QString frames = dialog.ControlText(1051);
    ASSERT_NE(frames, "0");
    source->m_detached = true;
    // Time moves on but no cycle runs on the detached source; the unchanged text shows the tick
    // read nothing.
    SimControl::AdvanceClock(600'000);
    ASSERT_TRUE(dialog.OnTimer());
    EXPECT_EQ(dialog.ControlText(1051), frames);
}

// A second thread holds the library lock while the dialog ticks. OnTimer must then return false
// and leave the values as they were, and refresh once the lock is released.
TEST_F(AdvancedStatistics, BusyLibraryLockSkipsTheTick) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WmAdvancedStatistics dialog(m_source.get());
    dialog.OnInitDialog();
    const QString before = dialog.ControlText(1051);
    SimControl::AdvanceClock(600'000);
    m_source->RunMonitorCycle();
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::thread holder([&] {
        // Holds the recursive mutex from WgLibraryLock on this thread for as long as the thread
        // waits below.
        std::lock_guard<std::recursive_mutex> library(WgLibraryLock());
        std::unique_lock<std::mutex> lock(m);
        held = true;
        cv.notify_all();
        // Waits, still holding the library lock, until the test sets release.
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // The main thread waits until the lock is surely held before ticking, so the false result
        // does not depend on thread timing.
        cv.wait(lock, [&] { return held; });
    }
    EXPECT_FALSE(dialog.OnTimer());
    EXPECT_EQ(dialog.ControlText(1051), before);
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    // Notified after m is unlocked, so the holder can wake and take it.
    cv.notify_all();
    // Joined before the next tick so that the library lock is free again.
    holder.join();
    EXPECT_TRUE(dialog.OnTimer());
    // The cycle run before the lock was taken is picked up now.
    EXPECT_NE(dialog.ControlText(1051), before);
}

using AdvancedStatisticsNoAdapter = NoAdapterUiTest;

// Without an adapter every row that has a source shows "0" after a tick; rows with Source::None
// are skipped.
TEST_F(AdvancedStatisticsNoAdapter, EveryRowShowsZeroAndStaysSo) {
    WmAdvancedStatistics dialog(m_source.get());
    dialog.OnInitDialog();
    ASSERT_TRUE(dialog.OnTimer());
    for (const auto& row : WmAdvancedStatisticsModel::Rows()) {
        if (row.source != WmAdvancedStatisticsModel::Source::None) {
            EXPECT_EQ(dialog.ControlText(row.value), "0") << row.value;
        }
    }
}

using DiagnosticsPage = StatisticsTest;

// Diagnostics page rows for transmit and receive: each label is checked against its text and each
// value against the raw record in full 64-bit decimal.
TEST_F(DiagnosticsPage, CountersInFull64BitDecimal) {
    ASSERT_TRUE(Connect(HomeProfile()));
    SimControl::AdvanceClock(kLongRunMs);
    m_source->RunMonitorCycle();
    WmStatisticsPage page(m_source.get());
    page.RefreshPage();
    const WcDriverStatisticData s = Raw();
    ASSERT_GT(s.txBytes, kBeyond32Bits);
    ASSERT_GT(s.rxBytes, kBeyond32Bits);
    const struct {
        int label;
        const char* text;
        int value;
        uint64_t expected;
    } rows[] = {
        {1163, "Multicast Packets:", 1164, s.txMulticast}, {1165, "Broadcast Packets:", 1166, s.txBroadcast},
        {1167, "Unicast Packets:", 1168, s.txUnicast},     {1169, "Total Bytes:", 1170, s.txBytes},
        {1171, "Multicast Packets:", 1172, s.rxMulticast}, {1173, "Broadcast Packets:", 1177, s.rxBroadcast},
        {1178, "Unicast Packets:", 1179, s.rxUnicast},     {1180, "Total Bytes:", 1181, s.rxBytes},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(page.ControlText(r.label), QString::fromUtf8(r.text)) << r.label;
        EXPECT_EQ(page.ControlText(r.value), Dec(r.expected)) << r.value;
    }
    EXPECT_EQ(page.Caption(), "Diagnostics");
    EXPECT_EQ(page.ControlText(WmStatisticsPage::IDC_TRANSMIT_GROUP), "Transmit");
    EXPECT_EQ(page.ControlText(WmStatisticsPage::IDC_RECEIVE_GROUP), "Receive");
    // The receive total's accessible name includes its group, unlike its label text.
    EXPECT_EQ(page.Control(1181)->accessibleName(), "Receive Total Bytes:");
    EXPECT_TRUE(page.IsControlEnabled(WmStatisticsPage::IDC_ADVANCED_STATISTICS));
    EXPECT_TRUE(page.IsControlEnabled(WmStatisticsPage::IDC_ADAPTER_INFORMATION));
    EXPECT_FALSE(page.IsControlVisible(WmStatisticsPage::IDC_TROUBLESHOOTING));
}

// With the radio off the page still shows the cumulative counters but disables both buttons. After
// the switch to relative mode every counter row shows 0.
TEST_F(DiagnosticsPage, RadioOffDisablesButtonsQuietLinkShowsZeroInRelativeMode) {
    ASSERT_TRUE(Connect(HomeProfile()));
    SimControl::AdvanceClock(600'000);
    m_source->RunMonitorCycle();
    ASSERT_TRUE(SetRadio(1));
    WmStatisticsPage page(m_source.get());
    page.RefreshPage();
    // The counters are still shown; only the buttons go.
    EXPECT_NE(page.ControlText(1170), "0");
    EXPECT_EQ(page.ControlText(1170), Dec(Raw().txBytes));
    EXPECT_FALSE(page.IsControlEnabled(WmStatisticsPage::IDC_ADVANCED_STATISTICS));
    EXPECT_FALSE(page.IsControlEnabled(WmStatisticsPage::IDC_ADAPTER_INFORMATION));

    SetCumulative(false);
    SimControl::AdvanceClock(60'000);
    m_source->RunMonitorCycle();
    // The second cycle follows the first with no clock advance, so each row's change is 0.
    m_source->RunMonitorCycle();
    page.RefreshPage();
    for (const auto& r : WmStatisticsPage::COUNTER_ROWS) EXPECT_EQ(page.ControlText(r.value), "0") << r.value;
}

// Detaching keeps the last shown bytes, while reattaching with a failing statistics read zeroes
// every counter row.
TEST_F(DiagnosticsPage, FailedReadZeroesAndMissingMonitorKeepsLastValues) {
    ASSERT_TRUE(Connect(HomeProfile()));
    auto source = std::make_unique<DetachableSource>(m_client);
    SimControl::AdvanceClock(600'000);
    source->RunMonitorCycle();
    WmStatisticsPage page(source.get());
    page.RefreshPage();
    const QString bytes = page.ControlText(1170);
    ASSERT_NE(bytes, "0");

    source->m_detached = true;
    SimControl::AdvanceClock(600'000);
    page.RefreshPage();
    EXPECT_EQ(page.ControlText(1170), bytes);

    source->m_detached = false;
    SimControl::FailNext("WcAdapterDriver::GetStatistics", WC_STATUS_FAILURE, SimControl::kForever);
    source->RunMonitorCycle();
    page.RefreshPage();
    for (const auto& r : WmStatisticsPage::COUNTER_ROWS) EXPECT_EQ(page.ControlText(r.value), "0") << r.value;
}

// SetModalRunner replaces the modal run of the dialog so the test can inspect it while shown:
// period and timer interval match the monitor's 1500, values are filled before display, and
// accepting stops the timer.
TEST_F(DiagnosticsPage, AdvancedStatisticsRunsModallyWithTheMonitorsPeriod) {
    ASSERT_TRUE(Connect(HomeProfile()));
    WgMonitorState state = Monitor()->GetMonitorState();
    state.SetRefreshInterval(1500);
    ASSERT_EQ(Monitor()->SetMonitorState(state), WG_SUCCESS);
    WmStatisticsPage page(m_source.get());
    page.RefreshPage();
    WmAdvancedStatistics* seen = nullptr;
    page.SetModalRunner([&](QDialog& dialog) {
        seen = qobject_cast<WmAdvancedStatistics*>(&dialog);
        // Any other dialog type returns -1, so the page would not report Accepted.
        if (!seen) return -1;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        EXPECT_EQ(seen->RefreshPeriod(), 1500u);
        EXPECT_TRUE(seen->IsTimerActive());
        EXPECT_EQ(seen->TimerInterval(), 1500);
        EXPECT_NE(seen->ControlText(1051), "");
        dialog.accept();
        EXPECT_FALSE(seen->IsTimerActive());
        return dialog.result();
    });
    EXPECT_EQ(page.OnAdvancedStatistics(), QDialog::Accepted);
    EXPECT_NE(seen, nullptr);
}

// Page and dialog help topics for the same control ids. Each id here resolves in one of the two at
// most, and an unknown id such as 9999 gives 0 in both; 1144 maps to a different topic than on the
// Current Status page.
TEST(StatisticsHelp, TopicsOfPageAndDialog) {
    const struct {
        int control;
        unsigned page;
        unsigned dialog;
    } cases[] = {{1164, 394273, 0}, {1177, 394279, 0}, {1144, 394283, 0}, {1162, 394285, 0},
                 {1060, 0, 394571}, {1061, 0, 394571}, {1, 0, 394461},    {1148, 0, 394567},
                 {1154, 0, 394579}, {1080, 0, 394458}, {9999, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(WmStatisticsPage::HelpTopic(c.control), c.page) << c.control;
        EXPECT_EQ(WmAdvancedStatistics::HelpTopic(c.control), c.dialog) << c.control;
    }
}
