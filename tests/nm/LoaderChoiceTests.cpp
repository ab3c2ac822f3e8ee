// ZELVO_CLIENT picks the folder of the client library every binder loads.
#include <gtest/gtest.h>

#include "zelcore/ZelcoreLoader.h"

namespace {

// The table sets out ClientDirectory's rule. Unset, empty or "sim" keeps the given directory. A
// plain name goes below it, or stands alone when the directory is empty. An absolute path is taken
// whole. A name in other case, one ending in a slash, or one climbing with ".." is refused.
TEST(LoaderChoice, FolderOfEachChoice) {
    const struct {
        const char* choice;
        const char* directory;
        bool ok;
        const char* folder;
    } cases[] = {
        {nullptr, "/opt/zelvo", true, "/opt/zelvo"},
        {"", "/opt/zelvo", true, "/opt/zelvo"},
        {"sim", "/opt/zelvo", true, "/opt/zelvo"},
        {"nm", "/opt/zelvo", true, "/opt/zelvo/nm"},
        {"nm", "", true, "nm"},
        {"/usr/lib/zelvo/nm", "/opt/zelvo", true, "/usr/lib/zelvo/nm"},
        {"NM", "/opt/zelvo", false, ""},
        {"nm/", "/opt/zelvo", false, ""},
        {"../nm", "/opt/zelvo", false, ""},
    };
    for (const auto& c : cases) {
        // folder starts as "untouched", so a success that never writes it fails the comparison.
        std::string folder = "untouched", error;
        EXPECT_EQ(ZelcoreLoader::ClientDirectory(c.directory, c.choice, &folder, &error), c.ok)
            << (c.choice ? c.choice : "(unset)");
        if (c.ok) EXPECT_EQ(folder, c.folder);
        else EXPECT_NE(error.find("ZELVO_CLIENT="), std::string::npos) << error;
    }
}

TEST(LoaderChoice, UnknownChoiceLoadsNothing) {
    setenv("ZELVO_CLIENT", "wifi", 1);
    std::string error;
    EXPECT_EQ(ZelcoreLoader::Load(ZELVO_BIN_DIR, 0x20000, &error), nullptr);
    // Removed right after the call and before any check, so no later test inherits the choice.
    unsetenv("ZELVO_CLIENT");
    EXPECT_NE(error.find("ZELVO_CLIENT=wifi names no client library"), std::string::npos) << error;
}

}  // namespace
