/*
 * Keeps the tray menu's user-chosen items (ten list items plus Preferences) and the session
 * autostart entry. LoadMenuPreferences builds the items from kItems: texts come from the resource
 * chain and the shown flags from per-item user settings that default to 1. On first run it writes
 * the offered mask, then derives what the dialog offers from that mask, the vendor and the OEM
 * features. SetItemShown writes a flag only when it changes. SetAutostart creates or deletes an
 * XDG desktop entry and records the result in m_autostart.
 */
#include "wmapp/tray/WmTrayPreferences.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/ResourceChain.h"
#include "platform/ZelvoPaths.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/status/WmStatusSource.h"
#include "zelgui/services/WgSettings.h"

namespace {

constexpr unsigned IDS_PRODUCT = 8100;

struct ItemDef {
    unsigned stringId;
    unsigned commandId;
    const char* valueName;
};

// The order must match the ITEM_ indices: Select Profile (index 7) has command 0, and the last row
// is the Preferences item at index ITEM_COUNT.
const ItemDef kItems[] = {
    {102, 32774, "NuboHelp"},           {103, 32776, "NuboExit"},
    {104, 32778, "NuboOpenZelvo"},      {105, 32773, "NuboTroubleshooting"},
    {106, 32771, "NuboDisableRadio"},   {107, 32775, "NuboManualLogin"},
    {108, 32777, "NuboReauthenticate"}, {109, 0, "NuboSelectProfile"},
    {110, 32785, "NuboShowStatus"},     {2524, 33305, "NuboDisableOnLAN"},
    {111, 32781, "NuboPreferences"},
};

// Quotes an argument of a desktop entry's Exec key: inside double quotes, ", `, $ and \ take a
// backslash; then the entry's own escaping doubles every backslash, and % is doubled.
std::string QuoteExecArgument(const std::string& arg) {
    std::string quoted = "\"";
    for (char c : arg) {
        // For example, /opt/a$b becomes "/opt/a\$b", and the second pass doubles that backslash;
        // 50% becomes "50%%".
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '%') escaped += "%%";
        else escaped += c;
    }
    return escaped;
}

std::string OneLine(std::string text) {
    // Keeps a name on one line so it cannot start a new key in the entry.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

WmTrayPreferences::WmTrayPreferences(WmStatusSource* source) : m_source(source) { LoadMenuPreferences(); }

void WmTrayPreferences::LoadMenuPreferences() {
    if (m_source) m_source->ImportChangedAdminConfig();
    const ResourceChain& chain = ResourceChain::Instance();
    m_items.clear();
    for (const ItemDef& def : kItems) {
        Item item;
        item.text = chain.LoadString(def.stringId);
        // Only string 104 gets the product name appended after a space.
        if (def.stringId == 104) item.text += QLatin1Char(' ') + chain.LoadString(IDS_PRODUCT);
        item.commandId = def.commandId;
        item.valueName = def.valueName;
        item.shown = WgSettings::UserDword(def.valueName, 1) != 0;
        // Overwritten for the ten list items by LoadOfferedItems; only Preferences keeps this copy
        // of its shown flag.
        item.offered = item.shown;
        m_items.push_back(item);
    }
    m_autostart = AutostartExists();
    if (WgSettings::UserDword(WgSettings::User::InitZelvo) == 1) ApplyFirstRunPreferences();
    LoadOfferedItems();
}

void WmTrayPreferences::ApplyFirstRunPreferences() {
    // Hides Open through SetItemShown without createKey, so a missing settings key leaves the
    // change for this run only.
    if (m_source && m_source->GetInstallOption(8) != 0) {  // LimitTrayFunctionalities
        m_items[ITEM_OPEN].offered = false;
        SetItemShown(ITEM_OPEN, false);
    }
    DWORD mask = 0;
    // Bit i is set for each offered list item. With all ten offered but Open (index 2), the mask
    // is 0x3FF without bit 4, which is 0x3FB.
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (m_items[i].offered) mask |= 1u << i;
    WgSettings::SetUserDword(WgSettings::User::VemoPreferences.name, mask, true);
}

void WmTrayPreferences::LoadOfferedItems() {
    const DWORD mask = WgSettings::VemoPreferences();
    for (int i = 0; i < ITEM_COUNT; ++i) m_items[i].offered = (mask >> i) & 1u;
    // Vendor 3 only stops offering Radio; its shown flag is left unchanged.
    if (m_source && m_source->GetVendor() == 3) m_items[ITEM_RADIO].offered = false;
    uint32_t features = 0;
    // A null source, a failed read and zero features all count as no OEM features. In each case
    // Troubleshooting is neither offered nor shown.
    const bool oem = m_source && m_source->GetOemFeatures(features) && features != 0;
    if (!oem) {
        m_items[ITEM_TROUBLESHOOTING].offered = false;
        SetItemShown(ITEM_TROUBLESHOOTING, false);
    }
}

const WmTrayPreferences::Item* WmTrayPreferences::ItemAt(int index) const {
    return index >= 0 && index < Count() ? &m_items[index] : nullptr;
}

int WmTrayPreferences::FindByText(const QString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].text.compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int WmTrayPreferences::FindByCommand(unsigned commandId) const {
    // Rejects 0 because Select Profile has command 0 and would otherwise match.
    if (commandId == 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].commandId == commandId) return i;
    return -1;
}

