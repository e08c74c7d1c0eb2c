// The image abbreviation table ("省略.csv"): short keys the script's Image command names
// instead of a file, each with its picture and an optional parts overlay at a position.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/resources/definition_table.h"

namespace game {

/// One row: the picture a key stands for, and its parts overlay (empty for none).
struct AbbreviationEntry {
    std::string key;         ///< CP932, compared byte for byte
    std::string file;        ///< CP932 image file
    std::string parts_file;  ///< CP932 parts image file, empty for none
    int parts_x = 0, parts_y = 0;
};

class AbbreviationTable {
public:
    /// The table's file in CP932 ("省略.csv") and its slot (CSV data).
    static const char kFileName[];
    static constexpr int kSlot = 3;
    /// Rows past this many are not read.
    static constexpr int kMaxRows = 300;

    /// Reads the table through `read`. A missing file leaves it empty. \returns 1, or 0 when
    /// the file cannot be read.
    int Load(const ResourceReadFn& read);
    /// Reads the table from the file's bytes: one heading line, then per line the key
    /// (field 0), the picture (field 2), the parts picture (field 3) and its x and y
    /// (fields 4 and 5); field 1 is a note for the author. Fields are cut at 259 bytes.
    void LoadFromBytes(std::vector<uint8_t> bytes);
    void Clear() { m_rows.clear(); }

    /// The first row whose key equals `key` exactly (case matters), or null.
    const AbbreviationEntry* Find(const char* key) const;
    int Count() const { return static_cast<int>(m_rows.size()); }

private:
    std::vector<AbbreviationEntry> m_rows;
};

}  // namespace game
