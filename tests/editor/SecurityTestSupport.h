/*
 * Test doubles for the Security page. FakeSecurityEnvironment answers its queries from public
 * fields. The six method classes write each setter call into one CallLog through StandInBase.
 * StandInFactory creates these objects, records what it made and which dialogs it ran, and
 * replaces the modal run with the onRun callback. A test sets fields and onRun, lets the code
 * under test create and run dialogs, then reads log, made, runs, parents and the last-made
 * pointers. Those pointers do not own anything: the unique_ptr goes to the caller, so a pointer
 * dangles once the caller destroys that dialog.
 */
#pragma once
// What the Security page tests share: an environment with chosen answers, recording stand-ins for
// the method dialogs that are not part of the library yet, and a dialog factory that makes them
// (or the real key dialogs) and lets a test play the user during the modal run.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "zelgui/editor/WgConfigSecurityEnvironment.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/editor/WgSecurityMethodFactory.h"
#include "zelgui/editor/WgSecurityMethodFast.h"
#include "zelgui/editor/WgSecurityMethodGtc.h"
#include "zelgui/editor/WgSecurityMethodLeap.h"
#include "zelgui/editor/WgSecurityMethodSim.h"
#include "zelgui/editor/WgSecurityMethodTls.h"
#include "zelgui/editor/WgSecurityMethodTtls.h"
#include "zelgui/editor/WgWepKeysDlg.h"

// Each override returns the field of the same meaning, so a test changes an answer by assigning
// the field before the code under test asks. The uint32_t argument of the WPA2 checks is ignored,
// so every adapter gets the same answer.
class FakeSecurityEnvironment : public WgConfigSecurityEnvironment {
public:
    QStringList EapTypes() const override { return eapTypes; }
    bool IsWpa2Supported(uint32_t) const override { return wpa2; }
    bool IsWpa2PskSupported(uint32_t) const override { return wpa2Psk; }
    bool AllUsersProfilesAllowed() const override { return allUsersAllowed; }
    uint32_t OsVersion() const override { return osVersion; }
    // Counts its calls in singleSignOnAsked, which is mutable because the override is const, so a
    // test can check whether and how often the page asked.
    bool SingleSignOnSupported() const override {
        ++singleSignOnAsked;
        return singleSignOn;
    }
    QString LogonName() const override { return logonName; }

    // The default answer lists eight EAP type names in this order; a test replaces the list to
    // offer other types.
    QStringList eapTypes = {QStringLiteral("LEAP"),           QStringLiteral("EAP-FAST"),
                            QStringLiteral("PEAP (EAP-GTC)"), QStringLiteral("PEAP (EAP-MSCHAP V2)"),
                            QStringLiteral("EAP-TLS"),        QStringLiteral("EAP-TTLS"),
                            QStringLiteral("EAP-MD5"),        QStringLiteral("Host Based EAP")};
    bool wpa2 = true;
    bool wpa2Psk = true;
    bool allUsersAllowed = true;
    uint32_t osVersion = 6;
    bool singleSignOn = false;
    QString logonName = QStringLiteral("ann");
    mutable int singleSignOnAsked = 0;
};

// The calls a stand-in received, one "Name=value" line each, in order.
using CallLog = std::vector<QString>;

// Holds the shared log pointer and a real QDialog that Window() hands out, so the factory can
// parent it and RunModal can receive it. With a null log, Log records nothing.
class StandInBase {
public:
    explicit StandInBase(CallLog* log) : m_log(log) {}
    QDialog window;

protected:
    // Produces one line per call, for example SetCA("x") gives "SetCA=x"; the int overload below
    // turns SetAuthServer(2) into "SetAuthServer=2".
    void Log(const char* name, const QString& value) const {
        if (m_log) m_log->push_back(QString::fromUtf8(name) + QLatin1Char('=') + value);
    }
    void Log(const char* name, int value) const { Log(name, QString::number(value)); }

private:
    CallLog* m_log;
};

// Window() returns the embedded dialog; SetInvoker only logs the invoker under the name
// "SetInvoker".
#define STANDIN_COMMON                             \
    QDialog* Window() override { return &window; } \
    void SetInvoker(WgInvoker invoker) override { Log("SetInvoker", invoker); }
