// The page record: clearing, checking a page that came from a file, and its plain text.
#include "game/message/message_page.h"

#include <algorithm>
#include <cstring>

#include "game/resources/save_archive.h"

namespace game {
namespace {

// Clears page records, repairs those read from an archive and turns them into plain text.
// Serialise moves the record as raw bytes and, when reading, runs SanitizePage over it, which
// brings counts, indexes and strings into range. The two helpers return false when they had to
// change something; their results are joined with &=, which still makes every call, so one bad
// value does not stop the repair of the rest.
template <size_t N>
bool Terminate(char (&text)[N]) {
    if (std::memchr(text, 0, N) != nullptr) return true;
    text[N - 1] = 0;
    return false;
}

bool Clamp(int32_t& value, int32_t low, int32_t high) {
    const int32_t was = value;
    value = std::clamp(value, low, high);
    return was == value;
}

}  // namespace

void ClearPageText(MessagePage& page) {
    // The settings and the position are saved first because the whole record is zeroed. The page's
    // own vertical flag goes to 0 too, until KW copies it from the settings again.
    const WindowSettings settings = page.settings;
    const int32_t x = page.x, y = page.y;
    std::memset(&page, 0, sizeof page);
    page.settings = settings;
    page.x = x;
    page.y = y;
}

bool SanitizePage(MessagePage& page) {
    bool clean = true;
    clean &= Clamp(page.cell_count, 0, kPageCells);
    clean &= Clamp(page.line_count, 0, kPageLines);
    clean &= Clamp(page.ruby_count, 0, kPageRubies);
    // Needs the cell count already clamped, as that is its upper limit: with 5 cells, a typed
    // value of 9 becomes 5.
    clean &= Clamp(page.typed, 0, page.cell_count);
    if (!(page.column >= 0.0f && page.column < 10000.0f)) {  // also catches NaN
        page.column = 0.0f;
        clean = false;
    }
    // Covers the slots past cell_count as well, so no unchecked cell is left in the record.
    for (int i = 0; i < kPageCells; ++i) {
        MessageCell& c = page.cells[i];
        clean &= Terminate(c.text);
        if (c.kind < 0 || c.kind > static_cast<int32_t>(CellKind::Icon)) {
            // An unknown kind becomes one that PageText passes over, so the cell adds no text.
            c.kind = static_cast<int32_t>(CellKind::AbsorbedBreak);
            clean = false;
        }
        // Sizes beyond what a glyph work image holds would only be refused later.
        clean &= Clamp(c.size, 0, kMaxTextSize);
        clean &= Clamp(c.state, kCellHidden, kCellShown);
        clean &= Clamp(c.line, 0, kPageLines);
        clean &= Clamp(c.x, -kPlaceLimit, kPlaceLimit);
        clean &= Clamp(c.y, -kPlaceLimit, kPlaceLimit);
    }
    for (int i = 0; i < kPageLines; ++i) {
        clean &= Clamp(page.lines[i].height, 0, kMaxTextSize);
        clean &= Clamp(page.lines[i].first, 0, kPageCells);
    }
    for (int i = 0; i < kPageRubies; ++i) {
        RubyEntry& r = page.rubies[i];
        clean &= Terminate(r.text);
        clean &= Clamp(r.first, 0, kPageCells - 1);
        // The start must be clamped before the end, which may not lie in front of it: first 7 with
        // last 3 gives last 7.
        clean &= Clamp(r.last, r.first, kPageCells - 1);
    }
    for (int i = 0; i < kPageItems; ++i) {
        ChoiceItem& it = page.items[i];
        clean &= Terminate(it.text);
        clean &= Clamp(it.first, 0, kPageCells);
        clean &= Clamp(it.end, it.first, kPageCells);
    }
    clean &= Terminate(page.speaker);
    clean &= Terminate(page.settings.frame_image);
    clean &= Clamp(page.settings.size, 0, kMaxTextSize);
    clean &= Clamp(page.settings.size2, 0, kMaxTextSize);
    clean &= Clamp(page.settings.def_size, 0, kMaxTextSize);
    clean &= Clamp(page.settings.def_size2, 0, kMaxTextSize);
    clean &= Clamp(page.settings.home_x, -kPlaceLimit, kPlaceLimit);
    clean &= Clamp(page.settings.home_y, -kPlaceLimit, kPlaceLimit);
    clean &= Clamp(page.x, -kPlaceLimit, kPlaceLimit);
    clean &= Clamp(page.y, -kPlaceLimit, kPlaceLimit);
    clean &= Clamp(page.settings.align, 0, 2);
    clean &= Clamp(page.settings.fade, 0, 255);
    return clean;
}

std::string PageText(const MessagePage& page) {
    std::string out;
    // The page is const here and may not have been through SanitizePage, so the count is limited
    // in a copy.
    const int count = std::clamp(page.cell_count, 0, kPageCells);
    for (int i = 0; i < count; ++i) {
        const MessageCell& c = page.cells[i];
        switch (static_cast<CellKind>(c.kind)) {
        case CellKind::LineBreak: out += "\r\n"; break;
        case CellKind::FullWidth:
        // The length is bounded by the field, so a cell text without an ending zero is not read
        // past its end.
        case CellKind::HalfWidth: out.append(c.text, strnlen(c.text, sizeof c.text)); break;
        default: break;
        }
    }
    return out;
}

void MessagePage::Serialise(SaveArchive& archive) {
    archive.Raw(*this);
    if (archive.IsReading()) SanitizePage(*this);
}

}  // namespace game
