/*
 * Holds the General page's working copy in Qt strings and converts it to and from the record's
 * std::string fields. Load fixes the name a rename is checked against, ApplySsidRule may clear
 * SSID2 and SSID3, Validate only reads the copy, and Store writes it back with the gaps among the
 * network names closed.
 */
#include "zelgui/editor/WgConfigGeneralModel.h"

namespace {

QString FromRecord(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void WgConfigGeneralModel::Load(const WcProfileData& record, bool inAutoList) {
    name = FromRecord(record.profileName);
    clientName = FromRecord(record.clientName);
    for (int i = 0; i < SSID_COUNT; ++i) ssid[i] = FromRecord(record.ssid[i]);
    m_initialName = name;
    m_inAutoList = inAutoList;
}

WgConfigGeneralModel::SsidMode WgConfigGeneralModel::ApplySsidRule(const WcProfileData& record) {
    // Ad Hoc is checked first, so an Ad Hoc passphrase profile is Hidden and keeps its SSID2 and
    // SSID3 in the working copy.
    if (IsAdHoc(record) || m_inAutoList) return SsidMode::Hidden;
    if (IsPassphrase(record)) {
        ssid[1].clear();
        ssid[2].clear();
        return SsidMode::Disabled;
    }
    return SsidMode::Shown;
}

WgConfigGeneralModel::Note WgConfigGeneralModel::NoteFor(int activeSupplicant) {
    switch (activeSupplicant) {
    case 0: return {false, 0};
    case 1: return {true, IDS_NOTE_SYSTEM_SERVICE};
    case 2: return {true, IDS_NOTE_OTHER_TOOL};
    default: return {true, 0};
    }
}

QString WgConfigGeneralModel::TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    // Example: "  ab " gives first 2 and last 4, so "ab"; an all-space name ends with first equal
    // to last and returns empty, which Validate refuses.
    return text.mid(first, last - first);
}

WgConfigGeneralModel::Refusal WgConfigGeneralModel::Validate(const WcProfileData& record,
                                                             const QStringList& existingProfiles) const {
    const QString trimmed = TrimSpaces(name);
    if (trimmed.isEmpty()) return {IDS_NAME_EMPTY, Field::ProfileName};
    // The profile keeps its own name in any letter case; the store's other names are taken.
    if (trimmed.compare(TrimSpaces(m_initialName), Qt::CaseInsensitive) != 0) {
        // Both sides are trimmed and case is ignored, so a rename to "Home " is refused when the
        // list holds "home".
        for (const QString& existing : existingProfiles)
            if (trimmed.compare(TrimSpaces(existing), Qt::CaseInsensitive) == 0)
                return {IDS_NAME_IN_USE, Field::ProfileName};
    }
    if (ssid[0].isEmpty() && SsidRequired(record)) return {IDS_SSID_REQUIRED, Field::Ssid1};
    return {};
}

void WgConfigGeneralModel::WriteFields(WcProfileData& record) const {
    // Only the name loses its outer spaces; network names and client name are stored exactly as
    // typed.
    record.profileName = TrimSpaces(name).toStdString();
    for (int i = 0; i < SSID_COUNT; ++i) record.ssid[i] = ssid[i].toStdString();
    record.clientName = clientName.toStdString();
}

void WgConfigGeneralModel::Store(WcProfileData& record) const {
    WriteFields(record);
    CompactSsids(record.ssid);
}

void WgConfigGeneralModel::CompactSsids(std::array<std::string, SSID_COUNT>& ssids) {
    // Three steps cover every gap: "", "b", "c" becomes "b", "c", ""; "", "", "c" becomes "c", "",
    // "" after the second step; "a", "", "c" becomes "a", "c", "" in the third.
    if (ssids[0].empty()) {
        ssids[0] = std::move(ssids[1]);
        ssids[1] = std::move(ssids[2]);
        ssids[2].clear();
    }
    if (ssids[0].empty()) {
        ssids[0] = std::move(ssids[1]);
        ssids[1].clear();
    }
    if (ssids[1].empty()) {
        ssids[1] = std::move(ssids[2]);
        ssids[2].clear();
    }
}
