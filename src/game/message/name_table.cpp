// Reading "name.csv".
#include "game/message/name_table.h"

#include <cstring>

#include "game/resources/definition_table.h"

namespace game {

void NameTable::Load(const std::vector<uint8_t>& bytes) {
    m_rows.clear();
    TextTable table(bytes, "name.csv");
    table.SkipLine();
    char line[kTableLineSize];
    while (static_cast<int>(m_rows.size()) < kMaxRows && table.ReadLine(line)) {
        Row row{};
        // Lines without a name are skipped and do not count towards kMaxRows.
        if (GetField(line, row.name, sizeof row.name, ",", 0) == 0) continue;
        for (int i = 0; i < 7; ++i) GetIntField(line, &row.values[i], ",", i + 1);
        m_rows.push_back(row);
    }
}

// The result points into m_rows, so it is valid only until the next Load or Clear.
const NameTable::Row* NameTable::Find(const char* name) const {
    if (name == nullptr || name[0] == 0) return nullptr;
    for (const Row& row : m_rows) {
        if (std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

int NameTable::StripRow(const char* name) const {
    const Row* row = Find(name);
    // The height is the divisor below, so 0 is ruled out first. With y 72 and height 36 the strip
    // is row 2.
    if (row == nullptr || row->height() == 0) return -1;
    return row->y() / row->height();
}

}  // namespace game
