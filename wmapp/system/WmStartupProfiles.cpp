#include "wmapp/system/WmStartupProfiles.h"

#include "wmapp/app/WmTrace.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcConfigManager.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"

#include <cstdlib>
#include <ctime>

WmStartupProfiles::WmStartupProfiles(Parts parts) : m_parts(std::move(parts)) {}

std::vector<std::string> WmStartupProfiles::Names(WcProfileManager* profiles, bool* walked) {
    std::vector<std::string> names;
    WcProfile* profile = nullptr;
    WcStatus status = profiles ? profiles->GetFirstProfile(&profile) : WC_STATUS_FAILURE;
    if (walked) *walked = status == WC_STATUS_SUCCESS;
    for (; status == WC_STATUS_SUCCESS && profile; status = profiles->GetNextProfile(&profile)) {
        std::string name;
        if (profile->GetName(&name) == WC_STATUS_SUCCESS) names.push_back(name);
    }
    return names;
}

std::string WmStartupProfiles::PlaceholderName() const {
    const std::string plain = PLACEHOLDER_NAME;
    WcProfile* existing = nullptr;
    if (m_parts.profiles->GetProfileByName(plain, &existing) != WC_STATUS_SUCCESS) return plain;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < PLACEHOLDER_TRIES; ++i) {
        const std::string candidate = plain + std::to_string(std::rand() % 100);
        if (m_parts.profiles->GetProfileByName(candidate, &existing) != WC_STATUS_SUCCESS) return candidate;
    }
    return plain;
}

WcProfile* WmStartupProfiles::CreatePlaceholder() {
    WcProfileData record;
    if (!m_parts.defaults || !m_parts.defaults(&record))
        TracePrint("WmAppPropSheet::CheckForProfiles(): GetProfileDefaults failed\n");
    record.profileName = PlaceholderName();
    WcProfile* placeholder = nullptr;
    if (m_parts.profiles->CreateProfile(0, &placeholder) != WC_STATUS_SUCCESS || !placeholder) return nullptr;
    TracePrint("WmAppPropSheet::CheckForProfiles: Created a dummy Profile\n");
    if (placeholder->SetData(&record) != WC_STATUS_SUCCESS) return nullptr;
    Activate(placeholder);
    TracePrint("WmAppPropSheet::CheckForProfiles: Activated a dummy Profile\n");
    return placeholder;
}

void WmStartupProfiles::DeleteOldProfiles(WcProfile* placeholder) {
    std::vector<WcProfile*> old;
    WcProfile* profile = nullptr;
    for (WcStatus status = m_parts.profiles->GetFirstProfile(&profile); status == WC_STATUS_SUCCESS && profile;
         status = m_parts.profiles->GetNextProfile(&profile))
        if (profile != placeholder) old.push_back(profile);
    // Without a placeholder one old profile stays, so the adapter keeps something to use.
    if (!placeholder && !old.empty()) old.erase(old.begin());
    for (WcProfile* victim : old) {
        WcProfileData record;
        if (victim->GetData(&record) != WC_STATUS_SUCCESS) {
            // What cannot be kept is not deleted.
            TracePrint("WmAppPropSheet::CheckForProfiles(): could not keep a profile, left in place\n");
            continue;
        }
        TracePrint("WmAppPropSheet::CheckForProfiles(): deleting existing profiles...\n");
        if (m_parts.profiles->DeleteProfile(victim) == WC_STATUS_SUCCESS) m_saved.push_back(std::move(record));
        else TracePrint("WmAppPropSheet::CheckForProfiles(): could not delete %s\n", record.profileName.c_str());
    }
}

void WmStartupProfiles::RestoreOldProfiles() {
    for (const WcProfileData& record : m_saved) {
        WcProfile* profile = nullptr;
        if (m_parts.profiles->CreateProfile(0, &profile) != WC_STATUS_SUCCESS || !profile ||
            profile->SetData(&record) != WC_STATUS_SUCCESS)
            TracePrint("WmAppPropSheet::CheckForProfiles(): could not restore %s\n", record.profileName.c_str());
    }
    m_saved.clear();
}

uint32_t WmStartupProfiles::Count() const {
    uint32_t count = 0;
    if (m_parts.profiles->GetProfileCount(&count) == WC_STATUS_SUCCESS) return count;
    // A count that cannot be read is taken from the walk, so imported profiles are never missed.
    return static_cast<uint32_t>(Names(m_parts.profiles, nullptr).size());
}

