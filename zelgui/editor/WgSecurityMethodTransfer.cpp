/*
 * Moves a security method's values between the Security page's working copy and its dialog. Each
 * In function fills a dialog before the modal run, and each Out function takes the values back
 * after OK. Names and secrets live as std::string in the copy and are converted to QString for the
 * dialogs. Flags are brought to 0 or 1 on the way out, and Out functions also store each secret's
 * size in bits and the confirmed value the page keeps beside it. Some In functions change the copy
 * as well, filling an empty user or login name with the logon name.
 */
#include "zelgui/editor/WgSecurityMethodTransfer.h"

#include "platform/ResourceChain.h"

#include "zelgui/editor/WgConfigSecurityCopy.h"
#include "zelgui/editor/WgConfigSecurityModel.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/editor/WgSecurityMethodFast.h"
#include "zelgui/editor/WgSecurityMethodGtc.h"
#include "zelgui/editor/WgSecurityMethodLeap.h"
#include "zelgui/editor/WgSecurityMethodSim.h"
#include "zelgui/editor/WgSecurityMethodTls.h"
#include "zelgui/editor/WgSecurityMethodTtls.h"
#include "zelgui/editor/WgWepKeysDlg.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
// Any non-zero int from a dialog getter becomes 1.
uint8_t Flag(bool value) { return value ? 1 : 0; }

// The logon name goes into an empty name before the dialog opens.
void FillEmpty(std::string& name, const QString& logonName) {
    if (name.empty()) name = S(logonName);
}

}  // namespace

uint32_t WgSecurityMethodTransfer::Bits(const QString& secret) {
    // Counts code points, not UTF-16 units, so a surrogate pair is one character; e.g. a
    // three-character secret with one pair among them gives 24.
    return static_cast<uint32_t>(secret.toUcs4().size()) * 8;
}

void WgSecurityMethodTransfer::LeapIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodLeap& dlg) {
    const WcProfileData& f = copy.fields;
    WgSecurityMethodLeap::Values& v = dlg.LeapValues();
    v.userName = Q(copy.leapLoginName);
    v.password = Q(copy.leapPassword);
    // The confirmation starts equal to the stored password, so the dialog opens with the two in
    // agreement.
    v.confirmation = v.password;
    v.domain = Q(copy.leapDomain);
    v.noNetwork = f.noNetworkUntilLogon != 0;
    v.includeDomain = f.includeLogonDomain != 0;
    v.timeout = f.leapTimeout;
    // Logon use is shown as set only when single sign-on is offered.
    v.useWindows = context.singleSignOn && f.useWindowsLogon;
    v.autoPrompt = f.autoPrompt != 0;
    v.manualPrompt = f.manualPrompt != 0;
    // Temporary credentials from the login where that is not available any more: the nearest
    // choice is to ask for them, not saved credentials that were never entered.
    if (f.useWindowsLogon && !context.singleSignOn && !v.manualPrompt) v.autoPrompt = true;
    v.resume = f.resumeSession != 0;
    v.singleSignOn = context.singleSignOn;
    v.locked = context.locked;
}

void WgSecurityMethodTransfer::LeapOut(WgSecurityMethodLeap& dlg, WgConfigSecurityCopy& copy) {
    const WgSecurityMethodLeap::Values& v = dlg.LeapValues();
    WcProfileData& f = copy.fields;
    copy.leapPassword = S(v.password);
    // The pin field mirrors the LEAP password, so both hold the same secret after OK.
    copy.pin = copy.leapPassword;
    copy.leapLoginName = S(v.userName);
    f.loginName = copy.leapLoginName;
    // An 8-character password gives 64.
    f.loginPasswordBits = Bits(v.password);
    copy.leapDomain = S(v.domain);
    f.noNetworkUntilLogon = Flag(v.noNetwork);
    f.includeLogonDomain = Flag(v.includeDomain);
    f.useWindowsLogon = Flag(v.useWindows);
    f.autoPrompt = Flag(v.autoPrompt);
    f.manualPrompt = Flag(v.manualPrompt);
    f.resumeSession = Flag(v.resume);
    f.leapTimeout = v.timeout;
}

