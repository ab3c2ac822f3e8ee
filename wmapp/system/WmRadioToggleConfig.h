#pragma once
// The radio toggle's context over the program's adapter context, looked up at each call. Messages
// are boxes over the owner with the program's caption; waits run a local event loop so the
// windows keep painting and the tray and menus stay usable (the toggle's busy flag keeps a second
// toggle out).
#include "wmapp/system/WmRadioToggleContext.h"

#include <QPointer>
#include <QWidget>

class WmRadioToggleConfig : public WmRadioToggleContext {
public:
    static constexpr unsigned IDS_MAIN_CAPTION = 8102;
    static constexpr int OPTION_DISABLE_ON_LAN = 13;

    explicit WmRadioToggleConfig(QWidget* owner = nullptr);

    bool GetAdapterName(QString& name) override;
    bool GetRadioState(uint32_t& state) override;
    bool SetRadioState(uint32_t state) override;
    DWORD GetDisableOnLAN() override;
    void ShowMessage(const QString& text, bool failed) override;
    void Wait(int ms) override;

private:
    QPointer<QWidget> m_owner;
};
