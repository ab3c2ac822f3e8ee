#pragma once
// The simulated client library bound for the whole test process (the GUI library's root included)
// and the program's adapter context over it, as the running program has them. End (or the
// destructor) takes them down in the reverse order, so the next test starts from nothing.
#include <memory>
#include <string>

#include "wmapp/app/WmAppConfig.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

class SimAppSession {
public:
    ~SimAppSession() { End(); }

    // Loads the library from binDir and starts the adapter context. Empty on success, else what
    // failed. The world file must be in place first.
    std::string Begin(const std::string& binDir) {
        SimControl::Reset();
        std::string error;
        m_client = ZelcoreLoader::Load(binDir, 0x20000, &error);
        if (!m_client) return error;
        WgClientRoot::Set(m_client);
        m_config = std::make_unique<WmAppConfig>(m_client);
        if (!m_config->Init()) return "the adapter context did not start";
        return std::string();
    }

    void End() {
        if (m_config) m_config->SetMainWindow(nullptr);
        m_config.reset();
        WgAdapterMonitorManager::destroy();
        WgClientRoot::Set(nullptr);
        if (m_client) m_client->Release();
        m_client = nullptr;
        SimControl::Reset();
    }

    Zelcore* Client() const { return m_client; }
    WmAppConfig* Config() const { return m_config.get(); }

private:
    Zelcore* m_client = nullptr;
    std::unique_ptr<WmAppConfig> m_config;
};
