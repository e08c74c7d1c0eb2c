// The script variables and their stored form.
#include "game/script/variable_store.h"

#include <cstring>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/resources/save_archive.h"

namespace game {
namespace {

// "STR" in the type column makes a string variable.
constexpr const char* kStringType = "STR";

// Copies whole characters of text into out (out_size bytes, zero-filled first).
void CopyCut(const char* text, char* out, std::size_t out_size) {
    // Since the loop below writes at most out_size - 1 bytes, this fill also supplies the
    // terminator. out_size must be at least 1, because out_size - 1 would wrap to a huge limit for
    // 0.
    std::memset(out, 0, out_size);
    if (text == nullptr) return;
    std::size_t n = 0;
    for (std::size_t i = 0; text[i] != '\0';) {
        // A lead byte directly before the NUL counts as a single byte, so the loop never steps
        // over the terminator.
        const bool pair = platform::IsCp932LeadByte(static_cast<uint8_t>(text[i])) && text[i + 1] != '\0';
        const std::size_t w = pair ? 2 : 1;
        // With out_size 256 and n at 254, a two-byte character would end at 256, past the limit of
        // 255, so it is dropped whole and the text ends after 254 bytes.
        if (n + w > out_size - 1) break;
        std::memcpy(out + n, text + i, w);
        n += w;
        i += w;
    }
}

// Scans in store order, which is what makes the first of two equal names win. The result points
// into the vector, so it must not be kept across Load or LoadFromBytes, which clear the lists.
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
    // An empty read function counts as a file that cannot be read; testing it first keeps it from
    // being called.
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
    // Set whatever the bytes hold: a list with no variables still counts as loaded, unlike a
    // failed read.
    m_loaded = true;
    m_ints.clear();
    m_strings.clear();
    TextTable table(std::move(bytes), kFileName);
    table.SkipLine();
    char line[kTableLineSize];
    // row counts the lines of both types together. For the lines STR, integer, STR the rows are 0,
    // 1, 2, while the store indices are string 0, integer 0, string 1.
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
    // The shared template takes a mutable vector but only reads it, so the cast changes nothing,
    // and the pointer goes back out as const.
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
    // With min 0 and max 99, a value of 120 is stored as 99 and -5 as 0. The result is 1 in both
    // cases, so a caller that needs the stored value has to read it back.
    if (value < e->min) {
        value = e->min;
    } else if (value >= e->max) {
        value = e->max;
    }
    e->value = value;
    // The listener receives the entry's own spelling of the name, which may differ in case from
    // the caller's. It is told after the value is in place, even when the value is the same as
    // before.
    Notify(e->name, notify);
    return 1;
}

int CVariableStore::GetString(const char* name, char* buffer, std::size_t size) const {
    const StringVariableEntry* e = FindString(name);
    if (e == nullptr) return 0;
    // With a null buffer or size 0 the call is a plain test for existence. The size check also
    // keeps CopyCut within its precondition.
    if (buffer != nullptr && size != 0) CopyCut(e->value, buffer, size);
    return 1;
}

int CVariableStore::SetString(const char* name, const char* value, bool notify) {
    StringVariableEntry* e = FindString(name);
    if (e == nullptr) return 0;
    char cut[kValueSize];
    CopyCut(value, cut, sizeof cut);  // value may be this entry's own text
    // The whole field is copied, zero tail included, so nothing of a longer former text remains
    // behind the new one.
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

// Replaces the row, the spelling of the name and the limits along with the value, so later SetInt
// calls clamp to the min and max of the given entry. The change listener is not told.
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
    // The entry comes from the caller and may fill its arrays without a NUL; later searches and
    // copies rely on both texts ending inside them.
    e->name[sizeof e->name - 1] = '\0';
    e->value[sizeof e->value - 1] = '\0';
    return 1;
}

bool CVariableStore::IsGlobalName(const char* name) {
    // name[1] is read only after name[0] has matched a letter, so an empty name is not read past
    // its terminator.
    return name != nullptr && (name[0] == 'G' || name[0] == 'g') && name[1] == '_';
}

void CVariableStore::Notify(const char* name, bool notify) const {
    if (notify && m_listener) m_listener(name);
}

void CVariableStore::Save(VariablesRecord& out) const {
    // Global variables are copied too. The split into global and non-global is made on reading, by
    // the Scope given to Apply.
    out.ints = m_ints;
    out.strings = m_strings;
}

void CVariableStore::Restore(const VariablesRecord& in) { Apply(in, Scope::NonGlobal); }

std::vector<uint8_t> CVariableStore::WriteVariables() const {
    VariablesRecord record;
    Save(record);
    std::vector<uint8_t> out;
    // The 8 bytes are the two counts. Two integers and one string need 8 + 96 + 292 = 396 bytes.
    out.reserve(8 + m_ints.size() * kIntEntrySize + m_strings.size() * kStringEntrySize);
    SaveArchive archive = SaveArchive::Writer(out);
    record.Serialise(archive);
    return out;
}

std::optional<std::size_t> CVariableStore::ReadGlobalVariables(const uint8_t* data, std::size_t size) {
    return ReadVariables(data, size, Scope::Global);
}

std::optional<std::size_t> CVariableStore::ReadSavedVariables(const uint8_t* data, std::size_t size) {
    return ReadVariables(data, size, Scope::NonGlobal);
}

std::optional<std::size_t> CVariableStore::ReadVariables(const uint8_t* data, std::size_t size, Scope scope) {
    // Two counts of four bytes each are the smallest possible part, that of a store without
    // variables.
    if (data == nullptr || size < 8) {
        LOG_WARN("variables", "variable block truncated (%zu bytes)", size);
        return std::nullopt;
    }
    // The whole block is read and checked before anything is applied: the counts come from a file.
    VariablesRecord record;
    SaveArchive archive = SaveArchive::Reader(data, size);
    record.Serialise(archive);
    if (!archive.Ok()) {
        LOG_WARN("variables", "variable block does not fit in %zu bytes: %s", size, archive.Failure());
        return std::nullopt;
    }
    Apply(record, scope);
    // data may run on beyond the variable part; the position tells the caller where the part
    // ended.
    return archive.Position();
}

void CVariableStore::Apply(const VariablesRecord& in, Scope scope) {
    // A save made with the same variable list goes through the clamping setters; one made with
    // another list overwrites whole entries by name.
    const bool same_counts = in.ints.size() == m_ints.size() && in.strings.size() == m_strings.size();
    for (const IntVariableEntry& e : in.ints) {
        // Keeps only the entries on the side asked for: an entry "g_clear" is skipped when a save
        // is applied and taken when the global variables are read.
        if (IsGlobalName(e.name) != (scope == Scope::Global)) continue;
        // same_counts compares only the numbers of entries, global ones included, and not their
        // names. Global values go through the setters in either case, so the limits of the current
        // list stay in force for them.
        if (scope == Scope::Global || same_counts) {
            SetInt(e.name, e.value, false);
        } else {
            PutIntEntry(e.name, e);
        }
    }
    for (const StringVariableEntry& e : in.strings) {
        if (IsGlobalName(e.name) != (scope == Scope::Global)) continue;
        if (scope == Scope::Global || same_counts) {
            SetString(e.name, e.value, false);
        } else {
            PutStringEntry(e.name, e);
        }
    }
}

void VariablesRecord::Serialise(SaveArchive& archive) {
    // One routine serves both directions: when writing, these are the counts stored; when reading,
    // Count replaces them.
    int32_t int_count = static_cast<int32_t>(ints.size()), string_count = static_cast<int32_t>(strings.size());
    archive.Count(int_count, INT32_MAX, CVariableStore::kIntEntrySize);
    archive.Count(string_count, INT32_MAX, CVariableStore::kStringEntrySize);
    if (archive.IsReading()) {
        // The lists are sized only while the archive is sound. After a bad count both become
        // empty, so the loops below do nothing and ReadVariables reports the failure.
        ints.resize(archive.Ok() ? static_cast<std::size_t>(int_count) : 0);
        strings.resize(archive.Ok() ? static_cast<std::size_t>(string_count) : 0);
    }
    // The order of these calls is the stored layout, 4 + 32 + 4 + 4 + 4 = 48 bytes per integer, so
    // changing it would make existing saves unreadable.
    for (IntVariableEntry& e : ints) {
        archive.Int(e.row);
        archive.Text(e.name);
        archive.Int(e.value);
        archive.Int(e.min);
        archive.Int(e.max);
    }
    for (StringVariableEntry& e : strings) {
        archive.Int(e.row);
        archive.Text(e.name);
        archive.Text(e.value);
    }
}

}  // namespace game
