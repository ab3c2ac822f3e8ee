// zelvo-shots OUTDIR: renders the main window on each of its pages, the pages alone, the Preferences and Advanced
// Statistics dialogs, the Connection Status window, the profile editor's Advanced page, the Profile Management page
// with its profiles, the tray pictures, the tray menu, the list of networks and its column settings, the client
// software and wireless service dialogs and a radio message on the simulated
// adapter (connected to its WPA2 network) to PNG files in OUTDIR, one per window, named after the window's class.
// zelvo-shots --nm OUTDIR: the windows that show the adapter, on the client library over NetworkManager, with
// python3-dbusmock playing NetworkManager on a private bus (NmMockWorld).
// Runs without a display.
#ifdef ZELVO_SHOTS_NM
// GLib first: Qt's "signals" keyword would break its headers.
#include "NmMockWorld.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientSoftwareShots.h"
#include "EditorShots.h"
#include "NetworkShots.h"
#include "ProfilePageShots.h"
#include "ShotWorld.h"
#include "StatusDialogShots.h"
#include "platform/FakeTrayIcon.h"
#include "platform/ResourceChain.h"
#include "wmapp/profiles/WmConfigurationPage.h"
#include "wmapp/status/WmAdvancedStatistics.h"
#include "wmapp/status/WmConnectionStatus.h"
#include "wmapp/status/WmConnectionStatusBadgeSourceClient.h"
#include "wmapp/status/WmDisplaySettingsDlg.h"
#include "wmapp/status/WmHistoryPage.h"
#include "wmapp/status/WmLinkStatusPage.h"
#include "wmapp/status/WmStatisticsPage.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "wmapp/tray/WmTrayIcon.h"
#include "wmapp/tray/WmTrayMenu.h"
#include "wmapp/tray/WmTrayPreferences.h"
#include "wmapp/tray/WmTrayPreferencesDlg.h"
#include "wmapp/window/WmAppPropSheet.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/editor/WgWepKeysDlg.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgSettings.h"

