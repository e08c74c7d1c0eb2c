// Reading "iconlist.csv".
#include "game/message/icon_table.h"

#include <cstring>

#include "game/resources/definition_table.h"

namespace game {

// Fills the icon rows from the table's bytes and looks them up by name; the index Find gives is
// meant for File and holds until the next Load or Clear.
void IconTable::Load(const std::vector<uint8_t>& bytes) {
    m_rows.clear();
    TextTable table(bytes, "iconlist.csv");
    table.SkipLine();
    char line[kTableLineSize];
    while (static_cast<int>(m_rows.size()) < kMaxRows && table.ReadLine(line)) {
        Row row{};
        const int has_name = GetField(line, row.name, sizeof row.name, ",", 1);
        const int has_file = GetField(line, row.file, sizeof row.file, ",", 2);
        if (has_name == 0 && has_file == 0) continue;  // an empty line is no row
        m_rows.push_back(row);
    }
}

int IconTable::Find(const char* name) const {
    // Rows without a name stay in the table, so an empty name is refused here or it would match
    // the first of them.
    if (name == nullptr || name[0] == 0) return -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (std::strcmp(m_rows[i].name, name) == 0) return static_cast<int>(i);
    }
    return -1;
}

const char* IconTable::File(int row) const {
    if (row < 0 || row >= Size()) return nullptr;
    return m_rows[static_cast<size_t>(row)].file;
}

}  // namespace game
