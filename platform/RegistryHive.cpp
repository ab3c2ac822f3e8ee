/*
 * Holds one hive's keys and values in memory, builds them from the parser's entries and writes
 * them back in .reg form, with each comment line kept beside the line it stood above. Load walks
 * the entries in order. It skips sections of other roots, merges repeated keys through a
 * case-folded map and repeated values through a table that lives only for the load, then builds
 * the lookup tables with Reindex. m_exact finds a listed key by its folded path hash, and m_below
 * finds, for each path above a key, one key below it. Any change that removes or reorders keys
 * must be followed by Reindex, because both tables store indices into m_keys.
 */
#include "platform/RegistryHive.h"

#include "platform/RegistryText.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

// Puts a backslash before each backslash and quote and wraps the result in quotes, so a"b becomes
// "a\"b". Line ends pass through unchanged, which is why QuotableText refuses them.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A text value can be written as "..." only when reading it back gives the same bytes.
bool QuotableText(const std::vector<BYTE>& data) {
    // Steps through UTF-16LE code units two bytes at a time; a unit whose high byte is zero and
    // whose low byte is CR or LF would split the value line.
    if (!RegistryText::IsTerminatedUtf16(data.data(), data.size())) return false;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        if (data[i + 1] == 0 && (data[i] == '\n' || data[i] == '\r')) return false;
    return true;
}

void AppendHex(const char* prefix, const std::vector<BYTE>& data, std::string& out) {
    static const char digits[] = "0123456789abcdef";
    out += prefix;
    // The column is counted from the last line end in out, so the width includes the value name
    // and prefix already written.
    const size_t lineStart = out.rfind('\n');
    size_t column = lineStart == std::string::npos ? out.size() : out.size() - lineStart - 1;
    // Reserves three characters per byte plus four ("\\\n  ") for roughly every 25 bytes.
    out.reserve(out.size() + data.size() * 3 + data.size() / 25 * 4);
    for (size_t i = 0; i < data.size(); ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            // Wraps only after a comma that has another byte following it. For example, after
            // "x"=hex: (8 columns), the 23rd byte brings the column to 8 + 69 = 77, so a
            // continuation starts there, indented by two spaces.
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
}

}  // namespace

RegistryHive::RegistryHive(std::string rootName) : m_root(std::move(rootName)) {}

namespace {

// Finds values by key and name while a hive is loaded, so a file of many values is read in
// linear time: one open-addressing table for the whole load, no allocation per value.
class ValueTable {
public:
    // The size is a power of two of at least 16 and at least twice the entry count, so the mask
    // works. Each value entry adds at most one slot, which keeps the table at most half full and
    // the probe loop finite. For example, 100 entries give 256 slots.
    explicit ValueTable(size_t expected) {
        size_t size = 16;
        while (size < expected * 2) size <<= 1;
        m_slots.assign(size, Slot{});
    }
    // The index stored for (key, name), or inserts next and returns it.
    size_t FindOrAdd(const std::vector<RegistryKey>& keys, size_t key, std::string_view name, size_t next) {
        // The key index goes into the hash, so equal names in different keys spread out. The name
        // check reads keys[key].values[slot.value], so the caller must push the value at index
        // next before the next lookup.
        const uint64_t hash = RegistryText::FoldedHash(name, key);
        for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot = Slot{hash, key, next, true};
                return next;
            }
            if (slot.hash == hash && slot.key == key &&
                RegistryText::EqualNoCase(keys[key].values[slot.value].name, name))
                return slot.value;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        size_t key = 0;
        size_t value = 0;
        bool used = false;
    };
    std::vector<Slot> m_slots;
};

}  // namespace

namespace {

void Append(RegistryComments& to, const RegistryComments& from) { to.insert(to.end(), from.begin(), from.end()); }
void Prepend(RegistryComments& to, const RegistryComments& from) { to.insert(to.begin(), from.begin(), from.end()); }

void AppendLines(const RegistryComments& lines, std::string& out) {
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
}

}  // namespace