namespace {

QString g_outDir;
int g_failures = 0;

void Save(const QImage& image, const QString& name) {
    const QString path = g_outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "zelvo-shots: cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

QImage Grab(QWidget* widget) {
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

// The pages as the main window holds them, each photographed while it is the current tab.
void RenderPages(WmStatusSourceClient* source, const std::vector<std::string>& events) {
    // The sheet inside a window margin, as the main window frames it.
    QWidget window;
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(10, 10, 10, 10);
    auto* tabs = new QTabWidget(&window);
    frame->addWidget(tabs);
    QTabWidget& sheet = *tabs;
    auto* status = new WmLinkStatusPage(source);
    auto* configuration = new WmConfigurationPage;
    auto* statistics = new WmStatisticsPage(source);
    auto* history = new WmHistoryPage;
    const std::vector<std::pair<WmAppPropPage*, QString>> pages = {{status, "WmLinkStatusPage"},
                                                                   {configuration, "WmConfigurationPage"},
                                                                   {statistics, "WmStatisticsPage"},
                                                                   {history, "WmHistoryPage"}};
    for (const auto& [page, name] : pages) {
        page->EnsureInitialized();
        sheet.addTab(page, page->Caption());
    }
    for (const std::string& line : events) history->AddEvent(QString::fromStdString(line));
    window.resize(580, 460);
    for (const auto& [page, name] : pages) {
        sheet.setCurrentWidget(page);
        page->RefreshPage();
        Save(Grab(&window), name);
    }
}

// Every tray picture at the sizes panels use, with its number and tooltip.
void RenderTrayPictures() {
    const unsigned ids[] = {8052, 8053, 8054, 8055, 8056, 8057, 8058, 8060, 8061, 8062, 8063,
                            8064, 8065, 8066, 8067, 8068, 8069, 8070, 8071, 8072, 8073};
    const int sizes[] = {16, 22, 32};
    const int rowHeight = 40, left = 12, textLeft = 12 + 3 * 44;
    const QPalette palette = QApplication::palette();
    QImage sheet(560, 24 + rowHeight * static_cast<int>(std::size(ids)) + 12, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(palette.color(QPalette::Window));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = QApplication::font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette.color(QPalette::WindowText));
    for (size_t i = 0; i < std::size(sizes); ++i)
        p.drawText(QRect(left + static_cast<int>(i) * 44, 4, 40, 18), Qt::AlignCenter, QString::number(sizes[i]));
    p.drawText(QRect(textLeft, 4, 400, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Picture"));
    p.setFont(QApplication::font());
    int y = 24;
    for (unsigned id : ids) {
        if ((y / rowHeight) % 2 == 0)
            p.fillRect(QRect(0, y, sheet.width(), rowHeight), palette.color(QPalette::AlternateBase));
        // Dark tiles show the pictures as most panels do.
        for (size_t i = 0; i < std::size(sizes); ++i) {
            const int s = sizes[i];
            const QRect tile(left + static_cast<int>(i) * 44, y + 2, 40, 36);
            p.fillRect(tile, QColor(0x30, 0x30, 0x34));
            const QImage icon = ResourceChain::Instance().LoadIconImage(id, s);
            if (!icon.isNull()) p.drawImage(QPoint(tile.center().x() - s / 2 + 1, tile.center().y() - s / 2 + 1), icon);
        }
        p.setPen(palette.color(QPalette::WindowText));
        p.drawText(QRect(textLeft, y, 400, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1   %2").arg(id).arg(ResourceChain::Instance().LoadString(id)));
        y += rowHeight;
    }
    p.end();
    Save(sheet, QStringLiteral("WmTrayIcon"));
}

void RenderTrayMenu(WmStatusSourceClient* source, WmTrayPreferences& preferences) {
    QMenu menu;
    std::vector<std::string> names;
    if (!WmTrayMenu::BuildMenu(&menu, *source, preferences, true, false, &names)) {
        ++g_failures;
        return;
    }
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    Save(menu.grab().toImage(), QStringLiteral("WmTrayMenu"));
    // The profile choice as it opens beside the menu (a library without profiles offers none).
    for (QAction* action : menu.actions()) {
        if (action->menu() && !action->menu()->isEmpty() &&
            action->text() == ResourceChain::Instance().LoadString(2203)) {
            action->menu()->popup(QPoint(0, 0));
            QApplication::processEvents();
            Save(action->menu()->grab().toImage(), QStringLiteral("WmTrayMenu-SelectProfile"));
            action->menu()->hide();
        }
    }
    menu.hide();
}

void RenderPreferences(WmTrayPreferences& preferences) {
    WmTrayPreferencesDlg dlg(&preferences);
    dlg.OnInitDialog();
    Save(Grab(&dlg), QStringLiteral("WmTrayPreferencesDlg"));
    dlg.hide();
}

// The Advanced Statistics dialog over the connected adapter's counters.
void RenderAdvancedStatistics(WmStatusSourceClient* source) {
    source->RunMonitorCycle();
    WmAdvancedStatistics dlg(source);
    Save(Grab(&dlg), QStringLiteral("WmAdvancedStatistics"));
    dlg.accept();
}

// The Connection Status window over the connected adapter, with its band badge.
void RenderConnectionStatus(WmStatusSourceClient* source) {
    source->RunMonitorCycle();
    WmConnectionStatusBadgeSourceClient badges(WgClientRoot::Get(), source->Adapter());
    WmConnectionStatus dlg(source, &badges);
    Save(Grab(&dlg), QStringLiteral("WmConnectionStatus"));
    dlg.accept();
}

// The Display Settings dialog on the monitor's state, as Options opens it.
void RenderDisplaySettings(WmStatusSourceClient* source) {
    WmDisplaySettingsDlg dlg;
    if (WgAdapterMonitor* monitor = source->Monitor()) dlg.SetState(monitor->GetMonitorState());
    dlg.OnInitDialog();
    Save(Grab(&dlg), QStringLiteral("WmDisplaySettingsDlg"));
    dlg.hide();
}

// The real main window, with its menu bar, photographed once per page. The Events History page
// is switched on for the picture; the tray icon is a recording one (no panel offscreen).
void RenderMainWindow(WmStatusSourceClient* source, const std::vector<std::string>& events) {
    WgSettings::SetMachineDword(WgSettings::Machine::DisplayHistory.name, 1, true);
    WmAppPropSheet::Parts parts;
    parts.sharedSource = source;
    parts.trayIcon = std::make_unique<FakeTrayIcon>();
    WmAppPropSheet sheet(ResourceChain::Instance().LoadString(8102), std::move(parts));
    sheet.OnInitDialog();
    for (const std::string& line : events) sheet.OnAdapterStatusEvent(line.c_str());
    sheet.OnTimer(WmAppPropSheet::TIMER_ID);
    QTabWidget* tabs = sheet.Sheet();
    for (int i = 0; i < tabs->count(); ++i) {
        auto* page = qobject_cast<WmAppPropPage*>(tabs->widget(i));
        if (!page) continue;
        tabs->setCurrentIndex(i);
        page->RefreshPage();
        QApplication::processEvents();
        Save(sheet.grab().toImage(),
             QStringLiteral("WmAppPropSheet-") + QString::fromUtf8(page->metaObject()->className()));
    }
    sheet.reject();
}

// The pre-shared key dialogs: a stored key masked, and a second key being typed in clear.
void RenderKeyDialogs() {
    WgWepKeysDlg wep;
    wep.m_keys = {QStringLiteral("0123456789ABCDEF0123456789"), QString(), QString(), QString()};
    wep.m_keySizes = {104, 40, 40, 40};
    wep.m_txKey = 0;
    wep.OnInitDialog();
    wep.show();
    QWidget* second = wep.Control(WgWepKeysDlg::KeyEditId(1));
    second->setFocus();
    for (QChar c : QStringLiteral("1a2b3c4d5e")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(second, &press);
    }
    Save(Grab(&wep), QStringLiteral("WgWepKeysDlg"));
    wep.reject();

    WgPassphraseDlg passphrase;
    passphrase.m_passphrase = QStringLiteral("correct horse battery staple");
    Save(Grab(&passphrase), QStringLiteral("WgPassphraseDlg"));
    passphrase.reject();
}

void UseNativeLook(QApplication& app) {
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style) return;
    app.setStyle(style);
    QPalette palette = style->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xF6, 0xF5, 0xF4));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xEE, 0xED, 0xEC));
    palette.setColor(QPalette::Button, QColor(0xF1, 0xF0, 0xEE));
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    app.setPalette(palette);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(10);
    app.setFont(font);
}

}  // namespace

int main(int argc, char** argv) {
    // An option other than --nm (--help, -h) is not a folder to fill with pictures.
    const bool nm = argc == 3 && std::strcmp(argv[1], "--nm") == 0;
    const char* outDir = argc == 2 ? argv[1] : nm ? argv[2] : nullptr;
    if (!outDir || outDir[0] == '-') {
        std::fprintf(stderr, "usage: zelvo-shots [--nm] OUTDIR\n");
        return 2;
    }
#ifdef ZELVO_SHOTS_NM
    std::unique_ptr<NmMockWorld> nmWorld;
    std::string error;
    if (nm) {
        nmWorld = std::make_unique<NmMockWorld>();
        if (!nmWorld->Start(&error)) {
            std::fprintf(stderr, "zelvo-shots: the NetworkManager mock: %s\n", error.c_str());
            return 1;
        }
        setenv("ZELVO_CLIENT", "nm", 1);
    }
#else
    std::string error;
    if (nm) {
        std::fprintf(stderr, "zelvo-shots: built without the NetworkManager client library (libnm)\n");
        return 1;
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseNativeLook(app);
    g_outDir = QFileInfo(QString::fromLocal8Bit(outDir)).absoluteFilePath();
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "zelvo-shots: cannot make %s\n", qPrintable(g_outDir));
        return 1;
    }

