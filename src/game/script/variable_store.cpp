// The script variables and their stored form.
#include "game/script/variable_store.h"

#include <cstring>

#include "engine/log/log.h"
#include "engine/platform/cp932.h"

namespace game {
namespace {

// "STR" in the type column makes a string variable.
constexpr const char* kStringType = "STR";

// Copies whole characters of text into out (out_size bytes, zero-filled first).
void CopyCut(const char* text, char* out, std::size_t out_size) {
    std::memset(out, 0, out_size);
    if (text == nullptr) return;
    std::size_t n = 0;
    for (std::size_t i = 0; text[i] != '\0';) {
        const bool pair = platform::IsCp932LeadByte(static_cast<uint8_t>(text[i])) && text[i + 1] != '\0';
        const std::size_t w = pair ? 2 : 1;
        if (n + w > out_size - 1) break;
        std::memcpy(out + n, text + i, w);
        n += w;
        i += w;
    }
}

int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void WriteInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void WriteBytes(std::vector<uint8_t>& out, const char* bytes, std::size_t n) {
    out.insert(out.end(), bytes, bytes + n);
}

// An entry read from a file: its fixed fields, with the name and value made zero-terminated.
IntVariableEntry ParseIntEntry(const uint8_t* p) {
    IntVariableEntry e{};
    e.row = ReadInt32(p);
    std::memcpy(e.name, p + 4, sizeof e.name);
    e.name[sizeof e.name - 1] = '\0';
    e.value = ReadInt32(p + 36);
    e.min = ReadInt32(p + 40);
    e.max = ReadInt32(p + 44);
    return e;
}

StringVariableEntry ParseStringEntry(const uint8_t* p) {
    StringVariableEntry e{};
    e.row = ReadInt32(p);
    std::memcpy(e.name, p + 4, sizeof e.name);
    e.name[sizeof e.name - 1] = '\0';
    std::memcpy(e.value, p + 36, sizeof e.value);
    e.value[sizeof e.value - 1] = '\0';
    return e;
}

template <typename Entry>
Entry* FindEntry(std::vector<Entry>& entries, const char* name) {
    if (name == nullptr) return nullptr;
    for (Entry& e : entries) {
        if (EqualsNoCaseN(e.name, name, CVariableStore::kNameSize)) return &e;
    }
    return nullptr;
}

}  // namespace

int CVariableStore::Load(const char* file_name, const ResourceReadFn& read) {
    std::vector<uint8_t> bytes;
    if (!read || !read(file_name, kSlot, bytes)) {
        m_ints.clear();
        m_strings.clear();
        m_loaded = false;
        return 0;
    }
    LoadFromBytes(std::move(bytes));
    return 1;
}

void CVariableStore::LoadFromBytes(std::vector<uint8_t> bytes) {
    m_loaded = true;
    m_ints.clear();
    m_strings.clear();
    TextTable table(std::move(bytes), kFileName);
    table.SkipLine();
    char line[kTableLineSize];
    for (int32_t row = 0; table.ReadLine(line); ++row) {
        char type[kTableLineSize] = {};
        GetField(line, type, sizeof type, ",", 0);
        if (EqualsNoCaseN(type, kStringType, sizeof type)) {
            StringVariableEntry e{};
            e.row = row;
            GetField(line, e.name, sizeof e.name, ",", 1);
            GetField(line, e.value, sizeof e.value, ",", 2);
            m_strings.push_back(e);
        } else {
            IntVariableEntry e{};
            e.row = row;
            GetField(line, e.name, sizeof e.name, ",", 1);
            GetIntField(line, &e.value, ",", 2);
            GetIntField(line, &e.min, ",", 3);
            GetIntField(line, &e.max, ",", 4);
            m_ints.push_back(e);
        }
    }
}

IntVariableEntry* CVariableStore::FindInt(const char* name) { return FindEntry(m_ints, name); }
const IntVariableEntry* CVariableStore::FindInt(const char* name) const {
    return FindEntry(const_cast<std::vector<IntVariableEntry>&>(m_ints), name);
}
StringVariableEntry* CVariableStore::FindString(const char* name) { return FindEntry(m_strings, name); }
const StringVariableEntry* CVariableStore::FindString(const char* name) const {
    return FindEntry(const_cast<std::vector<StringVariableEntry>&>(m_strings), name);
}

int CVariableStore::GetInt(const char* name) const {
    const IntVariableEntry* e = FindInt(name);
    return e != nullptr ? e->value : 0;
}

int CVariableStore::SetInt(const char* name, int value, bool notify) {
    IntVariableEntry* e = FindInt(name);
    if (e == nullptr) return 0;
    if (value < e->min) {
        value = e->min;
    } else if (value >= e->max) {
        value = e->max;
    }
    e->value = value;
    Notify(e->name, notify);
    return 1;
}

int CVariableStore::GetString(const char* name, char* buffer, std::size_t size) const {
    const StringVariableEntry* e = FindString(name);
    if (e == nullptr) return 0;
    if (buffer != nullptr && size != 0) CopyCut(e->value, buffer, size);
    return 1;
}

int CVariableStore::SetString(const char* name, const char* value, bool notify) {
    StringVariableEntry* e = FindString(name);
    if (e == nullptr) return 0;
    char cut[kValueSize];
    CopyCut(value, cut, sizeof cut);  // value may be this entry's own text
    std::memcpy(e->value, cut, sizeof cut);
    Notify(e->name, notify);
    return 1;
}

const IntVariableEntry* CVariableStore::GetIntEntry(int index) const {
    if (index < 0 || index >= int_count()) return nullptr;
    return &m_ints[static_cast<std::size_t>(index)];
}

const StringVariableEntry* CVariableStore::GetStringEntry(int index) const {
    if (index < 0 || index >= string_count()) return nullptr;
    return &m_strings[static_cast<std::size_t>(index)];
}

int CVariableStore::PutIntEntry(const char* name, const IntVariableEntry& entry) {
    IntVariableEntry* e = FindInt(name);
    if (e == nullptr) return 0;
    *e = entry;
    e->name[sizeof e->name - 1] = '\0';
    return 1;
}

int CVariableStore::PutStringEntry(const char* name, const StringVariableEntry& entry) {
    StringVariableEntry* e = FindString(name);
    if (e == nullptr) return 0;
    *e = entry;
    e->name[sizeof e->name - 1] = '\0';
    e->value[sizeof e->value - 1] = '\0';
    return 1;
}

bool CVariableStore::IsGlobalName(const char* name) {
    return name != nullptr && (name[0] == 'G' || name[0] == 'g') && name[1] == '_';
}

void CVariableStore::Notify(const char* name, bool notify) const {
    if (notify && m_listener) m_listener(name);
}

std::vector<uint8_t> CVariableStore::WriteVariables() const {
    std::vector<uint8_t> out;
    out.reserve(8 + m_ints.size() * kIntEntrySize + m_strings.size() * kStringEntrySize);
    WriteInt32(out, int_count());
    WriteInt32(out, string_count());
    for (const IntVariableEntry& e : m_ints) {
        WriteInt32(out, e.row);
        WriteBytes(out, e.name, sizeof e.name);
        WriteInt32(out, e.value);
        WriteInt32(out, e.min);
        WriteInt32(out, e.max);
    }
    for (const StringVariableEntry& e : m_strings) {
        WriteInt32(out, e.row);
        WriteBytes(out, e.name, sizeof e.name);
        WriteBytes(out, e.value, sizeof e.value);
    }
    return out;
}

std::optional<std::size_t> CVariableStore::ReadGlobalVariables(const uint8_t* data, std::size_t size) {
    return ReadVariables(data, size, Scope::Global);
}

std::optional<std::size_t> CVariableStore::ReadSavedVariables(const uint8_t* data, std::size_t size) {
    return ReadVariables(data, size, Scope::NonGlobal);
}

std::optional<std::size_t> CVariableStore::ReadVariables(const uint8_t* data, std::size_t size,
                                                         Scope scope) {
    if (data == nullptr || size < 8) {
        LOG_WARN("variables", "variable block truncated (%zu bytes)", size);
        return std::nullopt;
    }
    const int32_t ints = ReadInt32(data);
    const int32_t strings = ReadInt32(data + 4);
    // Check the whole block before applying anything: the counts come from a file.
    const uint64_t need = 8 + static_cast<uint64_t>(ints) * kIntEntrySize +
                          static_cast<uint64_t>(strings) * kStringEntrySize;
    if (ints < 0 || strings < 0 || need > size) {
        LOG_WARN("variables", "variable block with %d integers and %d strings does not fit in %zu bytes",
                 ints, strings, size);
        return std::nullopt;
    }
    // A save made with the same variable list goes through the clamping setters; one made with
    // another list overwrites whole entries by name.
    const bool same_counts = ints == int_count() && strings == string_count();
    const uint8_t* p = data + 8;
    for (int32_t i = 0; i < ints; ++i, p += kIntEntrySize) {
        const IntVariableEntry e = ParseIntEntry(p);
        if (IsGlobalName(e.name) != (scope == Scope::Global)) continue;
        if (scope == Scope::Global || same_counts) {
            SetInt(e.name, e.value, false);
        } else {
            PutIntEntry(e.name, e);
        }
    }
    for (int32_t i = 0; i < strings; ++i, p += kStringEntrySize) {
        const StringVariableEntry e = ParseStringEntry(p);
        if (IsGlobalName(e.name) != (scope == Scope::Global)) continue;
        if (scope == Scope::Global || same_counts) {
            SetString(e.name, e.value, false);
        } else {
            PutStringEntry(e.name, e);
        }
    }
    return static_cast<std::size_t>(need);
}

}  // namespace game
