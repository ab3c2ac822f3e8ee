#include "ProfilePageShots.h"

#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/profiles/WmConfigurationPage.h"
#include "wmapp/profiles/WmProfileContextConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

// Stores a profile next to the ones the scene has; false when the store refuses it.
bool Store(WcProfileManager* store, const std::string& name, const std::string& ssid, int32_t networkType,
           bool locked) {
    WcProfile* profile = nullptr;
    WcProfileData d;
    if (store->CreateProfile(0, &profile) != WC_STATUS_SUCCESS || !profile || profile->GetData(&d) != WC_STATUS_SUCCESS)
        return false;
    d.profileName = name;
    d.ssid = {ssid, "", ""};
    d.networkType = networkType;
    if (networkType == WC_NETWORK_TYPE_ADHOC) d.preambleShortLong = 0;
    d.locked = locked ? 1 : 0;
    return profile->SetData(&d) == WC_STATUS_SUCCESS;
}

}  // namespace

void ProfilePageShots::Render(const Save& save) {
    // The page works over the program's adapter context, as in the main window.
    WmAppConfig config(WgClientRoot::Get());
    if (!config.Init() || !WmAppConfig::ProfileManager()) return;
    WcProfileManager* store = WmAppConfig::ProfileManager();
    Store(store, "Workshop", "PeerLink", WC_NETWORK_TYPE_ADHOC, false);
    Store(store, "Corporate", "CorpWLAN", WC_NETWORK_TYPE_INFRASTRUCTURE, true);
    WmProfileContextConfig context(config);
    {
        // The page inside a window margin, as the main window frames it.
        QWidget window;
        auto* frame = new QVBoxLayout(&window);
        frame->setContentsMargins(10, 10, 10, 10);
        auto* tabs = new QTabWidget(&window);
        frame->addWidget(tabs);
        auto* page = new WmConfigurationPage(&context);
        page->EnsureInitialized();
        tabs->addTab(page, page->Caption());
        window.resize(580, 460);
        window.show();
        QApplication::processEvents();
        save(window.grab().toImage(), QStringLiteral("WmConfigurationPage-Active"));
        page->SelectRow(page->Model().Find(QStringLiteral("Corporate")));
        QApplication::processEvents();
        save(window.grab().toImage(), QStringLiteral("WmConfigurationPage-Locked"));
    }
    config.DeInit();
}