// Clears the keys and both comment lists. The lookup tables are rebuilt by Reindex at the end.
bool RegistryHive::Load(std::string_view text) {
    m_keys.clear();
    m_head.clear();
    m_end.clear();
    RegistryParseResult parsed = RegistryFileParser::Parse(text);
    size_t problems = parsed.problemCount;
    std::string first = parsed.firstProblem;

    // Only ASCII a–z are folded here. The first spelling of a path is the one stored.
    std::unordered_map<std::string, size_t> keyIndex;  // folded path -> index in m_keys
    // Maps each parser entry index to its hive key; it stays SIZE_MAX for entries that were not
    // taken.
    std::vector<size_t> keyOfEntry(parsed.entries.size(), SIZE_MAX);
    ValueTable values(parsed.entries.size());
    const auto keyFor = [&](const std::string& path) {
        std::string folded = path;
        for (char& c : folded)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const auto [it, added] = keyIndex.emplace(std::move(folded), m_keys.size());
        if (added) m_keys.push_back(RegistryKey{path, {}, {}, {}});
        return it->second;
    };

    // Comment lines wait for the next line they can stand above. Before a section, those up to an
    // empty line still close the section before it (or the header); the rest open the new one.
    RegistryComments pending;
    RegistryComments closing;
    size_t nextComment = 0;
    // Moves every comment whose entry index is at most upTo into pending. A comment followed by an
    // empty line sends all of pending into closing, so those lines close the previous section. For
    // example, A (empty line after) then B before a key: A closes the old section and B opens the
    // new one.
    const auto takeComments = [&](size_t upTo) {
        for (; nextComment < parsed.comments.size() && parsed.comments[nextComment].before <= upTo; ++nextComment) {
            pending.push_back(std::move(parsed.comments[nextComment].text));
            if (parsed.comments[nextComment].blankAfter) {
                Append(closing, pending);
                pending.clear();
            }
        }
    };
    size_t currentKey = SIZE_MAX;
    const auto closeSection = [&] {
        // Before the first key, closing lines belong to the head under the header.
        Append(currentKey == SIZE_MAX ? m_head : m_keys[currentKey].tail, closing);
        closing.clear();
    };

    bool skipping = false;
    for (size_t i = 0; i < parsed.entries.size(); ++i) {
        RegistryEntry& entry = parsed.entries[i];
        takeComments(i);
        const bool isKey = entry.kind == RegistryEntry::Kind::Key || entry.kind == RegistryEntry::Kind::DeleteKey;
        // Only key entries change skipping, so the values of a foreign section are skipped along
        // with it.
        if (isKey) skipping = entry.root != m_root;
        if (entry.kind == RegistryEntry::Kind::Value && !skipping) {
            // Within a section an empty line does not end it: all waiting lines go to the value.
            Append(closing, pending);
            // Closing lines come first, which keeps the order in which they were written.
            pending = std::move(closing);
            closing.clear();
        }
        if (skipping) {
            // A section of another hive does not belong in this file.
            if (isKey && problems++ == 0) first = "line " + std::to_string(entry.line) + ": key of another root";
            continue;
        }
        if (entry.kind == RegistryEntry::Kind::Key) {
            closeSection();
            // keyFor added a new key exactly when it returns the old size.
            const size_t before = m_keys.size();
            const size_t k = keyFor(entry.path);
            keyOfEntry[i] = k;
            // A key listed again gathers its later lines at its end.
            Append(k == before ? m_keys[k].comments : m_keys[k].tail, pending);
            pending.clear();
            currentKey = k;
        } else if (entry.kind == RegistryEntry::Kind::Value) {
            // entry.key is the parser index of the value's key entry. That entry was processed
            // earlier in this loop under the same skipping, so keyOfEntry holds its hive key.
            const size_t k = keyOfEntry[entry.key];
            RegistryKey& key = m_keys[k];
            const size_t at = values.FindOrAdd(m_keys, k, entry.name, key.values.size());
            // A repeated value keeps its first position and spelling; the last line's type and
            // data win, and its comments are appended.
            if (at == key.values.size()) {
                key.values.push_back(
                    RegistryValue{std::move(entry.name), entry.type, std::move(entry.data), std::move(pending)});
            } else {
                key.values[at].type = entry.type;
                key.values[at].data = std::move(entry.data);
                Append(key.values[at].comments, pending);
            }
            pending.clear();
        } else if (problems++ == 0) {
            // A hive is a plain picture of its keys; deletions belong in files to import.
            first = "line " + std::to_string(entry.line) + ": deletion in a hive file";
        }
    }
    // Lines after the last entry are taken as any others: those up to an empty line still close the
    // last section, the rest close the file. So a file written once reads back to the same lines.
    takeComments(SIZE_MAX);
    // Closing lines go to the last key's tail. Reindex then runs once over all keys, and pending
    // becomes the file's end.
    closeSection();
    Reindex();
    Append(m_end, pending);
    // Without a key there is nothing for the head to stand above: all lines close the file, as they
    // do when the file is read again.
    if (m_keys.empty()) {
        // Head lines stay before the end lines, keeping the file's order.
        Prepend(m_end, m_head);
        m_head.clear();
    }
    m_problem.clear();
    if (problems > 0) {
        m_problem = first;
        if (problems > 1) m_problem += " (" + std::to_string(problems) + " problems)";
    }
    return problems == 0;
}

