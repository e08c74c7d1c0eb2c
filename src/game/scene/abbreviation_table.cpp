// The image abbreviation table.
#include "game/scene/abbreviation_table.h"

#include <cstring>

namespace game {

// "省略.csv" in CP932.
const char AbbreviationTable::kFileName[] = "\x8f\xc8\x97\xaa.csv";

int AbbreviationTable::Load(const ResourceReadFn& read) {
    std::vector<uint8_t> bytes;
    if (!read || !read(kFileName, kSlot, bytes)) {
        // Rows from an earlier load go too, so after a failed reload Find cannot answer from the
        // old table.
        m_rows.clear();
        return 0;
    }
    LoadFromBytes(std::move(bytes));
    return 1;
}

void AbbreviationTable::LoadFromBytes(std::vector<uint8_t> bytes) {
    m_rows.clear();
    TextTable table(std::move(bytes), kFileName);
    table.SkipLine();
    char line[kTableLineSize];
    // Stops at 300 rows or at the end of the text. A line without a key is not skipped: it becomes
    // a row with an empty key and counts towards the limit.
    while (Count() < kMaxRows && table.ReadLine(line)) {
        // Every field lands in a buffer of the line's size; an empty field leaves it empty.
        char field[kTableLineSize];
        AbbreviationEntry row;
        field[0] = 0;
        if (GetField(line, field, sizeof field, ",", 0)) row.key = field;
        if (GetField(line, field, sizeof field, ",", 2)) row.file = field;
        if (GetField(line, field, sizeof field, ",", 3)) row.parts_file = field;
        GetIntField(line, &row.parts_x, ",", 4);
        GetIntField(line, &row.parts_y, ",", 5);
        m_rows.push_back(std::move(row));
    }
}

// The pointer leads into m_rows, so it must not be kept across a later Load, LoadFromBytes or
// Clear. Keys may repeat; the scan runs in file order and the earliest row wins.
const AbbreviationEntry* AbbreviationTable::Find(const char* key) const {
    if (key == nullptr) return nullptr;
    for (const AbbreviationEntry& row : m_rows)
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace game
