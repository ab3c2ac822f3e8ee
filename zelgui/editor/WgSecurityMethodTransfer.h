#pragma once
// Which fields of the Security page's working copy travel to a method's settings dialog before it
// runs, and which come back after OK. "In" may change the working copy itself where an empty name
// is filled in before the dialog opens (that stays even when the dialog is cancelled); "Out" runs
// only after OK.
#include <QString>

#include <cstdint>

struct WcProfileData;
struct WgConfigSecurityCopy;
class WgPassphraseDlg;
class WgSecurityMethodFast;
class WgSecurityMethodGtc;
class WgSecurityMethodLeap;
class WgSecurityMethodSim;
class WgSecurityMethodTls;
class WgSecurityMethodTtls;
class WgWepKeysDlg;

class WgSecurityMethodTransfer {
public:
    static constexpr unsigned IDS_CONFIGURE_TITLE = 4123;  // "Configure %1"

    // What the page knows beside the working copy.
    struct Context {
        // Login single sign-on is available (or the invoker says it always is).
        bool singleSignOn = false;
        // The profile is locked and the editor is not in administrator mode.
        bool locked = false;
        QString logonName;
        // The adapter's MAC address as text, the login name proposed for PEAP (EAP-GTC).
        QString macAddress;
    };

    // Characters of a secret times 8, as the record counts its size.
    static uint32_t Bits(const QString& secret);

    static void LeapIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodLeap& dlg);
    static void LeapOut(WgSecurityMethodLeap& dlg, WgConfigSecurityCopy& copy);
    static void GtcIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodGtc& dlg);
    static void GtcOut(const WgSecurityMethodGtc& dlg, WgConfigSecurityCopy& copy);
    static void TtlsIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodTtls& dlg);
    static void TtlsOut(const WgSecurityMethodTtls& dlg, WgConfigSecurityCopy& copy);
    static void TlsIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodTls& dlg);
    static void TlsOut(const WgSecurityMethodTls& dlg, WgConfigSecurityCopy& copy);
    static void SimIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodSim& dlg);
    static void SimOut(const WgSecurityMethodSim& dlg, WgConfigSecurityCopy& copy);
    static void FastIn(WgConfigSecurityCopy& copy, const Context& context, WgSecurityMethodFast& dlg);
    static void FastOut(WgSecurityMethodFast& dlg, WgConfigSecurityCopy& copy);
    static void WepKeysIn(const WgConfigSecurityCopy& copy, const Context& context, WgWepKeysDlg& dlg);
    // The keys, their sizes and the entry mode also go into the record at once.
    static void WepKeysOut(const WgWepKeysDlg& dlg, WgConfigSecurityCopy& copy, WcProfileData& record);
    static void PassphraseIn(const WgConfigSecurityCopy& copy, const Context& context, WgPassphraseDlg& dlg);
    static void PassphraseOut(const WgPassphraseDlg& dlg, WgConfigSecurityCopy& copy);
};