void WmStartupProfiles::ClearWindowsLogon() {
    bool walked = false;
    const std::vector<std::string> names = Names(m_parts.profiles, &walked);
    if (!walked) TracePrint("WmAppPropSheet::CheckForProfiles(): GetFirstProfile failed\n");
    for (const std::string& name : names) {
        WcProfile* profile = nullptr;
        WcProfileData record;
        if (m_parts.profiles->GetProfileByName(name, &profile) != WC_STATUS_SUCCESS || !profile ||
            profile->GetData(&record) != WC_STATUS_SUCCESS || !record.useWindowsLogon)
            continue;
        record.useWindowsLogon = 0;
        profile->SetData(&record);
    }
}

void WmStartupProfiles::Activate(WcProfile* profile) {
    if (m_parts.activate) m_parts.activate(profile);
}

void WmStartupProfiles::ActivateAt(int position, WcProfile* placeholder) {
    WcProfile* first = nullptr;
    WcProfile* chosen = nullptr;
    int index = 0;
    WcProfile* profile = nullptr;
    for (WcStatus status = m_parts.profiles->GetFirstProfile(&profile); status == WC_STATUS_SUCCESS && profile;
         status = m_parts.profiles->GetNextProfile(&profile)) {
        if (profile == placeholder) continue;
        if (!first) first = profile;
        if (index++ == position) {
            chosen = profile;
            break;
        }
    }
    // A remembered position past the end would leave nothing active once the placeholder goes.
    Activate(chosen ? chosen : first);
}

void WmStartupProfiles::CheckForProfiles() {
    if (!m_parts.profiles) return;
    m_saved.clear();
    WcProfile* placeholder = nullptr;
    int position = -1;
    uint32_t automaticWas = 0;
    int activeBefore = -1;
    if (m_parts.replaceExisting) {
        activeBefore = m_parts.activeProfileIndex ? m_parts.activeProfileIndex() : -1;
        if (m_parts.adapterConfig) {
            if (m_parts.adapterConfig->IsAPSActive(&automaticWas) != WC_STATUS_SUCCESS) automaticWas = 0;
            m_parts.adapterConfig->SetAPSActive(0);
        }
        placeholder = CreatePlaceholder();
        DeleteOldProfiles(placeholder);
        position = 0;
    } else {
        position = m_parts.activeProfileIndex ? m_parts.activeProfileIndex() : -1;
    }

    if (m_parts.admin && m_parts.admin->ImportAdminConfig(m_parts.adminConfigPath) == WC_STATUS_SUCCESS) {
        TracePrint("WmAppPropSheet::CheckForProfiles(): Loaded configuration OK\n");
        m_saved.clear();
    } else if (!m_saved.empty()) {
        TracePrint("WmAppPropSheet::CheckForProfiles(): configuration not loaded, restoring the profiles\n");
        RestoreOldProfiles();
        // Restored profiles keep their order, so the one that was active is found again.
        if (activeBefore >= 0) position = activeBefore;
        if (m_parts.adapterConfig && automaticWas) m_parts.adapterConfig->SetAPSActive(automaticWas);
    }

    const uint32_t count = Count();
    TracePrint("WmAppPropSheet::CheckForProfiles(): profile count = %u\n", count);
    if (count >= 2) {
        bool singleSignOn = false;
        if (m_parts.singleSignOn) singleSignOn = m_parts.singleSignOn();
        if (!singleSignOn) ClearWindowsLogon();
        ActivateAt(position, placeholder);
        if (placeholder && m_parts.profiles->DeleteProfile(placeholder) != WC_STATUS_SUCCESS)
            TracePrint("WmAppPropSheet::CheckForProfiles(): could not delete the dummy profile\n");
        TracePrint("WmAppPropSheet::CheckForProfiles(): Activated first imported profile\n");
    } else if (placeholder) {
        WcProfileData record;
        if (placeholder->GetData(&record) == WC_STATUS_SUCCESS) {
            record.profileName = m_parts.defaultName.toStdString();
            if (placeholder->SetData(&record) != WC_STATUS_SUCCESS)
                TracePrint("WmAppPropSheet::CheckForProfiles(): could not rename the dummy profile\n");
        }
        Activate(placeholder);
        TracePrint(
            "WmAppPropSheet::CheckForProfiles(): Renamed the dummy profile -> Default and set it as the active one\n");
    } else {
        WcProfile* first = nullptr;
        if (m_parts.profiles->GetFirstProfile(&first) == WC_STATUS_SUCCESS && first) Activate(first);
    }

    WcAdminSettings settings;
    if (m_parts.admin && m_parts.adapterConfig &&
        m_parts.admin->GetAdminSettings(WC_ADMIN_SETTINGS_GENERAL, &settings) == WC_STATUS_SUCCESS &&
        settings.autoProfileSelection != 0)
        m_parts.adapterConfig->SetAPSActive(1);
}
