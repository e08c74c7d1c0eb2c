// Small services of the application that need no state: rectangles, Shift-JIS, numbers,
// dates and file names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/resources/number_text.h"

namespace game {

/// 1 when left <= x <= left + width and top <= y <= top + height (both ends included).
int PointInRect(int x, int y, int left, int top, int width, int height);
/// 1 when the byte at p starts a two-byte Shift-JIS character.
int IsLeadByte(const char* p);
/// The local time as "YYYY/MM/DD hh:mm" into buffer (cut to size - 1 bytes).
void FormatNow(char* buffer, size_t size);
/// Decimal text of value: "-" and "," every three digits from the right with separators;
/// full width: "０".."９", "－" and "，" (CP932). Cut to size - 1 bytes.
/// (The text itself: FormatNumber (value, full width, separators) of game/resources/number_text.h.)
void FormatNumber(char* buffer, size_t size, int value, int full_width, int separators);
/// The file name with its extension (after the last '\' or '/').
void GetFileName(const char* path, char* buffer, size_t size);
/// The extension without its dot ("" when there is none).
void GetExtension(const char* path, char* buffer, size_t size);
// HasExtension, the case-insensitive comparison of a path's extension, lives with the table
// helpers (game/resources/definition_table.h), which decide by it whether to unscramble.

}  // namespace game
