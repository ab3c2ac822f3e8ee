#pragma once
// A loaded hive as reads need it, in compact form: every path, name and value in one text block,
// fixed-size records for keys and values, and open-addressing tables for the lookups. A hive of many
// keys then takes a few large blocks instead of millions of small allocations, which keeps the
// memory of a program that holds it small and compact. Read-only; built from a loaded hive.
#include "platform/RegistryHive.h"
#include "platform/RegistryTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RegistrySnapshot {
public:
    explicit RegistrySnapshot(const RegistryHive& hive);

    bool Clean() const { return m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }

    struct Value {
        std::string_view name;
        DWORD type = REG_NONE;
        const BYTE* data = nullptr;
        size_t size = 0;
    };

    // As RegistryHive: a key exists when it was listed or when a key below it exists.
    bool KeyExists(std::string_view path) const;
    // The value of a listed key by name (without regard to case), or by its place in the key.
    bool FindValue(std::string_view path, std::string_view name, Value& out) const;
    bool ValueAt(std::string_view path, size_t index, Value& out) const;
    // Names of the keys directly below path, in order of first appearance.
    std::vector<std::string> SubkeyNames(std::string_view path) const;
    size_t KeyCount() const { return m_keys.size(); }

private:
    struct Key {
        uint32_t pathOffset;
        uint32_t pathSize;
        uint32_t firstValue;
        uint32_t valueCount;
    };
    struct StoredValue {
        uint32_t nameOffset;
        uint32_t nameSize;
        uint32_t dataOffset;
        uint32_t dataSize;
        DWORD type;
    };
    // A slot names a key and how much of its path the entry stands for: all of it in the table of
    // listed keys, a path above it in the table of paths that exist through keys below them.
    struct Slot {
        uint32_t key = 0;  // key index + 1; 0 for a free slot
        uint32_t prefix = 0;
    };
    class Table {
    public:
        // The slot of path, or null.
        const Slot* Find(const RegistrySnapshot& owner, std::string_view path) const;
        // Adds path (a prefix of the key's path) unless it is there; false when it was.
        bool Add(const RegistrySnapshot& owner, uint32_t key, uint32_t prefix);
        void Reserve(size_t entries);

    private:
        void Grow(const RegistrySnapshot& owner);
        std::vector<Slot> m_slots;
        size_t m_used = 0;
    };

    std::string_view Path(uint32_t key) const { return {m_text.data() + m_keys[key].pathOffset, m_keys[key].pathSize}; }
    Value ValueOf(const StoredValue& value) const;
    // Index of the listed key, or -1.
    int64_t FindKey(std::string_view path) const;
    uint32_t Append(std::string_view bytes);

    std::string m_problem;
    std::string m_text;
    std::vector<Key> m_keys;
    std::vector<StoredValue> m_values;
    Table m_exact;
    Table m_below;
};
