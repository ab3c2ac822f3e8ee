// zelvo-rc: turns resource sources (string tables, menus, picture lists) into one C++ source that
// defines a ZelResourceModule. The build compiles that source into a resource library or into a
// deliverable's own table. Source formats are described in resources/README.md.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One element of a menu's flat entry list; the kind codes are written unchanged into the generated
// table, and nesting is expressed by a kind 2 entry and its later matching kind 3 entry rather
// than by a tree.
struct MenuEntry {
    int kind;  // 0 command, 1 separator, 2 popup, 3 end
    uint32_t id;
    std::string text;
};

// One picture read from a PNG file: width and height come from the file's IHDR header, and data
// holds the whole file's bytes, which are emitted as they are.
struct Image {
    uint32_t id;
    uint32_t width;
    uint32_t height;
    std::vector<unsigned char> data;
};

// Collects everything parsed from all sources of one run; the maps keep strings and menus ordered
// by ID, so the generated tables list ascending IDs, while the picture lists are sorted only when
// written.
struct Module {
    std::map<uint32_t, std::string> strings;
    std::map<uint32_t, std::vector<MenuEntry>> menus;
    std::vector<Image> icons;
    std::vector<Image> bitmaps;
};

struct Location {
    std::string file;
    int line;
};

// Prints a "file:line: message" diagnostic and returns false, so a parser can report and stop in
// one return statement; main also uses it inside a conditional expression for sources of unknown
// kind.
bool Fail(const Location& at, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", at.file.c_str(), at.line, what.c_str());
    return false;
}

// Splits a line into words; a quoted word keeps its blanks and takes the escapes \n \t \\ \".
bool Tokenize(const std::string& line, const Location& at, std::vector<std::string>& words, std::vector<bool>& quoted) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a word would begin; inside a bare word, as in a#b, it
        // stays part of the word.
        if (c == '#') break;
        if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    if (i >= line.size()) return Fail(at, "escape at end of line");
                    char e = line[i++];
                    switch (e) {
                    case 'n': text += '\n'; break;
                    case 't': text += '\t'; break;
                    case '\\': text += '\\'; break;
                    case '"': text += '"'; break;
                    // Any other escape, such as \x, fails rather than passing the backslash
                    // through.
                    default: return Fail(at, std::string("unknown escape \\") + e);
                    }
                } else {
                    text += d;
                }
            }
            if (!closed) return Fail(at, "unterminated text");
            // The parallel quoted flags let callers tell a quoted "12" text from a bare 12 ID, and
            // an empty "" still yields a word.
            words.push_back(text);
            quoted.push_back(true);
            continue;
        }
        // A bare word ends at a blank or a quote, so abc"def" gives two words, abc bare and def
        // quoted.
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') ++i;
        words.push_back(line.substr(start, i - start));
        quoted.push_back(false);
    }
    return true;
}

// Accepts only 1 to 9 decimal digits, so the largest value, 999999999, always fits a uint32_t and
// stoul cannot throw; signs, blanks and hex are refused, while leading zeros pass, so 007 gives 7.
bool ParseId(const std::string& word, const Location& at, uint32_t& id) {
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Fail(at, "expected a number, found '" + word + "'");
    id = static_cast<uint32_t>(std::stoul(word));
    return true;
}

// The file is opened in binary mode, so the CR of CRLF lines stays at each line's end, and
// Tokenize skips it as a blank.
bool ReadLines(const std::string& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", file.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return true;
}

// Each non-blank line must be a bare ID followed by one quoted text, such as 101 "Open file";
// blank and comment-only lines are skipped. An ID already present, from this or an earlier
// .strings source, is an error because emplace does not replace.
bool ParseStrings(const std::string& file, Module& module) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) return false;
    for (size_t n = 0; n < lines.size(); ++n) {
        Location at{file, static_cast<int>(n + 1)};
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!Tokenize(lines[n], at, words, quoted)) return false;
        if (words.empty()) continue;
        uint32_t id = 0;
        if (words.size() != 2 || quoted[0] || !quoted[1]) return Fail(at, "expected: ID \"text\"");
        if (!ParseId(words[0], at, id)) return false;
        if (!module.strings.emplace(id, words[1]).second) return Fail(at, "string " + words[0] + " given twice");
    }
    return true;
}