void RegistryHive::AddProblem(const std::string& problem) {
    // Joins several reasons with "; ". The earlier return value of Load stays as it was.
    if (m_problem.empty()) m_problem = problem;
    else m_problem += "; " + problem;
}

void RegistryHive::Apply(const std::vector<RegistryEntry>& entries, size_t index) {
    const RegistryEntry& entry = entries[index];
    bool created = false;
    switch (entry.kind) {
    // listParents is false, so an imported section adds only itself. A value creates its key from
    // the path of its key entry.
    case RegistryEntry::Kind::Key: CreateKey(entry.path, created, false); break;
    case RegistryEntry::Kind::DeleteKey: DeleteTree(entry.path); break;
    case RegistryEntry::Kind::Value:
        SetValue(CreateKey(entries[entry.key].path, created, false), entry.name, entry.type, entry.data);
        break;
    case RegistryEntry::Kind::DeleteValue:
        // Only a listed key is searched; a key that exists only through keys below it has no
        // values to delete.
        if (RegistryKey* key = FindKey(entries[entry.key].path)) DeleteValue(*key, entry.name);
        break;
    }
}

void RegistryHive::AppendKey(const RegistryKey& key, std::string& out) const {
    AppendLines(key.comments, out);
    out += '[';
    out += m_root;
    // The root key itself is written as [ROOT] with no backslash.
    if (!key.path.empty()) {
        out += '\\';
        out += key.path;
    }
    out += "]\n";
    for (const RegistryValue& value : key.values) {
        AppendLines(value.comments, out);
        out += FormatValue(value);
        out += '\n';
    }
    AppendLines(key.tail, out);
    // Every section ends with an empty line, so on reading back the tail lines before it close the
    // section again.
    out += '\n';
}

std::string RegistryHive::Serialise() const {
    std::string out = std::string(RegistryFileParser::HEADER) + "\n\n";
    if (!m_head.empty()) {
        // The empty line after the head makes those lines read back as closing the header, which
        // puts them in m_head again.
        AppendLines(m_head, out);
        out += '\n';
    }
    for (const RegistryKey& key : m_keys) AppendKey(key, out);
    AppendLines(m_end, out);
    return out;
}