void WgSecurityMethodTransfer::GtcIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodGtc& dlg) {
    WcProfileData& f = copy.fields;
    dlg.SetTitle(ResourceChain::Instance().FormatInserts(IDS_CONFIGURE_TITLE,
                                                         {WgConfigSecurityModel::TypeName(WC_SECURITY_PEAP_GTC)}));
    dlg.SetCA(Q(f.rootAuthority));
    dlg.SetAuthServer(f.validateServer);
    dlg.SetUseMachineInfo(f.useMachineInfo);
    // This fills the copy itself, not only the dialog, so an empty user name stays filled even
    // when the dialog is cancelled.
    FillEmpty(f.userName, context.logonName);
    dlg.SetUserName(Q(f.userName));
    dlg.SetPassword(Q(f.password));
    dlg.SetDomain(Q(f.domain));
    dlg.SetLoginName(Q(f.loginName));
    // When single sign-on is not offered, stored logon use is shown as 0, and GtcOut then writes
    // back whatever the dialog holds.
    dlg.SetUseWindows(context.singleSignOn ? f.useWindowsLogon : 0);
    dlg.SetUseStaticPassword(f.gtcStaticPassword);
    // Read back after setting it, so the MAC address fills in only when the stored login name was
    // empty.
    if (dlg.GetLoginName().isEmpty()) dlg.SetLoginName(context.macAddress);
    dlg.SetSingleSignOn(context.singleSignOn);
    dlg.SetSessionResume(f.resumeSession);
}

void WgSecurityMethodTransfer::GtcOut(const WgSecurityMethodGtc& dlg, WgConfigSecurityCopy& copy) {
    WcProfileData& f = copy.fields;
    f.rootAuthority = S(dlg.GetCA());
    f.validateServer = Flag(dlg.GetAuthServer());
    f.domain = S(dlg.GetDomain());
    f.loginName = S(dlg.GetLoginName());
    f.useWindowsLogon = Flag(dlg.IsUseWindows());
    f.userName = S(dlg.GetUserNameW());
    const QString password = dlg.GetPassword();
    f.password = S(password);
    // The confirmed password follows the new one, so after OK the page sees the two matching.
    copy.confirmedPassword = f.password;
    f.passwordBits = Bits(password);
    f.gtcStaticPassword = dlg.IsUseStaticPassword() ? 1 : 0;
    f.useMachineInfo = Flag(dlg.IsUseMachineInfo());
    f.resumeSession = Flag(dlg.IsSessionResume());
}

void WgSecurityMethodTransfer::TtlsIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodTtls& dlg) {
    WcProfileData& f = copy.fields;
    dlg.SetTitle(WgConfigSecurityModel::TypeName(f.securityType));
    dlg.SetCA(Q(f.rootAuthority));
    dlg.SetAuthServer(f.validateServer);
    dlg.SetUseMachineInfo(f.useMachineInfo);
    dlg.SetUseWindows(context.singleSignOn ? f.useWindowsLogon : 0);
    // Unlike GTC, the logon name also replaces a non-empty user name when logon use is stored, and
    // this happens in the copy before the dialog sees it.
    if (f.useWindowsLogon || f.userName.empty()) f.userName = S(context.logonName);
    dlg.SetUserName(Q(f.userName));
    dlg.SetPassword(Q(f.password));
    dlg.SetDomain(Q(f.domain));
    dlg.SetLoginName(Q(f.loginName));
    dlg.SetSecurityType(f.securityType);
    // Only MSCHAPv2 gets the certificate choice, and only innerMethod 1 turns it on.
    if (f.securityType == WC_SECURITY_PEAP_MSCHAPV2) dlg.SetUseCertificate(f.innerMethod == 1 ? 1 : 0);
    dlg.SetCertificate(Q(f.certificate));
    dlg.SetSingleSignOn(context.singleSignOn);
}

