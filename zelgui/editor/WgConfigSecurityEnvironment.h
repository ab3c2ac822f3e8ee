#pragma once
// What the Security page asks of the system around it: the EAP methods the client library offers,
// its capability tests, whether the administrator lets users share private profiles, the OS level,
// single sign-on and the login name of the user who stores the profile. Behind an interface so that
// the page and its Configure flow can be tested with any answers.
#include <QString>
#include <QStringList>

#include <cstdint>

class WgConfigSecurityEnvironment {
public:
    virtual ~WgConfigSecurityEnvironment() = default;

    // Display names of the EAP methods the client library supports, in its order.
    virtual QStringList EapTypes() const = 0;
    virtual bool IsWpa2Supported(uint32_t securityCaps) const = 0;
    virtual bool IsWpa2PskSupported(uint32_t securityCaps) const = 0;
    // An administrator configuration is in place and lets users turn a private profile into one for
    // all users.
    virtual bool AllUsersProfilesAllowed() const = 0;
    // The client library's OS level; 0 when it cannot be asked.
    virtual uint32_t OsVersion() const = 0;
    // Whether the login single sign-on hook is in place (false when it cannot be told).
    virtual bool SingleSignOnSupported() const = 0;
    // The login name of the current user.
    virtual QString LogonName() const = 0;
};
