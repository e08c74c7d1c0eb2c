// The row table of the menu screens' definition files ("system5-1.lib" for saving and
// loading, "system3-1.lib" for the options): a header line, then one line per row, each
// the element's rectangle on the screen and four looks in the screen's parts picture.
#pragma once
#include <cstddef>
#include <vector>

#include "game/resources/definition_table.h"

namespace game {

struct MenuRow {
    /// The looks, in the order of the file.
    enum Look : int { kNormal = 0, kHover = 1, kPressed = 2, kFourth = 3, kLookCount = 4 };
    int x = 0, y = 0, width = 0, height = 0;
    int source_x[kLookCount] = {};
    int source_y[kLookCount] = {};

    /// Whether (mx, my) lies on the row; a row of zero size (missing from the file) holds no
    /// point, so nothing on it can be hovered or clicked.
    bool Contains(int mx, int my) const;
};

/// Rows 1..count by line order after the header; index 0 is unused. Lines past `count` are
/// ignored; rows the file does not hold, fields it leaves out, and every row when the file is
/// missing stay 0.
std::vector<MenuRow> ReadMenuRows(const ResourceReadFn& read, const char* cp932_file, int count);
/// The same over the unscrambled text of such a file.
std::vector<MenuRow> ParseMenuRows(const char* text, std::size_t length, int count);

}  // namespace game
