/*
 * Declares what the PEAP (EAP-GTC) dialog exchanges with the page, as setter and getter pairs.
 * GtcIn calls the setters before the modal run, and GtcOut calls the getters after OK. Flags are
 * ints and are read back through Flag, so any non-zero value counts as set.
 */
#pragma once
// The PEAP (EAP-GTC) settings dialog as the Security page fills and reads it.
#include <QString>

#include "zelgui/editor/WgSecurityMethodDialog.h"

class WgSecurityMethodGtc : public WgSecurityMethodDialog {
public:
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetCA(const QString& ca) = 0;
    virtual QString GetCA() const = 0;
    virtual void SetAuthServer(int validate) = 0;
    virtual int GetAuthServer() const = 0;
    virtual void SetUseMachineInfo(int use) = 0;
    virtual int IsUseMachineInfo() const = 0;
    virtual void SetUserName(const QString& name) = 0;
    virtual QString GetUserNameW() const = 0;
    virtual void SetPassword(const QString& password) = 0;
    virtual QString GetPassword() const = 0;
    virtual void SetDomain(const QString& domain) = 0;
    virtual QString GetDomain() const = 0;
    // GtcIn replaces an empty login name with the adapter's MAC address after setting it.
    virtual void SetLoginName(const QString& name) = 0;
    virtual QString GetLoginName() const = 0;
    // GtcIn passes the stored flag only when single sign-on is offered, else 0.
    virtual void SetUseWindows(int use) = 0;
    virtual int IsUseWindows() const = 0;
    virtual void SetUseStaticPassword(int use) = 0;
    virtual int IsUseStaticPassword() const = 0;
    virtual void SetSessionResume(int resume) = 0;
    virtual int IsSessionResume() const = 0;
    // The dialog's public single sign-on member.
    virtual void SetSingleSignOn(bool offered) = 0;
};
