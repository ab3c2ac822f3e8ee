#pragma once
// The zero-configuration question's context over the program: the service manager, the adapter
// context, the user's settings and dialogs owned by the given window.
#include <QPointer>
#include <QWidget>

#include "wmapp/system/WmZeroConfigPromptContext.h"

class WmZeroConfigPromptConfig : public WmZeroConfigPromptContext {
public:
    static constexpr unsigned IDS_MAIN_CAPTION = 8102;

    explicit WmZeroConfigPromptConfig(QWidget* owner = nullptr);

    bool CanControlZeroConfigService() override;
    int RunDialog(WmZeroConfigPrompt& prompt) override;
    void ShowMessage(const QString& text, bool warning) override;
    bool SetNoZeroConfigMsg() override;
    bool TakeAdapter() override;

private:
    QPointer<QWidget> m_owner;
};