// current points into module.menus and stays valid because inserting into a std::map never moves
// existing elements; depth counts open POPUPs so an END at depth 0 closes the menu and any other
// END becomes a kind 3 entry. Trace: MENU 5, POPUP "File", ITEM 10 "Open", END, END gives
// {2,0,File}, {0,10,Open}, {3,0,""}, and the second END closes menu 5.
bool ParseMenus(const std::string& file, Module& module) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) return false;
    std::vector<MenuEntry>* current = nullptr;
    int depth = 0;
    // Remembers where the open menu began, so an unclosed menu is reported at its MENU line rather
    // than at the end of the file.
    Location opened{file, 0};
    for (size_t n = 0; n < lines.size(); ++n) {
        Location at{file, static_cast<int>(n + 1)};
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!Tokenize(lines[n], at, words, quoted)) return false;
        if (words.empty()) continue;
        const std::string& key = words[0];
        uint32_t id = 0;
        if (key == "MENU") {
            if (current) return Fail(at, "MENU inside a menu");
            if (words.size() != 2 || !ParseId(words[1], at, id)) return Fail(at, "expected: MENU ID");
            auto inserted = module.menus.emplace(id, std::vector<MenuEntry>());
            if (!inserted.second) return Fail(at, "menu " + words[1] + " given twice");
            current = &inserted.first->second;
            depth = 0;
            opened = at;
        } else if (!current) {
            return Fail(at, "'" + key + "' outside a menu");
        } else if (key == "POPUP") {
            if (words.size() != 2 || !quoted[1]) return Fail(at, "expected: POPUP \"text\"");
            current->push_back({2, 0, words[1]});
            ++depth;
        } else if (key == "ITEM") {
            if (words.size() != 3 || !ParseId(words[1], at, id) || !quoted[2])
                return Fail(at, "expected: ITEM ID \"text\"");
            current->push_back({0, id, words[2]});
        } else if (key == "SEPARATOR") {
            if (words.size() != 1) return Fail(at, "SEPARATOR takes nothing");
            current->push_back({1, 0, std::string()});
        } else if (key == "END") {
            if (words.size() != 1) return Fail(at, "END takes nothing");
            if (depth == 0) {
                current = nullptr;
            } else {
                current->push_back({3, 0, std::string()});
                --depth;
            }
        } else {
            return Fail(at, "unknown word '" + key + "'");
        }
    }
    // A POPUP left without its END also ends up here, since the missing END shifts every later END
    // one level down and the menu's own END never arrives.
    if (current) return Fail(opened, "menu not closed with END");
    return true;
}

// A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and its 4-byte type
// at offset 12, which must be IHDR; width and height follow as big-endian 32-bit numbers at
// offsets 16 and 20. The 24-byte minimum keeps be32(20) inside the buffer, and nothing past the
// header is checked.
bool ReadPng(const std::string& path, const Location& at, Image& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(at, "cannot open picture " + path);
    image.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (image.data.size() < 24 || std::memcmp(image.data.data(), signature, 8) != 0 ||
        std::memcmp(image.data.data() + 12, "IHDR", 4) != 0)
        return Fail(at, path + " is not a PNG picture");
    auto be32 = [&](size_t o) {
        return (uint32_t(image.data[o]) << 24) | (uint32_t(image.data[o + 1]) << 16) |
               (uint32_t(image.data[o + 2]) << 8) | uint32_t(image.data[o + 3]);
    };
    image.width = be32(16);
    image.height = be32(20);
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096)
        return Fail(at, path + " has an unusable size");
    return true;
}