void WgSecurityMethodTransfer::TtlsOut(const WgSecurityMethodTtls& dlg, WgConfigSecurityCopy& copy) {
    WcProfileData& f = copy.fields;
    QString loginName = dlg.GetLoginName();
    // For MSCHAPv2 an empty login name falls back to the user name; e.g. an empty login and user
    // "u" store "u" as the login name.
    if (loginName.isEmpty() && f.securityType == WC_SECURITY_PEAP_MSCHAPV2) loginName = dlg.GetUserNameW();
    f.rootAuthority = S(dlg.GetCA());
    f.validateServer = Flag(dlg.GetAuthServer());
    f.domain = S(dlg.GetDomain());
    f.loginName = S(loginName);
    f.useWindowsLogon = Flag(dlg.IsUseWindows());
    f.userName = S(dlg.GetUserNameW());
    const QString password = dlg.GetPassword();
    f.password = S(password);
    copy.confirmedPassword = f.password;
    f.passwordBits = Bits(password);
    f.useMachineInfo = Flag(dlg.IsUseMachineInfo());
    // Written for both types, so an accepted TTLS run also stores 1 or 0 here from the dialog.
    f.innerMethod = dlg.IsUseCertficate() ? 1 : 0;
    f.certificate = S(dlg.GetCertificate());
}

void WgSecurityMethodTransfer::TlsIn(WgConfigSecurityCopy& copy, const Context&, WgSecurityMethodTls& dlg) {
    const WcProfileData& f = copy.fields;
    dlg.SetCertificate(Q(f.certificate));
    dlg.SetCA(Q(f.rootAuthority));
    dlg.SetDomain(Q(f.domain));
    dlg.SetLoginName(Q(f.loginName));
    dlg.SetUseMachineInfo(f.useMachineInfo);
    dlg.SetUserCertRequired(f.alwaysUserAuth);
    dlg.SetUseSmartCard(f.useSmartCard);
    dlg.SetAuthServer(f.validateServer);
    dlg.SetPIN(Q(copy.pin));
}

void WgSecurityMethodTransfer::TlsOut(const WgSecurityMethodTls& dlg, WgConfigSecurityCopy& copy) {
    WcProfileData& f = copy.fields;
    f.certificate = S(dlg.GetCertificate());
    f.rootAuthority = S(dlg.GetCA());
    f.domain = S(dlg.GetDomain());
    f.loginName = S(dlg.GetLoginName());
    f.useMachineInfo = Flag(dlg.IsUseMachineInfo());
    f.alwaysUserAuth = Flag(dlg.IsUserCertRequired());
    f.useSmartCard = Flag(dlg.IsUseSmartCard());
    const QString pin = dlg.GetPIN();
    copy.pin = S(pin);
    // The PIN's bits go into the login password bits, as LeapOut does with the LEAP password.
    f.loginPasswordBits = Bits(pin);
    f.validateServer = Flag(dlg.GetAuthServer());
}

void WgSecurityMethodTransfer::SimIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodSim& dlg) {
    WcProfileData& f = copy.fields;
    dlg.SetSCardName(Q(f.simCardName));
    // SIM fills the login name, not the user name, and the copy keeps it even after Cancel.
    FillEmpty(f.loginName, context.logonName);
    dlg.SetLoginName(Q(f.loginName));
    dlg.SetPIN(Q(copy.pin));
}

void WgSecurityMethodTransfer::SimOut(const WgSecurityMethodSim& dlg, WgConfigSecurityCopy& copy) {
    WcProfileData& f = copy.fields;
    f.simCardName = S(dlg.GetSCardName());
    f.loginName = S(dlg.GetLoginName());
    copy.pin = S(dlg.GetPIN());
    // The PIN is what the record's password field then holds.
    f.useSmartCard = 1;
}

namespace {

// The fields the EAP-FAST dialog shares with the other methods, besides its own.
void CopySharedFastFields(const WcProfileData& from, WcProfileData& to) {
    // Used in both directions, so a field added here is both filled into the dialog and taken
    // back.
    to.innerMethod = from.innerMethod;
    to.rootAuthority = from.rootAuthority;
    to.validateServer = from.validateServer;
    to.useWindowsLogon = from.useWindowsLogon;
    to.domain = from.domain;
    to.loginName = from.loginName;
    to.userName = from.userName;
    to.password = from.password;
    to.passwordBits = from.passwordBits;
    to.gtcStaticPassword = from.gtcStaticPassword;
    to.fastCertificate = from.fastCertificate;
    to.noNetworkUntilLogon = from.noNetworkUntilLogon;
    to.includeLogonDomain = from.includeLogonDomain;
    to.autoPrompt = from.autoPrompt;
    to.manualPrompt = from.manualPrompt;
    to.resumeSession = from.resumeSession;
}

}  // namespace