bool RegistryHive::Export(std::string_view path, std::string& text) const {
    if (!KeyExists(path)) return false;
    text = std::string(RegistryFileParser::HEADER) + "\n\n";
    const RegistryKey* self = FindKey(path);
    // A key that exists only through keys below it is written as an empty section. Head and end
    // comments are left out of an export.
    if (self) AppendKey(*self, text);
    else AppendKey(RegistryKey{std::string(path), {}, {}, {}}, text);
    for (const RegistryKey& key : m_keys)
        if (RegistryText::IsBelow(key.path, path)) AppendKey(key, text);
    return true;
}

void RegistryHive::IndexKey(size_t index) {
    std::string_view path = m_keys[index].path;
    // Seed 0 must match the hash that FindKey and KeyExists use.
    m_exact.emplace(RegistryText::FoldedHash(path, 0), index);
    // Walks the parent paths from the nearest upward. For example, after A\B\C has added A\B and
    // A, indexing A\B\D finds A\B already covered and stops. The IsBelow check rules out a mere
    // hash collision.
    for (size_t slash = path.rfind('\\'); slash != std::string_view::npos; slash = path.rfind('\\')) {
        path = path.substr(0, slash);
        const uint64_t hash = RegistryText::FoldedHash(path, 0);
        const auto [first, last] = m_below.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (RegistryText::IsBelow(m_keys[it->second].path, path)) return;  // so are the paths above it
        m_below.emplace(hash, index);
    }
}

void RegistryHive::Reindex() {
    // Needed after keys are removed, because the stored indices have shifted.
    m_exact.clear();
    m_below.clear();
    m_exact.reserve(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) IndexKey(i);
}

bool RegistryHive::KeyExists(std::string_view path) const {
    // The empty path is the root, which always exists.
    if (path.empty() || FindKey(path)) return true;
    const auto [first, last] = m_below.equal_range(RegistryText::FoldedHash(path, 0));
    // The IsBelow check tells a real entry from a hash collision.
    for (auto it = first; it != last; ++it)
        if (RegistryText::IsBelow(m_keys[it->second].path, path)) return true;
    return false;
}

RegistryKey* RegistryHive::FindKey(std::string_view path) {
    // Forwards to the const lookup, so both overloads share one search.
    return const_cast<RegistryKey*>(static_cast<const RegistryHive*>(this)->FindKey(path));
}

const RegistryKey* RegistryHive::FindKey(std::string_view path) const {
    const auto [first, last] = m_exact.equal_range(RegistryText::FoldedHash(path, 0));
    for (auto it = first; it != last; ++it)
        if (RegistryText::EqualNoCase(m_keys[it->second].path, path)) return &m_keys[it->second];
    return nullptr;
}

RegistryKey& RegistryHive::CreateKey(std::string_view path, bool& created, bool listParents) {
    if (RegistryKey* key = FindKey(path)) {
        created = false;
        return *key;
    }
    // A key that exists only through keys below it reports created as false, yet it is still
    // appended as a listed key.
    created = !KeyExists(path);
    if (created && listParents) {
        // Parents first, as an export lists them, unless something below them already exists.
        const size_t slash = path.rfind('\\');
        if (slash != std::string_view::npos && !KeyExists(path.substr(0, slash))) {
            bool parentCreated = false;
            // The recursive call lists parents too, so missing ancestors land in m_keys before the
            // key itself, the topmost first.
            CreateKey(path.substr(0, slash), parentCreated);
        }
    }
    m_keys.push_back(RegistryKey{std::string(path), {}, {}, {}});
    IndexKey(m_keys.size() - 1);
    // The reference stays valid only until m_keys grows again.
    return m_keys.back();
}

std::vector<std::string> RegistryHive::SubkeyNames(std::string_view path) const {
    std::vector<std::string> names;
    // Scans every key, so the cost grows with the hive's size.
    for (const RegistryKey& key : m_keys) RegistryText::AddSubkeyName(key.path, path, names);
    return names;
}

