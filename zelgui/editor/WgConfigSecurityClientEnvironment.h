#pragma once
// The Security page's view of the system on the real client library: the library's own client API
// root, the shared helper services and the account of the user running the editor. Every question
// answers the safe "no" (or nothing) when the client library is missing or refuses.
#include "zelgui/editor/WgConfigSecurityEnvironment.h"

class Zelcore;
class WcUtility;

class WgConfigSecurityClientEnvironment : public WgConfigSecurityEnvironment {
public:
    // Where the client API root comes from; null means the library's own root.
    using RootSource = Zelcore* (*)();
    explicit WgConfigSecurityClientEnvironment(RootSource root = nullptr);

    QStringList EapTypes() const override;
    bool IsWpa2Supported(uint32_t securityCaps) const override;
    bool IsWpa2PskSupported(uint32_t securityCaps) const override;
    bool AllUsersProfilesAllowed() const override;
    uint32_t OsVersion() const override;
    bool SingleSignOnSupported() const override;
    QString LogonName() const override;

    // The login name of the process's user (256 characters at most); empty when the account
    // cannot be read.
    static QString CurrentLogonName();

private:
    Zelcore* Root() const;
    // Runs one capability test on the client library's utility; false without one.
    bool AskUtility(bool (*test)(WcUtility*, uint32_t), uint32_t securityCaps) const;

    RootSource m_root;
};
