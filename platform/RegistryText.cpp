/*
 * Implements the registry's text rules: comparing and hashing names without regard to ASCII case,
 * testing parent and child on backslash-separated key paths, checking UTF-8 strictly, and
 * converting between UTF-8 names and UTF-16LE data. The private DecodeUtf8 serves both the
 * validator and the UTF-16 encoder, and AppendUtf8 serves the reverse conversion. No function
 * keeps state between calls.
 */
#include "platform/RegistryText.h"

namespace RegistryText {

uint64_t FoldedHash(std::string_view name, uint64_t seed) {
    // Each byte is folded to upper case before it is mixed in, so "Run" and "RUN" hash alike,
    // matching EqualNoCase; the seed changes only the starting value.
    uint64_t hash = 1469598103934665603ull ^ seed;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}

bool IsBelow(std::string_view path, std::string_view parent) {
    if (parent.empty()) return !path.empty();
    // The byte right after the parent must be a backslash, so "Software\App" is below "Software"
    // but "SoftwareX" is not; the prefix compare ignores case.
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           EqualNoCase(path.substr(0, parent.size()), parent);
}

void AddSubkeyName(std::string_view keyPath, std::string_view parent, std::vector<std::string>& names) {
    if (!IsBelow(keyPath, parent)) return;
    // Example: keyPath "A\B\C" with parent "A" gives start 2 and end 4, so the name is "B"; with
    // parent "" the name is "A".
    const size_t start = parent.empty() ? 0 : parent.size() + 1;
    const size_t end = keyPath.find('\\', start);
    const std::string_view name =
        keyPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A linear scan without regard to case, so "b" after "B" is dropped and the first spelling
    // stays.
    for (const std::string& known : names)
        if (EqualNoCase(known, name)) return;
    names.emplace_back(name);
}
namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Decodes one code point at text[pos]; returns false on malformed input.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& cp) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // Precondition: pos < text.size(). pos moves only when a whole code point decodes.
    const uint8_t lead = byte(pos);
    size_t extra;
    uint32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else return false;
    // All extra bytes must lie inside text: the last one sits at pos + extra.
    if (pos + extra >= text.size()) return false;
    for (size_t i = 1; i <= extra; ++i) {
        const uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below 0x80, and is refused. UTF-16 surrogate
    // values are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    pos += extra + 1;
    return true;
}

// Expects cp at most 0x10FFFF. Example: U+00E9 gives C3 A9.
void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    size_t pos = 0;
    uint32_t cp = 0;
    while (pos < text.size()) {
        // ASCII bytes skip the decoder; any other byte must start a complete, valid sequence.
        if (static_cast<uint8_t>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!DecodeUtf8(text, pos, cp)) return false;
    }
    return true;
}

bool AppendUtf16Le(std::string_view text, std::vector<BYTE>& out) {
    // Validation comes first, so out is left untouched on failure. That is also why DecodeUtf8's
    // result can be ignored below.
    if (!IsValidUtf8(text)) return false;
    out.reserve(out.size() + text.size() * 2);
    size_t pos = 0;
    // ASCII, the usual case, maps byte for byte.
    while (pos < text.size() && static_cast<uint8_t>(text[pos]) < 0x80) {
        out.insert(out.end(), {static_cast<BYTE>(text[pos]), 0});
        ++pos;
    }
    uint32_t cp = 0;
    const auto unit = [&](uint32_t u) {
        out.push_back(static_cast<BYTE>(u & 0xFF));
        out.push_back(static_cast<BYTE>(u >> 8));
    };
    while (pos < text.size()) {
        DecodeUtf8(text, pos, cp);
        // Example: U+1F600 less 0x10000 is 0xF600, giving the units 0xD83D (0xD800 | 0x3D) and
        // 0xDE00 (0xDC00 | 0x200).
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 | (cp >> 10));
            unit(0xDC00 | (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return true;
}

std::string Utf16LeToUtf8(const BYTE* data, size_t size, bool stopAtNul) {
    std::string out;
    // size / 2 drops a trailing odd byte, and null data yields an empty text.
    const size_t units = data ? size / 2 : 0;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = data[2 * i] | (static_cast<uint32_t>(data[2 * i + 1]) << 8);
        if (u == 0 && stopAtNul) break;
        // A high surrogate combines only with a following low one; 0xD83D, 0xDE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const uint32_t low = data[2 * i + 2] | (static_cast<uint32_t>(data[2 * i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        AppendUtf8(u, out);
    }
    return out;
}

bool IsTerminatedUtf16(const BYTE* data, size_t size) {
    if (!data || size < 2 || size % 2 != 0) return false;
    const size_t units = size / 2;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = data[2 * i] | (static_cast<uint32_t>(data[2 * i + 1]) << 8);
        // The first NUL must be the last unit: bytes 41 00 00 00 pass, while 41 00 00 00 42 00
        // fail. Text with no NUL also fails.
        if (u == 0) return i == units - 1;
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units) return false;
            const uint32_t low = data[2 * i + 2] | (static_cast<uint32_t>(data[2 * i + 3]) << 8);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            ++i;
        }
    }
    return false;
}

bool NormaliseKeyPath(std::string_view path, std::string& out) {
    // Only one trailing backslash is removed, so "A\\" keeps an empty last component and is
    // refused.
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    // out is cleared first, so it is empty whenever false is returned.
    out.clear();
    if (path.empty()) return true;
    if (!IsValidUtf8(path)) return false;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('\\', start);
        const std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The length limit counts bytes, not characters. A leading backslash produces an empty
        // first component.
        if (part.empty() || part.size() > REG_MAX_KEY_NAME) return false;
        for (char c : part)
            if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The accepted path is stored with its case unchanged.
    out.assign(path);
    return true;
}

bool IsValidValueName(std::string_view name) {
    if (name.size() > REG_MAX_VALUE_NAME || !IsValidUtf8(name)) return false;
    for (char c : name)
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace RegistryText
