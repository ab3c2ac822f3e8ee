/*
 * Sets up each Profile Management test around a private root that holds a simulated world file, a
 * running app session and hooks that record message boxes, file dialogs and help requests. SetUp
 * fills m_root first, writes the world, resets SimControl, installs the hooks, begins the session
 * and waits until the adapter reads as usable. Tests queue answers in answers and chosenFiles
 * before acting, then call MakePage, which wires the page to the EditorScript and the MessageSink.
 * The helpers read and change profiles through the same store and adapter configuration the page
 * uses. TearDown destroys the page before the context, the session and the hooks.
 */
#pragma once
// The Profile Management page on the simulated client library: a fresh ZELVO_ROOT per test, the
// real adapter context over the library's built-in world, a profile context whose administrator
// settings and system answers a test may change, and the page with a scripted editor. Message
// boxes and file dialogs are recorded and answered from scripts; window messages the page posts
// are recorded.
#include <gtest/gtest.h>
#include "tests/support/Deadline.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SimAppSession.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "platform/WindowMessage.h"
#include "wmapp/app/WmAppConfig.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/profiles/WmConfigurationPage.h"
#include "wmapp/profiles/WmProfileContextConfig.h"
#include "wmapp/window/WmHelp.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/ZelcoreLoader.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimDefaultWorld.h"
#include "zelcore/sim/SimWorldParser.h"
#include "zelgui/editor/WgVirtualAdapter.h"
#include "zelgui/monitor/WgAdapterMonitorManager.h"
#include "zelgui/monitor/WgClientRoot.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The adapter context with the administrator's settings and the system's answers a test sets.
class TestProfileContext : public WmProfileContextConfig {
public:
    using WmProfileContextConfig::WmProfileContextConfig;

    // Install option answers keyed by option index; an index missing from the map falls through to
    // the base class.
    std::map<int, DWORD> options;
    // Left empty, the base class answers; once set, this value is returned instead.
    std::optional<DWORD> vendor;
    std::optional<DWORD> suppType;
    bool zeroConfig = false;

    DWORD GetInstallOption(int index) override {
        const auto it = options.find(index);
        return it != options.end() ? it->second : WmProfileContextConfig::GetInstallOption(index);
    }
    DWORD GetVendor() override { return vendor ? *vendor : WmProfileContextConfig::GetVendor(); }
    DWORD GetActiveSuppType() override { return suppType ? *suppType : WmProfileContextConfig::GetActiveSuppType(); }
    // Answered only from the field, never from the base class, so zero configuration reads as off
    // unless a test sets it.
    bool IsZeroConfigEnabled() override { return zeroConfig; }
};

// The window messages the page posts to its window.
class MessageSink : public QObject, public WindowMessageTarget {
public:
    // The base is given this QObject, so posted window messages arrive as Qt events in event()
    // below.
    MessageSink() : WindowMessageTarget(this) {}
    // Records the message number and wParam in arrival order and drops lParam; each message is
    // answered with 0.
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t) override {
        received.push_back({message, wParam});
        return 0;
    }
    // Window message events are handled first; any other event goes on to QObject.
    bool event(QEvent* e) override { return HandleWindowMessageEvent(e) || QObject::event(e); }
    std::vector<std::pair<unsigned, uintptr_t>> received;
};

// What the editor was opened with, and what it answers.
class EditorScript {
public:
    // One opening of the editor; the record is copied before the answer runs, so it holds what the
    // page passed in, not the user's edits.
    struct Call {
        WgVirtualAdapter adapter;
        WcProfileData record;
        bool inAutoList = false;
        int page = 0;
        bool waitCursor = false;
    };

    // Changes the record as the user would and answers OK (true) or Cancel (false).
    std::function<bool(WcProfileData&)> answer = [](WcProfileData&) { return false; };
    std::vector<Call> calls;

    // The lambda captures this, so the script must outlive every page given the runner; TearDown
    // resets the page first for that reason.
    WmProfileEditor::Runner Runner() {
        return [this](const WgVirtualAdapter& adapter, WcProfileData& record, bool inAutoList, int page, QWidget*) {
            // waitCursor notes whether an override cursor was showing when the editor opened.
            calls.push_back({adapter, record, inAutoList, page, QGuiApplication::overrideCursor() != nullptr});
            // The answer edits the page's own record by reference, so its changes reach the page
            // only when it returns true.
            return answer(record);
        };
    }
};

