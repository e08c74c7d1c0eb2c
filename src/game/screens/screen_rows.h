// The row tables of the full-screen menus (the title's "system4.lib" and "system4-2.lib", and
// the save/load screen's layout of the same form): a header line, then one line per row, the
// n-th line after the header being row n. Each row places one element on the screen and names
// four looks of it in a parts picture.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

struct ScreenRow {
    enum Look : int { kNormal = 0, kHover = 1, kPressed = 2, kFourth = 3, kLookCount = 4 };
    struct Source {
        int x = 0, y = 0;
    };
    /// The element's rectangle on the screen (fields 3 to 6).
    int x = 0, y = 0, width = 0, height = 0;
    /// Source positions of its looks in the parts picture (fields 7 to 14, in pairs).
    Source looks[kLookCount];

    /// A row with no size draws nothing and is never hit: what a missing line leaves.
    bool IsInert() const { return width <= 0 || height <= 0; }
};

/// Reads rows 1 to max_rows from a table's bytes (unscrambled here when `name` ends in ".lib").
/// \returns max_rows + 1 rows indexed by row number (index 0 stays empty); rows the file does
///          not reach, and fields it leaves out, stay 0, so such rows are inert. Lines past
///          max_rows are ignored.
std::vector<ScreenRow> ReadScreenRows(std::vector<uint8_t> bytes, std::string_view name, int max_rows);

}  // namespace game
