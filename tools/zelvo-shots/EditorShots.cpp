/*
 * Photographs the profile editor's property sheet, the preferred access points dialog and the
 * profile order dialog, passing each image to the caller's save callback. Each profile record
 * comes from a small factory that copies the WPA2 passphrase record and overrides only the fields
 * that differ. Render fills a simulated adapter from the utility's capabilities when one is
 * available and shows every factory's record on each of the three sheet pages.
 */
#include "EditorShots.h"

#include <QApplication>

#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelgui/editor/WgConfigPropSheet.h"
#include "zelgui/editor/WgOrderProfilesDlg.h"
#include "zelgui/editor/WgPreferredApDlg.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

QImage Grab(QWidget* widget) {
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

// The base record that every other factory copies and changes.
WcProfileData Wpa2Passphrase() {
    WcProfileData p;
    p.profileName = "Home";
    p.clientName = "laptop";
    p.ssid = {"HomeNet", "", ""};
    p.securityType = WC_SECURITY_PSK;
    p.wpaMode = 1;
    p.encryptionOn = 1;
    p.passphrase = "correct horse battery";
    // The passphrase is 21 characters long, so 21 * 8 gives 168 bits.
    p.passphraseBits = 21 * 8;
    p.wirelessModes = WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;
    p.adHocMode = WC_WIRELESS_MODE_B;
    p.qosEnabled = 1;
    p.ownerScope = WC_OWNER_SCOPE_PRIVATE;
    p.groupPolicyDelay = 60;
    return p;
}

WcProfileData Enterprise() {
    // Starts from the passphrase record, then clears the passphrase and its bit count so only the
    // EAP settings remain.
    WcProfileData p = Wpa2Passphrase();
    p.profileName = "Office";
    p.ssid = {"CORP-WLAN", "CORP-GUEST", ""};
    p.securityType = WC_SECURITY_PEAP_MSCHAPV2;
    p.wpaMode = 0;
    p.eapOn = 1;
    p.passphrase.clear();
    p.passphraseBits = 0;
    return p;
}

WcProfileData AdHocWep() {
    WcProfileData p = Wpa2Passphrase();
    p.profileName = "Workshop";
    p.ssid = {"PeerLink", "", ""};
    p.networkType = WC_NETWORK_TYPE_ADHOC;
    p.wpaMode = 0;
    p.passphrase.clear();
    p.passphraseBits = 0;
    p.keyIsHex = 1;
    // Ten hex digits at 4 bits each give the 40 bits stored next to the key.
    p.wepKey[0] = {"0123456789", 40};
    p.adHocChannel = 6;
    return p;
}

WcProfileData Locked() {
    // Built on Enterprise, so it keeps the two SSIDs and the PEAP security and only adds the lock.
    WcProfileData p = Enterprise();
    p.profileName = "Corporate";
    p.locked = 1;
    return p;
}

}  // namespace

void EditorShots::Render(const Save& save) {
    WgVirtualAdapter adapter;
    adapter.countryCode = QStringLiteral("US");
    WcUtility* utility = nullptr;
    // Without a root or a utility, the adapter keeps its default capabilities and only the US
    // country code is set.
    if (Zelcore* root = WgClientRoot::Get(); root && root->GetUtility(&utility, 0) == WC_STATUS_SUCCESS) {
        utility->GetAdapterCapabilities(nullptr, &adapter.capabilities);
        // The utility obtained from GetUtility is released right after its one use.
        utility->Release();
    }
    const struct {
        const char* name;
        WcProfileData (*make)();
    } profiles[] = {
        {"Wpa2Passphrase", Wpa2Passphrase}, {"8021x", Enterprise}, {"AdHocWep", AdHocWep}, {"Locked", Locked}};
    const char* pages[] = {"General", "Security", "Advanced"};
    for (const auto& profile : profiles) {
        for (int page = 0; page < 3; ++page) {
            // A fresh record is built for every sheet, so each page starts from the factory's
            // values whatever the previous sheet did with its pointer.
            WcProfileData record = profile.make();
            WgConfigPropSheet sheet(QStringLiteral("Profile Management"), nullptr, page);
            sheet.Initialize(&adapter, &record, 0, WG_INVOKER_PROGRAM);
            // For example, the 802.1x record on page 1 is saved as
            // WgConfigPropSheet-8021x-Security, giving 4 × 3 = 12 sheet pictures.
            save(Grab(&sheet), QStringLiteral("WgConfigPropSheet-%1-%2")
                                   .arg(QString::fromUtf8(profile.name), QString::fromUtf8(pages[page])));
            sheet.reject();
        }
    }

    WgPreferredApDlg aps;
    // Two of the four slots hold addresses and the last two stay empty.
    aps.m_aps = {QStringLiteral("00A0F8123456"), QStringLiteral("0018397080AB"), QString(), QString()};
    save(Grab(&aps), QStringLiteral("WgPreferredApDlg"));
    aps.reject();

    // The auto-selected list is given as Office then Home, the reverse of their order in the full
    // list.
    QStringList autoSelected = {QStringLiteral("Office"), QStringLiteral("Home")};
    WgOrderProfilesDlg order({QStringLiteral("Home"), QStringLiteral("Office"), QStringLiteral("Workshop"),
                              QStringLiteral("Corporate"), QStringLiteral("Guest")},
                             autoSelected);
    save(Grab(&order), QStringLiteral("WgOrderProfilesDlg"));
    order.reject();
}
