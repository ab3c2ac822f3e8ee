/*
 * Gives each UI test its own program environment, with m_root as its folder, and turns on tracing
 * to a file so Trace() can read back m_root/Zelvo.txt. SimUiTest adds the simulated client library
 * on top. It writes the world file, resets the simulation and loads the library. It then publishes
 * the library through WgClientRoot and wraps it in the status source m_source, which the helpers
 * use for profiles, connection and radio. TearDown undoes this in reverse: the status source and
 * the monitor manager go before the client root is cleared and the library is released.
 * NoAdapterUiTest changes only the world the library starts from.
 */
#pragma once
// A fresh ZELVO_ROOT (with its own program folder) per test, the program's and the default OEM
// resources in the chain, and, for SimUiTest, the simulated client library with a status source
// over its first adapter.
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/ResourceChain.h"
#include "wmapp/app/WmResources.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgSettings.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Open returns an error text. An empty string means the environment is ready; any other
        // text fails the test and is shown in the message.
        ASSERT_EQ(m_environment.Open("ui", ZELVO_TEST_BINDIR), "");
        m_root = m_environment.Root();
        g_bTraceToFile = true;
    }

    void TearDown() override {
        g_bTraceToFile = false;
        m_environment.Close();
    }

    static QString S(unsigned id) { return ResourceChain::Instance().LoadString(id); }

    // Reads the whole trace file again on each call, giving an empty string when the file cannot
    // be opened.
    std::string Trace() const {
        std::ifstream in(m_root + "/Zelvo.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ProgramEnvironment m_environment;
    std::string m_root;
};

class SimUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A failed ASSERT in UiTest::SetUp returns only from that function. This check keeps the
        // library from being loaded into an environment that never opened.
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(m_root + "/zelcore");
        // The world file is written under m_root/zelcore before Load, so it is there when the
        // library starts.
        WriteWorld(World());
        SimControl::Reset();
        std::string error;
        m_client = ZelcoreLoader::Load(ZELVO_TEST_BINDIR, 0x20000, &error);
        // When loading fails, the error text filled in by Load is printed with the failed
        // assertion.
        ASSERT_NE(m_client, nullptr) << error;
        WgClientRoot::Set(m_client);
        m_source = std::make_unique<WmStatusSourceClient>(m_client);
    }

    void TearDown() override {
        // m_source was built over m_client, so it is destroyed first. After that the monitor
        // manager is destroyed, the client root is cleared and the library is released.
        m_source.reset();
        WgAdapterMonitorManager::destroy();
        WgClientRoot::Set(nullptr);
        // m_client stays null when loading failed, so Release is called only on a loaded library.
        if (m_client) m_client->Release();
        SimControl::Reset();
        UiTest::TearDown();
    }

    // The world the library starts with: the built-in one with quick connection steps.
    virtual SimWorld World() {
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        return world;
    }

    // Writes to a ".new" file and renames it over world.json, so a reader of the path never sees a
    // half-written world. The inner block closes the stream, flushing all content before the
    // rename.
    void WriteWorld(const SimWorld& world) {
        const std::string path = m_root + "/zelcore/world.json";
        {
            std::ofstream out(path + ".new", std::ios::binary);
            out << SimWorldParser::Write(world);
        }
        std::filesystem::rename(path + ".new", path);
    }

    // Stores a WPA2 passphrase profile for the built-in "HomeNet".
    WcProfile* HomeProfile(const std::string& name = "Home") {
        // Failures here are EXPECTs, so the test goes on. A null is returned when no profile was
        // created. The data is read with GetData and written back with SetData, so fields not set
        // here keep what the new profile had.
        WcProfileManager* store = m_source->ProfileManager();
        WcProfile* profile = nullptr;
        EXPECT_EQ(store->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
        if (!profile) return nullptr;
        WcProfileData d;
        EXPECT_EQ(profile->GetData(&d), WC_STATUS_SUCCESS);
        d.profileName = name;
        d.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
        d.wirelessModes = 0;
        d.ssid = {"HomeNet", "", ""};
        d.securityType = WC_SECURITY_PSK;
        d.wpaMode = 1;
        d.encryptionOn = 1;
        d.passphrase = "correct horse battery";
        // The length is given in bits: the 21 characters of "correct horse battery" give 168.
        d.passphraseBits = static_cast<uint32_t>(d.passphrase.size() * 8);
        EXPECT_EQ(profile->SetData(&d), WC_STATUS_SUCCESS);
        return profile;
    }

    // Activates the profile through the client API and waits until the adapter has its address.
    bool Connect(WcProfile* profile) {
        // A null profile or a refused activation returns false without waiting.
        if (!profile || m_source->AdapterConfig()->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) != WC_STATUS_SUCCESS)
            return false;
        // Polls for up to ten seconds until the state reads 901 and the source reports a non-empty
        // address.
        const bool connected = Deadline::WaitUntil(
            [&] {
                uint32_t state = 0;
                std::string ip;
                return m_source->GetAdapterState(state) && state == 901 && m_source->GetIPAddress(ip) && !ip.empty();
            },
            std::chrono::seconds(10));
        // The extra monitor cycle runs only after a successful wait, bringing what m_source has
        // monitored up to date with the connection.
        if (connected) m_source->RunMonitorCycle();
        return connected;
    }

    // Returns false when no driver is obtained. Otherwise the wait for events and the monitor
    // cycle run even when SetRadioState failed, and the driver's result is returned afterwards.
    bool SetRadio(uint32_t state) {
        WcAdapterDriver* driver = nullptr;
        if (m_source->Adapter()->GetAdapterDriver(&driver, 0) != WC_STATUS_SUCCESS) return false;
        const bool ok = driver->SetRadioState(state) == WC_STATUS_SUCCESS;
        SimControl::WaitForEvents(2000);
        m_source->RunMonitorCycle();
        return ok;
    }

    Zelcore* m_client = nullptr;
    std::unique_ptr<WmStatusSourceClient> m_source;
};

// A world without any adapter.
class NoAdapterUiTest : public SimUiTest {
protected:
    // Keeps the base world with its quick steps and only empties its adapter list.
    SimWorld World() override {
        SimWorld world = SimUiTest::World();
        world.adapters.clear();
        return world;
    }
};
