/*
 * Opens the program's manual either through the desktop's URL handler or through a process-wide
 * hook kept in a function-local static, which replaces the desktop when set. Context help adds a
 * "topic-" anchor built from the topic number, and the help service routes the GUI library's help
 * ids to that path. When the file is missing or cannot be opened, a trace line and a warning box
 * naming the path follow, and the call returns false.
 */
#include "wmapp/window/WmHelp.h"

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "platform/ZelvoPaths.h"
#include "wmapp/app/WmTrace.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr unsigned IDS_PRODUCT_NAME = 8100;
constexpr unsigned IDS_MANUAL_MISSING = 2727;

WmHelp::OpenHook& Hook() {
    static WmHelp::OpenHook hook;
    return hook;
}

class WmManualHelp : public WgHelpService {
public:
    bool ShowHelp(QWidget* parent, unsigned helpId) override { return WmHelp::OpenManualAt(parent, helpId); }
};

}  // namespace

QString WmHelp::ManualPath() {
    return QString::fromStdString(ZelvoPaths::AppDir()) + QStringLiteral("/manual/index.htm");
}

bool WmHelp::OpenFile(const QString& path) {
    if (Hook()) return Hook()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

WgHelpService& WmHelp::HelpService() {
    static WmManualHelp service;
    return service;
}

void WmHelp::SetOpenHook(OpenHook hook) { Hook() = std::move(hook); }

bool WmHelp::OpenManual(QWidget* parent) { return OpenManualAt(parent, 0); }

bool WmHelp::OpenManualAt(QWidget* parent, unsigned topic) {
    const QString path = ManualPath();
    if (QFileInfo(path).isFile()) {
        // Topic 0 means no anchor: the plain file goes through OpenFile, so the hook or the
        // desktop sees it there.
        if (topic == 0 && OpenFile(path)) return true;
        if (topic != 0) {
            // The topic is written in lower-case hex with no padding, so 0x20095 gives
            // "topic-20095".
            const QString anchor = QStringLiteral("topic-%1").arg(topic, 0, 16);
            if (Hook()) {
                if (Hook()(path + QLatin1Char('#') + anchor)) return true;
            } else {
                // The anchor is set as the URL's fragment; fromLocalFile would escape a '#'
                // appended to the path and treat it as part of the file name.
                QUrl url = QUrl::fromLocalFile(path);
                url.setFragment(anchor);
                if (QDesktopServices::openUrl(url)) return true;
            }
        }
    }
    // Reached when the file is missing or every open attempt failed.
    TracePrint("WmHelp::OpenManual() cannot open %s\n", path.toUtf8().constData());
    const ResourceChain& chain = ResourceChain::Instance();
    MessageBox::Show(chain.LoadString(IDS_PRODUCT_NAME), chain.FormatString(IDS_MANUAL_MISSING, {path}),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Warning, parent);
    return false;
}