class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment comes first because m_root is read from it, and a failed ASSERT in SetUp
        // skips the test body.
        ASSERT_EQ(m_environment.Open("profiles", ZELVO_TEST_BINDIR), "");
        m_root = m_environment.Root();
        g_bTraceToFile = true;
        std::filesystem::create_directories(m_root + "/zelcore");
        // The world file is in place before SimControl is reset and before the session begins.
        WriteWorld(World());
        SimControl::Reset();
        // Every box is recorded; queued answers are used in order, and once the queue is empty the
        // request's default answer is given.
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            if (!answers.empty()) {
                const MessageBox::Answer answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return MessageBox::DefaultAnswer(request);
        });
        // An empty queue and an empty entry both cancel the dialog; either way the entry is
        // consumed, so later dialogs take later entries.
        FileDialog::SetTestHook([this](const FileDialog::Request& request) -> std::optional<QString> {
            fileRequests.push_back(request);
            if (chosenFiles.empty()) return std::nullopt;
            const QString path = chosenFiles.front();
            chosenFiles.pop_front();
            if (path.isEmpty()) return std::nullopt;
            return path;
        });
        // Help paths are only recorded and reported as opened.
        WmHelp::SetOpenHook([this](const QString& path) {
            helpOpened.push_back(path);
            return true;
        });
        ASSERT_EQ(session.Begin(ZELVO_TEST_BINDIR), "");
        config = session.Config();
        // The context wraps the session's configuration, so it is made only after Begin succeeds.
        context = std::make_unique<TestProfileContext>(*config);
        // The page asks whether the adapter can be used: its radio as the monitor last saw it.
        ASSERT_TRUE(SpinUntil([this] { return !config->IsAdapterUnavailable(); }));
        // Both objects are global accessors of WmAppConfig; the tests need them set once the
        // session runs.
        store = WmAppConfig::ProfileManager();
        adapterConfig = WmAppConfig::AdapterConfig();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(adapterConfig, nullptr);
    }

    void TearDown() override {
        // The page goes first because it holds a raw pointer to the context and uses the editor
        // script and sink, which are declared after it.
        page.reset();
        context.reset();
        session.End();
        // The pointer came from the session, so it is cleared once the session has ended.
        config = nullptr;
        MessageBox::SetTestHook({});
        FileDialog::SetTestHook({});
        WmHelp::SetOpenHook({});
        g_bTraceToFile = false;
        m_environment.Close();
    }

    // The built-in world with quick connection steps.
    virtual SimWorld World() {
        // Derived fixtures may override World; here the default world's step is 5 ms, so
        // connections settle quickly.
        SimWorld world = SimDefaultWorld::Build();
        world.stepMs = 5;
        return world;
    }

    void WriteWorld(const SimWorld& world) {
        const std::string path = m_root + "/zelcore/world.json";
        {
            // The stream is closed by the end of this block, so all text is flushed before the
            // rename.
            std::ofstream out(path + ".new", std::ios::binary);
            out << SimWorldParser::Write(world);
        }
        // Writing to a ".new" file and renaming means a reader finds either the old world or the
        // whole new one.
        std::filesystem::rename(path + ".new", path);
    }

    // Returns what Deadline::WaitUntil reports for the condition within the timeout, which
    // defaults to 10 seconds.
    static bool SpinUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return Deadline::WaitUntil(
            [&] {
                // Each check first delivers pending Qt events, so queued signals and posted
                // messages can change the state being waited for.
                QCoreApplication::processEvents();
                return done();
            },
            timeout);
    }

    // The page as the window makes it, set up.
    void MakePage() {
        // The page keeps a raw pointer to the context, which must outlive it.
        page = std::make_unique<WmConfigurationPage>(context.get());
        // The editor and sink are attached before EnsureInitialized, so anything the page does
        // while initializing already reaches them.
        page->SetEditorRunner(editor.Runner());
        page->SetNotifyTarget(&sink);
        page->EnsureInitialized();
    }

    // A record with the store's defaults under a name, for a network.
    WcProfileData Record(const std::string& name, const std::string& ssid = "HomeNet") {
        WcProfileData d;
        // EXPECT rather than ASSERT, so a failed read is reported and the record is still
        // returned.
        EXPECT_EQ(store->GetDefaultProfileData(&d), WC_STATUS_SUCCESS);
        d.profileName = name;
        // Only the first of the three network names is set; the other two are empty.
        d.ssid = {ssid, "", ""};
        return d;
    }
    // The default world's WPA2 network with its passphrase.
    WcProfileData HomeRecord(const std::string& name = "Home") {
        WcProfileData d = Record(name, "HomeNet");
        d.securityType = WC_SECURITY_PSK;
        d.wpaMode = 1;
        d.encryptionOn = 1;
        d.passphrase = "correct horse battery";
        // The length is counted in bytes and bits; the 21-byte passphrase gives 168.
        d.passphraseBits = static_cast<uint32_t>(d.passphrase.size() * 8);
        return d;
    }
    WcProfile* Store(const WcProfileData& d) {
        WcProfile* profile = nullptr;
        // A failed creation yields null; a failed SetData is reported with the name, but the
        // profile is still returned.
        EXPECT_EQ(store->CreateProfile(0, &profile), WC_STATUS_SUCCESS);
        if (!profile) return nullptr;
        EXPECT_EQ(profile->SetData(&d), WC_STATUS_SUCCESS) << d.profileName;
        return profile;
    }
    WcProfile* Find(const std::string& name) {
        WcProfile* profile = nullptr;
        // Null when no stored profile has this name.
        return store->GetProfileByName(name, &profile) == WC_STATUS_SUCCESS ? profile : nullptr;
    }
    WcProfileData Data(const std::string& name) {
        WcProfileData d;
        // An unknown name gives a default record plus a test failure.
        if (WcProfile* profile = Find(name)) EXPECT_EQ(profile->GetData(&d), WC_STATUS_SUCCESS);
        else ADD_FAILURE() << name << " is not stored";
        return d;
    }
    std::vector<std::string> StoreNames() {
        std::vector<std::string> names;
        WcProfile* profile = nullptr;
        // Walks the store until a call fails or yields no profile, so names come in the store's
        // own order.
        for (WcStatus s = store->GetFirstProfile(&profile); s == WC_STATUS_SUCCESS && profile;
             s = store->GetNextProfile(&profile)) {
            std::string name;
            profile->GetName(&name);
            names.push_back(name);
        }
        return names;
    }
    // The rows, pictures and selection of the test's page or of another one.
    QStringList Rows(const WmConfigurationPage* on = nullptr) const {
        // With no page given, reads the test's page; names come in row order.
        const WmConfigurationPage* p = on ? on : page.get();
        QStringList names;
        for (int i = 0; i < p->Model().Count(); ++i) names << p->Model().At(i).name;
        return names;
    }
    std::vector<unsigned> Icons() const {
        std::vector<unsigned> icons;
        for (int i = 0; i < page->Model().Count(); ++i) icons.push_back(page->Model().At(i).iconId);
        return icons;
    }
    bool Select(const QString& name) { return Select(page.get(), name); }
    static bool Select(WmConfigurationPage* p, const QString& name) { return p->SelectRow(p->Model().Find(name)); }
    std::string ActiveName() {
        std::string name;
        // An empty name means the query failed.
        return adapterConfig->GetActiveProfileName(&name) == WC_STATUS_SUCCESS ? name : std::string();
    }
    bool Activate(const std::string& name) {
        WcProfile* profile = Find(name);
        // False if the profile is not stored, if activation is refused, or if the active name does
        // not read back as this name within the timeout.
        return profile && adapterConfig->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) == WC_STATUS_SUCCESS &&
               SpinUntil([&] { return ActiveName() == name; });
    }
    // The automatic selection list, and automatic selection on or off.
    void SetAutoList(const std::vector<std::string>& names, bool on) {
        std::vector<WcProfile*> profiles;
        // Names that are not stored go into the list as null pointers.
        for (const std::string& name : names) profiles.push_back(Find(name));
        // An ASSERT here ends only this helper; the calling test goes on after the failure is
        // recorded.
        ASSERT_EQ(adapterConfig->SetAutoProfileList(profiles.data(), static_cast<uint32_t>(profiles.size())),
                  WC_STATUS_SUCCESS);
        ASSERT_EQ(adapterConfig->SetAPSActive(on ? 1 : 0), WC_STATUS_SUCCESS);
    }
    bool ApsOn() {
        uint32_t on = 0;
        // A failed query reads as off.
        return adapterConfig->IsAPSActive(&on) == WC_STATUS_SUCCESS && on != 0;
    }

    // Texts come from the same resource tables the page uses, so expectations follow those tables.
    static QString S(unsigned id) { return ResourceChain::Instance().LoadString(id); }
    static QString F(unsigned id, std::initializer_list<FormatArg> args) {
        return ResourceChain::Instance().FormatString(id, args);
    }
    QStringList BoxTexts() const {
        QStringList texts;
        for (const MessageBox::Request& box : boxes) texts << box.text;
        return texts;
    }
    std::string Trace() const {
        // Reads the trace file that SetUp switched on; a missing file gives an empty string.
        std::ifstream in(m_root + "/Zelvo.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The executable's folder as the page sees it.
    QString AppDir() const { return QString::fromStdString(m_root + "/app"); }

    // Declared first, so it is constructed before the session and destroyed after everything else.
    ProgramEnvironment m_environment;
    std::string m_root;
    SimAppSession session;
    WmAppConfig* config = nullptr;
    std::unique_ptr<TestProfileContext> context;
    std::unique_ptr<WmConfigurationPage> page;
    WcProfileManager* store = nullptr;
    WcAdapterConfig* adapterConfig = nullptr;
    // Declared after page, so it would be destroyed first; TearDown's explicit page.reset() keeps
    // that order harmless.
    EditorScript editor;
    MessageSink sink;
    std::vector<MessageBox::Request> boxes;
    std::deque<MessageBox::Answer> answers;
    std::vector<FileDialog::Request> fileRequests;
    std::deque<QString> chosenFiles;  // an empty entry cancels
    std::vector<QString> helpOpened;
};
