/*
 * Declares the EAP-TLS dialog's settings as setter and getter pairs. TlsIn fills them before the
 * run and TlsOut reads them after OK. Unlike the PEAP dialog, it takes no title or single sign-on
 * offer, and its PIN comes from the copy's pin field.
 */
#pragma once
// The EAP-TLS settings dialog as the Security page fills and reads it.
#include <QString>

#include "zelgui/editor/WgSecurityMethodDialog.h"

class WgSecurityMethodTls : public WgSecurityMethodDialog {
public:
    virtual void SetCertificate(const QString& certificate) = 0;
    virtual QString GetCertificate() const = 0;
    virtual void SetCA(const QString& ca) = 0;
    virtual QString GetCA() const = 0;
    virtual void SetDomain(const QString& domain) = 0;
    virtual QString GetDomain() const = 0;
    virtual void SetLoginName(const QString& name) = 0;
    virtual QString GetLoginName() const = 0;
    virtual void SetUseMachineInfo(int use) = 0;
    virtual int IsUseMachineInfo() const = 0;
    virtual void SetUserCertRequired(int required) = 0;
    virtual int IsUserCertRequired() const = 0;
    virtual void SetUseSmartCard(int use) = 0;
    virtual int IsUseSmartCard() const = 0;
    virtual void SetAuthServer(int validate) = 0;
    virtual int GetAuthServer() const = 0;
    // TlsOut stores this PIN's size in bits as the record's login password bits.
    virtual void SetPIN(const QString& pin) = 0;
    virtual QString GetPIN() const = 0;
};
