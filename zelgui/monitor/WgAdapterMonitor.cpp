/*
 * Monitors one wireless adapter and is reference-counted. A background thread runs collection
 * cycles at the refresh interval, reading the driver's diagnostic, statistics, BSSID and status
 * values under the shared library lock, and the getters turn the last cycle's values into text or
 * numbers. Pause, resume, stop and interval changes reach the thread as sequenced events through
 * m_events; callers wait for acknowledgements outside the library lock, within the limits from
 * GetWaitLimits. Adapter notifications drop or take the adapter and pause or resume the thread.
 * m_valid records which parts of the last collection may be shown, and the monitor ends by
 * deleting itself.
 */
#include "zelgui/monitor/WgAdapterMonitor.h"

#include "zelcore/WcUtility.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/monitor/WgLibraryLock.h"
#include "zelgui/monitor/WgMonitorSettings.h"
#include "zelgui/monitor/WgMonitorText.h"
#include "zelgui/services/WgTrace.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Counts the monitors constructed but not yet destroyed, across all adapters; LiveCount reads it.
std::atomic<int> g_nLiveMonitors{0};
// Read without the library lock: a thread stuck in a cycle may hold it while we wait for it.
std::atomic<int64_t> g_ackWaitMs{5000};
// The limit in milliseconds StopThread waits for the thread to end before handing it over.
std::atomic<int64_t> g_stopWaitMs{10000};
// The limit in milliseconds StartMonitoring waits for the first collection.
std::atomic<int64_t> g_startSettleMs{1000};

// The running thread waits at least 1 ms, so an interval of 0 never spins on the lock.
std::chrono::milliseconds CycleWait(uint32_t interval) {
    return std::chrono::milliseconds(std::max<uint32_t>(interval, 1));
}

// The wait of the thread while it is not collecting: only an event wakes it.
constexpr std::chrono::milliseconds kForever{-1};

}  // namespace

// The limits are process-wide and read afresh by each wait, so a change affects only waits that
// begin afterwards.
WgAdapterMonitor::WaitLimits WgAdapterMonitor::GetWaitLimits() {
    WaitLimits limits;
    limits.acknowledge = std::chrono::milliseconds(g_ackWaitMs.load());
    limits.stop = std::chrono::milliseconds(g_stopWaitMs.load());
    limits.startSettle = std::chrono::milliseconds(g_startSettleMs.load());
    return limits;
}

void WgAdapterMonitor::SetWaitLimits(const WaitLimits& limits) {
    g_ackWaitMs = limits.acknowledge.count();
    g_stopWaitMs = limits.stop.count();
    g_startSettleMs = limits.startSettle.count();
}

int WgAdapterMonitor::LiveCount() { return g_nLiveMonitors.load(); }

// The count rises before anything can fail. The settings are loaded before the library lock is
// taken and only stored into m_state under it.
WgAdapterMonitor::WgAdapterMonitor(WcAdapter* adapter) {
    ++g_nLiveMonitors;
    const WgMonitorState loaded = WgMonitorSettings::Load();
    Lock lock(WgLibraryLock());
    TakeAdapter(adapter);
    InvalidateData();
    m_state = loaded;
}

WgAdapterMonitor::~WgAdapterMonitor() {
    {
        Lock lock(WgLibraryLock());
        DropAdapter();
        m_bssidList.clear();
    }
    --g_nLiveMonitors;
}

uint32_t WgAdapterMonitor::AddRef() { return ++m_refCount; }

// Returns the local count, because at zero StopThread may already have deleted this object.
uint32_t WgAdapterMonitor::Release() {
    const uint32_t count = --m_refCount;
    if (count == 0) StopThread();
    return count;
}

void WgAdapterMonitor::StopThread() {
    // No library lock here: a thread stuck in a cycle holds it. Nobody else holds the monitor
    // any more, so the thread object is ours alone.
    m_events.Signal(WgMonitorEvents::Stop);
    if (m_thread.joinable()) {
        // Exactly one side deletes the monitor. If HandOver succeeds, the thread's MarkEnded later
        // returns true and the thread deletes it. If HandOver fails, the thread has ended
        // meanwhile, so this side joins it and deletes.
        if (!m_events.WaitEnded(GetWaitLimits().stop) && m_events.HandOver()) {
            // The thread is stuck (in the client library or on the lock); it frees the monitor
            // when it ends, so nothing it still touches goes away under it.
            WgTracePrint("WgAdapterMonitor: thread did not end in time, handed over\n");
            m_thread.detach();
            return;
        }
        m_thread.join();
    }
    // Also reached when no thread was ever created.
    delete this;
}

void WgAdapterMonitor::TakeAdapter(WcAdapter* adapter) {
    if (adapter != m_pAdapter) {
        // The new adapter gains a reference before the old one loses its own. The comparison keeps
        // a repeated call from releasing the only reference.
        if (adapter) adapter->AddRef();
        if (m_pAdapter) m_pAdapter->Release();
        m_pAdapter = adapter;
    }
    // The driver and name are read again even for the same adapter. If GetName fails, the earlier
    // name stays.
    m_pDriver = nullptr;
    if (m_pAdapter) {
        WcAdapterDriver* driver = nullptr;
        if (m_pAdapter->GetAdapterDriver(&driver, 0) == WC_STATUS_SUCCESS) m_pDriver = driver;
        std::string name;
        if (m_pAdapter->GetName(&name) == WC_STATUS_SUCCESS) m_adapterName = name;
    }
}

