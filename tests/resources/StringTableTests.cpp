// The shipped string tables as a whole: no text names a Windows facility, and the German tables
// translate every number of the English ones with the same format conversions and menu commands.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ResourceModule.h"
#include "wmapp/app/WmResources.h"
#include "zelgui/services/WgResources.h"

namespace {

std::string BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// A resource library's data, straight from its file; the handle stays open for the test run.
const ZelResourceModule* OpenModule(const std::string& name) {
    void* handle = dlopen((BinDir() + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto get = reinterpret_cast<ZelResourceModuleGetFn>(dlsym(handle, ZEL_RESOURCE_ENTRY));
    return get ? get() : nullptr;
}

struct Table {
    std::string name;
    const ZelResourceModule* module;
};

std::vector<Table> AllTables() {
    return {{"Zelvo", WmResources::Table()},
            {"zelgui", WgResources::Table()},
            {"oemres", OpenModule("oemres")},
            {"Zelvoloc7", OpenModule("Zelvoloc7")},
            {"zelguiloc7", OpenModule("zelguiloc7")}};
}

std::map<unsigned, QString> Strings(const ZelResourceModule* module) {
    std::map<unsigned, QString> strings;
    for (uint32_t i = 0; i < module->stringCount; ++i)
        strings[module->strings[i].id] = QString::fromUtf8(module->strings[i].text);
    return strings;
}

// Every menu text with a label saying where it stands.
std::map<std::string, QString> MenuTexts(const ZelResourceModule* module) {
    std::map<std::string, QString> texts;
    for (uint32_t m = 0; m < module->menuCount; ++m) {
        const ZelResMenu& menu = module->menus[m];
        for (uint32_t e = 0; e < menu.count; ++e)
            if (menu.entries[e].text)
                texts["menu " + std::to_string(menu.id) + " entry " + std::to_string(e)] =
                    QString::fromUtf8(menu.entries[e].text);
    }
    return texts;
}

// The command ids of each menu, in order.
std::map<unsigned, std::vector<unsigned>> MenuCommands(const ZelResourceModule* module) {
    std::map<unsigned, std::vector<unsigned>> commands;
    for (uint32_t m = 0; m < module->menuCount; ++m) {
        const ZelResMenu& menu = module->menus[m];
        std::vector<unsigned>& ids = commands[menu.id];
        for (uint32_t e = 0; e < menu.count; ++e)
            if (menu.entries[e].kind == ZEL_MENU_COMMAND) ids.push_back(menu.entries[e].id);
    }
    return commands;
}

// The conversions a format text takes, in order: printf conversions and numbered inserts.
QStringList Conversions(const QString& text) {
    static const QRegularExpression conversion(QStringLiteral(
        "%(?:%|[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:hh|h|ll|l|I64|L)?[diuxXocsSfFeEgG]|[1-9][0-9]?(?:![^!]*!)?)"));
    QStringList found;
    for (auto it = conversion.globalMatch(text); it.hasNext();) {
        const QString match = it.next().captured();
        if (match != QLatin1String("%%")) found << match;
    }
    return found;
}

// What a Linux user must not be told about: Windows, its services, its logon and its file kinds.
const QRegularExpression& WindowsWording() {
    // Case matters for "Windows": the windows of a desktop are no facility of it.
    static const QRegularExpression pattern(
        QStringLiteral("\\bWindows\\b|\\bWin(?:32|XP|NT)\\b|Microsoft|\\b[Ll]og ?[Oo]n\\b|\\bLogon|"
                       "\\.(?:dll|DLL|exe|EXE)\\b|Control Panel|Systemsteuerung|[Zz]ero [Cc]onfiguration|"
                       "Registry|Registrierung"));
    return pattern;
}

}  // namespace

TEST(StringTables, NoTextNamesAWindowsFacility) {
    for (const Table& table : AllTables()) {
        ASSERT_NE(table.module, nullptr) << table.name;
        EXPECT_GT(table.module->stringCount, 0u) << table.name;
        for (const auto& [id, text] : Strings(table.module))
            EXPECT_FALSE(WindowsWording().match(text).hasMatch())
                << table.name << " string " << id << ": " << text.toStdString();
        for (const auto& [where, text] : MenuTexts(table.module))
            EXPECT_FALSE(WindowsWording().match(text).hasMatch())
                << table.name << " " << where << ": " << text.toStdString();
    }
}

TEST(StringTables, ScanCatchesWindowsWording) {
    // The scan itself, on texts of the kind it must refuse and of the kind it must let through.
    for (const char* text :
         {"Run the program automatically when Windows starts", "Use Windows User Name", "Include Windows Logon Domain",
          "Cannot load resource file oemres.dll", "Disable Microsoft Wireless Configuration Manager"})
        EXPECT_TRUE(WindowsWording().match(QString::fromUtf8(text)).hasMatch()) << text;
    for (const char* text :
         {"Run the program automatically when I log in", "Manual Login", "Show windows", "System Wireless Service"})
        EXPECT_FALSE(WindowsWording().match(QString::fromUtf8(text)).hasMatch()) << text;
}

TEST(StringTables, GermanTablesTranslateEveryNumber) {
    const std::pair<const char*, const char*> pairs[] = {{"Zelvo", "Zelvoloc7"}, {"zelgui", "zelguiloc7"}};
    std::map<std::string, const ZelResourceModule*> modules;
    for (const Table& table : AllTables()) modules[table.name] = table.module;
    for (const auto& [english, german] : pairs) {
        ASSERT_NE(modules[english], nullptr) << english;
        ASSERT_NE(modules[german], nullptr) << german;
        const std::map<unsigned, QString> source = Strings(modules[english]);
        const std::map<unsigned, QString> translation = Strings(modules[german]);
        for (const auto& [id, text] : source) {
            auto it = translation.find(id);
            if (it == translation.end()) {
                ADD_FAILURE() << german << " lacks " << id << " \"" << text.toStdString() << "\"";
                continue;
            }
            EXPECT_EQ(Conversions(it->second), Conversions(text)) << german << " " << id;
            EXPECT_EQ(it->second.trimmed().isEmpty(), text.trimmed().isEmpty()) << german << " " << id;
        }
        EXPECT_EQ(MenuCommands(modules[german]), MenuCommands(modules[english])) << german;
    }
}

TEST(StringTables, ConversionsAreReadInOrder) {
    EXPECT_EQ(Conversions(QStringLiteral("%s\nVersion %s")), QStringList({"%s", "%s"}));
    EXPECT_EQ(Conversions(QStringLiteral("%d%% at %.1f Mbps")), QStringList({"%d", "%.1f"}));
    EXPECT_EQ(Conversions(QStringLiteral("%1!d! %% of %2")), QStringList({"%1!d!", "%2"}));
    EXPECT_TRUE(Conversions(QStringLiteral("100 %")).isEmpty());
}
