#pragma once
// The settings dialog of PEAP (EAP-MSCHAP V2) and EAP-TTLS as the Security page fills and reads it.
#include <QString>

#include <cstdint>

#include "zelgui/editor/WgSecurityMethodDialog.h"

class WgSecurityMethodTtls : public WgSecurityMethodDialog {
public:
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetCA(const QString& ca) = 0;
    virtual QString GetCA() const = 0;
    virtual void SetAuthServer(int validate) = 0;
    virtual int GetAuthServer() const = 0;
    virtual void SetUseMachineInfo(int use) = 0;
    virtual int IsUseMachineInfo() const = 0;
    virtual void SetUseWindows(int use) = 0;
    virtual int IsUseWindows() const = 0;
    virtual void SetUserName(const QString& name) = 0;
    virtual QString GetUserNameW() const = 0;
    virtual void SetPassword(const QString& password) = 0;
    virtual QString GetPassword() const = 0;
    virtual void SetDomain(const QString& domain) = 0;
    virtual QString GetDomain() const = 0;
    virtual void SetLoginName(const QString& name) = 0;
    virtual QString GetLoginName() const = 0;
    virtual void SetUseCertificate(int use) = 0;
    virtual int IsUseCertficate() const = 0;
    virtual void SetCertificate(const QString& certificate) = 0;
    virtual QString GetCertificate() const = 0;
    // The dialog's public members: the security type (3 or 5) and single sign-on.
    virtual void SetSecurityType(int32_t type) = 0;
    virtual void SetSingleSignOn(bool offered) = 0;
};
