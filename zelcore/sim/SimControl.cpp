/*
 * Keeps process-wide test hooks under one mutex: call counts per operation, failures injected by
 * tests, and failures named in the world file. Library entry points call Enter or Answer, which
 * count the call and then consume at most one due failure. Injected failures are checked before
 * world ones, and the full "Interface::Operation" name before the bare one. The remaining
 * functions set or clear these tables, or pass through to the SimEnvironment singleton for reset,
 * reload, clock advance and event waiting.
 */
#include "zelcore/sim/SimControl.h"

#include <mutex>
#include <set>

#include "zelcore/sim/SimClock.h"
#include "zelcore/sim/SimEnvironment.h"

namespace {

// Holds the status to answer and how many calls are left. An entry holding kForever is never
// decremented.
struct Injected {
    WcStatus status = WC_STATUS_FAILURE;
    uint32_t remaining = 0;
};

// Every map here is read and written only while holding mutex. Counts are keyed by the full
// operation name as passed to Enter or Answer.
struct ControlState {
    std::mutex mutex;
    std::map<std::string, uint64_t> counts;
    std::map<std::string, Injected> injected;
    std::map<std::string, SimFailure> fromWorld;
};

// Every counted operation of the library, so that a failure named in the world file cannot
// miss silently because of a typing error.
const std::set<std::string, std::less<>>& KnownOperations() {
    // The set is built once, on first use. std::less<> lets contains take other string-like keys
    // without building a std::string.
    static const std::set<std::string, std::less<>> names = {
        "Zelcore::GetVersion",
        "Zelcore::GetAdapterManager",
        "Zelcore::GetProfileManager",
        "Zelcore::GetConfigManager",
        "Zelcore::GetUtility",
        "Zelcore::GetOSVersion",
        "Zelcore::GetVersionInfo",
        "Zelcore::GetLogger",
        "WcLogger::SetLevel",
        "WcLogger::SetLogFile",
        "WcAdapterManager::AddRef",
        "WcAdapterManager::Release",
        "WcAdapterManager::GetAdapterCount",
        "WcAdapterManager::GetAdapter",
        "WcAdapterManager::RegisterForEvents",
        "WcAdapterManager::UnregisterForEvents",
        "WcAdapter::AddRef",
        "WcAdapter::Release",
        "WcAdapter::GetName",
        "WcAdapter::GetMacAddress",
        "WcAdapter::GetState",
        "WcAdapter::GetIPAddress",
        "WcAdapter::GetAdapterConfig",
        "WcAdapter::GetAdapterDriver",
        "WcAdapter::GetAdapterId",
        "WcAdapter::SetZeroConfigState",
        "WcAdapter::SetActiveSupplicant",
        "WcAdapter::RegisterForEvents",
        "WcAdapter::UnregisterForEvents",
        "WcAdapterConfig::IsAPSActive",
        "WcAdapterConfig::SetAPSActive",
        "WcAdapterConfig::GetActiveProfileName",
        "WcAdapterConfig::SetActiveProfile",
        "WcAdapterConfig::ClearCachedCredentials",
        "WcAdapterConfig::IsProfileDisabled",
        "WcAdapterConfig::GetAutoProfileCount",
        "WcAdapterConfig::GetAutoProfileName",
        "WcAdapterConfig::SetAutoProfileList",
        "WcAdapterDriver::GetDriverFileVersionStr",
        "WcAdapterDriver::GetDriverFilePath",
        "WcAdapterDriver::GetSerialNumber",
        "WcAdapterDriver::GetCountry",
        "WcAdapterDriver::GetDriverFileTimes",
        "WcAdapterDriver::GetDeviceInfo",
        "WcAdapterDriver::GetSSID",
        "WcAdapterDriver::GetOemFeatures",
        "WcAdapterDriver::GetRadioState",
        "WcAdapterDriver::SetRadioState",
        "WcAdapterDriver::RefreshBSSISList",
        "WcAdapterDriver::GetBSSIDList",
        "WcAdapterDriver::SignalStrength",
        "WcAdapterDriver::GetDiagnosticData",
        "WcAdapterDriver::GetStatistics",
        "WcAdapterDriver::GetStatistics2",
        "WcAdapterDriver::GetConnectionMode",
        "WcAdapterDriver::GetHardwareStatus",
        "WcAdapterDriver::GetMICAlgorithm",
        "WcAdapterDriver::GetAuthAlgorithm",
        "WcAdapterDriver::GetUpTime",
        "WcAdapterDriver::GetTransmitPower",
        "WcAdapterDriver::GetNoiseFloor",
        "WcAdapterDriver::GetSignalQuality",
        "WcAdapterDriver::GetAPPowerControl",
        "WcAdapterDriver::GetQosInfo",
        "WcAdapterDriver::GetAPInfo",
        "WcConfigManager::AddRef",
        "WcConfigManager::Release",
        "WcConfigManager::ImportAdminConfig",
        "WcConfigManager::ApplyAdminConfig",
        "WcConfigManager::GetAdminSettings",
        "WcConfigManager::IsConfigReady",
        "WcUtility::AddRef",
        "WcUtility::Release",
        "WcUtility::GetAdapterCapabilities",
        "WcUtility::HasVelaMode",
        "WcUtility::HasExtendedRange",
        "WcUtility::IsQosCapable",
        "WcUtility::IsWpa2Supported",
        "WcUtility::IsWpa2PskSupported",
        "WcUtility::HasVelaA",
        "WcUtility::HasVelaG",
        "WcUtility::IsBOnlyAdHoc",
        "WcUtility::HasPublicSafety",
        "WcUtility::Is80211aSupported",
        "WcUtility::Is80211bSupported",
        "WcUtility::Is80211gSupported",
        "WcUtility::ConvertPower",
        "WcUtility::GetPowerLevel",
        "WcUtility::FrequencyToChannel",
        "WcUtility::ChannelToFrequency",
        "WcUtility::ChannelToPosition",
        "WcUtility::PositionToChannel",
        "WcUtility::GetSupportedEapTypes",
        "WcProfileManager::AddRef",
        "WcProfileManager::Release",
        "WcProfileManager::GetProfileCount",
        "WcProfileManager::RefreshFromStorage",
        "WcProfileManager::GetFirstProfile",
        "WcProfileManager::GetNextProfile",
        "WcProfileManager::GetProfileByName",
        "WcProfileManager::CreateProfile",
        "WcProfileManager::GetDefaultProfileData",
        "WcProfileManager::CopyProfile",
        "WcProfileManager::DeleteProfile",
        "WcProfileManager::ExportProfile",
        "WcProfileManager::ImportProfile",
        "WcProfile::GetData",
        "WcProfile::SetData",
        "WcProfile::GetName",
    };
    return names;
}

// As a function-local static, the state is created on first use and shared by every thread.
ControlState& State() {
    static ControlState state;
    return state;
}

// Returns the text after the last "::": "WcAdapter::GetName" gives "GetName". A name without "::"
// comes back unchanged.
std::string BareName(const std::string& op) {
    auto pos = op.rfind("::");
    return pos == std::string::npos ? op : op.substr(pos + 2);
}

// Consumes one failure of `key` from an injected table; true when the call must fail.
bool TakeInjected(std::map<std::string, Injected>& table, const std::string& key, WcStatus* status) {
    auto it = table.find(key);
    if (it == table.end()) return false;
    *status = it->second.status;
    // A count of 2 fails two calls, and then the entry is erased. FailNext never stores 0, so
    // remaining starts at 1 or more.
    if (it->second.remaining != SimControl::kForever && --it->second.remaining == 0) table.erase(it);
    return true;
}

// Unlike injected entries, spent world entries are not erased. An entry whose count reached 0
// stays but never fires, and only a positive count is decremented.
bool TakeWorld(std::map<std::string, SimFailure>& table, const std::string& key, WcStatus* status) {
    auto it = table.find(key);
    if (it == table.end() || it->second.count == 0) return false;
    *status = it->second.status;
    if (it->second.count > 0) --it->second.count;
    return true;
}

}  // namespace

