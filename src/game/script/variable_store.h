// The script variables: integers and strings named in "variable.csv", and the variable part
// of save files and of the system data file.
//
// Scripts read and change variables but never create them. Integer and string variables are
// two name spaces; names compare without regard to case over 32 bytes and the first entry of
// a name wins. Variables whose names begin with "G_" (any case) are global: they live in the
// system data file and are never taken from a save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/resources/definition_table.h"

namespace game {

/// An integer variable, also its 48-byte form in save files and the system data file.
struct IntVariableEntry {
    int32_t row;  ///< 0-based data line of the variable in variable.csv
    char name[32];
    int32_t value;  ///< kept within [min, max]
    int32_t min;
    int32_t max;
};
static_assert(sizeof(IntVariableEntry) == 48);

/// A string variable, also its 292-byte stored form.
struct StringVariableEntry {
    int32_t row;
    char name[32];
    char value[256];
};
static_assert(sizeof(StringVariableEntry) == 292);

class SaveArchive;

/// The variable part of a save and of the system data file: the integer count, the string
/// count, every integer entry, then every string entry (little-endian). Read names and values
/// are made to end in a NUL.
struct VariablesRecord {
    std::vector<IntVariableEntry> ints;
    std::vector<StringVariableEntry> strings;

    void Serialise(SaveArchive& archive);
};

class CVariableStore {
public:
    static constexpr const char* kFileName = "variable.csv";
    static constexpr int kSlot = 3;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kValueSize = 256;
    static constexpr std::size_t kIntEntrySize = 48;
    static constexpr std::size_t kStringEntrySize = 292;

    /// Reads the variable list through read and replaces the store with it. \returns 1, or 0
    /// (and an empty store, in which every variable reads 0) when the file cannot be read.
    int Load(const char* file_name, const ResourceReadFn& read);
    /// Replaces the store with the variables of a variable.csv: a header line, then one
    /// variable per line: type ("STR" for a string, anything else an integer), name, initial
    /// value, min, max. Initial integer values are stored as written, without clamping.
    void LoadFromBytes(std::vector<uint8_t> bytes);
    /// False after a Load that could not read its file (the store is empty then).
    bool IsLoaded() const { return m_loaded; }

    IntVariableEntry* FindInt(const char* name);
    const IntVariableEntry* FindInt(const char* name) const;
    StringVariableEntry* FindString(const char* name);
    const StringVariableEntry* FindString(const char* name) const;

    /// The value, or 0 when there is no such integer variable.
    int GetInt(const char* name) const;
    /// Stores value clamped to [min, max]. With notify the change listener hears of it.
    /// \returns 1, or 0 when there is no such integer variable (nothing changes).
    int SetInt(const char* name, int value, bool notify);
    /// Copies the value into buffer (size bytes, cut). \returns 1, or 0 when absent.
    int GetString(const char* name, char* buffer, std::size_t size) const;
    /// Stores value cut to 255 bytes (whole characters). \returns 1, or 0 when absent.
    int SetString(const char* name, const char* value, bool notify);

    /// Entries by store index, for saving; null when the index is out of range.
    const IntVariableEntry* GetIntEntry(int index) const;
    const StringVariableEntry* GetStringEntry(int index) const;
    /// Overwrite the whole entry of that name (no clamping), as loading a save made with another
    /// variable list does. \returns 1, or 0 when absent.
    int PutIntEntry(const char* name, const IntVariableEntry& entry);
    int PutStringEntry(const char* name, const StringVariableEntry& entry);

    int int_count() const { return static_cast<int>(m_ints.size()); }
    int string_count() const { return static_cast<int>(m_strings.size()); }

    /// Called with the variable's name after a notified SetInt or SetString (the variable viewer).
    void SetChangeListener(std::function<void(const char* name)> listener) { m_listener = std::move(listener); }

    /// True when name begins with "G_" ignoring case.
    static bool IsGlobalName(const char* name);

    /// Every entry in store order, for a save or the system data file.
    void Save(VariablesRecord& out) const;
    /// Applies a loaded save's variables as ReadSavedVariables does.
    void Restore(const VariablesRecord& in);
    /// The variable part's bytes (VariablesRecord).
    std::vector<uint8_t> WriteVariables() const;
    /// Applies the global entries of a stored variable part by name: integers through SetInt
    /// (clamped to the current range), strings through SetString; names missing here are
    /// ignored and the store's own entries are never added or removed.
    /// \returns the bytes the part takes, or nullopt (and nothing applied) when it is truncated
    ///          or its counts are negative.
    std::optional<std::size_t> ReadGlobalVariables(const uint8_t* data, std::size_t size);
    /// Applies the non-global entries of a save's variable part by name: with the same two
    /// counts as the store each value goes through SetInt / SetString, otherwise each whole
    /// entry found by name is overwritten. \returns as ReadGlobalVariables.
    std::optional<std::size_t> ReadSavedVariables(const uint8_t* data, std::size_t size);

private:
    enum class Scope { Global, NonGlobal };
    std::optional<std::size_t> ReadVariables(const uint8_t* data, std::size_t size, Scope scope);
    void Apply(const VariablesRecord& in, Scope scope);
    void Notify(const char* name, bool notify) const;

    std::vector<IntVariableEntry> m_ints;
    std::vector<StringVariableEntry> m_strings;
    std::function<void(const char* name)> m_listener;
    bool m_loaded = true;
};

}  // namespace game
