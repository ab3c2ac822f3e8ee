/*
 * Builds one profile record in which each field holds a distinct non-default value, and lists by
 * name the fields in which two records differ. A test compares an edited record with an expected
 * copy and prints DifferingFields when the comparison fails, so the message points at the field.
 * Both functions are inline in a header so several test files can include it.
 */
#pragma once
// A profile record with every field set to a value of its own, none of them a default, so a test
// sees any field the editor drops, resets or mixes up with another.
#include <cstdint>
#include <string>

#include "zelcore/WcProfileData.h"

inline WcProfileData FullProfileRecord() {
    WcProfileData r;
    r.profileName = "Office";
    // Three different SSIDs, so any reordering or dropped slot changes the compared array.
    r.ssid = {"corp", "corp-5g", "guest"};
    r.clientName = "laptop-7";
    r.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    r.reserved018 = "unused-018";
    r.ownerUserName = "alice";
    r.networkType = 5;  // reads as Infrastructure and must stay 5
    r.powerSaveMode = WC_PWR_MGMT_NORMAL;
    r.reserved028 = 0x2828;
    r.txPowerBG = 63;
    r.txPowerA = 40;
    r.wirelessModes = WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_G | WC_WIRELESS_MODE_PS_2;
    r.adHocMode = WC_WIRELESS_MODE_G;
    r.adHocChannel = 11;
    r.preambleShortLong = 1;
    r.reserved041 = 0x41;
    r.qosEnabled = 1;
    r.extendedRange = 1;
    r.reserved044 = "unused-044";
    // The empty third entry sits between set ones, so any shifting of entries around a gap changes
    // the compared array.
    r.preferredAp = {"00A0F8123456", "00A0F8654321", "", "0011223344FF"};
    r.mixedCells = 1;
    r.encryptionOn = 1;
    r.wpaMode = 1;
    r.eapOn = 1;
    r.txKeyIndex = 3;
    r.keyIsHex = 1;
    // Set keys carry bit counts matching their hex length (10 digits × 4 = 40, 26 digits × 4 =
    // 104); the empty keys still carry distinct lengths, so a length reset to another value shows
    // as a difference.
    r.wepKey = {WcWepKey{"0123456789", 40}, WcWepKey{"", 104}, WcWepKey{"00112233445566778899AABBCC", 104},
                WcWepKey{"", 128}};
    r.passphrase = "not the passphrase";
    // 144 is the 18 characters of the passphrase above times 8.
    r.passphraseBits = 144;
    r.reserved08C = "kept-08C";
    r.reserved090 = 0x9090;
    r.securityType = WC_SECURITY_PEAP_MSCHAPV2;
    r.innerMethod = 1;
    r.userName = "inner-user";
    r.password = "inner-pass";
    // 80 is the 10 characters of "inner-pass" times 8; loginPasswordBits (8 characters, 64) and
    // fastProvPasswordBits (9 characters, 72) follow the same count.
    r.passwordBits = 80;
    r.fastCertificate = "fast-cert";
    r.useWindowsLogon = 1;
    r.domain = "CORP";
    r.loginName = "outer-id";
    r.loginPassword = "pin-1234";
    r.loginPasswordBits = 64;
    r.certificate = "client-cert";
    r.rootAuthority = "Corp Root CA";
    r.gtcStaticPassword = 1;
    r.autoPrompt = 1;
    r.manualPrompt = 1;
    r.noNetworkUntilLogon = 1;
    r.includeLogonDomain = 1;
    r.leapTimeout = 90;
    r.fastOldAuthority = "old-authority";
    r.fastAutoProvisioning = 1;
    r.validateServer = 1;
    r.useMachineInfo = 1;
    r.alwaysUserAuth = 1;
    r.useSmartCard = 1;
    r.simCardName = "3B 9F 95 80";
    r.fastSameGroup = 1;
    r.fastProvSameMethod = 1;
    r.fastProvUseWindowsLogon = 1;
    r.fastProvAutoPrompt = 1;
    r.fastProvManualPrompt = 1;
    r.fastNoNetworkUntilLogon = 1;
    r.fastProvIncludeLogonDomain = 1;
    r.reserved0EC = 0xECEC;
    r.fastProvCertificate = "prov-cert";
    r.fastProvRootAuthority = "Prov Root";
    r.fastProvDomain = "PROV";
    r.fastProvLoginName = "prov-login";
    r.fastProvGtcStaticPassword = 1;
    r.fastProvMethod = 2;
    r.fastProvUserName = "prov-user";
    r.fastProvPassword = "prov-pass";
    r.fastProvPasswordBits = 72;
    r.reserved114 = "unused-114";
    r.fastProvValidateServer = 1;
    r.fastMachineInfo = 1;
    r.fastAuthorities = {"A-ID 1", "A-ID 2"};
    r.authMode80211 = WC_AUTH_MODE_AUTO;
    r.reserved130 = {1, 3, 0, 3, 1, 3, 0, 3};
    r.groupPolicyDelay = 300;
    r.resumeSession = 1;
    r.locked = 0;
    r.limitDcTime = 1;
    r.dcTimeLimit = 120;
    r.lockTxPower = 1;
    r.roamingPolicy = 4;
    // Each byte gets its own value, 0x4C at index 0, 0x4D at index 1 and so on; the uint8_t cast
    // wraps past 0xFF if the array is long enough.
    for (size_t i = 0; i < r.reserved14C.size(); ++i) r.reserved14C[i] = uint8_t(0x4C + i);
    return r;
}