void SimControl::FailNext(const std::string& op, WcStatus status, uint32_t count) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A later call for the same op replaces the earlier entry rather than adding to it.
    if (count == 0) {
        s.injected.erase(op);
        return;
    }
    s.injected[op] = Injected{status, count};
}

// Call counts are kept.
void SimControl::ClearFailures() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.injected.clear();
    s.fromWorld.clear();
}

uint64_t SimControl::CallCount(const std::string& op) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A bare name sums the entries of every interface with that operation name, for example
    // "AddRef" over each manager and adapter.
    if (op.find("::") != std::string::npos) {
        auto it = s.counts.find(op);
        return it == s.counts.end() ? 0 : it->second;
    }
    uint64_t total = 0;
    for (const auto& [name, count] : s.counts)
        if (BareName(name) == op) total += count;
    return total;
}

// Failures, both injected and from the world, are kept.
void SimControl::ResetCounts() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.counts.clear();
}

namespace {

// Counts the call; true with the status when a failure is due.
bool Take(const char* op, WcStatus* status) {
    // The call is counted before failures are checked, so failed calls count too. The || chain
    // stops at the first table that fires, so a call consumes at most one failure. With both
    // "GetName" and "WcAdapter::GetName" injected, the full name is used first.
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::string name(op);
    ++s.counts[name];
    const std::string bare = BareName(name);
    return TakeInjected(s.injected, name, status) || TakeInjected(s.injected, bare, status) ||
           TakeWorld(s.fromWorld, name, status) || TakeWorld(s.fromWorld, bare, status);
}

}  // namespace

