#pragma once
// The rules of the profile editor's General page, without a window: the working copy of the
// profile name, client name and network names, how many network names the profile may carry, the
// checks made when the page is left, and the store with the network names moved up over gaps.
#include <QString>
#include <QStringList>

#include <array>
#include <string>

#include "zelcore/WcProfileData.h"

class WgConfigGeneralModel {
public:
    static constexpr int SSID_COUNT = 3;
    static constexpr int MAX_NAME = 32;
    static constexpr int MAX_CLIENT_NAME = 16;
    static constexpr int MAX_SSID = 32;

    static constexpr unsigned IDS_NAME_IN_USE = 4013;
    static constexpr unsigned IDS_SSID_REQUIRED = 4014;
    static constexpr unsigned IDS_NAME_EMPTY = 4121;
    static constexpr unsigned IDS_NOTE_SYSTEM_SERVICE = 5068;
    static constexpr unsigned IDS_NOTE_OTHER_TOOL = 5298;

    // What SSID2 and SSID3 look like: offered, hidden (one network name only), or shown but
    // disabled and empty (a passphrase is tied to one network).
    enum class SsidMode { Shown, Hidden, Disabled };
    // The field a refusal sends the user back to.
    enum class Field { None, ProfileName, Ssid1 };

    struct Refusal {
        unsigned messageId = 0;
        Field field = Field::None;
        bool Refused() const { return messageId != 0; }
    };

    // The note about client software in control: shown or not, and its text (0 for an empty one).
    struct Note {
        bool shown = false;
        unsigned textId = 0;
    };

    // Takes the working copy from the record; its name becomes the name a rename is measured against.
    void Load(const WcProfileData& record, bool inAutoList);

    // The working copy, as the page's edits show it.
    QString name;
    QString clientName;
    std::array<QString, SSID_COUNT> ssid;

    const QString& InitialName() const { return m_initialName; }
    bool InAutoList() const { return m_inAutoList; }

    static bool IsAdHoc(const WcProfileData& record) { return record.networkType == WC_NETWORK_TYPE_ADHOC; }
    static bool IsPassphrase(const WcProfileData& record) {
        return record.wpaMode == 1 && record.securityType == WC_SECURITY_PSK;
    }
    // An Ad Hoc or passphrase profile cannot go without SSID1.
    static bool SsidRequired(const WcProfileData& record) { return IsAdHoc(record) || IsPassphrase(record); }

    // SSID2 and SSID3 for the record as it stands; when they are disabled the working copy drops them.
    SsidMode ApplySsidRule(const WcProfileData& record);
    static Note NoteFor(int activeSupplicant);

    // The checks of leaving the page, name first: against the record's network type and security,
    // the names of the stored profiles, and the working copy.
    Refusal Validate(const WcProfileData& record, const QStringList& existingProfiles) const;

    // Writes name (without its outer spaces), network names and client name into the record, as
    // leaving the page does.
    void WriteFields(WcProfileData& record) const;
    // The final store: the fields, then the network names moved up over empty ones.
    void Store(WcProfileData& record) const;
    // SSID2 moves into an empty SSID1, SSID3 into an empty SSID2, so no gap stays.
    static void CompactSsids(std::array<std::string, SSID_COUNT>& ssids);
    // Only the space character counts; a tab in a name is the user's business.
    static QString TrimSpaces(const QString& text);

private:
    QString m_initialName;
    bool m_inAutoList = false;
};