#include <vector>

// Names of the fields in which two records differ, so a failed comparison says where.
inline std::vector<std::string> DifferingFields(const WcProfileData& a, const WcProfileData& b) {
    std::vector<std::string> names;
// Each expansion tests one field with negated ==, so field types need only operator==, and records
// the field name by stringizing the macro argument.
#define ZELVO_FIELD(f) \
    if (!(a.f == b.f)) names.push_back(#f);
    // An empty result means every listed field compares equal; a field left off this list is never
    // reported, even when the two records differ in it. reserved130 and reserved14C are checked
    // last.
    ZELVO_FIELD(profileName)
    ZELVO_FIELD(ssid)
    ZELVO_FIELD(clientName)
    ZELVO_FIELD(ownerScope)
    ZELVO_FIELD(reserved018)
    ZELVO_FIELD(ownerUserName)
    ZELVO_FIELD(networkType)
    ZELVO_FIELD(powerSaveMode)
    ZELVO_FIELD(reserved028)
    ZELVO_FIELD(txPowerBG)
    ZELVO_FIELD(txPowerA)
    ZELVO_FIELD(wirelessModes)
    ZELVO_FIELD(adHocMode)
    ZELVO_FIELD(adHocChannel)
    ZELVO_FIELD(preambleShortLong)
    ZELVO_FIELD(reserved041)
    ZELVO_FIELD(qosEnabled)
    ZELVO_FIELD(extendedRange)
    ZELVO_FIELD(reserved044)
    ZELVO_FIELD(preferredAp)
    ZELVO_FIELD(mixedCells)
    ZELVO_FIELD(encryptionOn)
    ZELVO_FIELD(wpaMode)
    ZELVO_FIELD(eapOn)
    ZELVO_FIELD(txKeyIndex)
    ZELVO_FIELD(keyIsHex)
    ZELVO_FIELD(wepKey)
    ZELVO_FIELD(passphrase)
    ZELVO_FIELD(passphraseBits)
    ZELVO_FIELD(reserved08C)
    ZELVO_FIELD(reserved090)
    ZELVO_FIELD(securityType)
    ZELVO_FIELD(innerMethod)
    ZELVO_FIELD(userName)
    ZELVO_FIELD(password)
    ZELVO_FIELD(passwordBits)
    ZELVO_FIELD(fastCertificate)
    ZELVO_FIELD(useWindowsLogon)
    ZELVO_FIELD(domain)
    ZELVO_FIELD(loginName)
    ZELVO_FIELD(loginPassword)
    ZELVO_FIELD(loginPasswordBits)
    ZELVO_FIELD(certificate)
    ZELVO_FIELD(rootAuthority)
    ZELVO_FIELD(gtcStaticPassword)
    ZELVO_FIELD(autoPrompt)
    ZELVO_FIELD(manualPrompt)
    ZELVO_FIELD(noNetworkUntilLogon)
    ZELVO_FIELD(includeLogonDomain)
    ZELVO_FIELD(leapTimeout)
    ZELVO_FIELD(fastOldAuthority)
    ZELVO_FIELD(fastAutoProvisioning)
    ZELVO_FIELD(validateServer)
    ZELVO_FIELD(useMachineInfo)
    ZELVO_FIELD(alwaysUserAuth)
    ZELVO_FIELD(useSmartCard)
    ZELVO_FIELD(simCardName)
    ZELVO_FIELD(fastSameGroup)
    ZELVO_FIELD(fastProvSameMethod)
    ZELVO_FIELD(fastProvUseWindowsLogon)
    ZELVO_FIELD(fastProvAutoPrompt)
    ZELVO_FIELD(fastProvManualPrompt)
    ZELVO_FIELD(fastNoNetworkUntilLogon)
    ZELVO_FIELD(fastProvIncludeLogonDomain)
    ZELVO_FIELD(reserved0EC)
    ZELVO_FIELD(fastProvCertificate)
    ZELVO_FIELD(fastProvRootAuthority)
    ZELVO_FIELD(fastProvDomain)
    ZELVO_FIELD(fastProvLoginName)
    ZELVO_FIELD(fastProvGtcStaticPassword)
    ZELVO_FIELD(fastProvMethod)
    ZELVO_FIELD(fastProvUserName)
    ZELVO_FIELD(fastProvPassword)
    ZELVO_FIELD(fastProvPasswordBits)
    ZELVO_FIELD(reserved114)
    ZELVO_FIELD(fastProvValidateServer)
    ZELVO_FIELD(fastMachineInfo)
    ZELVO_FIELD(fastAuthorities)
    ZELVO_FIELD(authMode80211)
    ZELVO_FIELD(groupPolicyDelay)
    ZELVO_FIELD(resumeSession)
    ZELVO_FIELD(locked)
    ZELVO_FIELD(limitDcTime)
    ZELVO_FIELD(dcTimeLimit)
    ZELVO_FIELD(lockTxPower)
    ZELVO_FIELD(roamingPolicy)
    ZELVO_FIELD(reserved130)
    ZELVO_FIELD(reserved14C)
#undef ZELVO_FIELD
    return names;
}
