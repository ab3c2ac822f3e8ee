/*
 * Gives each zelcore test its own temporary ZELVO_ROOT and an optional world file written there.
 * The simulator is then reset and the client library loaded from that root, and the fixture takes
 * the manager, utility and profile manager from the loaded root. When the manager reports at least
 * one adapter, the first adapter and its driver and config are fetched too; otherwise those stay
 * null. EventSink and ManagerSink are called by the library and push into a Recorder, whose mutex
 * and condition variable let the test thread block until a predicate over what was recorded holds
 * or a timeout passes. TearDown unregisters both sinks, releases the adapter, manager, utility and
 * root, resets the simulator and deletes the directory.
 */
#pragma once
// A fresh ZELVO_ROOT per test, the client library loaded the way the program loads it, and sinks
// that record what the library delivers.
#include <gtest/gtest.h>
#include "tests/support/Deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcAdapterDriver.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/WcUtility.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"

// One status callback as the library delivered it; extra is empty when the library passed a null
// string, so null and an empty string stay distinguishable.
struct RecordedEvent {
    uint32_t type;
    uint32_t status;
    std::optional<std::string> extra;
};

// Waits with a deadline for what another thread records.
template <typename T>
class Recorder {
public:
    // The lock is released before notify_all, so woken waiters do not at once block again on a
    // mutex this thread still holds.
    void Add(T item) {
        {
            std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(item));
        }
        m_cv.notify_all();
    }
    // Returns a copy taken under the lock, so the caller can iterate it while a library thread
    // keeps adding.
    std::vector<T> Items() {
        std::lock_guard lock(m_mutex);
        return m_items;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }
    // wait_for re-checks done under the lock on every notify and on spurious wakeups, so items
    // recorded before the call count too; it returns false only if the timeout passes with done
    // still false. done runs with the mutex held, so it must not call back into this Recorder.
    bool WaitFor(const std::function<bool(const std::vector<T>&)>& done, int timeoutMs = 5000) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done(m_items); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<T> m_items;
};

class EventSink : public WcAdapterEventSink {
public:
    // The adapter argument is dropped, so events from different adapters are recorded together and
    // cannot be told apart.
    void OnStatusEvent(uint32_t type, uint32_t status, const char* extra, WcAdapter*) override {
        events.Add({type, status, extra ? std::optional<std::string>(extra) : std::nullopt});
    }
    // Matches type and status together anywhere in the history, so an event recorded before the
    // call also satisfies it; call events.Clear() first to wait for a new one only.
    bool WaitForEvent(uint32_t type, uint32_t status, int timeoutMs = 5000) {
        return events.WaitFor(
            [&](const std::vector<RecordedEvent>& all) {
                for (const auto& e : all)
                    if (e.type == type && e.status == status) return true;
                return false;
            },
            timeoutMs);
    }
    Recorder<RecordedEvent> events;
};

class ManagerSink : public WcAdapterManagerSink {
public:
    uint32_t GetVersion() override { return 1; }
    uint32_t OnAdapterEvent(uint32_t flags, WcAdapter*) override {
        flagsSeen.Add(flags);
        return 0;
    }
    // Succeeds when any recorded word shares any bit with flag, e.g. flag 0x6 matches a recorded
    // 0x4; with flag 0 it can only time out.
    bool WaitForFlag(uint32_t flag, int timeoutMs = 5000) {
        return flagsSeen.WaitFor(
            [&](const std::vector<uint32_t>& all) {
                for (uint32_t f : all)
                    if (f & flag) return true;
                return false;
            },
            timeoutMs);
    }
    Recorder<uint32_t> flagsSeen;
};

class ZelcoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelcore-test-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, which is why pattern is a writable array and not a
        // string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        setenv("ZELVO_ROOT", m_root.c_str(), 1);
        std::filesystem::create_directories(m_root + "/zelcore");
        // The world is written before the library is loaded so it is read at start; without
        // InitialWorld the directory holds no world file.
        if (auto world = InitialWorld()) WriteWorld(*world);
        SimControl::Reset();
        std::string error;
        root = ZelcoreLoader::Load(ZELCORE_TEST_LIBDIR, 0x20000, &error);
        ASSERT_NE(root, nullptr) << error;
        // A fatal assertion here ends SetUp only; gtest skips the test body but still runs
        // TearDown, which is why TearDown checks each pointer for null.
        ASSERT_EQ(root->GetAdapterManager(&manager, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(root->GetUtility(&utility, 0), WC_STATUS_SUCCESS);
        ASSERT_EQ(root->GetProfileManager(&profiles, 0), WC_STATUS_SUCCESS);
        uint32_t count = 0;
        // A world without adapters is allowed: adapter, driver and config then stay null, and
        // State and WaitForState must not be used.
        if (manager->GetAdapterCount(&count) == WC_STATUS_SUCCESS && count > 0) {
            ASSERT_EQ(manager->GetAdapter(0, &adapter), WC_STATUS_SUCCESS);
            ASSERT_EQ(adapter->GetAdapterDriver(&driver, 0), WC_STATUS_SUCCESS);
            ASSERT_EQ(adapter->GetAdapterConfig(&config, 0), WC_STATUS_SUCCESS);
        }
    }

    // Unregistering comes before Release because sink and managerSink are fixture members
    // destroyed with the fixture; the all-ones mask covers every flag the manager sink may have
    // been registered for.
    void TearDown() override {
        if (adapter) {
            adapter->UnregisterForEvents(&sink);
            adapter->Release();
        }
        if (manager) {
            manager->UnregisterForEvents(&managerSink, 0xFFFFFFFFu);
            manager->Release();
        }
        if (utility) utility->Release();
        if (root) root->Release();
        SimControl::Reset();
        std::filesystem::remove_all(m_root);
    }

    // The world written before the library starts; none means the built-in world.
    virtual std::optional<SimWorld> InitialWorld() { return std::nullopt; }

    // The built-in world with short connection steps, so tests do not wait long.
    static SimWorld QuickWorld() {
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 10;
        return world;
    }

    // Serialises a SimWorld struct; WriteWorldText takes hand-written or deliberately malformed
    // text instead.
    void WriteWorld(const SimWorld& world) { WriteWorldText(SimWorldParser::Write(world)); }

    // Replaces the file the way an editor would: a new file renamed over the old one.
    void WriteWorldText(const std::string& text) {
        // The temporary file is in the same directory, so the rename stays on one filesystem and a
        // reader finds either the old or the new world.json, never a half-written one.
        const std::string path = m_root + "/zelcore/world.json";
        {
            // The inner scope closes the stream, flushing the text before the rename.
            std::ofstream out(path + ".new", std::ios::binary);
            out << text;
        }
        std::filesystem::rename(path + ".new", path);
    }

    // A stored profile; `edit` fills in its network and secret.
    WcProfile* MakeProfile(const std::string& name, const std::function<void(WcProfileData&)>& edit) {
        WcProfile* profile = nullptr;
        // EXPECT_ and not ASSERT_ because ASSERT_ cannot be used in a function returning a
        // pointer; a failed create returns nullptr, which callers must check.
        EXPECT_EQ(profiles->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
        if (!profile) return nullptr;
        WcProfileData data;
        EXPECT_EQ(profile->GetData(&data), WC_STATUS_SUCCESS);
        // Name, infrastructure type and modes are filled in before edit runs, so edit can still
        // override any of them.
        data.profileName = name;
        data.networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
        data.wirelessModes = 0;
        edit(data);
        EXPECT_EQ(profile->SetData(&data), WC_STATUS_SUCCESS);
        return profile;
    }

    // Makes a WPA pre-shared-key profile; only the first of the three ssid strings is set, and
    // passphraseBits is the length in bits, e.g. 8 characters give 64.
    static void Psk(WcProfileData& d, const std::string& ssid, const std::string& passphrase) {
        d.ssid = {ssid, "", ""};
        d.securityType = WC_SECURITY_PSK;
        d.wpaMode = 1;
        d.encryptionOn = 1;
        d.passphrase = passphrase;
        d.passphraseBits = static_cast<uint32_t>(passphrase.size() * 8);
    }

    // Needs a non-null adapter; a failed GetState is recorded as a test failure and reads as 0.
    uint32_t State() {
        uint32_t state = 0;
        EXPECT_EQ(adapter->GetState(&state), WC_STATUS_SUCCESS);
        return state;
    }

    // Polls State until it equals wanted or the time runs out; a poll whose GetState fails adds a
    // failure but the waiting goes on.
    bool WaitForState(uint32_t wanted, int timeoutMs = 5000) {
        return Deadline::WaitUntil([&] { return State() == wanted; }, std::chrono::milliseconds(timeoutMs));
    }

    std::string m_root;
    Zelcore* root = nullptr;
    WcAdapterManager* manager = nullptr;
    WcUtility* utility = nullptr;
    WcProfileManager* profiles = nullptr;
    WcAdapter* adapter = nullptr;
    WcAdapterDriver* driver = nullptr;
    WcAdapterConfig* config = nullptr;
    // The sinks are members so they outlive every registration; tests register them and TearDown
    // unregisters them.
    EventSink sink;
    ManagerSink managerSink;
};

// Tests that drive connections use the built-in networks with short steps.
class QuickWorldTest : public ZelcoreTest {
protected:
    std::optional<SimWorld> InitialWorld() override { return QuickWorld(); }
};