void WgAdapterMonitor::DropAdapter() {
    if (m_pAdapter) m_pAdapter->Release();
    m_pAdapter = nullptr;
    m_pDriver = nullptr;
}

Zelcore* WgAdapterMonitor::ClientRoot() const { return WgClientRoot::Get(); }

QString WgAdapterMonitor::Blank() const { return WgMonitorText::Text(IDS_WG_BLANK); }

// ---- threads and handshakes ------------------------------------------------------------------

WgStatus WgAdapterMonitor::StartMonitoring() {
    WgTracePrint("Enter WgAdapterMonitor::StartMonitoring()\n");
    bool started = false;
    {
        Lock lock(WgLibraryLock());
        // Only the first successful call creates the thread. If the thread's creation throws,
        // m_threadCreated stays false and a later call tries again.
        if (!m_threadCreated) {
            try {
                m_thread = std::thread(&WgAdapterMonitor::RunThread, this);
            } catch (const std::system_error&) {
                return WG_FAILURE;
            }
            m_threadCreated = true;
            started = true;
        }
    }
    // Let the first collection finish before the caller reads values, waiting no longer than it
    // takes: a fixed sleep here would hold up the program's start for a whole second.
    if (started) {
        // Only the call that started the thread waits. A wait that runs out still returns
        // WG_SUCCESS, and values read then may be the blanks of invalid data.
        std::unique_lock<std::mutex> lock(m_firstCycleMutex);
        m_firstCycleDone.wait_for(lock, GetWaitLimits().startSettle, [this] { return m_firstCycle; });
    }
    WgTracePrint("Exit WgAdapterMonitor::StartMonitoring()\n");
    return WG_SUCCESS;
}

void WgAdapterMonitor::RunThread() {
    {
        Lock lock(WgLibraryLock());
        // A monitor not yet marked running signals a Resume of its own, which the loop below takes
        // as the request to start collecting.
        if (m_runState != RUN_STATE_RUNNING) {
            m_events.Signal(WgMonitorEvents::Resume);
            m_runState = RUN_STATE_RUNNING;
        }
    }
    uint32_t interval = m_state.GetRefreshInterval();
    bool running = false;
    uint64_t pendingResume = 0;  // resume request answered after its first collection
    // A 1 ms wait makes the first cycle after a resume run at once, not after a full interval.
    std::chrono::milliseconds wait{1};
    // A resume is acknowledged only after its first collection, so its caller reads fresh values.
    auto answerResume = [&] {
        if (pendingResume) m_events.Acknowledge(WgMonitorEvents::ResumedAck, pendingResume);
        pendingResume = 0;
    };
    // Pause and resume requests may both be waiting (a caller's wait ran out, or the adapter
    // went and came back quickly): the later request decides, the earlier one is answered too.
    for (;;) {
        uint64_t seq = 0;
        if (!running) {
            const int event = m_events.WaitAny(
                {WgMonitorEvents::Stop, WgMonitorEvents::Resume, WgMonitorEvents::IntervalChanged}, kForever, &seq);
            if (event == WgMonitorEvents::Stop) break;
            if (event == WgMonitorEvents::IntervalChanged) {
                interval = m_state.GetRefreshInterval();
                continue;
            }
            // If a pause came after this resume, the pause wins. For example, with resume 7 and
            // pause 9, both are acknowledged and the thread stays idle. With pause 5 and resume 7,
            // the thread starts collecting.
            const uint64_t pause = m_events.Take(WgMonitorEvents::Pause);
            if (pause) m_events.Acknowledge(WgMonitorEvents::PausedAck, pause);
            if (pause > seq) {
                m_events.Acknowledge(WgMonitorEvents::ResumedAck, seq);
                continue;
            }
            pendingResume = seq;
            running = true;
            wait = std::chrono::milliseconds(1);
            continue;
        }
        // A timeout, rather than any of these events, is what runs a cycle.
        const int event = m_events.WaitAny(
            {WgMonitorEvents::Stop, WgMonitorEvents::Pause, WgMonitorEvents::IntervalChanged}, wait, &seq);
        if (event == WgMonitorEvents::Stop) break;
        if (event == WgMonitorEvents::Pause) {
            m_events.Acknowledge(WgMonitorEvents::PausedAck, seq);
            // A resume overtaken by the pause before its first collection is answered too.
            answerResume();
            // If a resume newer than this pause is waiting, collection carries on with an
            // immediate cycle and that resume is answered after it.
            const uint64_t resume = m_events.Take(WgMonitorEvents::Resume);
            if (resume > seq) {
                pendingResume = resume;
                wait = std::chrono::milliseconds(1);
                continue;
            }
            if (resume) m_events.Acknowledge(WgMonitorEvents::ResumedAck, resume);
            running = false;
            continue;
        }
        if (event == WgMonitorEvents::IntervalChanged) {
            interval = m_state.GetRefreshInterval();
            // The first collection after a resume still comes at once.
            if (!pendingResume) wait = CycleWait(interval);
            continue;
        }
        RunCycle();
        MarkFirstCycle();
        answerResume();
        wait = CycleWait(interval);
    }
    // Marking the first cycle here spares StartMonitoring its full wait when a stop comes before
    // any cycle. AcknowledgeAll releases every caller still waiting on an acknowledgement.
    MarkFirstCycle();
    m_events.AcknowledgeAll();
    if (m_events.MarkEnded()) delete this;
}

