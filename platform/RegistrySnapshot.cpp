/*
 * Flattens a loaded hive into one byte block holding every path, name and data, with fixed records
 * that store offsets into it and two open-addressing tables for key lookup. The constructor builds
 * everything once. m_exact holds each listed key's full path, and m_below holds each path above a
 * key once, pointing at the first key found below it. Offsets rather than pointers are stored, so
 * the block may reallocate while it is built. Views handed out by FindValue and ValueAt point into
 * the block and live as long as the snapshot.
 */
#include "platform/RegistrySnapshot.h"

#include "platform/RegistryText.h"

// Offsets are 32 bits: a hive file is far smaller than what they can address even when its text
// values double in size as UTF-16.
static_assert(REG_MAX_HIVE_FILE <= 512u * 1024 * 1024);

// A first pass sums the sizes so the block and the records are each reserved once. m_below is not
// reserved and grows from 16 slots as needed.
RegistrySnapshot::RegistrySnapshot(const RegistryHive& hive) : m_problem(hive.Problem()) {
    const std::vector<RegistryKey>& keys = hive.Keys();
    size_t text = 0, values = 0;
    for (const RegistryKey& key : keys) {
        text += key.path.size();
        values += key.values.size();
        for (const RegistryValue& value : key.values) text += value.name.size() + value.data.size();
    }
    m_text.reserve(text);
    m_keys.reserve(keys.size());
    m_values.reserve(values);
    m_exact.Reserve(keys.size());
    for (const RegistryKey& key : keys) {
        const auto index = static_cast<uint32_t>(m_keys.size());
        // A key's values are stored contiguously, starting at firstValue.
        m_keys.push_back(Key{Append(key.path), static_cast<uint32_t>(key.path.size()),
                             static_cast<uint32_t>(m_values.size()), static_cast<uint32_t>(key.values.size())});
        for (const RegistryValue& value : key.values) {
            const uint32_t name = Append(value.name);
            const uint32_t data = Append({reinterpret_cast<const char*>(value.data.data()), value.data.size()});
            m_values.push_back(StoredValue{name, static_cast<uint32_t>(value.name.size()), data,
                                           static_cast<uint32_t>(value.data.size()), value.type});
        }
        // If the path is already present without regard to case, the earlier key keeps the slot.
        m_exact.Add(*this, index, static_cast<uint32_t>(key.path.size()));
        // Each path above the key; once one is known, so are those above it.
        std::string_view path = key.path;
        for (size_t slash = path.rfind('\\'); slash != std::string_view::npos; slash = path.rfind('\\')) {
            path = path.substr(0, slash);
            // Stopping is correct because, whenever a path is added, the loop goes on upward until
            // it meets one already present, so every path above a present one is present too.
            if (!m_below.Add(*this, index, static_cast<uint32_t>(path.size()))) break;
        }
    }
}

uint32_t RegistrySnapshot::Append(std::string_view bytes) {
    // The cast to 32 bits relies on the static_assert above.
    const auto offset = static_cast<uint32_t>(m_text.size());
    m_text.append(bytes);
    return offset;
}

RegistrySnapshot::Value RegistrySnapshot::ValueOf(const StoredValue& value) const {
    // The data pointer points into the shared block and carries no alignment guarantee.
    return Value{std::string_view(m_text.data() + value.nameOffset, value.nameSize), value.type,
                 reinterpret_cast<const BYTE*>(m_text.data() + value.dataOffset), value.dataSize};
}

int64_t RegistrySnapshot::FindKey(std::string_view path) const {
    const Slot* slot = m_exact.Find(*this, path);
    // Slots store the key index plus one, so zero can mark a free slot.
    return slot ? static_cast<int64_t>(slot->key - 1) : -1;
}

bool RegistrySnapshot::KeyExists(std::string_view path) const {
    return path.empty() || m_exact.Find(*this, path) || m_below.Find(*this, path);
}

bool RegistrySnapshot::FindValue(std::string_view path, std::string_view name, Value& out) const {
    const int64_t key = FindKey(path);
    if (key < 0) return false;
    const Key& k = m_keys[static_cast<size_t>(key)];
    // A linear scan, in the order the values were stored.
    for (uint32_t i = 0; i < k.valueCount; ++i) {
        const Value value = ValueOf(m_values[k.firstValue + i]);
        if (RegistryText::EqualNoCase(value.name, name)) {
            out = value;
            return true;
        }
    }
    return false;
}

bool RegistrySnapshot::ValueAt(std::string_view path, size_t index, Value& out) const {
    const int64_t key = FindKey(path);
    if (key < 0 || index >= m_keys[static_cast<size_t>(key)].valueCount) return false;
    out = ValueOf(m_values[m_keys[static_cast<size_t>(key)].firstValue + index]);
    return true;
}

std::vector<std::string> RegistrySnapshot::SubkeyNames(std::string_view path) const {
    std::vector<std::string> names;
    for (uint32_t key = 0; key < m_keys.size(); ++key) RegistryText::AddSubkeyName(Path(key), path, names);
    return names;
}

void RegistrySnapshot::Table::Reserve(size_t entries) {
    size_t size = 16;
    while (size < entries * 2) size <<= 1;
    // Only ever enlarges the table. Like ValueTable, it sizes to at least twice the entry count.
    if (size > m_slots.size()) m_slots.assign(size, Slot{});
}

const RegistrySnapshot::Slot* RegistrySnapshot::Table::Find(const RegistrySnapshot& owner,
                                                            std::string_view path) const {
    if (m_slots.empty()) return nullptr;
    const size_t mask = m_slots.size() - 1;
    // No entry is ever removed, so the first free slot ends a probe chain. The single-argument
    // hash must match the one used by Add and Grow. The length is compared first, as it is cheaper
    // than the text.
    for (size_t i = RegistryText::FoldedHash(path) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.key == 0) return nullptr;
        if (slot.prefix == path.size() &&
            RegistryText::EqualNoCase(owner.Path(slot.key - 1).substr(0, slot.prefix), path))
            return &slot;
    }
}

bool RegistrySnapshot::Table::Add(const RegistrySnapshot& owner, uint32_t key, uint32_t prefix) {
    const std::string_view path = owner.Path(key).substr(0, prefix);
    if (Find(owner, path)) return false;
    // Keeps at least half of the slots free. With 16 slots the 8th entry fits, since (7 + 1) × 2 =
    // 16, but the 9th doubles the table to 32. An empty table starts at 16.
    if ((m_used + 1) * 2 > m_slots.size()) Grow(owner);
    const size_t mask = m_slots.size() - 1;
    size_t i = RegistryText::FoldedHash(path) & mask;
    while (m_slots[i].key != 0) i = (i + 1) & mask;
    m_slots[i] = Slot{key + 1, prefix};
    ++m_used;
    return true;
}

void RegistrySnapshot::Table::Grow(const RegistrySnapshot& owner) {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.key == 0) continue;
        // Each entry is rehashed from its path prefix, because its position depends on the new
        // mask.
        size_t i = RegistryText::FoldedHash(owner.Path(slot.key - 1).substr(0, slot.prefix)) & mask;
        while (m_slots[i].key != 0) i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
