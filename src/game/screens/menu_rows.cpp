// The row table of the menu screens' definition files.
#include "game/screens/menu_rows.h"

#include "base/log.h"
#include "game/resources/archive_slots.h"
#include "game/task/app_services.h"

namespace game {

// Turns a definition file into a table of clickable rows: ReadMenuRows fetches the bytes and takes
// the text from a TextTable, and ParseMenuRows reads one line for each row. Either way the result
// has count + 1 entries, so callers may index 1 to count even when the file is short or missing.
bool MenuRow::Contains(int mx, int my) const {
    return width > 0 && height > 0 && PointInRect(mx, my, x, y, width, height) != 0;
}

std::vector<MenuRow> ParseMenuRows(const char* text, std::size_t length, int count) {
    std::vector<MenuRow> rows(static_cast<std::size_t>(count) + 1);
    std::size_t at = SkipLine(text, length);  // the header: its second field says nothing we use
    char line[kTableLineSize];
    // Ends early when the text runs out; the remaining rows keep their zeros.
    for (int row = 1; row <= count && at < length; ++row) {
        at += ReadLine(text + at, length - at, line, sizeof line);
        MenuRow& r = rows[static_cast<std::size_t>(row)];
        GetIntField(line, &r.x, ",", 3);
        GetIntField(line, &r.y, ",", 4);
        GetIntField(line, &r.width, ",", 5);
        GetIntField(line, &r.height, ",", 6);
        for (int look = 0; look < MenuRow::kLookCount; ++look) {
            // Each look takes two fields after the rectangle: look 2 reads its x from field 11 and
            // its y from field 12.
            GetIntField(line, &r.source_x[look], ",", 7 + 2 * look);
            GetIntField(line, &r.source_y[look], ",", 8 + 2 * look);
        }
    }
    return rows;
}

std::vector<MenuRow> ReadMenuRows(const ResourceReadFn& read, const char* file, int count) {
    std::vector<uint8_t> bytes;
    if (!read || !read(file, kSlotSystem, bytes)) {
        LOG_WARN("screens", "%s cannot be read; the screen has nothing to click", file);
        return std::vector<MenuRow>(static_cast<std::size_t>(count) + 1);
    }
    TextTable table(std::move(bytes), file);
    const std::vector<uint8_t>& text = table.bytes();
    return ParseMenuRows(reinterpret_cast<const char*>(text.data()), text.size(), count);
}

}  // namespace game
