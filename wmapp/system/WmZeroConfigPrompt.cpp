#include "wmapp/system/WmZeroConfigPrompt.h"

#include <QDialog>

#include "platform/ResourceChain.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/system/WmZeroConfigPromptConfig.h"
#include "wmapp/system/WmZeroConfigPromptContext.h"

namespace {

QString DeviceName() { return ResourceChain::Instance().LoadString(WmZeroConfigPrompt::IDS_DEVICE_NAME); }

}  // namespace

WmZeroConfigPrompt::WmZeroConfigPrompt(WmZeroConfigPromptContext& context) : m_context(context) {}

bool WmZeroConfigPrompt::Ask(QWidget* owner) {
    WmZeroConfigPromptConfig context(owner);
    return WmZeroConfigPrompt(context).Ask();
}

bool WmZeroConfigPrompt::Ask() {
    if (!m_context.CanControlZeroConfigService()) {
        m_context.ShowMessage(NoticeText(), false);
        return false;
    }
    return AskDisableZeroConfig() == QDialog::Accepted;
}

int WmZeroConfigPrompt::AskDisableZeroConfig() { return m_context.RunDialog(*this); }

QString WmZeroConfigPrompt::QuestionText() {
    return ResourceChain::Instance().FormatString(IDS_QUESTION, {DeviceName()});
}

QString WmZeroConfigPrompt::NoticeText() { return ResourceChain::Instance().FormatString(IDS_NOTICE, {DeviceName()}); }

bool WmZeroConfigPrompt::OnAnswer(bool yes, bool dontAskAgain) {
    if (dontAskAgain && !m_context.SetNoZeroConfigMsg())
        TracePrint("WmZeroConfigPrompt::OnAnswer() NoZeroConfigMsg not stored\n");
    if (!yes) return false;
    if (m_context.TakeAdapter()) return true;
    TracePrint("WmZeroConfigPrompt::OnAnswer() SetZeroConfigState failed\n");
    m_context.ShowMessage(ResourceChain::Instance().FormatString(IDS_TAKE_FAILED, {DeviceName()}), true);
    return false;
}
