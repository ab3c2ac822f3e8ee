/*
 * Provides what the main window's pages share: a single initialisation run on first need, an
 * update request sent to the notify target when a page becomes active, and refreshes passed
 * through the monitor gate.
 */
#include "wmapp/window/WmAppPropPage.h"

#include "platform/ResourceChain.h"
#include "wmapp/window/WmMonitorGate.h"

WmAppPropPage::WmAppPropPage(unsigned captionStringId, QWidget* parent)
    : QWidget(parent), WmDialogBase(this), m_captionStringId(captionStringId) {
    SetCaption(ResourceChain::Instance().LoadString(captionStringId));
}

WmAppPropPage::~WmAppPropPage() = default;

bool WmAppPropPage::EnsureInitialized() {
    if (m_initialized) return true;
    // The flag is set before OnInitDialog runs, so it runs only once even if it returns false;
    // later calls return true.
    m_initialized = true;
    return OnInitDialog();
}

bool WmAppPropPage::OnSetActive() {
    EnsureInitialized();
    if (m_target) m_target->PostWindowMessage(WM_UPDATE_PAGE, 0, 0);
    return true;
}

bool WmAppPropPage::OnInitDialog() { return true; }

void WmAppPropPage::RequestRefresh() {
    if (m_gate) m_gate->RunOrDefer(this, [this] { RefreshPage(); });
    else RefreshPage();
}
