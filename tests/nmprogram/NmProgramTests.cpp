// The real program with ZELVO_CLIENT=nm against the NetworkManager mock on a private bus: the
// Current Status page and the tray show the mock's network, the networks in range (also one that
// only a scan brings) reach the window, and the tray picture follows the access point's strength.
// What the program shows is read from its view log (ZELVO_VIEW_LOG).
// GLib first: Qt's "signals" keyword would break its headers.
#include "tests/nm/NmMockBus.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <memory>

#include "tests/startup/StartupTestSupport.h"
#include "tools/zelvo-shots/NmMockWorld.h"

namespace {

const std::string kBin = ZELVO_TEST_BIN_DIR;

constexpr uint32_t kActivated = 100;
constexpr uint32_t kPrivacy = 0x1;
constexpr uint32_t kRsnPskCcmp = 0x188;
// Tray pictures of the general set.
constexpr unsigned kPoor = 8055, kExcellent = 8058;

// One reading of the view log: the tray, the page's values by name, the networks by name.
struct View {
    unsigned picture = 0;
    std::string tooltip;
    std::string page;
    std::map<std::string, std::string> values;
    std::map<std::string, int> bars;
    std::map<std::string, std::vector<std::string>> networks;  // name -> BSSID, channel, signal
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            fields.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            const char c = line[++i];
            fields.back() += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            fields.back() += line[i];
        }
    }
    return fields;
}

View ReadView(const std::string& path) {
    View view;
    for (const std::string& line : ReadLines(path)) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "tray" && f.size() == 3) {
            view.picture = static_cast<unsigned>(std::stoul(f[1]));
            view.tooltip = f[2];
        } else if (f[0] == "page" && f.size() == 2) {
            view.page = f[1];
        } else if (f[0] == "value" && f.size() == 3) {
            view.values[f[1]] = f[2];
        } else if (f[0] == "bar" && f.size() == 3) {
            view.bars[f[1]] = std::stoi(f[2]);
        } else if (f[0] == "network" && f.size() == 5) {
            view.networks[f[1]] = {f[2], f[3], f[4]};
        }
    }
    return view;
}

class NmProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.StartBus()) << m_bus.Error();
        ASSERT_TRUE(m_bus.StartMock()) << m_bus.Error();
        m_device = m_bus.AddWifi("wlzv0", "wlzv0", kActivated, "02:1B:44:11:3A:B7");
        ASSERT_FALSE(m_device.empty()) << m_bus.Error();
        MockAccessPoint home{"1", "HomeNet", "00:11:22:33:44:01", kPrivacy, 0, kRsnPskCcmp, 2437, 130000, 2, 95};
        MockAccessPoint cafe{"2", "CafeFree", "00:11:22:33:44:02", 0, 0, 0, 5180, 54000, 2, 48};
        MockAccessPoint office{"3", "Office", "00:11:22:33:44:03", kPrivacy, 0, kRsnPskCcmp, 2412, 54000, 2, 30};
        ASSERT_TRUE(m_bus.AddAccessPoints(m_device, {home, cafe, office})) << m_bus.Error();
        // In range only once someone asks for a scan.
        MockAccessPoint late{"4", "LateNet", "00:11:22:33:44:04", 0, 0, 0, 5745, 54000, 2, 60};
        ASSERT_TRUE(m_bus.AddAccessPoints(m_device, {late}, true)) << m_bus.Error();
        m_home = home.Path();
        ASSERT_TRUE(m_bus.SetActiveAccessPoint(m_device, m_home, 130000)) << m_bus.Error();
        ASSERT_TRUE(m_bus.SetIpConfig(m_device, {"192.168.77.23/24"}, {})) << m_bus.Error();

        std::filesystem::create_directories(root / "app");
        for (const char* name : {"nm", "oemres.so"})
            std::filesystem::create_symlink(kBin + "/" + name, root / (std::string("app/") + name));
        WriteFile(root / "registry/HKEY_LOCAL_MACHINE.reg", MachineHive({{"DebugMode", 1}, {"ShowTray", 1}}));
        ASSERT_TRUE(NmMockWorld::WriteCounters(root / "sys", "wlzv0", 1000, 2000));
    }

    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->terminate();
            if (!m_program->waitForFinished(30000)) m_program->kill();
            m_program->waitForFinished(5000);
        }
    }

    void StartProgram() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVO_CLIENT", "nm");
        env.insert("ZELVO_ROOT", QString::fromStdString(root.Path()));
        env.insert("ZELVO_APPDIR", QString::fromStdString(root / "app"));
        env.insert("ZELVO_MESSAGEBOX_LOG", QString::fromStdString(root / "boxes.txt"));
        env.insert("ZELVO_VIEW_LOG", QString::fromStdString(root / "view.txt"));
        // The mock's bus stands in for the system bus (NmMockBus set it in this process).
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLocal8Bit(std::getenv("DBUS_SYSTEM_BUS_ADDRESS")));
        // The interface's kernel counters, from a folder standing in for /sys.
        env.insert("ZELVO_SYSFS_ROOT", QString::fromStdString(root / "sys"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program->setStandardOutputFile(QProcess::nullDevice());
        m_program->start(QString::fromStdString(kBin + "/Zelvo"), {});
        ASSERT_TRUE(m_program->waitForStarted(10000));
    }

    // Waits for a view the condition accepts; the last one read either way.
    View WaitForView(const std::function<bool(const View&)>& accept, int timeoutMs = 60000) {
        View view;
        SpinUntil(
            [&] {
                view = ReadView(root / "view.txt");
                return accept(view) || m_program->state() == QProcess::NotRunning;
            },
            timeoutMs);
        return view;
    }

    std::string Diagnosis() {
        return ReadFile(root / "view.txt") + "\n--- library log\n" + ReadFile(root / "zelcore.log") + "\n--- trace\n" +
               ReadFile(root / "Zelvo.txt") + "\n--- library trace\n" + ReadFile(root / "wmapp.txt");
    }

    FreshRoot root;
    NmMockBus m_bus;
    std::string m_device;
    std::string m_home;
    std::unique_ptr<QProcess> m_program;
};

