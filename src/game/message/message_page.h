// The page: the text state of one message window as save files and the backlog hold it, byte
// for byte (21260 bytes, little-endian, no pointers). The message windows, the choice window
// and every backlog slot use this one layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace game {

class SaveArchive;

/// What a cell holds.
enum class CellKind : int32_t {
    FullWidth = 0,      ///< a double-byte character
    HalfWidth = 1,      ///< a single-byte character
    LineBreak = 2,      ///< ends a line (a CR LF, or an automatic wrap)
    AbsorbedBreak = 3,  ///< a CR LF swallowed after a wrap: takes no room, shows nothing
    Icon = 4,           ///< an inline icon of the icon table
};

/// Display state of a cell: 0 hidden, 1-9 fading in, 10 shown.
inline constexpr int32_t kCellHidden = 0;
inline constexpr int32_t kCellShown = 10;

/// One character cell (36 bytes).
struct MessageCell {
    char text[4];     ///< one Shift-JIS character and NUL ("\r\n" for a CR LF break)
    int32_t kind;     ///< CellKind
    int32_t size;     ///< pixel size
    int32_t x;        ///< offset along the line
    int32_t y;        ///< offset of the line
    uint8_t r, g, b;  ///< colour
    uint8_t spare;
    int32_t line;   ///< line index
    int32_t icon;   ///< icon table row (kind Icon), -1 for an unknown name
    int32_t state;  ///< kCellHidden .. kCellShown
};

/// One line: its height (largest cell size) and its first cell.
struct MessageLine {
    int32_t height;
    int32_t first;
};

/// Ruby over the base cells first..last, at the position of the first one.
struct RubyEntry {
    int32_t first;
    int32_t last;
    char text[32];  ///< up to 31 bytes of Shift-JIS
    int32_t x;
    int32_t y;
};

/// A choice item: the cells first..end-1 of the choice page.
struct ChoiceItem {
    int32_t used;
    int32_t first;
    int32_t end;
    char text[260];
};

/// Alignment of the lines in the text area.
enum class TextAlign : int32_t { Left = 0, Centre = 1, Right = 2 };

/// A window's settings block (80 bytes).
struct WindowSettings {
    char frame_image[32];  ///< file of the frame image, empty for none
    int32_t hidden;        ///< 1: the script hid the window
    int32_t fade;          ///< 0 or 255; drops by 255 per drawn frame
    uint8_t r, g, b;       ///< current text colour
    uint8_t def_r, def_g, def_b;
    uint8_t pad[2];
    int32_t size, size2;  ///< current size (the two are always equal)
    int32_t def_size, def_size2;
    int32_t home_x, home_y;
    int32_t vertical;  ///< 1: vertical writing
    int32_t align;     ///< TextAlign
};

inline constexpr int kPageCells = 400;
inline constexpr int kPageLines = 20;
inline constexpr int kPageRubies = 20;
inline constexpr int kPageItems = 20;
inline constexpr int kSpeakerBytes = 32;
/// Text sizes (cell heights) a page keeps: a glyph work image holds no larger one.
inline constexpr int32_t kMaxTextSize = 200;
/// Window positions, home offsets and cell positions are kept within +-kPlaceLimit, far off
/// any screen, so that the layout's sums of positions and sizes never leave the int range.
inline constexpr int32_t kPlaceLimit = 100000;

/// One window's page with its settings and position (21260 bytes).
struct MessagePage {
    MessageCell cells[kPageCells];
    int32_t cell_count;
    float column;  ///< full-width units on the current line (half-width 0.5)
    MessageLine lines[kPageLines];
    int32_t line_count;
    RubyEntry rubies[kPageRubies];
    ChoiceItem items[kPageItems];
    int32_t ruby_count;
    int32_t typed;                ///< cells already started
    int32_t vertical;             ///< the vertical setting at the page's key wait
    char speaker[kSpeakerBytes];  ///< the text between "【" and "】"
    uint8_t reserved[156];        ///< always zero; keeps the record at its saved size
    WindowSettings settings;
    int32_t x, y;  ///< window position (WinPos)

    /// The 21260 bytes as memory holds them; a read page is made safe (SanitizePage).
    void Serialise(SaveArchive& archive);
};

static_assert(sizeof(MessageCell) == 36);
static_assert(sizeof(RubyEntry) == 48);
static_assert(sizeof(ChoiceItem) == 272);
static_assert(sizeof(WindowSettings) == 80);
static_assert(sizeof(MessagePage) == 21260);
static_assert(offsetof(MessagePage, cell_count) == 14400);
static_assert(offsetof(MessagePage, lines) == 14408);
static_assert(offsetof(MessagePage, rubies) == 14572);
static_assert(offsetof(MessagePage, items) == 15532);
static_assert(offsetof(MessagePage, ruby_count) == 20972);
static_assert(offsetof(MessagePage, speaker) == 20984);
static_assert(offsetof(MessagePage, settings) == 21172);
static_assert(offsetof(MessagePage, x) == 21252);

/// Zeroes the text part of the page (cells, lines, ruby, items, counters, speaker); the
/// settings block and the position stay.
void ClearPageText(MessagePage& page);

/// Makes a page read from outside (a save file) safe to use: counts and indices are clamped
/// to their ranges, kinds and states outside theirs are made hidden text, and every text field
/// ends in a NUL. Returns false when anything had to change.
bool SanitizePage(MessagePage& page);

/// The page's text as a save file's summary holds it: every cell except icons and absorbed
/// breaks, line breaks as CR LF.
std::string PageText(const MessagePage& page);

}  // namespace game
