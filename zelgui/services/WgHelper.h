#pragma once
// Stateless services of the GUI library used by the dialogs of both deliverables: message boxes
// with texts from the string tables, name and password validation, hexadecimal conversion, the
// profile editor's power, roaming and public-safety tables, display names of EAP methods and
// power-save modes, profile defaults and single sign-on from the client library, the screen saver
// state, the machine account name, system error texts, bringing a dialog to the front, and the
// user-interface language with the search for translated resource libraries.
//
// The library keeps one shared instance (Shared); the program makes its own where it needs one.
// Operations that need no client library are static.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WindowMessage.h"
#include "zelgui/monitor/WgStatus.h"

class QWidget;
class ResourceLibrary;
class Zelcore;
struct WcProfileData;

class WgHelper {
public:
    // Longest path a candidate library may have; longer candidates are skipped.
    static constexpr size_t MAX_PATH_LENGTH = 4096;
    // Limits of the validators, in characters.
    static constexpr int MAX_WINDOWS_USER_NAME = 20;
    static constexpr int MAX_DOMAIN_NAME = 255;
    static constexpr int MAX_PASSWORD = 256;
    // Host names longer than this are not read (the machine account name's buffer).
    static constexpr size_t HOST_NAME_BUFFER = 256;
    // Private message a dialog gets when it could not be brought to the front: it then keeps
    // itself on top.
    static constexpr unsigned WM_KEEP_ON_TOP = WM_APP + 30;

    // Wireless modes of the power tables: 0 the 802.11a radio, 1 the 802.11b/g radio, 2 as 1.
    enum WgWirelessMode : uint32_t { WG_MODE_A = 0, WG_MODE_BG = 1, WG_MODE_BG2 = 2 };

    // Where the client API root comes from; null means the library's own root.
    using RootSource = Zelcore* (*)();
    explicit WgHelper(RootSource root = nullptr);
    virtual ~WgHelper() = default;
    WgHelper(const WgHelper&) = delete;
    WgHelper& operator=(const WgHelper&) = delete;

    // The library's instance, living as long as the library is loaded.
    static WgHelper& Shared();

    // Message boxes through the message box service. flags are the message box style bits
    // (buttons, icon, default button; see WgMessageBoxStyle); the answer is the pressed button's
    // id (IDOK, IDCANCEL, IDYES...). Missing texts show as empty.
    static int ShowMessageBox(QWidget* owner, unsigned textId, unsigned captionId, unsigned flags);
    static int ShowMessageBox(QWidget* owner, const QString& text, unsigned captionId, unsigned flags);
    static int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

    // Validators: *valid is set to false first, then to the verdict. Lengths count characters
    // (code points), not bytes. WG_NULL_POINTER only for a null out-value.
    static WgStatus IsValidWindowsUserName(const QString& name, bool* valid);
    static WgStatus IsValidUserName(const QString& name, bool* valid);
    static WgStatus IsValidWindowsDomainName(const QString& name, bool* valid);
    static WgStatus IsValidWindowsPassword(const QString& password, bool* valid);

    // Two upper-case digits per byte, high nibble first, into 2 x count characters (no terminator).
    static WgStatus Bin2Hex(const uint8_t* bytes, char* hex, size_t count);
    // count digits of either case into (count + 1) / 2 bytes; an odd count reads as if led by "0".
    // A character that is not a hexadecimal digit gives WG_INVALID_ARGUMENT and writes nothing.
    static WgStatus Hex2Bin(const char* hex, uint8_t* bytes, size_t count);

    // The profile editor's transmit-power values of a mode (emptied first; empty for an unknown mode).
    static WgStatus GetPowerLevelValues(uint32_t mode, std::vector<uint32_t>* values);
    // The label of a power value, through the client library's level of it. The text is left as it
    // is for an unknown mode (WG_INVALID_ARGUMENT) or when the client library cannot tell the level
    // (WG_FAILURE); a level without a label gives the empty text.
    WgStatus GetPowerLevelText(uint32_t mode, uint32_t value, QString* text) const;
    // The string number of a power level's label in a mode's table; 0 when the level has none.
    static unsigned PowerLevelTextId(uint32_t mode, uint32_t level);
    // Appends the roaming policies 0..5 (the array is not emptied).
    static WgStatus GetRoamingPolicyValues(std::vector<uint32_t>* values);
    static WgStatus GetRoamingPolicyText(uint32_t value, QString* text);
    // The 4.9 GHz channel widths allowed by bits 8..10 of a channel value, with their codes.
    static WgStatus GetPublicSafetyBands(uint32_t value, QStringList* texts, std::vector<uint32_t>* codes);

    // Display names of a security type (WcSecurityType) and a power-save mode (WcPwrMgmt). An
    // unknown value leaves the text as it is and answers WG_INVALID_ARGUMENT.
    static WgStatus GetAuthenticationTypeString(int32_t type, QString* text);
    static WgStatus GetPowerSaveModeString(int32_t mode, QString* text);
    // Names of the EAP methods the client library supports, in its order; EAP-SIM only when the
    // machine setting EnableSIM is 1. The list is emptied first and stays empty, with WG_FAILURE,
    // when the client library cannot be asked.
    WgStatus GetEAPTypes(QStringList* names) const;

    // Fills the record with the client library's defaults. WG_FAILURE when there is no record, no
    // client library or profile manager, or the client library refuses (the record is then not
    // to be used).
    WgStatus GetProfileDefaults(WcProfileData* data) const;
    // True when the client library's OS level is above 4 and the single sign-on hook is installed
    // (value "OldGinaDll" of SOFTWARE\Kovanta\Kovgina in the machine hive, readable as text).
    // WG_FAILURE without a client library.
    WgStatus IfSingleSignOnSupported(bool* supported) const;

    // Whether the desktop's screen saver is running now (asked on the session bus, briefly);
    // false when it cannot be asked.
    static WgStatus IsScreenSaver(bool* running);
    // "host/" and the machine's fully qualified host name; WG_SYSTEM_ERROR, with only "host/",
    // when the name cannot be read.
    static WgStatus GetUserNameForMachineAuth(QString* name);
    // The C library's text for an error number in the current language; empty for a number the
    // system does not know.
    static QString GetSysErrorString(int code);
    // Raises and activates the dialog's window. When the window system will not bring it to the
    // front, the dialog is posted WM_KEEP_ON_TOP so that it keeps itself on top.
    static void MoveToForeground(QWidget* window);

    // The user-interface language as a Windows language number (1033 English US, 1031 German...),
    // from the user's locale settings: LC_ALL, LC_MESSAGES, LANG in that order, with LANGUAGE taking
    // precedence unless the locale is C or POSIX. 1033 for C/POSIX or a language we do not know.
    static unsigned short DetectLanguage();
    // The Windows language number of one locale name ("de_DE.UTF-8", "pt_BR", "zh_TW", "C"...).
    static unsigned short LanguageFromLocaleName(const std::string& name);

    // The candidate files of a translated library, in search order: DIR/L/BASEloc.so,
    // DIR/P/BASEloc.so, DIR/BASElocL.so, DIR/BASElocP.so, DIR/BASEloc.so (P = L & 0x3FF, decimal).
    static std::vector<std::string> LocaleCandidates(unsigned short language, const std::string& base,
                                                     const std::string& dir);
    // Loads the first candidate that loads as a resource library (it joins the resource chain);
    // null for a null base or directory or when none loads.
    static ResourceLibrary* LoadLocaleDependentDll(unsigned short language, const char* base, const char* dir);

private:
    Zelcore* Root() const;

    RootSource m_root;
};
