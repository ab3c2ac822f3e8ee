#pragma once
// The rules of the profile editor's Security page, apart from any window: which radio and list
// entries show a security type, the type read back from them (with `wpaMode` and the WEP keys
// written into the record at once), which controls are enabled for a network type and security
// type, the question before a passphrase network drops its extra network names, the checks made
// when the page is left, and the store into the record.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

#include "zelcore/WcProfileData.h"
#include "zelgui/editor/WgConfigSecurityCopy.h"

class WgConfigSecurityModel {
public:
    // The five security radios.
    static constexpr int IDC_WPA = 5114;
    static constexpr int IDC_WPA_PASSPHRASE = 5115;
    static constexpr int IDC_8021X = 5116;
    static constexpr int IDC_STATIC_WEP = 5117;
    static constexpr int IDC_NONE = 5118;
    // Controls a refusal puts the focus on.
    static constexpr int IDC_CONFIGURE = 5019;
    static constexpr int IDC_GROUP_POLICY_EDIT = 2027;
    static constexpr int IDC_DC_EDIT = 2038;

    static constexpr unsigned IDS_GENERAL_CAPTION = 4020;
    static constexpr unsigned IDS_SECURITY_CAPTION = 4021;
    static constexpr unsigned IDS_LEAP_INCOMPLETE = 4030;
    static constexpr unsigned IDS_GTC_INCOMPLETE = 4284;
    static constexpr unsigned IDS_TLS_NO_CERTIFICATE = 4128;
    static constexpr unsigned IDS_TLS_NO_LOGIN = 4129;
    static constexpr unsigned IDS_NO_PASSPHRASE = 4094;
    static constexpr unsigned IDS_NO_WEP_KEY = 4010;
    static constexpr unsigned IDS_FAST_INCOMPLETE = 5207;
    static constexpr unsigned IDS_SECONDS_RANGE = 5188;
    static constexpr unsigned IDS_NEEDS_SSID = 4014;
    static constexpr unsigned IDS_PASSPHRASE_ONE_SSID = 5204;

    static constexpr unsigned MAX_GROUP_POLICY_DELAY = 65535;
    static constexpr unsigned MAX_DC_TIME_LIMIT = 300;
    // The delay proposed when a profile starts to authenticate.
    static constexpr unsigned DEFAULT_GROUP_POLICY_DELAY = 60;

    // What the controls show after the enabling rules.
    struct Enabling {
        bool typeRadios = true;  // WPA, WPA Passphrase and 802.1x radios with the list labels
        bool wpaList = false;
        bool dot1xList = false;
        bool configure = false;
        bool mixedCells = false;
        bool mixedChecked = false;
        bool groupPolicy = false;  // the delay may be edited (when shown at all)
        bool dcControls = false;   // the domain controller time limit with its check box
        bool operator==(const Enabling&) const = default;
    };

    // A check that keeps the user on the page: its message and caption, the control to focus
    // (0 for none), and whether the sheet must show the General page instead.
    struct Refusal {
        unsigned messageId = 0;
        unsigned captionId = IDS_SECURITY_CAPTION;
        QString text;
        int controlId = 0;
        bool toGeneralPage = false;
        bool Refused() const { return messageId != 0; }
    };

    // What the page's controls hold when it is left.
    struct LeaveInput {
        bool mixedEnabled = false;
        bool mixedChecked = false;
        bool allUsersVisible = false;
        bool allUsersChecked = false;
        bool lockedVisible = false;
        bool lockedChecked = false;
        bool groupPolicyVisible = false;
        QString groupPolicyText;
        QString dcText;
        bool dcChecked = false;
    };

    // The display name of a security type ("LEAP", "Host Based EAP"...); empty for none.
    static QString TypeName(int32_t type);
    // The radio that shows a type.
    static int RadioForType(int32_t type, bool wpaMode);
    // encryptionOn and eapOn as a record of that type carries them.
    static void SetFlagsFromType(WcProfileData& record);
    // A number of seconds typed into an edit: digits only, within 0..max.
    static bool ParseSeconds(const QString& text, unsigned max, unsigned* value);

    // The EAP methods the client library offers; "Host Based EAP" is offered only under WPA.
    void SetEapTypes(const QStringList& types);
    const QStringList& WpaTypes() const { return m_wpaTypes; }
    const QStringList& Dot1xTypes() const { return m_dot1xTypes; }

    // Takes the working copy from the record and shows its type: radio and both list selections.
    void Load(const WcProfileData& record);
    bool IsLoaded() const { return m_loaded; }
    WgConfigSecurityCopy& Copy() { return m_copy; }
    const WgConfigSecurityCopy& Copy() const { return m_copy; }
    int32_t Type() const { return m_copy.fields.securityType; }
    bool WpaMode() const { return m_copy.fields.wpaMode != 0; }
    bool Infrastructure() const { return m_infrastructure; }

    int Radio() const { return m_radio; }
    int LastRadio() const { return m_lastRadio; }
    void SetRadio(int radio) { m_radio = radio; }
    const QString& WpaSelection() const { return m_wpaSelection; }
    const QString& Dot1xSelection() const { return m_dot1xSelection; }
    void SelectWpa(const QString& text) { m_wpaSelection = text; }
    void SelectDot1x(const QString& text) { m_dot1xSelection = text; }
    void SetGroupPolicyShown(bool shown) { m_groupPolicyShown = shown; }

    // Reads the type from the radios and lists; writes `wpaMode` and the WEP keys (emptied unless
    // the type is a pre-shared key) into the record at once.
    void ReadType(WcProfileData& record);
    // The enabling rules; in Ad Hoc a type that needs an access point becomes "None".
    Enabling ApplyEnabling();

    // Choosing WPA Passphrase anew drops SSID2 and SSID3: the user is asked first.
    bool AsksBeforeRadio(int radio, const WcProfileData& record) const;
    // A radio the user checked (after a Yes where asked): reads the type and applies the enabling.
    // groupPolicyDelay is the delay the edit is to show, -1 to keep what the user typed.
    struct Click {
        Enabling enabling;
        int groupPolicyDelay = -1;
    };
    Click OnRadioClicked(int radio, WcProfileData& record);

    // The check of the chosen method.
    Refusal CheckMethod() const;
    // Leaving the page: reads the type, checks the method and the two ranges, takes the controls'
    // values and stores the working copy; last, a passphrase network needs its network name.
    Refusal Leave(const LeaveInput& input, WcProfileData& record, const std::string& logonName);
    // The sheet's final store: the page's store followed by the record rules a profile always keeps.
    void UpdateProfile(WcProfileData& record, const std::string& logonName);

private:
    static Refusal Refuse(unsigned messageId, int controlId);
    static QString Pick(const QStringList& list, const QString& wanted);

    WgConfigSecurityCopy m_copy;
    QStringList m_wpaTypes;
    QStringList m_dot1xTypes;
    QString m_wpaSelection;
    QString m_dot1xSelection;
    int m_radio = IDC_NONE;
    int m_lastRadio = IDC_NONE;
    bool m_infrastructure = true;
    bool m_groupPolicyShown = false;
    bool m_loaded = false;
};