void WgAdapterMonitor::MarkFirstCycle() {
    // Takes the same mutex that the predicate in StartMonitoring is checked under, so the
    // notification cannot fall between that check and the wait.
    std::lock_guard<std::mutex> lock(m_firstCycleMutex);
    if (m_firstCycle) return;
    m_firstCycle = true;
    m_firstCycleDone.notify_all();
}

WgStatus WgAdapterMonitor::PauseMonitoring() {
    uint64_t seq = 0;
    {
        Lock lock(WgLibraryLock());
        WgTracePrint("Enter WgAdapterMonitor::PauseMonitoring()\n");
        // A monitor already paused signals nothing and waits for nothing.
        if (m_runState != RUN_STATE_PAUSED) {
            const uint64_t signalled = m_events.Signal(WgMonitorEvents::Pause);
            // Without a thread nobody would answer, so no wait is made.
            if (m_threadCreated) seq = signalled;
            m_runState = RUN_STATE_PAUSED;
        }
    }
    // The thread needs the library lock to reach its acknowledgement: wait outside it.
    if (seq && !m_events.WaitAcknowledged(WgMonitorEvents::PausedAck, seq, GetWaitLimits().acknowledge))
        WgTracePrint("WgAdapterMonitor::PauseMonitoring() no acknowledgement\n");
    WgTracePrint("Exit WgAdapterMonitor::PauseMonitoring()\n");
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::ResumeMonitoring() {
    uint64_t seq = 0;
    {
        Lock lock(WgLibraryLock());
        WgTracePrint("Enter WgAdapterMonitor::ResumeMonitoring()\n");
        if (m_runState != RUN_STATE_RUNNING) {
            const uint64_t signalled = m_events.Signal(WgMonitorEvents::Resume);
            if (m_threadCreated) seq = signalled;
            m_runState = RUN_STATE_RUNNING;
        }
    }
    // Returns WG_SUCCESS even when the acknowledgement never came.
    if (seq && !m_events.WaitAcknowledged(WgMonitorEvents::ResumedAck, seq, GetWaitLimits().acknowledge))
        WgTracePrint("WgAdapterMonitor::ResumeMonitoring() no acknowledgement\n");
    WgTracePrint("Exit WgAdapterMonitor::ResumeMonitoring()\n");
    return WG_SUCCESS;
}

uint32_t WgAdapterMonitor::GetRunState() const {
    Lock lock(WgLibraryLock());
    return m_runState;
}

std::string WgAdapterMonitor::GetAdapterName() const {
    Lock lock(WgLibraryLock());
    return m_adapterName;
}

WgStatus WgAdapterMonitor::SetAdapter(WcAdapter* adapter) {
    WgTracePrint("Enter WgAdapterMonitor::SetAdapter()\n");
    // A null adapter is refused before any lock is taken or any state changes.
    if (!adapter) return WG_INVALID_ARGUMENT;
    {
        Lock lock(WgLibraryLock());
        // The manager files the monitor under the new adapter before the monitor takes it.
        // InvalidateData then keeps the previous adapter's values from being shown.
        if (WgAdapterMonitorManager* manager = WgAdapterMonitorManager::GetAdapterMonitorManager())
            manager->Register(this, adapter);
        TakeAdapter(adapter);
        InvalidateData();
    }
    WgTracePrint("Exit WgAdapterMonitor::SetAdapter()\n");
    return WG_SUCCESS;
}

// ---- settings and mask -----------------------------------------------------------------------

WgMonitorState WgAdapterMonitor::GetMonitorState() const {
    Lock lock(WgLibraryLock());
    return m_state;
}

WgStatus WgAdapterMonitor::SetMonitorState(const WgMonitorState& state) {
    WgTracePrint("Enter WgAdapterMonitor::SetMonitorState()\n");
    // The copy is made before the lock and saved after it, so the settings storage is written
    // without holding the library lock.
    const WgMonitorState newState(state);
    uint32_t oldInterval;
    {
        Lock lock(WgLibraryLock());
        oldInterval = m_state.GetRefreshInterval();
        m_state = newState;
    }
    // The thread is woken only when the interval really changed, so other changes of state do not
    // restart its wait.
    if (oldInterval != newState.GetRefreshInterval()) m_events.Signal(WgMonitorEvents::IntervalChanged);
    WgMonitorSettings::Save(newState);
    WgTracePrint("Exit WgAdapterMonitor::SetMonitorState()\n");
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::SetMonitorMask(uint32_t mask) {
    WgTracePrint("Enter WgAdapterMonitor::SetMonitorMask()\n");
    {
        Lock lock(WgLibraryLock());
        m_mask = mask;
    }
    WgTracePrint("Exit WgAdapterMonitor::SetMonitorMask()\n");
    return WG_SUCCESS;
}

uint32_t WgAdapterMonitor::GetMonitorMask() const {
    Lock lock(WgLibraryLock());
    return m_mask;
}

void WgAdapterMonitor::SetCollectionFlags(uint32_t mask) {
    Lock lock(WgLibraryLock());
    // Each mask bit switches one collection step of CollectData on or off.
    m_collectStatistics2 = (mask & WG_COLLECT_STATISTICS2) != 0;
    m_collectStatistics = (mask & WG_COLLECT_STATISTICS) != 0;
    m_collectBssidList = (mask & WG_COLLECT_BSSID_LIST) != 0;
    m_collectAdvancedStatus = (mask & WG_COLLECT_ADVANCED_STATUS) != 0;
}

// ---- collection ------------------------------------------------------------------------------

void WgAdapterMonitor::RunCycle() {
    // One lock spans collection and formatting, so a getter never sees half a cycle. The recursive
    // mutex lets the called methods take it again. The mask is read each cycle, so a change takes
    // effect with the next one.
    Lock lock(WgLibraryLock());
    SetCollectionFlags(m_mask);
    CollectData();
    FormatData();
}

void WgAdapterMonitor::InvalidateData() {
    // Every validity flag is cleared and every counter set to zero, so the differences start again
    // from the next values read.
    m_valid = Validity();
    InvalidateStatistics();
}

void WgAdapterMonitor::InvalidateStatistics() {
    std::fill(std::begin(m_rawCounters), std::end(m_rawCounters), 0);
    std::fill(std::begin(m_prevCounters), std::end(m_prevCounters), 0);
    std::fill(std::begin(m_diffCounters), std::end(m_diffCounters), 0);
    std::fill(std::begin(m_shownCounters), std::end(m_shownCounters), 0);
}

void WgAdapterMonitor::CollectData() {
    Lock lock(WgLibraryLock());
    WgTracePrint("Enter WgAdapterMonitor::CollectData()\n");
    // Each cycle starts with no counters collected; FormatData turns only the counters collected
    // in this cycle into differences.
    m_diagCountersCollected = false;
    m_statsCountersCollected = false;
    if (!m_pAdapter) {
        InvalidateData();
        WgTracePrint("Exit WgAdapterMonitor::CollectData()\n");
        return;
    }
    // Runs first because it reads the diagnostic record that Valid, Associated and the scanning
    // test depend on.
    CollectMinGuiData();
    // Kept before the later steps, because a failing step calls InvalidateData, which clears this
    // flag and every flag set earlier in the cycle. A failed BSSID read clears only its own flag.
    const bool diagnosticOk = m_valid.diagnostic;
    if (m_collectStatistics) CollectAdvStatisticsData();
    WgTracePrint("Collected CollectAdvStatisticsData\n");
    if (m_collectStatistics2) CollectDiagnosticsStatisticsData();
    WgTracePrint("Collected CollectDiagnosticsStatisticsData\n");
    if (m_collectBssidList) CollectBSSIDList();
    WgTracePrint("Collected CollectBSSIDList\n");
    if (m_collectAdvancedStatus) CollectAdvStatusData();
    WgTracePrint("Collected CollectAdvStatusData\n");
    // Without the diagnostic record nothing of this cycle is shown, not even counters that a
    // later step read successfully.
    if (!diagnosticOk) InvalidateData();
    WgTracePrint("Exit WgAdapterMonitor::CollectData()\n");
}

bool WgAdapterMonitor::CollectDiagnosticData() {
    WgTracePrint("Enter WgAdapterMonitor::CollectDiagnosticData()\n");
    WcDriverDiagnosticData diag{};
    if (m_pAdapter && m_pDriver && m_pDriver->GetDiagnosticData(&diag) == WC_STATUS_SUCCESS) {
        m_diag = diag;
        // Counters 9 to 11 come from the diagnostic record; all the others come from the
        // statistics record.
        m_rawCounters[9] = diag.noAckFrames;
        m_rawCounters[10] = diag.rtsRetries;
        m_rawCounters[11] = diag.crcErrors;
        m_diagCountersCollected = true;
        m_valid.diagnostic = true;
        WgTracePrint("Exit WgAdapterMonitor::CollectDiagnosticData()\n");
        return true;
    }
    InvalidateData();
    return false;
}

void WgAdapterMonitor::CollectMinGuiData() {
    CollectDiagnosticData();
    uint32_t value = 0;
    // If the read fails, the connection mode keeps its last value, and no validity flag tracks it.
    if (m_pDriver && m_pDriver->GetConnectionMode(&value) == WC_STATUS_SUCCESS) m_connectionMode = value;

    value = 0;
    m_valid.radioState = m_pDriver && m_pDriver->GetRadioState(&value) == WC_STATUS_SUCCESS;
    if (m_valid.radioState) m_radioState = value;

    WcAPInfo info;
    // AP information is asked for only while associated. That check uses the diagnostic and radio
    // values read just before, so the order of these steps matters.
    const bool apKnown = Associated() && m_pDriver && m_pDriver->GetAPInfo(&info) == WC_STATUS_SUCCESS;
    if (apKnown) m_apInfo = std::move(info);
    m_valid.apIpAddress = m_valid.apName = m_valid.apBssid = apKnown;

    value = 0;
    if (m_pDriver && m_pDriver->GetHardwareStatus(&value) == WC_STATUS_SUCCESS) m_hardwareStatus = value;

    // Runs last, because it uses this cycle's validity and frequency.
    TestForScanning();
    WgTracePrint("Collected CollectMinGuiData\n");
}

void WgAdapterMonitor::CollectAdvStatisticsData() {
    WcDriverStatisticData stats{};
    if (m_pDriver && m_pDriver->GetStatistics(&stats) == WC_STATUS_SUCCESS) {
        m_stats = stats;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&stats);
        // The record's first nine 64-bit values fill counters 0 to 8. The twelve values starting
        // at byte 72, right after those nine, fill counters 12 to 23, leaving 9 to 11 to the
        // diagnostic record.
        std::memcpy(&m_rawCounters[0], bytes, 9 * sizeof(uint64_t));
        std::memcpy(&m_rawCounters[12], bytes + 72, 12 * sizeof(uint64_t));
        m_statsCountersCollected = true;
    } else {
        InvalidateData();
    }
}

void WgAdapterMonitor::CollectDiagnosticsStatisticsData() {
    WcDriverStatisticData2 stats{};
    if (m_pDriver && m_pDriver->GetStatistics2(&stats) == WC_STATUS_SUCCESS) m_stats2 = stats;
    else InvalidateData();
}

void WgAdapterMonitor::CollectBSSIDList() {
    WgTracePrint("Enter WgAdapterMonitor::CollectBSSIDList()\n");
    std::vector<WcBSSID> list;
    if (m_pDriver && m_pDriver->GetBSSIDList(&list) == WC_STATUS_SUCCESS) {
        m_bssidList = std::move(list);
        m_valid.bssidList = true;
        WgTracePrint("Exit WgAdapterMonitor::CollectBSSIDList()\n");
    } else {
        // The old list is kept but marked invalid, and GetBssidList returns none while the flag is
        // cleared.
        m_valid.bssidList = false;
    }
}

void WgAdapterMonitor::CollectAdvStatusData() {
    WcAdapterDriver* d = m_pDriver;
    uint32_t u = 0;
    int32_t s = 0;
    m_valid.micAlgorithm = d && d->GetMICAlgorithm(&u) == WC_STATUS_SUCCESS;
    if (m_valid.micAlgorithm) m_micAlgorithm = u;
    // If the read fails, the authentication algorithm keeps its last value and has no validity
    // flag. Every other value here is usable only when its flag was set by a successful read.
    if (d && d->GetAuthAlgorithm(&u) == WC_STATUS_SUCCESS) m_authAlgorithm = u;
    m_valid.upTime = d && d->GetUpTime(&s) == WC_STATUS_SUCCESS;
    if (m_valid.upTime) m_upTime = s;
    m_valid.transmitPower = d && d->GetTransmitPower(&u) == WC_STATUS_SUCCESS;
    if (m_valid.transmitPower) m_transmitPower = u;
    m_valid.noiseFloor = d && d->GetNoiseFloor(&s) == WC_STATUS_SUCCESS;
    if (m_valid.noiseFloor) m_noiseFloor = s;
    m_valid.signalQuality = d && d->GetSignalQuality(&s) == WC_STATUS_SUCCESS;
    if (m_valid.signalQuality) m_signalQuality = s;
    m_valid.apPowerControl = d && d->GetAPPowerControl(&u) == WC_STATUS_SUCCESS;
    if (m_valid.apPowerControl) m_apPowerControl = u;
    m_valid.qos = d && d->GetQosInfo(&u) == WC_STATUS_SUCCESS;
    if (m_valid.qos) {
        m_qos = u;
        WgTracePrint("WgAdapterMonitor:CollectQosData, QoS retrieval from driver was successful \n");
    } else {
        WgTracePrint("WgAdapterMonitor:CollectQosData, QoS retrieval from driver was not successful \n");
    }
}

void WgAdapterMonitor::TestForScanning() {
    if (!Valid()) {
        m_scanning = false;
        return;
    }
    const uint32_t channel = WgValueFormat::ScanChannel(Frequency());
    // Scanning means disconnected with a channel that differs from any of the last three. For
    // example, with history 6, 6, 6, channel 6 is steady and not scanning, while channel 11 is
    // scanning.
    const bool steady =
        channel == m_channelHistory[0] && channel == m_channelHistory[1] && channel == m_channelHistory[2];
    m_scanning = Disconnected() && !steady;
    // The history shifts only on valid cycles; an invalid cycle leaves it as it was.
    m_channelHistory[2] = m_channelHistory[1];
    m_channelHistory[1] = m_channelHistory[0];
    m_channelHistory[0] = channel;
}

void WgAdapterMonitor::FormatData() {
    Lock lock(WgLibraryLock());
    for (int i = 0; i < STATISTICS_COUNT; ++i) {
        // A source not collected this cycle keeps its previous difference.
        const bool collected = (i >= 9 && i <= 11) ? m_diagCountersCollected : m_statsCountersCollected;
        if (!collected) continue;
        // A counter that went backwards restarted (driver reset): count from its new value.
        const uint64_t raw = m_rawCounters[i];
        // For example, previous 100 and raw 130 give 30, while a raw value of 20 after a reset
        // gives 20.
        m_diffCounters[i] = raw >= m_prevCounters[i] ? raw - m_prevCounters[i] : raw;
        m_prevCounters[i] = raw;
    }
    // The settings choose between totals and differences since the last cycle.
    const uint64_t* shown = m_state.GetCumulative() ? m_rawCounters : m_diffCounters;
    std::copy(shown, shown + STATISTICS_COUNT, m_shownCounters);
    m_diagCountersCollected = m_statsCountersCollected = false;
}

bool WgAdapterMonitor::IsScanning() const {
    Lock lock(WgLibraryLock());
    return m_scanning;
}

// ---- predicates ------------------------------------------------------------------------------

bool WgAdapterMonitor::RadioEnabled() const {
    return m_valid.radioState && m_valid.diagnostic && m_radioState == WC_RADIO_ON;
}

bool WgAdapterMonitor::Valid() const { return m_valid.diagnostic && RadioEnabled(); }

bool WgAdapterMonitor::Associated() const { return Valid() && m_diag.mediaState == 0; }

// Unlike Associated, this checks no validity flag and reads the last stored record as it is.
bool WgAdapterMonitor::Disconnected() const { return m_diag.mediaState != 0; }

uint32_t WgAdapterMonitor::Frequency() const { return m_diag.frequency & 0xFFFF; }

// Asks the adapter directly rather than using a value from the last cycle.
bool WgAdapterMonitor::QueryAdapterState(uint32_t* state) {
    uint32_t value = 0;
    if (!m_pAdapter || m_pAdapter->GetState(&value) != WC_STATUS_SUCCESS) return false;
    m_adapterState = value;
    *state = value;
    return true;
}

// ---- adapter notifications -------------------------------------------------------------------

WgStatus WgAdapterMonitor::AdapterRemoved() {
    Lock lock(WgLibraryLock());
    InvalidateData();
    // Radio off makes every radio-dependent getter blank until the adapter comes back and a cycle
    // reads it again.
    m_radioState = WC_RADIO_OFF_SOFTWARE;
    if (m_runState != RUN_STATE_PAUSED) {
        WgTracePrint("WgAdapterMonitor: AdapterRemoved: Suspending Monitor\n");
        // No acknowledgement is awaited here: the library lock is held, and the thread needs that
        // lock to reach its acknowledgement.
        m_events.Signal(WgMonitorEvents::Pause);
        m_runState = RUN_STATE_PAUSED;
        WgTracePrint("WgAdapterMonitor: AdapterRemoved: Suspended Monitor\n");
    }
    DropAdapter();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::AdapterInserted(WcAdapter* adapter) {
    if (!adapter) return WG_SUCCESS;
    Lock lock(WgLibraryLock());
    const std::string name = m_adapterName;
    TakeAdapter(adapter);
    // The previous name is restored after TakeAdapter. The validity flags stay cleared from the
    // removal, so nothing is shown until the next cycle reads the record.
    m_adapterName = name;  // the name the monitor is filed under stays
    m_radioState = WC_RADIO_ON;
    if (m_runState != RUN_STATE_RUNNING) {
        WgTracePrint("WgAdapterMonitor: AdapterInserted: Resuming Monitor\n");
        m_events.Signal(WgMonitorEvents::Resume);
        m_runState = RUN_STATE_RUNNING;
        WgTracePrint("WgAdapterMonitor: AdapterInserted: Resumed Monitor\n");
    }
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::AdapterDisabled() {
    Lock lock(WgLibraryLock());
    InvalidateData();
    m_radioState = WC_RADIO_OFF_SOFTWARE;
    if (m_runState != RUN_STATE_PAUSED) {
        m_events.Signal(WgMonitorEvents::Pause);
        m_runState = RUN_STATE_PAUSED;
    }
    DropAdapter();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::AdapterEnabled(WcAdapter* adapter) {
    if (!adapter) return WG_SUCCESS;
    Lock lock(WgLibraryLock());
    const std::string name = m_adapterName;
    TakeAdapter(adapter);
    m_adapterName = name;
    m_radioState = WC_RADIO_ON;
    if (m_runState != RUN_STATE_RUNNING) {
        m_events.Signal(WgMonitorEvents::Resume);
        m_runState = RUN_STATE_RUNNING;
    }
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::AdapterStateChanged(WcAdapter* adapter) {
    if (!adapter) return WG_SUCCESS;
    uint32_t state = 902;
    if (adapter->GetState(&state) != WC_STATUS_SUCCESS) state = 902;
    // Any other state, including one that could not be read, changes nothing.
    if (state == WC_ADAPTER_STATE_DISABLED) return AdapterDisabled();
    if (state == WC_ADAPTER_STATE_ENABLED) return AdapterEnabled(adapter);
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::AdapterConfigChanged(WcAdapter* adapter) { return AdapterStateChanged(adapter); }

// ---- text getters ----------------------------------------------------------------------------

WgStatus WgAdapterMonitor::GetLinkStatus(QString& text) {
    Lock lock(WgLibraryLock());
    if (!m_pAdapter || !m_pDriver) return WG_NO_ADAPTER;
    uint32_t state = 0;
    // The adapter's state is asked for live, and "not associated" also covers a failed query.
    if (!RadioEnabled() || Disconnected() || !QueryAdapterState(&state)) {
        text = WgMonitorText::Text(IDS_WG_NOT_ASSOCIATED);
        return WG_SUCCESS;
    }
    bool unknown = false;
    text = WgMonitorText::Text(WgValueFormat::LinkStatusId(state, &unknown));
    if (unknown) WgTracePrint("WgAdapterMonitor:GetLinkStatus() ERROR Unknown link status\n");
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetSignalStrength(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() ? WgMonitorText::Text(WgValueFormat::SignalStrengthId(m_diag.signalLevel)) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetCurrentNetworkType(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() ? WgMonitorText::Text(WgValueFormat::NetworkTypeId(m_diag.networkType)) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetEncryptionType(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Associated() ? WgMonitorText::Text(WgValueFormat::CipherId(m_diag.cipher)) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetCKIP(QString& text) const {
    Lock lock(WgLibraryLock());
    const bool shown = RadioEnabled() && m_valid.micAlgorithm && Associated();
    text = shown ? WgMonitorText::Text(WgValueFormat::MicAlgorithmId(m_micAlgorithm)) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetNetworkName(QString& text) const {
    Lock lock(WgLibraryLock());
    // The record's field has room for 34 bytes; a name is at most 32, ended by a zero or not.
    text = Valid() ? WgValueFormat::NetworkNameText(reinterpret_cast<const uint8_t*>(m_diag.ssid), 32) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetBssid(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() && m_valid.apBssid ? WgValueFormat::BssidText(m_diag.bssid) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetChannel(QString& text) const {
    Lock lock(WgLibraryLock());
    if (!Valid()) {
        text = Blank();
        return WG_SUCCESS;
    }
    if (Disconnected() && m_scanning) {
        text = WgMonitorText::Text(IDS_WG_SCANNING);
        return WG_SUCCESS;
    }
    const uint32_t f = Frequency();
    uint32_t channel = 0;
    // Only frequencies up to 5000 are converted through the client library's utility. Above that,
    // or when the conversion fails, ShownChannel is given channel 0.
    if (f <= 5000) {
        WcUtility* utility = nullptr;
        Zelcore* root = ClientRoot();
        if (root && root->GetUtility(&utility, 0) == WC_STATUS_SUCCESS && utility) {
            uint32_t answer = 0;
            if (utility->FrequencyToChannel(f, WgValueFormat::BandCode(f), m_diag.channelFlags & 0xFFFFF, &answer) ==
                WC_STATUS_SUCCESS)
                channel = answer;
            utility->Release();
        }
    }
    text = QString::number(WgValueFormat::ShownChannel(f, channel));
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetFrequency(QString& text) const {
    Lock lock(WgLibraryLock());
    if (!Valid()) text = Blank();
    else if (Disconnected() && m_scanning) text = WgMonitorText::Text(IDS_WG_SCANNING);
    else text = WgValueFormat::FrequencyText(Frequency());
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetWirelessMode(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() ? WgValueFormat::WirelessModeText(Frequency(), m_diag.channelFlags) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetTxRate(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() ? WgValueFormat::RateText(m_diag.txRate) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetRxRate(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() ? WgValueFormat::RateText(m_diag.rxRate) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetTransmitPower(QString& text) const {
    Lock lock(WgLibraryLock());
    if (!m_valid.transmitPower || !RadioEnabled()) {
        text = Blank();
        return WG_SUCCESS;
    }
    double milliwatts = 0.0;
    WcUtility* utility = nullptr;
    Zelcore* root = ClientRoot();
    if (root && root->GetUtility(&utility, 0) == WC_STATUS_SUCCESS && utility) {
        double value = 0.0;
        if (utility->ConvertPower(m_transmitPower, WC_POWER_MILLIWATT, &value) == WC_STATUS_SUCCESS) milliwatts = value;
        utility->Release();
    }
    // If the utility or the conversion fails, the power is shown as 0 mW.
    text = WgValueFormat::TransmitPowerText(milliwatts, m_valid.apPowerControl && m_apPowerControl != 0);
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetAPIPAddress(QString& text) const {
    Lock lock(WgLibraryLock());
    if (!m_valid.apIpAddress || !RadioEnabled()) text = Blank();
    else if (m_apInfo.ipAddress.IsEmpty()) text = WgMonitorText::Text(IDS_WG_UNAVAILABLE);
    else text = QString::fromStdString(m_apInfo.ipAddress.ToString());
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetAPName(QString& text) const {
    Lock lock(WgLibraryLock());
    if (!m_valid.apName || !RadioEnabled()) text = Blank();
    else if (m_apInfo.name.empty()) text = WgMonitorText::Text(IDS_WG_UNAVAILABLE);
    else text = QString::fromStdString(m_apInfo.name);
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetUpTime(QString& text) const {
    Lock lock(WgLibraryLock());
    text = m_valid.upTime && RadioEnabled() ? WgValueFormat::UpTimeText(m_upTime) : Blank();
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetSmeStatus(QString& text) const {
    Lock lock(WgLibraryLock());
    text = Valid() ? WgMonitorText::Text(WgValueFormat::SmeStateId(m_diag.smeState)) : Blank();
    return WG_SUCCESS;
}

// ---- number getters --------------------------------------------------------------------------

WgStatus WgAdapterMonitor::GetRSSI(long* rssi) const {
    if (!rssi) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *rssi = 0;
    // A missing record is reported as an error, while a disconnected adapter reports 0 with
    // WG_SUCCESS.
    if (!m_valid.diagnostic) return WG_NO_DATA;
    if (!Disconnected()) *rssi = m_diag.rssi;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetNoiseFloor(long* noise) const {
    if (!noise) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *noise = m_valid.noiseFloor && RadioEnabled() ? m_noiseFloor : 0;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetSignalQuality(long* quality) const {
    if (!quality) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *quality = m_valid.signalQuality && RadioEnabled() ? m_signalQuality : 0;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetQosInfo(long* qos) const {
    if (!qos) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    if (m_valid.qos && RadioEnabled()) {
        *qos = long(m_qos);
        WgTracePrint("WgAdapterMonitor::GetQosInfo: retrieved from the driver is considered\n");
    } else {
        *qos = 0;
        WgTracePrint("WgAdapterMonitor::GetQosInfo: Qos = 0\n");
    }
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetRadioEnableStatus(WcDriverRadioState* state) const {
    if (!state) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *state = WcDriverRadioState(-1);
    // -1 marks the radio state as unknown.
    if (!m_valid.radioState || !m_valid.diagnostic) return WG_FAILURE;
    *state = WcDriverRadioState(m_radioState);
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::IsAssociated(int* associated) const {
    if (!associated) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *associated = Associated() ? 1 : 0;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::Authenticated(int* authenticated) {
    if (!authenticated) return WG_INVALID_ARGUMENT;
    Lock lock(WgLibraryLock());
    *authenticated = 0;
    if (!m_pAdapter || !m_pDriver) return WG_NO_ADAPTER;
    uint32_t state = 0;
    if (RadioEnabled() && !Disconnected() && QueryAdapterState(&state))
        *authenticated = WgValueFormat::IsAuthenticatedState(state) ? 1 : 0;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetConnectionMode(WcConnectionMode* mode) const {
    if (!mode) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    if (!m_pAdapter) return WG_NO_ADAPTER;
    *mode = WcConnectionMode(m_connectionMode);
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetCountryInfo(unsigned long* country) const {
    if (!country) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    // While the radio is off, the output is left as the caller passed it.
    if (RadioEnabled()) *country = m_diag.countryInfo;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetFrequency5GhzEnable(int* enabled) const {
    if (!enabled) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *enabled = Valid() && Frequency() > 4000 ? 1 : 0;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetRegulatoryDomain(WgRegulatoryDomain* domain) const {
    if (!domain) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    // The domain code is taken from the high 16 bits of the field.
    return WgValueFormat::RegulatoryDomain(m_diag.regulatoryDomain >> 16, domain);
}

WgStatus WgAdapterMonitor::GetDriverStatisticsData(WcDriverStatisticData* data) const {
    if (!data) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *data = m_stats;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetDriverStatisticsData2(WcDriverStatisticData2* data) const {
    if (!data) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    *data = m_stats2;
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetDriverStatistics(uint64_t counters[STATISTICS_COUNT]) const {
    if (!counters) return WG_NULL_POINTER;
    Lock lock(WgLibraryLock());
    std::copy(std::begin(m_shownCounters), std::end(m_shownCounters), counters);
    return WG_SUCCESS;
}

WgStatus WgAdapterMonitor::GetBssidList(std::vector<WcBSSID>* list, uint32_t* count) const {
    // The count is required and the list optional, so a caller may ask for the count alone.
    if (!count) return WG_INVALID_ARGUMENT;
    Lock lock(WgLibraryLock());
    *count = 0;
    if (list) list->clear();
    if (!m_pAdapter || !m_pDriver) return WG_NO_ADAPTER;
    if (!m_valid.bssidList || !RadioEnabled()) return WG_SUCCESS;
    *count = uint32_t(m_bssidList.size());
    if (list) *list = m_bssidList;
    return WG_SUCCESS;
}