TEST_F(NmProgram, TheCurrentStatusPageAndTheTrayShowTheMocksNetworkAndTheNetworksInRange) {
    StartProgram();
    View view = WaitForView([](const View& v) {
        return v.values.count("IP Address:") && !v.values.at("IP Address:").empty() && v.networks.count("LateNet");
    });
    ASSERT_TRUE(m_program->state() == QProcess::Running) << Diagnosis();
    EXPECT_EQ(view.page, "Current Status") << Diagnosis();
    // The link, its channel (2437 MHz), its address and a strong signal, as the mock has them.
    EXPECT_EQ(view.values["Link Status:"], "Associated") << Diagnosis();
    EXPECT_EQ(view.values["Current Channel:"], "6") << Diagnosis();
    EXPECT_EQ(view.values["IP Address:"], "192.168.77.23") << Diagnosis();
    EXPECT_GE(view.bars["Signal Strength:"], 90) << Diagnosis();
    EXPECT_EQ(view.values["Radio Status:"], " ") << Diagnosis();
    // The tray names the network and shows the strong picture.
    EXPECT_EQ(view.picture, kExcellent) << Diagnosis();
    EXPECT_NE(view.tooltip.find("\nHomeNet\nAssociated\n"), std::string::npos) << view.tooltip;
    EXPECT_NE(view.tooltip.find("wlzv0"), std::string::npos) << view.tooltip;
    EXPECT_NE(view.tooltip.find("192.168.77.23"), std::string::npos) << view.tooltip;
    // Every access point of the device, the late one brought by the program's own scan request.
    ASSERT_EQ(view.networks.size(), 4u) << Diagnosis();
    const std::vector<std::vector<std::string>> expected = {{"HomeNet", "00-11-22-33-44-01", "6"},
                                                            {"CafeFree", "00-11-22-33-44-02", "36"},
                                                            {"Office", "00-11-22-33-44-03", "1"},
                                                            {"LateNet", "00-11-22-33-44-04", "149"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e[0]);
        ASSERT_TRUE(view.networks.count(e[0]));
        EXPECT_EQ(view.networks[e[0]][0], e[1]);
        EXPECT_EQ(view.networks[e[0]][1], e[2]);
    }
    // A stronger access point has the larger signal.
    EXPECT_GT(std::stoi(view.networks["HomeNet"][2]), std::stoi(view.networks["Office"][2]));
    EXPECT_EQ(ReadFile(root / "boxes.txt"), "");
    // The program ends as from its window's close, leaving nothing behind.
    m_program->terminate();
    ASSERT_TRUE(m_program->waitForFinished(30000));
    EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program->exitCode(), 0);
}

TEST_F(NmProgram, TheTrayPictureFollowsTheAccessPointsStrength) {
    StartProgram();
    View view = WaitForView([](const View& v) { return v.picture == kExcellent; });
    ASSERT_EQ(view.picture, kExcellent) << Diagnosis();

    ASSERT_TRUE(m_bus.UpdateAccessPoint(m_home, "HomeNet", 12)) << m_bus.Error();
    view = WaitForView([](const View& v) { return v.picture == kPoor; });
    EXPECT_EQ(view.picture, kPoor) << Diagnosis();
    // The page follows the same reading.
    EXPECT_LT(view.bars["Signal Strength:"], 20) << Diagnosis();

    ASSERT_TRUE(m_bus.UpdateAccessPoint(m_home, "HomeNet", 95)) << m_bus.Error();
    view = WaitForView([](const View& v) { return v.picture == kExcellent; });
    EXPECT_EQ(view.picture, kExcellent) << Diagnosis();
    EXPECT_GE(view.bars["Signal Strength:"], 90) << Diagnosis();

    // Out of range: the link is gone and the tray shows it.
    ASSERT_TRUE(m_bus.SetActiveAccessPoint(m_device, "/", 0)) << m_bus.Error();
    ASSERT_TRUE(m_bus.SetDeviceState(m_device, 30, 0)) << m_bus.Error();
    view = WaitForView([](const View& v) { return v.picture == 8053; });
    EXPECT_EQ(view.picture, 8053u) << Diagnosis();
    EXPECT_EQ(view.values["Link Status:"], "Not Associated") << Diagnosis();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