// The setter logs under its own name, because #Set stringizes it, then stores the value. The
// getter returns whatever was set last, and an empty QString before any set.
#define STANDIN_TEXT(Set, Get, member)              \
    void Set(const QString& v) override {           \
        Log(#Set, v);                               \
        member = v;                                 \
    }                                               \
    QString Get() const override { return member; } \
    QString member;
// Same as the text form but for ints, starting at 0. For example, after SetAuthServer(3), the log
// holds "SetAuthServer=3" and GetAuthServer() returns 3.
#define STANDIN_INT(Set, Get, member)           \
    void Set(int v) override {                  \
        Log(#Set, v);                           \
        member = v;                             \
    }                                           \
    int Get() const override { return member; } \
    int member = 0;

// The LEAP values are read and written through the returned reference and are never logged, so a
// test inspects values directly.
class LeapStandIn : public WgSecurityMethodLeap, public StandInBase {
public:
    using StandInBase::StandInBase;
    STANDIN_COMMON
    Values& LeapValues() override { return values; }
    Values values;
};

class GtcStandIn : public WgSecurityMethodGtc, public StandInBase {
public:
    using StandInBase::StandInBase;
    STANDIN_COMMON
    void SetTitle(const QString& t) override { Log("SetTitle", t); }
    // Logged under "SingleSignOn" rather than the setter's name, as 1 when offered and 0 when not.
    void SetSingleSignOn(bool offered) override { Log("SingleSignOn", offered ? 1 : 0); }
    STANDIN_TEXT(SetCA, GetCA, ca)
    STANDIN_INT(SetAuthServer, GetAuthServer, authServer)
    STANDIN_INT(SetUseMachineInfo, IsUseMachineInfo, machineInfo)
    STANDIN_TEXT(SetUserName, GetUserNameW, userName)
    STANDIN_TEXT(SetPassword, GetPassword, password)
    STANDIN_TEXT(SetDomain, GetDomain, domain)
    STANDIN_TEXT(SetLoginName, GetLoginName, loginName)
    STANDIN_INT(SetUseWindows, IsUseWindows, useWindows)
    STANDIN_INT(SetUseStaticPassword, IsUseStaticPassword, staticPassword)
    STANDIN_INT(SetSessionResume, IsSessionResume, resume)
};

class TtlsStandIn : public WgSecurityMethodTtls, public StandInBase {
public:
    using StandInBase::StandInBase;
    STANDIN_COMMON
    void SetTitle(const QString& t) override { Log("SetTitle", t); }
    // The type is logged as its number under "SecurityType".
    void SetSecurityType(int32_t type) override { Log("SecurityType", type); }
    void SetSingleSignOn(bool offered) override { Log("SingleSignOn", offered ? 1 : 0); }
    STANDIN_TEXT(SetCA, GetCA, ca)
    STANDIN_INT(SetAuthServer, GetAuthServer, authServer)
    STANDIN_INT(SetUseMachineInfo, IsUseMachineInfo, machineInfo)
    STANDIN_INT(SetUseWindows, IsUseWindows, useWindows)
    STANDIN_TEXT(SetUserName, GetUserNameW, userName)
    STANDIN_TEXT(SetPassword, GetPassword, password)
    STANDIN_TEXT(SetDomain, GetDomain, domain)
    STANDIN_TEXT(SetLoginName, GetLoginName, loginName)
    STANDIN_INT(SetUseCertificate, IsUseCertficate, useCertificate)
    STANDIN_TEXT(SetCertificate, GetCertificate, certificate)
};

class TlsStandIn : public WgSecurityMethodTls, public StandInBase {
public:
    using StandInBase::StandInBase;
    STANDIN_COMMON
    STANDIN_TEXT(SetCertificate, GetCertificate, certificate)
    STANDIN_TEXT(SetCA, GetCA, ca)
    STANDIN_TEXT(SetDomain, GetDomain, domain)
    STANDIN_TEXT(SetLoginName, GetLoginName, loginName)
    STANDIN_INT(SetUseMachineInfo, IsUseMachineInfo, machineInfo)
    STANDIN_INT(SetUserCertRequired, IsUserCertRequired, userCertRequired)
    STANDIN_INT(SetUseSmartCard, IsUseSmartCard, smartCard)
    STANDIN_INT(SetAuthServer, GetAuthServer, authServer)
    STANDIN_TEXT(SetPIN, GetPIN, pin)
};

class SimStandIn : public WgSecurityMethodSim, public StandInBase {
public:
    using StandInBase::StandInBase;
    STANDIN_COMMON
    STANDIN_TEXT(SetSCardName, GetSCardName, card)
    STANDIN_TEXT(SetLoginName, GetLoginName, loginName)
    STANDIN_TEXT(SetPIN, GetPIN, pin)
};

class FastStandIn : public WgSecurityMethodFast, public StandInBase {
public:
    using StandInBase::StandInBase;
    STANDIN_COMMON
    void SetAdapter(const WgVirtualAdapter* a, WgInvoker invoker) override {
        adapter = a;
        Log("SetAdapter", invoker);
    }
    // Like LeapValues, these values reach the test through the reference and bypass the log.
    WcProfileData& FastValues() override { return values; }
    void SetSingleSignOn(bool offered) override { Log("SingleSignOn", offered ? 1 : 0); }
    const WgVirtualAdapter* adapter = nullptr;
    WcProfileData values;
};

// Makes stand-ins (or, with realKeyDialogs, the library's key dialogs); the modal run calls
// onRun with the dialog made last, whose answer is the run's result.
class StandInFactory : public WgSecurityMethodFactory {
public:
    // Each Create method goes through Make; for example, CreateGtc appends "Gtc" to made and
    // points gtc at the new object.
    std::unique_ptr<WgSecurityMethodLeap> CreateLeap(QWidget* parent) override { return Make(leap, parent, "Leap"); }
    std::unique_ptr<WgSecurityMethodGtc> CreateGtc(QWidget* parent) override { return Make(gtc, parent, "Gtc"); }
    std::unique_ptr<WgSecurityMethodTtls> CreateTtls(QWidget* parent) override { return Make(ttls, parent, "Ttls"); }
    std::unique_ptr<WgSecurityMethodTls> CreateTls(QWidget* parent) override { return Make(tls, parent, "Tls"); }
    std::unique_ptr<WgSecurityMethodSim> CreateSim(QWidget* parent) override { return Make(sim, parent, "Sim"); }
    std::unique_ptr<WgSecurityMethodFast> CreateFast(QWidget* parent) override { return Make(fast, parent, "Fast"); }
    // Delegates to the base factory, so this is the library's own dialog, not a logging class; the
    // factory only records the name and keeps a raw pointer.
    std::unique_ptr<WgWepKeysDlg> CreateWepKeys(QWidget* parent) override {
        made.push_back(QStringLiteral("WepKeys"));
        auto dlg = WgSecurityMethodFactory::CreateWepKeys(parent);
        wepKeys = dlg.get();
        return dlg;
    }
    std::unique_ptr<WgPassphraseDlg> CreatePassphrase(QWidget* parent) override {
        made.push_back(QStringLiteral("Passphrase"));
        auto dlg = WgSecurityMethodFactory::CreatePassphrase(parent);
        passphrase = dlg.get();
        return dlg;
    }
    // Records the dialog and its parent at run time, then lets onRun decide the result. Without
    // onRun every run returns Rejected, so the code under test sees a cancel by default.
    int RunModal(QDialog* dialog) override {
        runs.push_back(dialog);
        parents.push_back(dialog->parentWidget());
        return onRun ? onRun(dialog) : QDialog::Rejected;
    }

    // One log shared by every object this factory makes, so the order of calls across different
    // dialogs is kept.
    CallLog log;
    std::vector<QString> made;
    std::vector<QDialog*> runs;
    std::vector<QWidget*> parents;
    std::function<int(QDialog*)> onRun;
    LeapStandIn* leap = nullptr;
    GtcStandIn* gtc = nullptr;
    TtlsStandIn* ttls = nullptr;
    TlsStandIn* tls = nullptr;
    SimStandIn* sim = nullptr;
    FastStandIn* fast = nullptr;
    WgWepKeysDlg* wepKeys = nullptr;
    WgPassphraseDlg* passphrase = nullptr;

private:
    // T must be constructible from CallLog* and expose window. Passing Qt::Dialog to setParent
    // matters because setParent resets the window flags; this way the window stays a dialog owned
    // by parent, which RunModal then reads back through parentWidget().
    template <class T>
    std::unique_ptr<T> Make(T*& last, QWidget* parent, const char* name) {
        made.push_back(QString::fromUtf8(name));
        auto dlg = std::make_unique<T>(&log);
        dlg->window.setParent(parent, Qt::Dialog);
        // last is a reference to one of the member pointers, so each new object replaces the
        // previous one there.
        last = dlg.get();
        return dlg;
    }
};
