/*
 * Implements the radio toggle's context over the WmAppConfig singleton and its chosen adapter,
 * checked again at each call. Messages are boxes over a guarded owner, and waits run on a local
 * event loop.
 */
#include "wmapp/system/WmRadioToggleConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

WmRadioToggleConfig::WmRadioToggleConfig(QWidget* owner) : m_owner(owner) {}

bool WmRadioToggleConfig::GetAdapterName(QString& name) {
    WmAppConfig* config = WmAppConfig::Instance();
    std::string text;
    // A missing config, adapter or name each give false, and name is then left as it was.
    if (!config || !WmAppConfig::Adapter() || !config->GetName(WmAppConfig::Adapter(), text)) return false;
    name = QString::fromStdString(text);
    return true;
}

bool WmRadioToggleConfig::GetRadioState(uint32_t& state) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && WmAppConfig::Adapter() && config->GetRadioState(WmAppConfig::Adapter(), state);
}

bool WmRadioToggleConfig::SetRadioState(uint32_t state) {
    WmAppConfig* config = WmAppConfig::Instance();
    return config && WmAppConfig::Adapter() && config->SetRadioState(WmAppConfig::Adapter(), state);
}

DWORD WmRadioToggleConfig::GetDisableOnLAN() {
    WmAppConfig* config = WmAppConfig::Instance();
    return config ? config->GetInstallOption(OPTION_DISABLE_ON_LAN) : 0;
}

void WmRadioToggleConfig::ShowMessage(const QString& text, bool failed) {
    // The caller may hold the wait cursor; the box itself takes the arrow.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    // m_owner is a QPointer, so a deleted owner gives a null parent rather than a dangling one.
    WgHelper::ShowMessageBox(m_owner.data(), text, IDS_MAIN_CAPTION,
                             WgMessageBoxStyle::MB_OK |
                                 (failed ? WgMessageBoxStyle::MB_ICONWARNING : WgMessageBoxStyle::MB_ICONINFORMATION));
    // Popping the override returns the cursor to whatever the caller had set.
    QGuiApplication::restoreOverrideCursor();
}

void WmRadioToggleConfig::Wait(int ms) {
    QEventLoop loop;
    // The timer quits the loop after ms milliseconds; events, user input included, are handled
    // meanwhile, so the toggle can be entered again and its busy flag keeps that second run out.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
