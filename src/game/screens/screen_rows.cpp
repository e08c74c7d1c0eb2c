// The row tables of the full-screen menus.
#include "game/screens/screen_rows.h"

#include "game/resources/definition_table.h"

namespace game {

std::vector<ScreenRow> ReadScreenRows(std::vector<uint8_t> bytes, std::string_view name, int max_rows) {
    std::vector<ScreenRow> rows(static_cast<size_t>(max_rows < 0 ? 0 : max_rows) + 1);
    TextTable table(std::move(bytes), name);
    char line[kTableLineSize];
    table.ReadLine(line);  // the header: a title and a count that nothing uses
    for (int n = 1; n <= max_rows && table.ReadLine(line); ++n) {
        ScreenRow& row = rows[static_cast<size_t>(n)];
        GetIntField(line, &row.x, ",", 3);
        GetIntField(line, &row.y, ",", 4);
        GetIntField(line, &row.width, ",", 5);
        GetIntField(line, &row.height, ",", 6);
        for (int look = 0; look < ScreenRow::kLookCount; ++look) {
            GetIntField(line, &row.looks[look].x, ",", 7 + 2 * look);
            GetIntField(line, &row.looks[look].y, ",", 8 + 2 * look);
        }
    }
    return rows;
}

}  // namespace game