WcStatus SimControl::Enter(const char* op) {
    WcStatus status = WC_STATUS_SUCCESS;
    // status is only written when Take returns true.
    return Take(op, &status) ? status : WC_STATUS_SUCCESS;
}

uint32_t SimControl::Answer(const char* op, uint32_t answer) {
    WcStatus status = WC_STATUS_SUCCESS;
    // A due failure's status is returned in place of the value, so the caller reads the status
    // number.
    return Take(op, &status) ? status : answer;
}

bool SimControl::Answer(const char* op, bool answer) {
    WcStatus status = WC_STATUS_SUCCESS;
    return Take(op, &status) ? status != 0 : answer;
}

bool SimControl::IsKnownOperation(const std::string& op) {
    const auto& names = KnownOperations();
    // A bare name is checked against the bare part of every known operation, one by one.
    if (op.find("::") != std::string::npos) return names.contains(op);
    for (const std::string& name : names)
        if (BareName(name) == op) return true;
    return false;
}

void SimControl::SetWorldFailures(const std::map<std::string, SimFailure>& failures) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Only the world table is replaced. Failures injected by tests stay.
    s.fromWorld = failures;
}

void SimControl::Reset() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.injected.clear();
        s.fromWorld.clear();
        s.counts.clear();
    }
    SimEnvironment::Instance().Reset();
}

bool SimControl::ReloadWorld() { return SimEnvironment::Instance().ReloadWorld(); }

void SimControl::AdvanceClock(uint64_t ms) {
    // The clock moves first so that Tick sees the new time. Wake then rouses the library's thread.
    SimClock::Advance(ms);
    SimEnvironment::Instance().Tick();
    SimEnvironment::Instance().Wake();  // what falls due is nearer now
}

bool SimControl::WaitForEvents(uint32_t timeoutMs) { return SimEnvironment::Instance().WaitForEvents(timeoutMs); }

uint64_t SimControl::ThreadWakeups() { return SimEnvironment::Instance().ThreadWakeups(); }