void WgSecurityMethodTransfer::FastIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodFast& dlg) {
    WcProfileData& values = dlg.FastValues();
    CopySharedFastFields(copy.fields, values);
    // The EAP-FAST fields of their own go through the copy's helper after the shared ones.
    WgConfigSecurityCopy::CopyFastFields(copy.fields, values);
    // Without single sign-on the dialog starts with logon use off, and FastOut stores whatever the
    // dialog holds, so an accepted run clears it in the copy.
    if (!context.singleSignOn) values.useWindowsLogon = 0;
    dlg.SetSingleSignOn(context.singleSignOn);
}

void WgSecurityMethodTransfer::FastOut(WgSecurityMethodFast& dlg, WgConfigSecurityCopy& copy) {
    const WcProfileData& values = dlg.FastValues();
    CopySharedFastFields(values, copy.fields);
    WgConfigSecurityCopy::CopyFastFields(values, copy.fields);
    // Only the confirmed password is set here; the password bits come over with the shared fields.
    copy.confirmedPassword = values.password;
}

void WgSecurityMethodTransfer::WepKeysIn(const WgConfigSecurityCopy& copy, const Context& context, WgWepKeysDlg& dlg) {
    const WcProfileData& f = copy.fields;
    for (int i = 0; i < WgWepKeysDlg::KEY_COUNT; ++i) {
        // Every one of the KEY_COUNT slots is copied, empty ones too.
        dlg.m_keys[i] = Q(f.wepKey[i].key);
        dlg.m_keySizes[i] = f.wepKey[i].size;
    }
    dlg.m_hex = copy.wepKeyIsHex != 0;
    // The record numbers the transmit key from 1, the dialog from 0; e.g. txKeyIndex 1 becomes
    // m_txKey 0.
    dlg.m_txKey = f.txKeyIndex - 1;
    dlg.m_locked = context.locked;
}

void WgSecurityMethodTransfer::WepKeysOut(const WgWepKeysDlg& dlg, WgConfigSecurityCopy& copy, WcProfileData& record) {
    WcProfileData& f = copy.fields;
    for (int i = 0; i < WgWepKeysDlg::KEY_COUNT; ++i) {
        f.wepKey[i].key = S(dlg.m_keys[i]);
        f.wepKey[i].size = dlg.m_keySizes[i];
        copy.confirmedKeySizes[i] = dlg.m_keySizes[i];
        // Each key also goes straight into the record, besides the copy.
        record.wepKey[i] = f.wepKey[i];
    }
    copy.wepKeyIsHex = Flag(dlg.m_hex);
    // The record's hex flag follows the copy's.
    record.keyIsHex = copy.wepKeyIsHex;
    // With no key the dialog names no transmit key; the stored one stays.
    if (dlg.m_txKey >= 0 && dlg.m_txKey < WgWepKeysDlg::KEY_COUNT) f.txKeyIndex = dlg.m_txKey + 1;
}

void WgSecurityMethodTransfer::PassphraseIn(const WgConfigSecurityCopy& copy, const Context& context,
                                            WgPassphraseDlg& dlg) {
    // Only the passphrase and the lock state go to the dialog; the confirmation fields are set in
    // PassphraseOut.
    dlg.m_passphrase = Q(copy.fields.passphrase);
    dlg.m_locked = context.locked;
}

void WgSecurityMethodTransfer::PassphraseOut(const WgPassphraseDlg& dlg, WgConfigSecurityCopy& copy) {
    WcProfileData& f = copy.fields;
    f.passphrase = S(dlg.m_passphrase);
    copy.confirmedPassphrase = f.passphrase;
    // A passphrase of exactly MAX_LENGTH units counts as a 256-bit key; any other length counts 8
    // bits per code point, e.g. 10 characters give 80.
    const bool key = dlg.m_passphrase.size() == WgPassphraseDlg::MAX_LENGTH;
    f.passphraseBits = key ? 256 : Bits(dlg.m_passphrase);
    copy.confirmedPassphraseBits = f.passphraseBits;
    // The hex flag is set exactly when the full-length case applied.
    copy.passphraseKeyIsHex = Flag(key);
}