bool WmTrayPreferences::IsShown(int index) const {
    const Item* item = ItemAt(index);
    return item && item->shown;
}

bool WmTrayPreferences::SetItemShown(int index, bool shown, bool createKey) {
    if (index < 0 || index >= Count()) return false;
    Item& item = m_items[index];
    // An unchanged flag returns true without touching the settings.
    if (item.shown == shown) return true;
    item.shown = shown;
    const bool written = WgSettings::SetUserDword(item.valueName, shown ? 1 : 0, createKey);
    // An automatic change skips a missing settings key silently; only the user's own choice failing is worth a line.
    if (!written && createKey) TracePrint("WmTrayPreferences::SetItemShown() Failed to store %s\n", item.valueName);
    return written;
}

std::string WmTrayPreferences::AutostartFile() {
    const std::string root = ZelvoPaths::Root();
    if (!root.empty()) return root + "/autostart/zelvo.desktop";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used only when it is an absolute path; otherwise HOME is used, or /tmp
    // when HOME is unset or empty.
    if (config && *config == '/') return std::string(config) + "/autostart/zelvo.desktop";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/autostart/zelvo.desktop";
}

bool WmTrayPreferences::AutostartExists() {
    struct stat info {};
    // Only a regular file counts; a directory at that path reads as no autostart.
    return stat(AutostartFile().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WmTrayPreferences::ExecutablePath() { return ZelvoPaths::AppDir() + "/Zelvo"; }

std::string WmTrayPreferences::AutostartEntry(const std::string& executable, const QString& name) {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + OneLine(name.toStdString()) + "\n";
    text += "Exec=" + QuoteExecArgument(executable) + " -nogui\n";
    text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
    return text;
}

bool WmTrayPreferences::SetAutostart(bool autostart) {
    if (autostart == m_autostart) return true;
    const std::string path = AutostartFile();
    if (!autostart) {
        // A failed remove counts as success when the file is gone anyway, for example because it
        // never existed.
        if (std::remove(path.c_str()) != 0 && AutostartExists()) {
            TracePrint("WmTrayPreferences::SetAutostart() Failed to remove %s\n", path.c_str());
            return false;
        }
        m_autostart = false;
        return true;
    }
    // The entry's directory is everything before the last slash; MakeDirs creates it when missing.
    const std::string dir = path.substr(0, path.rfind('/'));
    const std::string temp = path + ".new";
    bool ok = ZelvoPaths::MakeDirs(dir);
    if (ok) {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << AutostartEntry(ExecutablePath(), ResourceChain::Instance().LoadString(IDS_PRODUCT));
        out.flush();
        // The stream state after the flush tells whether every byte reached the temporary file.
        ok = static_cast<bool>(out);
    }
    // Renamed into place so a session never starts from half an entry.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        TracePrint("WmTrayPreferences::SetAutostart() Failed to write %s\n", path.c_str());
        return false;
    }
    // m_autostart changes only after a successful write or removal, so a failure leaves the
    // previous state reported.
    m_autostart = true;
    return true;
}
