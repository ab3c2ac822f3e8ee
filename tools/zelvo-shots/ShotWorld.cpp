/*
 * Builds the scene and tears it down in reverse. Open makes a temporary folder, exports it as
 * ZELVO_ROOT, registers the program's resources, loads the OEM resource library and the client
 * library, and wraps the client in a WmStatusSourceClient. Connect goes through that source, so it
 * needs Open to have succeeded. Connect then listens for adapter events, stores and activates
 * profiles or runs the caller's join, and polls until the adapter reads as linked with an address.
 */
#include "ShotWorld.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/ResourceChain.h"
#include "wmapp/app/WmEventNames.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterState.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

ShotWorld::~ShotWorld() {
    // Unregistering comes before the source is dropped and m_events is destroyed. m_listening is
    // true only when Connect's registration succeeded.
    if (m_listening) m_source->Adapter()->UnregisterForEvents(&m_events);
    m_source.reset();
    WgAdapterMonitorManager::destroy();
    // The global client root is cleared before the client is released, and the chain's current
    // library is cleared before it is unloaded, so neither global is left pointing at a freed
    // object.
    WgClientRoot::Set(nullptr);
    if (m_client) m_client->Release();
    ResourceChain::Instance().SetCurrent(nullptr);
    if (m_oem) ResourceChain::Instance().Unload(m_oem);
    WmResources::Unregister();
    if (!m_root.empty()) {
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

bool ShotWorld::Open(const std::string& binDir, std::string* error) {
    char pattern[] = "/tmp/zelvo-shots-XXXXXX";
    // mkdtemp rewrites the six X's in place, so pattern then holds the folder's path.
    if (!mkdtemp(pattern)) {
        *error = "cannot make a temporary folder";
        return false;
    }
    m_root = pattern;
    setenv("ZELVO_ROOT", m_root.c_str(), 1);
    WmResources::Register();
    m_oem = ResourceChain::Instance().Load(binDir + "/oemres.so", error);
    // Each failure returns with what was set up so far, and the destructor undoes it.
    if (!m_oem) return false;
    ResourceChain::Instance().SetCurrent(m_oem);
    m_client = ZelcoreLoader::Load(binDir, 0x20000, error);
    if (!m_client) return false;
    WgClientRoot::Set(m_client);
    m_source = std::make_unique<WmStatusSourceClient>(m_client);
    if (!m_source->HasAdapter()) {
        *error = "the client library has no adapter";
        return false;
    }
    return true;
}

namespace {

WcProfile* StoreProfile(WcProfileManager* store, const std::string& name, const std::string& ssid, int32_t security,
                        const std::string& passphrase) {
    WcProfile* profile = nullptr;
    if (store->CreateProfile(0, &profile) != WC_STATUS_SUCCESS || !profile) return nullptr;
    WcProfileData d;
    if (profile->GetData(&d) != WC_STATUS_SUCCESS) return nullptr;
    d.profileName = name;
    d.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    d.wirelessModes = 0;
    d.ssid = {ssid, "", ""};
    d.securityType = security;
    if (security == WC_SECURITY_PSK) {
        d.wpaMode = 1;
        d.encryptionOn = 1;
        d.passphrase = passphrase;
        // Counted in bits: the 21-character passphrase Connect uses gives 168.
        d.passphraseBits = static_cast<uint32_t>(passphrase.size() * 8);
    }
    // Any failed step gives nullptr. Connect ignores the open Cafe profile's result and checks
    // only Home's.
    return profile->SetData(&d) == WC_STATUS_SUCCESS ? profile : nullptr;
}

}  // namespace

bool ShotWorld::Connect(std::string* error, const std::function<bool(std::string*)>& join) {
    // Registered with every mask bit set, before the connection starts, so its first events are
    // recorded too.
    m_listening = m_source->Adapter()->RegisterForEvents(&m_events, 0xFFFFFFFFu) == WC_STATUS_SUCCESS;
    if (join) {
        if (!join(error)) return false;
    } else {
        WcProfileManager* store = m_source->ProfileManager();
        WcProfile* home = StoreProfile(store, "Home", "HomeNet", WC_SECURITY_PSK, "correct horse battery");
        StoreProfile(store, "Cafe", "CafeFree", WC_SECURITY_DISABLED, "");
        if (!home || m_source->AdapterConfig()->SetActiveProfile(home, WC_ACTIVATE_NORMAL) != WC_STATUS_SUCCESS) {
            *error = "cannot store or activate the profile";
            return false;
        }
    }
    // Polled every 20 ms for at most 20 s, about a thousand tries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The simulated library ends a connection with its address step; NetworkManager's activated
    // device may read as connected without it, its address already there.
    auto linked = [&](uint32_t state) {
        return state == WC_ADAPTER_STATE_DHCP_SUCCESS || (join && state == WC_ADAPTER_STATE_CONNECTED);
    };
    while (std::chrono::steady_clock::now() < deadline) {
        uint32_t state = 0;
        std::string ip;
        // A linked state and a non-empty address are both needed. One monitor cycle then refreshes
        // the source on the connected state.
        if (m_source->GetAdapterState(state) && linked(state) && m_source->GetIPAddress(ip) && !ip.empty()) {
            m_source->RunMonitorCycle();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *error = "the adapter did not connect";
    return false;
}

void ShotWorld::EventLog::OnStatusEvent(uint32_t type, uint32_t status, const char* extra, WcAdapter*) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(WmEventNames::HistoryText(WmEventNames::StatusName(type, status), extra));
}

std::vector<std::string> ShotWorld::EventLog::Lines() {
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller's snapshot stays fixed as later events arrive on the library's
    // thread.
    return m_lines;
}

std::vector<std::string> ShotWorld::EventLines() {
    // The last steps' events may still be on their way.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return m_events.Lines();
}
