#pragma once
// Loads the administrator's profiles into the store at start-up. When the administrator asks to
// replace the user's profiles, a placeholder profile keeps the adapter connected to something
// while the old profiles go; then the administrator file is imported, the profile at the
// remembered position (or the first) is activated and the placeholder removed, or, when the
// store would be empty, the placeholder stays as the "Default" profile.
//
// The old profiles are deleted once each, over a list taken beforehand, and their records are
// kept: when the administrator file cannot be imported they are stored again, so a broken file
// loses nothing.
#include <QString>

#include <functional>
#include <string>
#include <vector>

class WcAdapterConfig;
class WcConfigManager;
class WcProfile;
class WcProfileManager;
struct WcProfileData;

class WmStartupProfiles {
public:
    static constexpr const char* PLACEHOLDER_NAME = "DummyBogusProfile12345XP";
    static constexpr int PLACEHOLDER_TRIES = 15;

    struct Parts {
        WcProfileManager* profiles = nullptr;
        WcAdapterConfig* adapterConfig = nullptr;  // may be null: nothing is activated then
        WcConfigManager* admin = nullptr;          // may be null: nothing is imported then
        std::string adminConfigPath;
        bool replaceExisting = false;  // UpdateExistingProfile
        QString defaultName;           // what the placeholder is called when it stays
        // The active profile's position in the store, -1 when none.
        std::function<int()> activeProfileIndex;
        // Connects the profile in normal mode; true when the request was taken.
        std::function<bool(WcProfile*)> activate;
        // The client library's defaults for a new profile; false when they cannot be had.
        std::function<bool(WcProfileData*)> defaults;
        // Whether the single sign-on hook is installed.
        std::function<bool()> singleSignOn;
    };

    explicit WmStartupProfiles(Parts parts);

    void CheckForProfiles();

    // Names of the stored profiles in store order; *walked is false when the walk could not start.
    static std::vector<std::string> Names(WcProfileManager* profiles, bool* walked);

private:
    // A name for the placeholder that is not in use, when one can be found.
    std::string PlaceholderName() const;
    // Creates, stores and activates the placeholder; null when it could not be stored.
    WcProfile* CreatePlaceholder();
    // Deletes every profile but the placeholder, once each, keeping their records in store order.
    void DeleteOldProfiles(WcProfile* placeholder);
    void RestoreOldProfiles();
    uint32_t Count() const;
    void ClearWindowsLogon();
    // Activates the profile at position (without the placeholder), the first one when position is
    // -1 or past the end.
    void ActivateAt(int position, WcProfile* placeholder);
    void Activate(WcProfile* profile);

    Parts m_parts;
    std::vector<WcProfileData> m_saved;
};
