/*
 * Implements the library's root object and its exported loader. WcLoadAPI2 checks the requested
 * version, starts the simulated environment and hands out a new SimRoot. Each getter first passes
 * through SimControl::Enter, so it can be made to fail on demand, then checks its out pointer and
 * returns a process-wide object. The adapter manager and utility are retained before being handed
 * out; the profile, config and logger objects are returned as they are.
 */
#include "zelcore/sim/SimRoot.h"

#include "zelcore/common/ClientLogger.h"
#include "zelcore/sim/SimAdapterManager.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimEnvironment.h"
#include "zelcore/sim/SimProfileManager.h"
#include "zelcore/sim/SimUtility.h"
#if __has_include("zelcore/sim/SimConfigManager.h")
#include "zelcore/sim/SimConfigManager.h"
// Set only when the config manager header is present, which decides at build time whether
// GetConfigManager can answer.
#define ZELCORE_HAS_CONFIG_MANAGER 1
#endif

namespace {

// Logger calls are counted and can be made to fail like every other operation of this library.
[[maybe_unused]] const bool kLoggerGated = (ClientLogger::SetCallGate(&SimControl::Enter), true);

// Component versions: configuration utility, application interface (declared and built),
// reserved, authentication interface, authentication protocol driver.
constexpr WcVersionInfo kVersions = {{
    {4, 2, 1, 0},
    {2, 0, 0, 12},
    {2, 0, 0, 12},
    {0, 0, 0, 0},
    {3, 1, 0, 7},
    {1, 4, 2, 0},
}};

}  // namespace

bool SimRoot::Accepts(uint32_t requested) {
    // A value of 0x10000 or more carries its major version in the high 16 bits: 0x20003 is read as
    // 2, while a plain 3 is read as 3.
    const uint32_t major = requested >= 0x10000 ? requested >> 16 : requested;
    return major <= WC_API_VERSION;
}

// The answer goes through SimControl::Answer under the operation's name rather than straight to
// the caller.
uint32_t SimRoot::GetVersion() { return SimControl::Answer("Zelcore::GetVersion", WC_API_VERSION); }

WcStatus SimRoot::GetAdapterManager(WcAdapterManager** manager, uint32_t) {
    if (WcStatus injected = SimControl::Enter("Zelcore::GetAdapterManager")) return injected;
    if (!manager) return WC_STATUS_INVALID_ARGUMENT;
    SimAdapterManager& m = SimEnvironment::Instance().Manager();
    // The caller receives a counted reference to the environment's single manager, so it must
    // release it.
    m.Retain();
    *manager = &m;
    return WC_STATUS_SUCCESS;
}

WcStatus SimRoot::GetProfileManager(WcProfileManager** manager, uint32_t) {
    if (WcStatus injected = SimControl::Enter("Zelcore::GetProfileManager")) return injected;
    if (!manager) return WC_STATUS_INVALID_ARGUMENT;
    *manager = SimProfileManager::Instance();
    // The profile manager is not retained here, and a null instance is reported as failure.
    return *manager ? WC_STATUS_SUCCESS : WC_STATUS_FAILURE;
}

WcStatus SimRoot::GetConfigManager(WcConfigManager** manager, uint32_t) {
    if (WcStatus injected = SimControl::Enter("Zelcore::GetConfigManager")) return injected;
    if (!manager) return WC_STATUS_INVALID_ARGUMENT;
#ifdef ZELCORE_HAS_CONFIG_MANAGER
    *manager = SimConfigManager::Instance();
    return *manager ? WC_STATUS_SUCCESS : WC_STATUS_FAILURE;
#else
    *manager = nullptr;
    // Without a config manager the out pointer is still cleared, so callers never see a stale
    // value.
    return WC_STATUS_NOT_SUPPORTED;
#endif
}

WcStatus SimRoot::GetUtility(WcUtility** utility, uint32_t) {
    if (WcStatus injected = SimControl::Enter("Zelcore::GetUtility")) return injected;
    if (!utility) return WC_STATUS_INVALID_ARGUMENT;
    SimUtility& u = SimEnvironment::Instance().Utility();
    u.Retain();
    *utility = &u;
    return WC_STATUS_SUCCESS;
}

uint32_t SimRoot::GetOSVersion() {
    uint32_t level;
    {
        // The lock covers only reading the world's OS level; SimControl::Answer runs after it is
        // released.
        auto& env = SimEnvironment::Instance();
        std::lock_guard lock(env.Mutex());
        level = env.World().osLevel;
    }
    return SimControl::Answer("Zelcore::GetOSVersion", level);
}

WcStatus SimRoot::GetVersionInfo(WcVersionInfo* info) {
    if (WcStatus injected = SimControl::Enter("Zelcore::GetVersionInfo")) return injected;
    if (!info) return WC_STATUS_INVALID_ARGUMENT;
    *info = kVersions;
    return WC_STATUS_SUCCESS;
}

WcStatus SimRoot::GetLogger(WcLogger** logger) {
    if (WcStatus injected = SimControl::Enter("Zelcore::GetLogger")) return injected;
    if (!logger) return WC_STATUS_INVALID_ARGUMENT;
    *logger = ClientLogger::Instance();
    return WC_STATUS_SUCCESS;
}

// Each root from WcLoadAPI2 is a separate heap object, so Release frees only that one.
void SimRoot::Release() { delete this; }

extern "C" __attribute__((visibility("default"))) Zelcore* WcLoadAPI2(uint32_t version, void*) {
    if (!SimRoot::Accepts(version)) return nullptr;
    // Builds the environment before the root is returned, so the world is running before the first
    // adapter call.
    SimEnvironment::Instance();  // start the world now, not at the first adapter call
    return new SimRoot();
}
