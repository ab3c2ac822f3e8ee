/*
 * Moves a profile's security fields between a record and the page's working copy. Load copies the
 * whole record and fills both copies of each doubled field from the same record field, so the two
 * agree right after Load. Store writes only the listed fields and leaves the rest of the target
 * record as it was. For doubled fields, Store picks the copy by the security type, wpaMode or the
 * smart card flag, and it sets the owner scope from allUsers last.
 */
#include "zelgui/editor/WgConfigSecurityCopy.h"

namespace {

// Turns any non-zero byte into 1, so the machine info, user auth and smart card flags are stored
// as 0 or 1.
uint8_t Flag(uint8_t value) { return value ? 1 : 0; }

}  // namespace

void WgConfigSecurityCopy::Load(const WcProfileData& record) {
    fields = record;
    // The LEAP copies start from the general login fields, and pin and leapPassword both start
    // from loginPassword.
    leapLoginName = record.loginName;
    leapPassword = record.loginPassword;
    leapDomain = record.domain;
    pin = record.loginPassword;
    wepKeyIsHex = record.keyIsHex;
    passphraseKeyIsHex = record.keyIsHex;
    confirmedPassword = record.password;
    confirmedPassphrase = record.passphrase;
    confirmedPassphraseBits = record.passphraseBits;
    // Each confirmed key size starts from the record, one per WEP key slot.
    for (size_t i = 0; i < confirmedKeySizes.size(); ++i) confirmedKeySizes[i] = record.wepKey[i].size;
    // A profile already shared stays shared unless the user makes it private.
    allUsers = record.ownerScope == WC_OWNER_SCOPE_ALL_USERS;
}

void WgConfigSecurityCopy::Store(WcProfileData& record, const std::string& logonName) const {
    const WcProfileData& f = fields;
    record.mixedCells = f.mixedCells;
    record.encryptionOn = f.encryptionOn;
    record.wpaMode = f.wpaMode;
    record.eapOn = f.eapOn;
    record.txKeyIndex = f.txKeyIndex;
    // The entry mode stored follows the method: the passphrase's mode when wpaMode is set,
    // otherwise the WEP keys'. For example, wpaMode 1, passphraseKeyIsHex 1 and wepKeyIsHex 0
    // store 1.
    record.keyIsHex = f.wpaMode ? passphraseKeyIsHex : wepKeyIsHex;
    for (size_t i = 0; i < record.wepKey.size(); ++i) {
        record.wepKey[i].key = f.wepKey[i].key;
        // Key text comes from the working fields, but each size comes from the confirmed copy.
        record.wepKey[i].size = confirmedKeySizes[i];
    }
    // The passphrase, its bits and the password are stored from their last-confirmed copies, not
    // from the working fields.
    record.passphrase = confirmedPassphrase;
    record.passphraseBits = confirmedPassphraseBits;
    record.reserved08C = f.reserved08C;
    record.reserved090 = f.reserved090;
    record.securityType = f.securityType;
    record.innerMethod = f.innerMethod;
    record.userName = f.userName;
    record.password = confirmedPassword;
    record.passwordBits = f.passwordBits;
    record.fastCertificate = f.fastCertificate;
    record.useWindowsLogon = f.useWindowsLogon;
    // A LEAP profile takes its domain from the LEAP copy; every other type keeps the general
    // domain.
    record.domain = f.securityType == WC_SECURITY_LEAP ? leapDomain : f.domain;
    record.loginName = f.loginName;
    // With a smart card the PIN fills the login password slot; otherwise the LEAP password does.
    record.loginPassword = f.useSmartCard ? pin : leapPassword;
    record.loginPasswordBits = f.loginPasswordBits;
    record.certificate = f.certificate;
    record.rootAuthority = f.rootAuthority;
    record.gtcStaticPassword = f.gtcStaticPassword;
    record.autoPrompt = f.autoPrompt;
    record.manualPrompt = f.manualPrompt;
    record.noNetworkUntilLogon = f.noNetworkUntilLogon;
    record.includeLogonDomain = f.includeLogonDomain;
    record.leapTimeout = f.leapTimeout;
    record.validateServer = f.validateServer;
    record.useMachineInfo = Flag(f.useMachineInfo);
    record.alwaysUserAuth = Flag(f.alwaysUserAuth);
    record.useSmartCard = Flag(f.useSmartCard);
    record.simCardName = f.simCardName;
    record.groupPolicyDelay = f.groupPolicyDelay;
    record.resumeSession = f.resumeSession;
    record.locked = f.locked;
    record.limitDcTime = f.limitDcTime;
    record.dcTimeLimit = f.dcTimeLimit;
    // The EAP-FAST fields are written only for an EAP-FAST profile, so other types leave the
    // record's values in place.
    if (f.securityType == WC_SECURITY_EAP_FAST) CopyFastFields(f, record);
    // A shared profile gets the all-users scope and no owner name; a private one gets logonName as
    // its owner, even when that name is empty.
    if (allUsers) {
        record.ownerScope = WC_OWNER_SCOPE_ALL_USERS;
        record.ownerUserName.clear();
    } else {
        record.ownerScope = WC_OWNER_SCOPE_PRIVATE;
        record.ownerUserName = logonName;
    }
}

// Copies the fields only; Store calls this for EAP-FAST profiles.
void WgConfigSecurityCopy::CopyFastFields(const WcProfileData& from, WcProfileData& to) {
    to.fastOldAuthority = from.fastOldAuthority;
    to.fastAutoProvisioning = from.fastAutoProvisioning;
    to.fastSameGroup = from.fastSameGroup;
    to.fastProvSameMethod = from.fastProvSameMethod;
    to.fastProvUseWindowsLogon = from.fastProvUseWindowsLogon;
    to.fastProvAutoPrompt = from.fastProvAutoPrompt;
    to.fastProvManualPrompt = from.fastProvManualPrompt;
    to.fastNoNetworkUntilLogon = from.fastNoNetworkUntilLogon;
    to.fastProvIncludeLogonDomain = from.fastProvIncludeLogonDomain;
    to.fastProvCertificate = from.fastProvCertificate;
    to.fastProvRootAuthority = from.fastProvRootAuthority;
    to.fastProvDomain = from.fastProvDomain;
    to.fastProvLoginName = from.fastProvLoginName;
    to.fastProvGtcStaticPassword = from.fastProvGtcStaticPassword;
    to.fastProvMethod = from.fastProvMethod;
    to.fastProvUserName = from.fastProvUserName;
    to.fastProvPassword = from.fastProvPassword;
    to.fastProvPasswordBits = from.fastProvPasswordBits;
    to.fastProvValidateServer = from.fastProvValidateServer;
    to.fastMachineInfo = from.fastMachineInfo;
    to.fastAuthorities = from.fastAuthorities;
}
