/*
 * Checks how WgHelper finds and loads a translation library for a language number, and how it
 * derives that number from the user's locale variables. LocaleCandidates lists paths in search
 * order, and LoadLocaleDependentDll tries them until one loads and joins the ResourceChain
 * singleton, which each loop case unloads again. EnvironmentGuard clears and later restores the
 * locale variables, so DetectLanguage sees only what a case sets. The last test drives WmApp end
 * to end: ZELVO_APPDIR names the folder it searches, and its message boxes are written to a log
 * file.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "ResourceTestSupport.h"
#include "wmapp/app/WmApp.h"
#include "zelgui/services/WgHelper.h"

#include <clocale>

namespace fs = std::filesystem;

namespace {

// The second number in each name is the low ten bits of the language: 1031 is 0x407, giving 7, and
// 3082 is 0xC0A, giving 10. The order is: the folder named by the full number, the folder named by
// that part, the file suffixed with each, then the bare file.
TEST(WgHelperLocale, CandidatesInSearchOrder) {
    EXPECT_EQ(WgHelper::LocaleCandidates(1031, "zelgui", "/s"),
              (std::vector<std::string>{"/s/1031/zelguiloc.so", "/s/7/zelguiloc.so", "/s/zelguiloc1031.so",
                                        "/s/zelguiloc7.so", "/s/zelguiloc.so"}));
    // Index 3 is the fourth candidate, the file suffixed with the narrowed number; the space in
    // the folder is kept as it stands.
    EXPECT_EQ(WgHelper::LocaleCandidates(3082, "Zelvo", "/a b")[3], "/a b/Zelvoloc10.so");
}

TEST_F(ResourceTest, FirstLoadableCandidateWins) {
    const std::string library = BinDir() + "/zelguiloc7.so";
    ASSERT_TRUE(fs::exists(library));
    const struct {
        unsigned short language;
        std::vector<std::string> files;  // "!" in front: a file that is not a library
        const char* expected;            // relative to the case's folder; empty: none loads
    } cases[] = {
        {1031,
         {"1031/zelguiloc.so", "7/zelguiloc.so", "zelguiloc1031.so", "zelguiloc7.so", "zelguiloc.so"},
         "1031/zelguiloc.so"},
        {1031, {"7/zelguiloc.so", "zelguiloc7.so", "zelguiloc.so"}, "7/zelguiloc.so"},
        {1031, {"zelguiloc1031.so", "zelguiloc7.so"}, "zelguiloc1031.so"},
        {1033, {"zelguiloc9.so", "zelguiloc.so"}, "zelguiloc9.so"},  // no 1033 or 9 folder, no zelguiloc1033.so
        {1033, {"zelguiloc.so"}, "zelguiloc.so"},
        {3082, {"zelguiloc10.so"}, "zelguiloc10.so"},
        {1031, {"!1031/zelguiloc.so", "!zelguiloc1031.so", "zelguiloc7.so"}, "zelguiloc7.so"},
        {1031, {"zelguiloc1033.so", "9/zelguiloc.so"}, ""},  // other languages only
        {1031, {}, ""},
    };
    // Each case gets its own numbered folder under m_root, so files from one case never satisfy
    // another. Because index is incremented when the folder is made, the "case" number in messages
    // counts from one.
    int index = 0;
    for (const auto& c : cases) {
        fs::path dir = fs::path(m_root) / std::to_string(index++);
        for (std::string file : c.files) {
            // A "!" entry is written as plain text under the same name. This shows, as in the
            // seventh case, that an unloadable candidate is skipped and the search goes on.
            bool junk = file[0] == '!';
            if (junk) file.erase(0, 1);
            // Creates the subfolder for candidates such as "1031/zelguiloc.so" before the file is
            // written.
            fs::create_directories((dir / file).parent_path());
            if (junk) std::ofstream(dir / file) << "not a library";
            else fs::copy_file(library, dir / file);
        }
        ResourceLibrary* loaded = WgHelper::LoadLocaleDependentDll(c.language, "zelgui", dir.c_str());
        // An empty expected path means no candidate may load, as with files only for other
        // languages or an empty folder.
        if (*c.expected == '\0') {
            EXPECT_EQ(loaded, nullptr) << "case " << index;
            continue;
        }
        ASSERT_NE(loaded, nullptr) << "case " << index;
        EXPECT_EQ(loaded->Path(), (dir / c.expected).string()) << "case " << index;
        // Every copy is zelguiloc7.so, so whichever path wins, string 27 comes back in German once
        // the library is in the chain.
        EXPECT_TRUE(ResourceChain::Instance().Contains(loaded));
        EXPECT_EQ(ResourceChain::Instance().LoadString(27), "Schwach");  // it joined the chain
        // Unloading here keeps the next case from finding this library still in the chain.
        ResourceChain::Instance().Unload(loaded);
    }
}

TEST_F(ResourceTest, LocaleSearchRefusesWhatItCannotUse) {
    // A null name or a null folder gives nullptr instead of a path built from nothing.
    EXPECT_EQ(WgHelper::LoadLocaleDependentDll(1031, nullptr, BinDir().c_str()), nullptr);
    EXPECT_EQ(WgHelper::LoadLocaleDependentDll(1031, "zelgui", nullptr), nullptr);
    // A folder so long that no candidate fits the path limit is no error, just no library.
    std::string deep = m_root + "/" + std::string(WgHelper::MAX_PATH_LENGTH, 'd');
    // deep is already MAX_PATH_LENGTH characters past m_root before any file name is added.
    EXPECT_EQ(WgHelper::LoadLocaleDependentDll(1031, "zelgui", deep.c_str()), nullptr);
}

// Records the English texts of the main window and status page first, then loads the German Zelvo
// library and requires every one of those texts to change and stay non-blank.
TEST_F(ResourceTest, GermanLibraryTranslatesMainWindowAndStatusPage) {
    WmResources::Register();
    ResourceChain& chain = ResourceChain::Instance();
    const unsigned ids[] = {115,  116,  117,  118,  139,  140,  141,  142,  2204, 2350, 2351, 2352, 2353,
                            2354, 2355, 2356, 2357, 2358, 2359, 2360, 2361, 26,   31,   52,   62};
    std::map<unsigned, QString> english;
    for (unsigned id : ids) english[id] = chain.LoadString(id);

    ResourceLibrary* german = WgHelper::LoadLocaleDependentDll(1031, "Zelvo", BinDir().c_str());
    ASSERT_NE(german, nullptr);
    // Language() reports the requested 1031, although the file found is the one named for the
    // narrowed number 7.
    EXPECT_EQ(fs::path(german->Path()).filename(), "Zelvoloc7.so");
    EXPECT_EQ(german->Language(), 1031u);
    for (unsigned id : ids) {
        QString text = chain.LoadString(id);
        EXPECT_FALSE(text.trimmed().isEmpty()) << id;
        EXPECT_NE(text, english[id]) << id;
    }
    EXPECT_EQ(chain.LoadString(2350), "Aktueller Status");
    EXPECT_EQ(chain.LoadString(2356), QString::fromUtf8("Signalstärke:"));
    // String 112 stays "oemres" in the German tables.
    EXPECT_EQ(chain.LoadString(112), "oemres");
    EXPECT_EQ(chain.LoadString(2520), QString::fromUtf8("Drahtlosdienst des Systems"));
    EXPECT_EQ(chain.LoadString(2722), QString::fromUtf8("Programm automatisch bei meiner Anmeldung starten"));

    ResourceMenu bar;
    // Menu 129 is the menu bar; its first popup and the About command 32784 now come from the
    // German library.
    ASSERT_TRUE(chain.LoadMenu(129, bar));
    EXPECT_EQ(bar.Popup(0)->text, "&Aktion");
    ASSERT_NE(bar.FindCommand(32784), nullptr);
    EXPECT_EQ(bar.FindCommand(32784)->text, QString::fromUtf8("&Info über %s"));

    // Unload returns true for a loaded library, and the English text reappears because the
    // built-in tables are still behind it.
    ASSERT_TRUE(chain.Unload(german));
    EXPECT_EQ(chain.LoadString(2350), "Current Status");
}

// Saves each of the four locale variables on construction and unsets it. The destructor puts back
// the saved value, or unsets the variable if it was absent; std::optional separates an unset
// variable from one set to an empty string.
class EnvironmentGuard {
public:
    EnvironmentGuard() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : m_saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // The order matches the fields of each DetectLanguage case, which the test maps onto these
    // names by index.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// The cases show the lookup order: LC_ALL, then LC_MESSAGES, then LANG, with LANGUAGE's first
// entry taking precedence over all of them unless the locale in force is C. C, POSIX, C.UTF-8 and
// an unknown name all give 1033; codeset and "@euro" suffixes are ignored, and a bare "de" gives
// 1031.
TEST(WgHelperLocale, DetectLanguageFromTheUsersLocale) {
    const struct {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        unsigned short expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 1033},
        {nullptr, "C", nullptr, "de_DE.UTF-8", 1033},
        {nullptr, "POSIX", nullptr, nullptr, 1033},
        {nullptr, "C.UTF-8", nullptr, nullptr, 1033},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", 1031},
        {nullptr, nullptr, nullptr, "de_AT.UTF-8", 3079},
        {nullptr, nullptr, nullptr, "de", 1031},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 1033},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", 2057},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", 1036},
        {nullptr, nullptr, nullptr, "fr_CA", 3084},
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", 3082},
        {nullptr, nullptr, nullptr, "it_IT", 1040},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 1041},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", 2052},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", 1028},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", 1046},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", 2070},
        {nullptr, nullptr, nullptr, "nl_NL.UTF-8@euro", 1043},
        {nullptr, nullptr, nullptr, "xx_YY", 1033},
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", 1031},  // LC_ALL first
        {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 1036},        // then LC_MESSAGES
        {"fr:de", nullptr, nullptr, "de_DE.UTF-8", 1036},              // LANGUAGE names the translation
        {"fr", "C", nullptr, nullptr, 1033},                           // but not for the C locale
    };
    for (const auto& c : cases) {
        // A fresh guard for each case starts it with all four variables unset and restores them at
        // the end of the iteration.
        EnvironmentGuard guard;
        const char* values[] = {c.language, c.all, c.messages, c.lang};
        for (int i = 0; i < 4; ++i)
            if (values[i]) setenv(EnvironmentGuard::kNames[i], values[i], 1);
        EXPECT_EQ(WgHelper::DetectLanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
            << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(ResourceTest, ProgramLibrariesAreFoundByTheProgramsNameAndTheFixedOemName) {
    // The translation is named after the program as installed (here the test program), and the
    // OEM library is always oemres.so: a translation naming another file (string 112) is ignored.
    EnvironmentGuard guard;
    // LC_ALL in German makes the search ask for 1031, so the copy named after the program with
    // loc7.so below is a candidate.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const std::string boxes = m_root + "/boxes.txt";
    // Message boxes go to this file instead of a window, so the complaint about the missing OEM
    // library can be read back.
    setenv("ZELVO_MESSAGEBOX_LOG", boxes.c_str(), 1);
    const fs::path app = fs::path(m_root) / "app";
    fs::create_directories(app);
    setenv("ZELVO_APPDIR", app.c_str(), 1);
    // /proc/self/exe names the running test binary, which is the program name the translation is
    // searched under.
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    fs::copy_file(Fixture("redirectlocale"), app / (self + "loc7.so"));
    // testoem.so sits in the folder but not under the fixed OEM name, so it must not be picked up.
    fs::copy_file(Fixture("testoem"), app / "testoem.so");

    {
        WmApp program({});
        // With no oemres.so, the load reports failure and shows a message naming it, yet the
        // translation is still loaded.
        EXPECT_FALSE(program.LoadResourceLibraries());
        EXPECT_EQ(program.OemLibrary(), nullptr);
        ASSERT_NE(program.LocaleLibrary(), nullptr);
        EXPECT_EQ(program.LocaleLibrary()->Path(), (app / (self + "loc7.so")).string());
        std::ifstream log(boxes);
        std::string line;
        EXPECT_TRUE(std::getline(log, line));
        EXPECT_NE(line.find("oemres"), std::string::npos) << line;
        program.ExitInstance();
    }

    // Once oemres.so is present, both libraries load.
    fs::copy_file(BinDir() + "/oemres.so", app / "oemres.so");
    {
        WmApp program({});
        EXPECT_TRUE(program.LoadResourceLibraries());
        ASSERT_NE(program.OemLibrary(), nullptr);
        EXPECT_EQ(program.OemLibrary()->Path(), (app / "oemres.so").string());
        // The text "redirect 9002" shows that the redirecting translation still answers beside the
        // OEM library.
        EXPECT_EQ(ResourceChain::Instance().LoadString(9002), "redirect 9002");
        program.ExitInstance();
    }
    std::setlocale(LC_ALL, "C");
    // ZELVO_APPDIR and ZELVO_MESSAGEBOX_LOG are not among the guard's names, so they are removed
    // here; the guard then restores LC_ALL.
    unsetenv("ZELVO_APPDIR");
    unsetenv("ZELVO_MESSAGEBOX_LOG");
}

}  // namespace
