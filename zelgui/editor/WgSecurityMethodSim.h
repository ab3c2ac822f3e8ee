#pragma once
// The EAP-SIM settings dialog as the Security page fills and reads it.
#include <QString>

#include "zelgui/editor/WgSecurityMethodDialog.h"

class WgSecurityMethodSim : public WgSecurityMethodDialog {
public:
    virtual void SetSCardName(const QString& name) = 0;
    virtual QString GetSCardName() const = 0;
    virtual void SetLoginName(const QString& name) = 0;
    virtual QString GetLoginName() const = 0;
    virtual void SetPIN(const QString& pin) = 0;
    virtual QString GetPIN() const = 0;
};
