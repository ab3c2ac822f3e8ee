#include "zelcore/nm/NmRoot.h"

#include "zelcore/WcCredentialPrompt.h"
#include "zelcore/common/ClientLogger.h"
#include "zelcore/nm/NmAdapterManager.h"
#include "zelcore/nm/NmEnvironment.h"
#include "zelcore/nm/NmProfileManager.h"
#include "zelcore/nm/NmUtility.h"

namespace {

NmAdapterManager& Manager() {
    static NmAdapterManager* const manager = new NmAdapterManager(NmEnvironment::Instance());
    return *manager;
}

NmProfileManager& Profiles() { return NmEnvironment::Instance().Profiles(); }

NmUtility& Utility() {
    static NmUtility* const utility = new NmUtility();
    return *utility;
}

}  // namespace

bool NmRoot::Accepts(uint32_t requested) {
    const uint32_t major = requested >= 0x10000 ? requested >> 16 : requested;
    return major <= WC_API_VERSION;
}

uint32_t NmRoot::GetVersion() { return WC_API_VERSION; }

WcStatus NmRoot::GetAdapterManager(WcAdapterManager** manager, uint32_t) {
    if (!manager) return WC_STATUS_INVALID_ARGUMENT;
    Manager().AddRef();
    *manager = &Manager();
    return WC_STATUS_SUCCESS;
}

// NetworkManager's Wi-Fi connections, one store for every root of the process.
WcStatus NmRoot::GetProfileManager(WcProfileManager** manager, uint32_t) {
    if (!manager) return WC_STATUS_INVALID_ARGUMENT;
    Profiles().AddRef();
    *manager = &Profiles();
    return WC_STATUS_SUCCESS;
}

// The administrator file fills the profile store, so it comes with the profiles.
WcStatus NmRoot::GetConfigManager(WcConfigManager** manager, uint32_t) {
    if (!manager) return WC_STATUS_INVALID_ARGUMENT;
    *manager = nullptr;
    return WC_STATUS_NOT_SUPPORTED;
}

WcStatus NmRoot::GetUtility(WcUtility** utility, uint32_t) {
    if (!utility) return WC_STATUS_INVALID_ARGUMENT;
    Utility().AddRef();
    *utility = &Utility();
    return WC_STATUS_SUCCESS;
}

// A current Linux system: the newer level, whose settings keys the program reads.
uint32_t NmRoot::GetOSVersion() { return 6; }

// This library's own version and the interface it implements; the authentication components
// are NetworkManager's and wpa_supplicant's, whose versions are not reported yet.
WcStatus NmRoot::GetVersionInfo(WcVersionInfo* info) {
    if (!info) return WC_STATUS_INVALID_ARGUMENT;
    *info = WcVersionInfo{};
    info->entries[WC_VERSION_CONFIG_UTILITY] = {ZELVO_VERSION_MAJOR, ZELVO_VERSION_MINOR, ZELVO_VERSION_PATCH, 0};
    info->entries[WC_VERSION_APP_INTERFACE] = {WC_API_VERSION, 0, 0, 0};
    info->entries[WC_VERSION_APP_INTERFACE_IMPL] = {WC_API_VERSION, 0, 0, 0};
    return WC_STATUS_SUCCESS;
}

WcStatus NmRoot::GetLogger(WcLogger** logger) {
    if (!logger) return WC_STATUS_INVALID_ARGUMENT;
    *logger = ClientLogger::Instance();
    return WC_STATUS_SUCCESS;
}

void NmRoot::Release() { delete this; }

extern "C" __attribute__((visibility("default"))) Zelcore* WcLoadAPI2(uint32_t version, void*) {
    if (!NmRoot::Accepts(version)) return nullptr;
    NmEnvironment::Instance().Start();  // a first look now, so the first caller sees the adapters
    return new NmRoot();
}

// The program's login prompt for the secret agent; null takes it back.
extern "C" __attribute__((visibility("default"))) WcStatus WcRegisterCredentialPrompt(WcCredentialPrompt* prompt) {
    NmEnvironment::Instance().Prompts().Set(prompt);
    return WC_STATUS_SUCCESS;
}