bool ParseImages(const std::string& file, Module& module) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) return false;
    // Relative picture paths are resolved against the list file's directory: res/app.images gives
    // res, app.images gives ".", and /app.images gives an empty dir, so dir + "/" + name is still
    // /name.
    std::string dir = file.find('/') == std::string::npos ? std::string(".") : file.substr(0, file.rfind('/'));
    for (size_t n = 0; n < lines.size(); ++n) {
        Location at{file, static_cast<int>(n + 1)};
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!Tokenize(lines[n], at, words, quoted)) return false;
        if (words.empty()) continue;
        uint32_t id = 0;
        // An ICON line may list several files under one ID, one per size; a BITMAP line must list
        // exactly one.
        bool icon = words[0] == "ICON";
        if (!icon && words[0] != "BITMAP") return Fail(at, "expected ICON or BITMAP");
        if (words.size() < 3 || !ParseId(words[1], at, id)) return Fail(at, "expected: " + words[0] + " ID FILE...");
        if (!icon && words.size() != 3) return Fail(at, "a bitmap has one file");
        std::vector<Image>& list = icon ? module.icons : module.bitmaps;
        // The ID is checked against what earlier lines stored, before any file of this line is
        // read, so reusing an ID across lines or .images sources fails; pictures of one line share
        // the ID and are told apart only by width below.
        if (std::any_of(list.begin(), list.end(), [&](const Image& i) { return i.id == id; }))
            return Fail(at, words[0] + " " + words[1] + " given twice");
        for (size_t w = 2; w < words.size(); ++w) {
            Image image;
            image.id = id;
            std::string path = words[w][0] == '/' ? words[w] : dir + "/" + words[w];
            if (!ReadPng(path, at, image)) return false;
            // Two pictures of one icon with the same width are refused; height is not compared.
            for (const Image& other : list)
                if (other.id == id && other.width == image.width)
                    return Fail(at, "two pictures of one size for " + words[1]);
            list.push_back(std::move(image));
        }
    }
    return true;
}

// Renders bytes as a C string literal: quote and backslash are escaped, newline becomes \n, and
// other control bytes and every byte from 0x7F up become three-digit octal, so a tab gives \011
// and a UTF-8 byte 0xC3 gives \303. An octal escape ends after three digits, so a digit following
// it in the text is not absorbed.
std::string CText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Sorts the list in place by ID, then width, so each icon's sizes come out smallest first, then
// writes one byte array per picture, 24 bytes per line, and a table of rows pointing at them. An
// empty list still gets one placeholder row because an unsized C++ array with an empty initializer
// is ill-formed; the count written into the module stays zero.
void WriteImages(std::ostringstream& out, const char* prefix, std::vector<Image>& images) {
    std::sort(images.begin(), images.end(),
              [](const Image& a, const Image& b) { return a.id != b.id ? a.id < b.id : a.width < b.width; });
    for (size_t i = 0; i < images.size(); ++i) {
        out << "const unsigned char " << prefix << "Data" << i << "[] = {";
        for (size_t b = 0; b < images[i].data.size(); ++b)
            out << (b % 24 == 0 ? "\n    " : "") << unsigned(images[i].data[b]) << ',';
        out << "\n};\n";
    }
    out << "const ZelResImage " << prefix << "s[] = {\n";
    for (size_t i = 0; i < images.size(); ++i)
        out << "    {" << images[i].id << "u, " << images[i].width << "u, " << images[i].height << "u, " << prefix
            << "Data" << i << ", " << images[i].data.size() << "u},\n";
    if (images.empty()) out << "    {0u, 0u, 0u, nullptr, 0u},\n";
    out << "};\n";
}

