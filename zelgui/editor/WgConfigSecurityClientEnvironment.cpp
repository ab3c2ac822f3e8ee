/*
 * Answers the Security page's questions through the client library root, which comes from the
 * RootSource function or from WgClientRoot::Get when none is given, through WgHelper and through
 * the process's account. Each failure path gives the negative answer: false, an empty list, 0 or
 * an empty name. Failures to get the utility, the configuration manager or the admin settings also
 * print a trace line.
 */
#include "zelgui/editor/WgConfigSecurityClientEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "zelcore/WcConfigManager.h"
#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgTrace.h"

namespace {

// The longest login name the profile record takes for its owner.
constexpr int LOGON_NAME_BUFFER = 256;

}  // namespace

WgConfigSecurityClientEnvironment::WgConfigSecurityClientEnvironment(RootSource root) : m_root(root) {}

// The source is called on every question, so the root is looked up anew each time rather than
// cached.
Zelcore* WgConfigSecurityClientEnvironment::Root() const { return m_root ? m_root() : WgClientRoot::Get(); }

QStringList WgConfigSecurityClientEnvironment::EapTypes() const {
    QStringList names;
    WgHelper helper(m_root);
    // A list the helper filled only partly is discarded when the helper fails.
    if (helper.GetEAPTypes(&names) != WG_SUCCESS) names.clear();
    return names;
}

// The utility is released after the one test; when it could not be had, nothing is released and
// the answer is false.
bool WgConfigSecurityClientEnvironment::AskUtility(bool (*test)(WcUtility*, uint32_t), uint32_t securityCaps) const {
    Zelcore* root = Root();
    WcUtility* utility = nullptr;
    if (!root || root->GetUtility(&utility, 0) != WC_STATUS_SUCCESS || !utility) {
        WgTracePrint("Failed GetUtility\n");
        return false;
    }
    const bool answer = test(utility, securityCaps);
    utility->Release();
    return answer;
}

bool WgConfigSecurityClientEnvironment::IsWpa2Supported(uint32_t securityCaps) const {
    return AskUtility([](WcUtility* u, uint32_t caps) { return u->IsWpa2Supported(caps); }, securityCaps);
}

bool WgConfigSecurityClientEnvironment::IsWpa2PskSupported(uint32_t securityCaps) const {
    return AskUtility([](WcUtility* u, uint32_t caps) { return u->IsWpa2PskSupported(caps); }, securityCaps);
}

bool WgConfigSecurityClientEnvironment::AllUsersProfilesAllowed() const {
    Zelcore* root = Root();
    WcConfigManager* config = nullptr;
    if (!root || root->GetConfigManager(&config, 0) != WC_STATUS_SUCCESS || !config) {
        WgTracePrint("Failed GetConfigManager\n");
        return false;
    }
    // The configuration manager is process-wide and not released by callers.
    if (config->IsConfigReady(0) != WC_STATUS_SUCCESS) return false;
    // Only the general admin settings are read; a non-zero allowAllUsersProfiles means yes.
    WcAdminSettings settings;
    if (config->GetAdminSettings(WC_ADMIN_SETTINGS_GENERAL, &settings) != WC_STATUS_SUCCESS) {
        WgTracePrint("Failed GetAdminSettings\n");
        return false;
    }
    return settings.allowAllUsersProfiles != 0;
}

uint32_t WgConfigSecurityClientEnvironment::OsVersion() const {
    Zelcore* root = Root();
    return root ? root->GetOSVersion() : 0;
}

bool WgConfigSecurityClientEnvironment::SingleSignOnSupported() const {
    bool supported = false;
    WgHelper helper(m_root);
    if (helper.IfSingleSignOnSupported(&supported) != WG_SUCCESS) return false;
    return supported;
}

QString WgConfigSecurityClientEnvironment::LogonName() const { return CurrentLogonName(); }

// getpwuid_r writes the entry's strings into caller storage, here a 16384-byte buffer. The
// effective user's name is taken and cut to LOGON_NAME_BUFFER characters, so a 300-character name
// keeps its first 256. An error or a missing entry gives an empty name.
QString WgConfigSecurityClientEnvironment::CurrentLogonName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QString::fromUtf8(found->pw_name).left(LOGON_NAME_BUFFER);
}
