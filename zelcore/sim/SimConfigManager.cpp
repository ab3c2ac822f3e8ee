/*
 * Imports an administrator's configuration file into the simulated profile store and keeps its
 * settings in a separate text file in the store's data directory. Parse checks the whole file
 * before anything is written. ImportAdminConfig then stores the profiles, writes the settings file
 * and remembers the result, so ApplyAdminConfig can store those profiles again. GetAdminSettings
 * and IsConfigReady read the settings file back through LoadSettingsLocked. mutex_ guards the
 * reference count, the remembered import and the writes.
 */
#include "zelcore/sim/SimConfigManager.h"

#include "zelcore/common/ClientLogger.h"
#include "zelcore/common/ProfileStorage.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/common/ProfileValidator.h"
#include "zelcore/sim/SimControl.h"
#include "zelcore/sim/SimProfileManager.h"

namespace {

constexpr std::string_view kSettingsMagic = "ZELVO-ADMIN-SETTINGS";

struct SettingKey {
    const char* key;
    uint32_t WcAdminSettings::*member;
};
// This single table of known setting keys serves the parser, the writer in ImportAdminConfig and
// the reader, so a key added here is handled by all three.
constexpr SettingKey kSettingKeys[] = {
    {"allowAllUsersProfiles", &WcAdminSettings::allowAllUsersProfiles},
    {"autoProfileSelection", &WcAdminSettings::autoProfileSelection},
};

void Log(const std::string& text) { ClientLogger::Instance()->Write(1, "AdminConfig: " + text); }

}  // namespace

SimConfigManager* SimConfigManager::Instance() {
    // The manager is created on the first call, bound to the profile store singleton, and kept in
    // a function-local static pointer.
    static SimConfigManager* const manager = new SimConfigManager(SimProfileManager::Instance());
    return manager;
}

SimConfigManager::SimConfigManager(SimProfileManager* store) : store_(store) {}

uint32_t SimConfigManager::AddRef() {
    uint32_t refs;
    {
        std::lock_guard lock(mutex_);
        refs = ++refs_;
    }
    return SimControl::Answer("WcConfigManager::AddRef", refs);
}

uint32_t SimConfigManager::Release() {
    uint32_t refs;
    {
        std::lock_guard lock(mutex_);
        // The count never drops below 1.
        if (refs_ > 1) --refs_;
        refs = refs_;
    }
    return SimControl::Answer("WcConfigManager::Release", refs);
}

std::string SimConfigManager::SettingsPath() const { return store_->DataDir() + "/" + kSettingsFile; }

bool SimConfigManager::Parse(std::string_view text, AdminConfig* config, std::string* error) {
    std::string ignored;
    // error may be null, in which case messages go into a local string.
    std::string& err = error ? *error : ignored;
    ProfileText::Document document;
    if (!ProfileText::Parse(text, kMagic, kVersion, &document, &err, SimProfileManager::kMaxStoreSize)) return false;
    AdminConfig parsed;
    parsed.settings.formatVersion = kVersion;
    for (const auto& e : document.entries) {
        const SettingKey* known = nullptr;
        for (const SettingKey& k : kSettingKeys)
            if (e.key == k.key) known = &k;
        int64_t value = 0;
        // The comma expression stores the message in err and then returns false. An unknown key,
        // or a value other than 0 or 1, refuses the whole file.
        if (!known) return err = "unknown setting " + e.key, false;
        if (!ProfileText::ParseNumber(e.value, 0, 1, &value)) return err = "bad value of " + e.key, false;
        parsed.settings.*(known->member) = static_cast<uint32_t>(value);
    }
    for (const auto& block : document.blocks) {
        if (!block.argument.empty()) return err = "line " + std::to_string(block.line) + ": unexpected text", false;
        // Each block starts from the store's defaults, so keys missing from the block keep their
        // default values through validation.
        WcProfileData record = SimProfileManager::Defaults();
        if (!ProfileText::ReadRecord(block.entries, &record, &err)) return false;
        if (std::string why; !ProfileValidator::Check(record, &why))
            return err = "profile at line " + std::to_string(block.line) + ": " + why, false;
        // Names are compared with ProfileText::SameName, so a later profile matching an earlier
        // one fails the whole file.
        for (const WcProfileData& other : parsed.profiles)
            if (ProfileText::SameName(other.profileName, record.profileName))
                return err = "profile " + record.profileName + " appears twice", false;
        parsed.profiles.push_back(std::move(record));
    }
    // profileCount is derived from the parsed blocks and is never read from the file.
    parsed.settings.profileCount = static_cast<uint32_t>(parsed.profiles.size());
    *config = std::move(parsed);
    return true;
}

