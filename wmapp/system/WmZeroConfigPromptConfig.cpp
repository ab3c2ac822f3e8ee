#include "wmapp/system/WmZeroConfigPromptConfig.h"

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/system/WmDisableZeroConfigDlg.h"
#include "wmapp/system/WmZeroConfigState.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgSettings.h"

WmZeroConfigPromptConfig::WmZeroConfigPromptConfig(QWidget* owner) : m_owner(owner) {}

bool WmZeroConfigPromptConfig::CanControlZeroConfigService() {
    return WmZeroConfigState::CanControlZeroConfigService();
}

int WmZeroConfigPromptConfig::RunDialog(WmZeroConfigPrompt& prompt) {
    WmDisableZeroConfigDlg dialog(prompt, m_owner.data());
    return dialog.exec();
}

void WmZeroConfigPromptConfig::ShowMessage(const QString& text, bool warning) {
    WgHelper::ShowMessageBox(m_owner.data(), text, IDS_MAIN_CAPTION,
                             WgMessageBoxStyle::MB_OK |
                                 (warning ? WgMessageBoxStyle::MB_ICONWARNING : WgMessageBoxStyle::MB_ICONINFORMATION));
}

bool WmZeroConfigPromptConfig::SetNoZeroConfigMsg() {
    return WgSettings::SetUserDword(WgSettings::User::NoZeroConfigMsg.name, 1, true);
}

bool WmZeroConfigPromptConfig::TakeAdapter() {
    // Without an adapter nothing was taken, though the library's pass-through would answer success.
    WmAppConfig* config = WmAppConfig::Instance();
    return config && WmAppConfig::Adapter() && config->SetZeroConfigState(0) == WC_STATUS_SUCCESS;
}
