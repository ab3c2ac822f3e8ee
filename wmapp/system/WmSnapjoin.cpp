#include "wmapp/system/WmSnapjoin.h"

#include "wmapp/app/WmTrace.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/Zelcore.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgRegKey.h"

#include <QThread>

#include <algorithm>

namespace {

constexpr const char* kSsid = "ssid";
constexpr const char* kKey = "pskkey";
constexpr const char* kKeyLength = "pskkeylength";
constexpr const char* kCopied = "SNProfileCopied";

void TraceStoreFailure(WcStatus status) {
    if (status == WC_STATUS_STORAGE_ERROR) TracePrint("Failed to create Snapjoin profile, STORAGE_ERROR");
    else if (status == WC_STATUS_STORAGE_ERROR_WRITE)
        TracePrint("Failed to create Snapjoin profile, STORAGE_ERROR_WRITE");
    else TracePrint("Failed to create Snapjoin profile, SetData failed");
}

}  // namespace

WmSnapjoin::WmSnapjoin(HKEY hive, Zelcore* root, std::function<WcAdapterConfig*()> adapterConfig)
    : m_hive(hive), m_root(root), m_adapterConfig(std::move(adapterConfig)), m_ui(std::make_unique<QObject>()) {}

WmSnapjoin::~WmSnapjoin() = default;

bool WmSnapjoin::ActivateSNProfile() {
    if (QThread::currentThread() != m_ui->thread()) {
        // Queued work dies with m_ui, so a request still pending at exit is dropped.
        QMetaObject::invokeMethod(
            m_ui.get(), [this] { Run(); }, Qt::QueuedConnection);
        return false;
    }
    return Run();
}

bool WmSnapjoin::ReadKey(Offer& offer, DWORD* copied) const {
    WgRegKey key;
    // Reading needs no write access: a user who may not write the machine's settings still gets
    // the profile, only the done mark cannot be kept.
    if (!key.OpenKeyForQueryOnly(m_hive, KEY_PATH)) return false;
    if (!key.GetValue(kCopied, copied)) *copied = 0;
    DWORD length = 0;
    if (!key.GetValue(kKeyLength, &length)) length = 0;
    BYTE* stored = nullptr;
    DWORD storedSize = 0;
    key.GetValue(kKey, &stored, &storedSize);
    const std::unique_ptr<BYTE[]> storedBytes(stored);
    if (!key.GetValue(kSsid, offer.ssid)) offer.ssid.clear();
    // A length past the bytes really stored must not read beyond them.
    const size_t used = std::min({static_cast<size_t>(length), static_cast<size_t>(storedSize), MAX_KEY_BYTES});
    offer.key.assign(stored, stored + used);
    return true;
}

bool WmSnapjoin::ReadOffer(Offer& offer) const {
    DWORD copied = 0;
    if (!ReadKey(offer, &copied)) return false;
    // Without write access the done mark cannot be kept: this run remembers it instead, so a later
    // store change does not take the adapter away from the profile the user chose since.
    if (copied == 1 || (m_doneUnmarked && m_doneUnmarked->ssid == offer.ssid && m_doneUnmarked->key == offer.key)) {
        TracePrint("WmApp::ActivateSNProfile() Profile already created\n");
        return false;
    }
    if (offer.ssid.empty()) {
        TracePrint("WmApp::ActivateSNProfile() No network name in the Snapjoin key\n");
        return false;
    }
    if (offer.key.empty()) {
        TracePrint("WmApp::ActivateSNProfile() No pre-shared key in the Snapjoin key\n");
        return false;
    }
    return true;
}

bool WmSnapjoin::OfferUnchanged(const Offer& offer) const {
    Offer now;
    DWORD copied = 0;
    return ReadKey(now, &copied) && now.ssid == offer.ssid && now.key == offer.key;
}

void WmSnapjoin::MarkCopied(const Offer& offer) {
    m_doneUnmarked.reset();
    WgRegKey key;
    if (key.OpenKey(m_hive, KEY_PATH) && key.SetValue(kCopied, static_cast<DWORD>(1))) return;
    TracePrint("WmApp::ActivateSNProfile() Cannot write SNProfileCopied\n");
    m_doneUnmarked = offer;
}

bool WmSnapjoin::Run() {
    Offer offer;
    if (!ReadOffer(offer)) return false;

    // The store is process-wide: the adapter context holds this same one.
    WcProfileManager* profiles = nullptr;
    if (!m_root || m_root->GetProfileManager(&profiles, 0) != WC_STATUS_SUCCESS || !profiles) {
        TracePrint("Failed to get WcProfileManager\n");
        return false;
    }
    TracePrint("Got WcProfileManager\n");

    WcProfile* profile = nullptr;
    WcProfileData data;
    WcProfileData before;
    bool created = false;
    const WcStatus found = profiles->GetProfileByName(PROFILE_NAME, &profile);
    if (found == WC_STATUS_SUCCESS && profile) {
        TracePrint("Snapjoin Profile already present\n");
        if (profile->GetData(&data) != WC_STATUS_SUCCESS) {
            TracePrint("Failed GetData\n");
            return false;
        }
        before = data;
    } else if (found != WC_STATUS_NOT_FOUND && found != WC_STATUS_SUCCESS) {
        // An unreadable store may still hold the profile: creating another could make a second.
        TracePrint("Failed GetProfileByName\n");
        return false;
    } else {
        if (profiles->CreateProfile(0, &profile) != WC_STATUS_SUCCESS || !profile) {
            TracePrint("%s ProfileManager failed to create a profile\n", __FILE_NAME__);
            return false;
        }
        created = true;
        if (profiles->GetDefaultProfileData(&data) != WC_STATUS_SUCCESS) {
            TracePrint("Failed GetDefaultProfileData\n");
            profiles->DeleteProfile(profile);
            return false;
        }
    }

    data.profileName = PROFILE_NAME;
    data.ssid[0] = offer.ssid;
    data.securityType = WC_SECURITY_PSK;
    data.encryptionOn = 1;
    data.wpaMode = 1;
    data.eapOn = 0;
    data.keyIsHex = 1;
    data.passphrase.assign(offer.key.size() * 2, '0');
    WgHelper::Bin2Hex(offer.key.data(), data.passphrase.data(), offer.key.size());
    data.passphraseBits = static_cast<uint32_t>(offer.key.size() * 8);

    // Storing an unchanged record would announce a changed store, which triggers this check again:
    // with an activation that keeps failing, the two would feed each other for ever.
    if (created || !(data == before)) {
        const WcStatus stored = profile->SetData(&data);
        if (stored != WC_STATUS_SUCCESS) {
            // A profile that was there before keeps its old record; only one made here goes.
            if (created) profiles->DeleteProfile(profile);
            TraceStoreFailure(stored);
            return false;
        }
    }

    WcAdapterConfig* config = m_adapterConfig ? m_adapterConfig() : nullptr;
    if (!config) {
        TracePrint("WmApp::ActivateSNProfile() No adapter, the profile is activated when one is inserted\n");
        return false;
    }
    if (config->SetActiveProfile(profile, 0) != WC_STATUS_SUCCESS) {
        TracePrint("Call to pIAdapterConfig->SetActiveProfile(pProfile) FAILED\n");
        return false;
    }
    if (OfferUnchanged(offer)) {
        MarkCopied(offer);
    } else {
        TracePrint("WmApp::ActivateSNProfile() The Snapjoin key changed meanwhile, it is read again\n");
        QMetaObject::invokeMethod(
            m_ui.get(), [this] { Run(); }, Qt::QueuedConnection);
    }
    return true;
}
