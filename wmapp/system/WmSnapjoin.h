#pragma once
// Turns what the push-button setup tool left in the registry (a network name and a pre-shared key)
// into the profile "Snapjoin": stored in the profile store, activated on the chosen adapter and
// marked as done in the tool's key, once per provisioning.
//
// Threads: the work runs on the thread that made the object (the user-interface thread) only. A
// request from any other thread is queued there, so two triggers never both find the profile
// missing and create it twice.
#include "platform/RegistryTypes.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Zelcore;
class WcAdapterConfig;

class WmSnapjoin {
public:
    static constexpr const char* KEY_PATH = "SOFTWARE\\Kovanta\\snapjoin";
    static constexpr const char* PROFILE_NAME = "Snapjoin";
    // The key text holds at most 254 hexadecimal digits.
    static constexpr size_t MAX_KEY_BYTES = 127;

    // hive: where the tool's key lives (HKEY_LOCAL_MACHINE). root: the client API root the profile
    // store comes from (kept, not released). adapterConfig: the chosen adapter's configuration
    // object, or null while there is none; asked on this object's thread.
    WmSnapjoin(HKEY hive, Zelcore* root, std::function<WcAdapterConfig*()> adapterConfig);
    ~WmSnapjoin();
    WmSnapjoin(const WmSnapjoin&) = delete;
    WmSnapjoin& operator=(const WmSnapjoin&) = delete;

    // True only when the profile was stored and activated in this call. From another thread the
    // work is queued to this object's thread and the answer is false.
    bool ActivateSNProfile();

private:
    // What the tool left in its key.
    struct Offer {
        std::string ssid;
        std::vector<uint8_t> key;  // the bytes to use, already cut to the length given and the limit
    };

    bool Run();
    // Reads the tool's key as it is; false when it cannot be opened.
    bool ReadKey(Offer& offer, DWORD* copied) const;
    // Reads the tool's key: false when there is nothing to do (traced where it matters).
    bool ReadOffer(Offer& offer) const;
    // Whether the tool's key still holds the offer that was used: a new provisioning the tool
    // wrote meanwhile must not be marked as done.
    bool OfferUnchanged(const Offer& offer) const;
    void MarkCopied(const Offer& offer);

    HKEY m_hive;
    Zelcore* m_root;
    std::function<WcAdapterConfig*()> m_adapterConfig;
    std::optional<Offer> m_doneUnmarked;  // provisioned, but the done mark could not be written
    std::unique_ptr<QObject> m_ui;        // receives requests queued from other threads
};