bool RegistryHive::DeleteTree(std::string_view path, bool keepKey) {
    // Measured before removal; it includes keys that exist only through keys below them.
    const bool existed = KeyExists(path);
    std::vector<RegistryKey> kept;
    kept.reserve(m_keys.size());
    // The comment lines of what goes stay where they stood, after what is kept before them.
    const auto keepComments = [&](RegistryComments lines) {
        if (lines.empty()) return;
        // Lines of a removed key move to the tail of the last kept key before it, or to the head
        // when none is kept.
        if (!kept.empty()) Append(kept.back().tail, lines);
        else Append(m_head, lines);
    };
    for (RegistryKey& key : m_keys) {
        const bool self = RegistryText::EqualNoCase(key.path, path);
        if (RegistryText::IsBelow(key.path, path) || (self && !keepKey)) {
            RegistryComments lines = std::move(key.comments);
            for (RegistryValue& value : key.values) Append(lines, value.comments);
            Append(lines, key.tail);
            keepComments(std::move(lines));
            continue;
        }
        if (self) {
            RegistryComments lines;
            for (RegistryValue& value : key.values) Append(lines, value.comments);
            // With keepKey, the cleared values' comments go ahead of the key's own tail lines.
            Prepend(key.tail, lines);
            key.values.clear();
        }
        kept.push_back(std::move(key));
    }
    m_keys = std::move(kept);
    // Kept keys have new indices, so the tables are rebuilt.
    Reindex();
    return existed;
}

RegistryValue* RegistryHive::FindValue(RegistryKey& key, std::string_view name) {
    for (RegistryValue& value : key.values)
        if (RegistryText::EqualNoCase(value.name, name)) return &value;
    return nullptr;
}

const RegistryValue* RegistryHive::FindValue(const RegistryKey& key, std::string_view name) {
    for (const RegistryValue& value : key.values)
        if (RegistryText::EqualNoCase(value.name, name)) return &value;
    return nullptr;
}

void RegistryHive::SetValue(RegistryKey& key, std::string_view name, DWORD type, std::vector<BYTE> data) {
    // An existing value keeps its position, spelling and comments.
    if (RegistryValue* value = FindValue(key, name)) {
        value->type = type;
        value->data = std::move(data);
        return;
    }
    key.values.push_back(RegistryValue{std::string(name), type, std::move(data), {}});
}

bool RegistryHive::DeleteValue(RegistryKey& key, std::string_view name) {
    for (auto it = key.values.begin(); it != key.values.end(); ++it) {
        if (RegistryText::EqualNoCase(it->name, name)) {
            // Its comment lines stay where they stood, above what followed the value.
            Prepend(std::next(it) != key.values.end() ? std::next(it)->comments : key.tail, it->comments);
            key.values.erase(it);
            return true;
        }
    }
    return false;
}

std::string RegistryHive::FormatValue(const RegistryValue& value) {
    std::string out = value.name.empty() ? std::string("@") : Escape(value.name);
    out += '=';
    // Text that would not read back the same falls through to the hex(N) form.
    if (value.type == REG_SZ && QuotableText(value.data)) {
        out += Escape(RegistryText::Utf16LeToUtf8(value.data.data(), value.data.size()));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char number[16];
        // Little-endian: bytes 01 00 00 00 give dword:00000001. A DWORD of any other length falls
        // through to hex(4).
        const DWORD v =
            value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (static_cast<DWORD>(value.data[3]) << 24);
        std::snprintf(number, sizeof(number), "dword:%08x", v);
        out += number;
    } else if (value.type == REG_BINARY) {
        AppendHex("hex:", value.data, out);
    } else {
        char prefix[24];
        // The type is written in hex, so type 2 gives hex(2):.
        std::snprintf(prefix, sizeof(prefix), "hex(%x):", value.type);
        AppendHex(prefix, value.data, out);
    }
    return out;
}