    ShotWorld world;
    std::function<bool(std::string*)> join;
#ifdef ZELVO_SHOTS_NM
    if (nm) join = [&](std::string* e) { return nmWorld->Connect(e); };
#endif
    if (!world.Open(QCoreApplication::applicationDirPath().toStdString(), &error) || !world.Connect(&error, join)) {
        std::fprintf(stderr, "zelvo-shots: %s\n", error.c_str());
        return 1;
    }
    WmTrayPreferences preferences(world.Source());
#ifdef ZELVO_SHOTS_NM
    if (nm) {
        // NetworkManager counts bytes only once the library asked for its statistics refresh.
        for (int i = 0; i < 100 && !nmWorld->Bus().SetTraffic(nmWorld->Device(), 48213377, 391004522); ++i) {
            world.Source()->RunMonitorCycle();
            QThread::msleep(50);
        }
        const std::vector<std::string> events = world.EventLines();
        RenderPages(world.Source(), events);
        RenderTrayMenu(world.Source(), preferences);
        RenderAdvancedStatistics(world.Source());
        RenderConnectionStatus(world.Source());
        StatusDialogShots::Render(world.Source(), Save);
        RenderMainWindow(world.Source(), events);
        NetworkShots::Render(Save);
        return g_failures == 0 ? 0 : 1;
    }
#endif
    RenderPages(world.Source(), world.EventLines());
    RenderTrayPictures();
    RenderTrayMenu(world.Source(), preferences);
    RenderPreferences(preferences);
    RenderAdvancedStatistics(world.Source());
    RenderConnectionStatus(world.Source());
    StatusDialogShots::Render(world.Source(), Save);
    RenderDisplaySettings(world.Source());
    RenderMainWindow(world.Source(), world.EventLines());
    RenderKeyDialogs();
    EditorShots::Render(Save);
    NetworkShots::Render(Save);
    ProfilePageShots::Render(Save);
    ClientSoftwareShots::Render(world.Source(), Save);
    return g_failures == 0 ? 0 : 1;
}