WcStatus SimConfigManager::ImportAdminConfig(const std::string& path) {
    if (const WcStatus s = SimControl::Enter("WcConfigManager::ImportAdminConfig")) return s;
    std::string text;
    if (const WcStatus s = ProfileStorage::ReadFile(path, SimProfileManager::kMaxStoreSize, &text)) {
        Log("cannot read " + path);
        // A missing file keeps WC_STATUS_NOT_FOUND, and every other read failure becomes
        // WC_STATUS_BAD_FILE.
        return s == WC_STATUS_NOT_FOUND ? s : WC_STATUS_BAD_FILE;
    }
    AdminConfig config;
    std::string error;
    if (!Parse(text, &config, &error)) {
        Log(path + " refused: " + error);
        return WC_STATUS_BAD_FILE;
    }
    std::lock_guard lock(mutex_);
    // Profiles are stored before the settings file is written, so a failed settings write returns
    // an error with the profiles already in the store.
    if (!config.profiles.empty())
        if (const WcStatus s = store_->StoreRecords(config.profiles)) return s;
    // The settings text is the header, one "key = value" line per known key, profileCount and a
    // closing "end", which is the form LoadSettingsLocked reads back.
    std::string settings = ProfileText::Header(kSettingsMagic, kVersion);
    for (const SettingKey& k : kSettingKeys)
        settings += std::string(k.key) + " = " + std::to_string(config.settings.*(k.member)) + "\n";
    settings += "profileCount = " + std::to_string(config.settings.profileCount) + "\nend\n";
    const std::string settingsPath = SettingsPath();
    if (!ProfileStorage::MakeDirs(store_->DataDir()) || !ProfileStorage::WriteFileAtomic(settingsPath, settings)) {
        Log("cannot write " + settingsPath);
        return WC_STATUS_STORAGE_ERROR_WRITE;
    }
    last_ = std::move(config);
    imported_ = true;
    Log("imported " + path);
    return WC_STATUS_SUCCESS;
}

WcStatus SimConfigManager::ApplyAdminConfig(uint32_t) {
    if (const WcStatus s = SimControl::Enter("WcConfigManager::ApplyAdminConfig")) return s;
    std::lock_guard lock(mutex_);
    // The mode argument is unused. Without an earlier successful import in this instance the call
    // answers NOT_FOUND, and an import that had no profiles succeeds without storing anything.
    if (!imported_) return WC_STATUS_NOT_FOUND;
    return last_.profiles.empty() ? WC_STATUS_SUCCESS : store_->StoreRecords(last_.profiles);
}

// Callers hold mutex_. A missing file gives NOT_FOUND. An unreadable file, a parse failure, any
// block, a number outside 0..UINT32_MAX or an unknown key gives STORAGE_ERROR_READ and leaves
// settings untouched.
WcStatus SimConfigManager::LoadSettingsLocked(WcAdminSettings* settings) {
    std::string text;
    if (const WcStatus s = ProfileStorage::ReadFile(SettingsPath(), 64 * 1024, &text))
        return s == WC_STATUS_NOT_FOUND ? s : WC_STATUS_STORAGE_ERROR_READ;
    ProfileText::Document document;
    std::string error;
    if (!ProfileText::Parse(text, kSettingsMagic, kVersion, &document, &error) || !document.blocks.empty()) {
        Log("stored settings unreadable: " + error);
        return WC_STATUS_STORAGE_ERROR_READ;
    }
    WcAdminSettings read;
    read.formatVersion = kVersion;
    for (const auto& e : document.entries) {
        int64_t value = 0;
        if (!ProfileText::ParseNumber(e.value, 0, UINT32_MAX, &value)) return WC_STATUS_STORAGE_ERROR_READ;
        bool known = false;
        for (const SettingKey& k : kSettingKeys) {
            if (e.key == k.key) {
                read.*(k.member) = static_cast<uint32_t>(value);
                known = true;
            }
        }
        if (e.key == "profileCount") {
            read.profileCount = static_cast<uint32_t>(value);
            known = true;
        }
        if (!known) return WC_STATUS_STORAGE_ERROR_READ;
    }
    *settings = read;
    return WC_STATUS_SUCCESS;
}

WcStatus SimConfigManager::GetAdminSettings(uint32_t kind, WcAdminSettings* settings) {
    if (const WcStatus s = SimControl::Enter("WcConfigManager::GetAdminSettings")) return s;
    if (!settings) return WC_STATUS_INVALID_ARGUMENT;
    if (kind != WC_ADMIN_SETTINGS_GENERAL) return WC_STATUS_NOT_SUPPORTED;
    std::lock_guard lock(mutex_);
    return LoadSettingsLocked(settings);
}

WcStatus SimConfigManager::IsConfigReady(uint32_t) {
    if (const WcStatus s = SimControl::Enter("WcConfigManager::IsConfigReady")) return s;
    std::lock_guard lock(mutex_);
    WcAdminSettings settings;
    // The configuration counts as ready when the stored settings file exists and reads cleanly,
    // and the argument is unused.
    return LoadSettingsLocked(&settings);
}
