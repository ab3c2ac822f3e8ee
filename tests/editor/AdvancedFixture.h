/*
 * Gives each Advanced page test its own ZELVO_ROOT, a simulated adapter with chosen capabilities
 * and a machine hive, plus a prompt that plays back scripted answers. SetUp makes the directories
 * and a default profile. Adapter() writes the world file, resets the simulation and loads the
 * client library once. WModeSelect() writes the hive, and TearDown releases what Adapter() loaded.
 */
#pragma once
// What the Advanced page tests share: a fresh ZELVO_ROOT, the simulated client library on a world
// whose adapter has the capabilities a test names (read back through the library, as the program
// fills the editor's adapter record), the machine hive, and scripted answers to the page's questions.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zelcore/WcProfileData.h"
#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/editor/WgConfigAdvancedPrompt.h"
#include "zelgui/editor/WgVirtualAdapter.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace advanced {

// Short names for the library's wireless mode bits, used to build capability and profile masks.
constexpr uint32_t A = WC_WIRELESS_MODE_A, VA = WC_WIRELESS_MODE_VELA_A, B = WC_WIRELESS_MODE_B, G = WC_WIRELESS_MODE_G,
                   VG = WC_WIRELESS_MODE_VELA_G, PS = WC_WIRELESS_MODE_PS_MASK;

// Answers the page's questions from a script and records every note and question, in order.
class ScriptedPrompt : public WgConfigAdvancedPrompt {
public:
    explicit ScriptedPrompt(std::vector<bool> answers = {}) : m_answers(std::move(answers)) {}
    void Tell(unsigned textId, unsigned captionId) override { shown.push_back({textId, captionId}); }
    // Records the question before answering. A question beyond the script fails the test and
    // answers false.
    bool Ask(unsigned textId, unsigned captionId) override {
        shown.push_back({textId, captionId});
        // Answers are used in order, one per Ask; Tell does not use any.
        if (m_next >= m_answers.size()) {
            ADD_FAILURE() << "unexpected question " << textId;
            return false;
        }
        return m_answers[m_next++];
    }
    std::vector<unsigned> Texts() const {
        std::vector<unsigned> ids;
        for (const auto& [text, caption] : shown) ids.push_back(text);
        return ids;
    }
    std::vector<std::pair<unsigned, unsigned>> shown;

private:
    std::vector<bool> m_answers;
    size_t m_next = 0;
};

class AdvancedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Names the root after the process id and the test, so concurrent or repeated runs do not
        // share files. remove_all clears any leftovers.
        m_root =
            std::filesystem::temp_directory_path() / ("zelvo-advanced-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "registry");
        std::filesystem::create_directories(m_root / "zelcore");
        setenv("ZELVO_ROOT", m_root.c_str(), 1);
        // The default profile has modes a|b|g, ad hoc on b and one SSID.
        profile.wirelessModes = A | B | G;
        profile.adHocMode = B;
        profile.ssid = {"Home", "", ""};
    }
    void TearDown() override {
        // Clears failures a test scheduled with FailNext. The utility is released before the
        // client, and the client root is unset before the client is released.
        SimControl::ClearFailures();
        if (utility) utility->Release();
        WgClientRoot::Set(nullptr);
        if (client) client->Release();
        std::filesystem::remove_all(m_root);
    }

    // The simulated adapter with these capabilities; the editor's adapter record as the program
    // fills it from the library.
    void Adapter(uint32_t infra, uint32_t adHoc, uint32_t security, const char* country = "US") {
        SimWorld world = SimDefaultWorld::Build();
        world.adapters[0].infraModes = infra;
        world.adapters[0].adHocModes = adHoc;
        world.adapters[0].securityCaps = security;
        world.adapters[0].country = country;
        std::ofstream(m_root / "zelcore" / "world.json") << SimWorldParser::Write(world);
        SimControl::Reset();
        if (!client) {
            client = WcLoadAPI2(0, nullptr);
            ASSERT_NE(client, nullptr);
            WgClientRoot::Set(client);
            ASSERT_EQ(client->GetUtility(&utility, 0), WC_STATUS_SUCCESS);
        }
        ASSERT_EQ(utility->GetAdapterCapabilities(nullptr, &adapter.capabilities), WC_STATUS_SUCCESS);
        adapter.countryCode = QString::fromUtf8(country);
    }

    void WModeSelect(uint32_t value) {
        // Writes the machine hive with WModeSelect as a hex dword; B is written in hex.
        std::ofstream(m_root / "registry" / "HKEY_LOCAL_MACHINE.reg")
            << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n"
            << "\"WModeSelect\"=dword:" << std::hex << value << "\n";
    }

    // Static WEP here means PSK with wpaMode 0 and one 40-bit key in slot 0.
    static void StaticWep(WcProfileData& p) {
        p.securityType = WC_SECURITY_PSK;
        p.wpaMode = 0;
        p.wepKey[0] = {"0123456789", 40};
    }
    // WPA is PSK with wpaMode 1 and a passphrase.
    static void WpaPassphrase(WcProfileData& p) {
        p.securityType = WC_SECURITY_PSK;
        p.wpaMode = 1;
        p.passphrase = "correct horse";
    }

    std::filesystem::path m_root;
    // Null until the first Adapter call; TearDown releases only what was loaded.
    Zelcore* client = nullptr;
    WcUtility* utility = nullptr;
    WgVirtualAdapter adapter;
    WcProfileData profile;
};

}  // namespace advanced