std::string Generate(Module& module, const std::string& name, uint32_t rank, uint32_t language,
                     const std::string& entry) {
    std::ostringstream out;
    out << "// Generated by zelvo-rc from the resource sources; edit those instead.\n"
        << "#include \"platform/ResourceModule.h\"\n\nnamespace {\n\n";
    out << "const ZelResString kStrings[] = {\n";
    for (const auto& [id, text] : module.strings) out << "    {" << id << "u, " << CText(text) << "},\n";
    if (module.strings.empty()) out << "    {0u, \"\"},\n";
    out << "};\n";
    // Menu arrays are numbered in map order, and the second loop walks the map again in the same
    // order with index reset, so each kMenuN row in kMenus refers to that menu's own array.
    size_t index = 0;
    for (const auto& [id, entries] : module.menus) {
        out << "const ZelResMenuEntry kMenu" << index++ << "[] = {\n";
        for (const MenuEntry& e : entries)
            out << "    {" << e.kind << "u, " << e.id << "u, "
                << (e.kind == 0 || e.kind == 2 ? CText(e.text) : std::string("nullptr")) << "},\n";
        // A menu with no entries gets a kind 3 placeholder so its array isn't empty, while its
        // count in kMenus stays 0.
        if (entries.empty()) out << "    {3u, 0u, nullptr},\n";
        out << "};\n";
    }
    out << "const ZelResMenu kMenus[] = {\n";
    index = 0;
    for (const auto& [id, entries] : module.menus)
        out << "    {" << id << "u, kMenu" << index++ << ", " << entries.size() << "u},\n";
    if (module.menus.empty()) out << "    {0u, nullptr, 0u},\n";
    out << "};\n";
    WriteImages(out, "kIcon", module.icons);
    WriteImages(out, "kBitmap", module.bitmaps);
    out << "\nconst ZelResourceModule kModule = {\n"
        << "    ZEL_RESOURCE_MAGIC, ZEL_RESOURCE_VERSION, " << CText(name) << ", " << rank << "u, " << language
        << "u,\n"
        << "    kStrings, " << module.strings.size() << "u, kMenus, " << module.menus.size() << "u,\n"
        << "    kIcons, " << module.icons.size() << "u, kBitmaps, " << module.bitmaps.size()
        << "u,\n};\n\n}  // namespace\n\n";
    // Without --entry the module is reached through the exported extern "C" ZelResourceModuleGet;
    // with --entry it is reached only through a C++ function of that name, kept out of the shared
    // object's exported symbols.
    if (entry.empty())
        out << "extern \"C\" __attribute__((visibility(\"default\"))) const ZelResourceModule* "
               "ZelResourceModuleGet(void) { return &kModule; }\n";
    else
        out << "__attribute__((visibility(\"hidden\"))) const ZelResourceModule* " << entry
            << "() { return &kModule; }\n";
    return out.str();
}

// Exit status 2 marks a usage error, apart from status 1 for a failed source or write.
int Usage() {
    std::fprintf(
        stderr,
        "usage: zelvo-rc --output FILE.cpp --name NAME --rank oem|program-locale|program|library-locale|library\n"
        "                [--language NUMBER] [--entry FUNCTION] SOURCE.strings|SOURCE.menu|SOURCE.images...\n");
    return 2;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, name, entry;
    int rank = -1;
    uint32_t language = 0;
    std::vector<std::string> inputs;
    // The rank written into the module is the index in this list, so oem is 0 and library is 4;
    // reordering the list changes the generated numbers.
    static const char* const ranks[] = {"oem", "program-locale", "program", "library-locale", "library"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A known option given last, without its value, falls through to the '-' branch and
        // becomes a usage error.
        bool hasValue = i + 1 < argc;
        if (arg == "--output" && hasValue) {
            output = argv[++i];
        } else if (arg == "--name" && hasValue) {
            name = argv[++i];
        } else if (arg == "--entry" && hasValue) {
            entry = argv[++i];
        } else if (arg == "--language" && hasValue) {
            uint32_t value = 0;
            // The value must pass ParseId and fit 16 bits, so 1033 is accepted and 70000 is
            // refused.
            if (!ParseId(argv[++i], {"command line", 0}, value) || value > 0xFFFF) return Usage();
            language = value;
        } else if (arg == "--rank" && hasValue) {
            std::string value = argv[++i];
            for (int r = 0; r < 5; ++r)
                if (value == ranks[r]) rank = r;
            if (rank < 0) return Usage();
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.push_back(arg);
        }
    }
    if (output.empty() || name.empty() || rank < 0) return Usage();

    Module module;
    // All sources fill the same Module, so duplicate IDs are caught across files too; the kind is
    // chosen by file suffix, and the first failing source ends the run with status 1 before
    // anything is written.
    for (const std::string& input : inputs) {
        bool ok = EndsWith(input, ".strings")  ? ParseStrings(input, module)
                  : EndsWith(input, ".menu")   ? ParseMenus(input, module)
                  : EndsWith(input, ".images") ? ParseImages(input, module)
                                               : Fail({input, 0}, "unknown kind of source");
        if (!ok) return 1;
    }
    std::string text = Generate(module, name, static_cast<uint32_t>(rank), language, entry);
    // Write beside and rename, so an interrupted build never leaves half a source behind.
    std::string temporary = output + ".tmp";
    {
        // If the temporary file cannot be opened the stream is already failed, so the flush check
        // below reports that case as well.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        return 1;
    }
    return 0;
}
