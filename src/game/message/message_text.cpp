// The text engine: appending, line breaking, layout, positions and the cells' display states.
#include "game/message/message_text.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/cp932.h"
#include "game/message/line_break_rules.h"

namespace game {
namespace {

// Turns CP932 text, ruby and icons into cells of a page and works out where each one lies. Size
// and colour are copied into a cell when it is added, so they must be set before the append.
// Layout then moves cells around breaks and stores x, y and line, without alignment, home offset
// or writing direction. CellRect adds those from the engine's current settings, and hit testing
// and ruby placement build on it, so they need a page that has been laid out.
CellKind KindOf(const MessageCell& c) { return static_cast<CellKind>(c.kind); }

bool IsBreak(const MessageCell& c) { return KindOf(c) == CellKind::LineBreak || KindOf(c) == CellKind::AbsorbedBreak; }

/// Room the cell takes along its line.
int Advance(const MessageCell& c) {
    switch (KindOf(c)) {
    case CellKind::FullWidth:
    case CellKind::Icon: return c.size;
    case CellKind::HalfWidth: return c.size / 2;
    default: return 0;
    }
}

// Joins both bytes into the code the line-break rules test: 0x81 and 0x75 give 0x8175. Without a
// trail byte the single byte is the code.
CharCode CellCode(const MessageCell& c) {
    const auto lead = static_cast<uint8_t>(c.text[0]), trail = static_cast<uint8_t>(c.text[1]);
    return platform::IsCp932LeadByte(lead) && trail != 0 ? static_cast<CharCode>(lead << 8 | trail) : lead;
}

int CellCount(const MessagePage& page) { return std::clamp(page.cell_count, 0, kPageCells); }

}  // namespace

CMessageText::CMessageText(CTextRenderer& renderer) : m_renderer(renderer) {}

CMessageText::~CMessageText() = default;

// Pictures and failure marks are indexed by table row, so both go with the old table; a picture
// that failed before gets another try.
void CMessageText::LoadIconList(const ResourceReadFn& read) {
    m_icons.Clear();
    m_icon_pictures.clear();
    m_icon_failed.clear();
    std::vector<uint8_t> bytes;
    if (read && read("iconlist.csv", 3, bytes)) m_icons.Load(bytes);
}

// The cell is zeroed and at most 3 of its 4 text bytes are filled, which keeps the closing NUL. It
// stays hidden until StartCell or CompletePage changes its state.
bool CMessageText::AddCell(MessagePage& page, CellKind kind, const char* text, int bytes) {
    if (page.cell_count < 0) page.cell_count = 0;
    if (page.cell_count >= kPageCells) return false;
    MessageCell& c = page.cells[page.cell_count++];
    c = MessageCell{};
    std::memcpy(c.text, text, static_cast<size_t>(std::clamp(bytes, 0, 3)));
    c.kind = static_cast<int32_t>(kind);
    c.size = m_size;
    c.r = m_r, c.g = m_g, c.b = m_b;
    c.icon = -1;
    c.state = kCellHidden;
    return true;
}

int CMessageText::AppendText(MessagePage& page, const char* text, int len) {
    if (text == nullptr || len <= 0) return 0;
    // A wrap earlier in the same chunk turns the next CR LF into nothing: the author's line
    // end then only repeats the break the wrap already made.
    bool wrapped = false;
    int pos = 0;
    while (pos < len && text[pos] != 0 && page.cell_count < kPageCells) {
        int bytes = 1;
        const CharCode code = CharCodeAt(text + pos, len - pos, &bytes);
        if (bytes == 1 && platform::IsCp932LeadByte(static_cast<uint8_t>(text[pos]))) {
            ++pos;  // a lead byte whose trail byte is missing is no character
            continue;
        }
        // The wrap waits for the next character: after 30 full-width ones the column is 30, and
        // the 31st first gets a break, then starts the new line. A double-byte mark that may not
        // begin a line hangs past the limit instead.
        if (page.column >= kColumns && !(bytes == 2 && IsNoLineStart(code))) {
            AddCell(page, CellKind::LineBreak, "", 0);
            page.column = 0;
            wrapped = true;
            // The break may have used the last cell; pos has not moved, so the character counts as
            // not taken.
            if (page.cell_count >= kPageCells) break;
        }
        // A line ends with CR LF, or with a lone LF (a script saved by another editor); both
        // are kept as CR LF in the page.
        if (code == '\r' || code == '\n') {
            const int take = code == '\r' && pos + 1 < len && text[pos + 1] == '\n' ? 2 : 1;
            // When exactly 30 full-width characters precede the CR LF, the wrap above has just
            // ended the line, so absorbing this one avoids an empty line. A second CR LF breaks
            // normally.
            if (!wrapped) {
                AddCell(page, CellKind::LineBreak, "\r\n", 2);
                page.column = 0;
            } else {
                AddCell(page, CellKind::AbsorbedBreak, "\r\n", 2);
                page.column -= 2;
                wrapped = false;
            }
            pos += take;
            continue;
        }
        AddCell(page, bytes == 2 ? CellKind::FullWidth : CellKind::HalfWidth, text + pos, bytes);
        page.column += bytes == 2 ? 1.0f : 0.5f;
        pos += bytes;
    }
    Layout(page);
    return pos;
}

int CMessageText::AppendRuby(MessagePage& page, const char* base, int base_len, const char* ruby, int ruby_len) {
    // The entry's range comes from the cell count before and after the base text: 10 before and 13
    // after give cells 10 to 12.
    const int first = CellCount(page);
    AppendText(page, base, base_len);
    const int last = CellCount(page) - 1;
    if (last < first || page.ruby_count < 0 || page.ruby_count >= kPageRubies) return 0;
    RubyEntry& r = page.rubies[page.ruby_count++];
    r = RubyEntry{};
    r.first = first;
    r.last = last;
    // Cut to the field, never inside a double-byte character.
    int n = 0;
    while (ruby != nullptr && n < ruby_len && ruby[n] != 0) {
        int bytes = 1;
        CharCodeAt(ruby + n, ruby_len - n, &bytes);
        // One byte is kept for the NUL: of sixteen double-byte characters fifteen fit, since the
        // next would end at byte 32.
        if (n + bytes > static_cast<int>(sizeof r.text) - 1) break;
        n += bytes;
    }
    if (n > 0) std::memcpy(r.text, ruby, static_cast<size_t>(n));
    // AppendText laid the page out before this entry existed, so the ruby gets its position only
    // here.
    Layout(page);
    return 1;
}

int CMessageText::AppendIcon(MessagePage& page, const char* name) {
    if (page.cell_count >= kPageCells) return 0;
    if (page.column >= kColumns) {
        AddCell(page, CellKind::LineBreak, "", 0);
        page.column = 0;
    }
    // The wrap above may have taken the last free cell; the new break then still needs a layout.
    if (!AddCell(page, CellKind::Icon, "", 0)) {
        Layout(page);
        return 0;
    }
    page.cells[page.cell_count - 1].icon = m_icons.Find(name);
    page.column += 1.0f;
    Layout(page);
    return 1;
}

void CMessageText::ClearPage(MessagePage& page) { ClearPageText(page); }

// Works on the whole page, because newly added text may begin with a mark that belongs before an
// earlier break. The swaps come first, since positions depend on the final order. Here y sums line
// heights only; CellRect adds the gaps.
void CMessageText::Layout(MessagePage& page) const {
    const int count = CellCount(page);
    // An opening bracket may not stay at the end of a line: it goes behind the break. A
    // closing mark may not begin one: it comes before the break.
    for (int i = 0; i + 1 < count; ++i) {
        MessageCell& a = page.cells[i];
        MessageCell& b = page.cells[i + 1];
        if (KindOf(a) == CellKind::FullWidth && IsNoLineEnd(CellCode(a)) && KindOf(b) == CellKind::LineBreak) {
            std::swap(a, b);
        } else if (KindOf(a) == CellKind::LineBreak && KindOf(b) == CellKind::FullWidth && IsNoLineStart(CellCode(b))) {
            // Going forward carries the break along, so a run of closing marks moves in one pass:
            // break, mark, mark becomes mark, break, mark and then mark, mark, break.
            std::swap(a, b);
        }
    }
    int line = 0, x = 0, y = 0, tallest = 0, first = 0;
    auto end_line = [&](int next_first) {
        if (line < kPageLines) page.lines[line] = {tallest, first};
        y += tallest;
        ++line;
        x = 0;
        tallest = 0;
        first = next_first;
    };
    for (int i = 0; i < count; ++i) {
        MessageCell& c = page.cells[i];
        c.x = x;
        c.y = y;
        c.line = std::min(line, kPageLines);
        x += Advance(c);
        // Breaks count too, so an empty line is as high as the size its break was added with.
        tallest = std::max(tallest, c.size);
        if (KindOf(c) == CellKind::LineBreak) end_line(i + 1);
    }
    // Closes a last line that has no break. After a final break first equals count, so no empty
    // line is added.
    if (first < count) end_line(count);
    page.line_count = std::min(line, kPageLines);
    const int rubies = std::clamp(page.ruby_count, 0, kPageRubies);
    for (int r = 0; r < rubies; ++r) {
        RubyEntry& e = page.rubies[r];
        if (e.first < 0 || e.first >= count) continue;
        e.x = page.cells[e.first].x;
        e.y = page.cells[e.first].y;
    }
}

int CMessageText::LineWidth(const MessagePage& page, int line) const {
    if (line < 0 || line >= std::min(page.line_count, kPageLines)) return 0;
    const int count = CellCount(page);
    int i = std::clamp(page.lines[line].first, 0, count);
    int width = 0;
    // Each turn overwrites the width with the cell's far end, so the line's last cell decides:
    // 22-pixel cells at 0, 22 and 44 give 66.
    for (; i < count && page.cells[i].line == line; ++i) width = page.cells[i].x + Advance(page.cells[i]);
    return width;
}

CellBox CMessageText::CellRect(const MessagePage& page, int index) const {
    if (index < 0 || index >= CellCount(page)) return {};
    const MessageCell& c = page.cells[index];
    if (c.line < 0 || c.line >= std::min(page.line_count, kPageLines)) return {};
    const int height = page.lines[c.line].height;
    const int gap = kLineGap + kRubyBand;
    // A 660-pixel line in an 800-pixel area leaves 140, so it begins at 70 centred and at 140
    // right-aligned. A line wider than the area gets a negative offset for both.
    const int free = (m_vertical ? m_area_h : m_area_w) - LineWidth(page, c.line);
    const int offset = m_align == 1 ? free / 2 : m_align == 2 ? free : 0;
    const int along = offset + c.x + m_home_x;
    const int across = c.y + gap * (c.line + 1) + m_home_y;
    if (!m_vertical) return {along, across - (c.size - height), Advance(c), c.size};
    // Columns run from the right edge of the text area to the left.
    return {m_area_w - c.size - across + (c.size - height), along, c.size, Advance(c)};
}

CellBox CMessageText::RubyCharRect(const MessagePage& page, int ruby, int offset) const {
    if (ruby < 0 || ruby >= std::clamp(page.ruby_count, 0, kPageRubies)) return {};
    const RubyEntry& e = page.rubies[ruby];
    const int count = CellCount(page);
    if (e.first < 0 || e.first >= count) return {};
    const CellBox base = CellRect(page, e.first);
    int run = 0;
    for (int i = e.first; i <= std::min(e.last, count - 1); ++i) run += Advance(page.cells[i]);
    const int len = static_cast<int>(strnlen(e.text, sizeof e.text));
    // Centres the ruby on its base at 5 pixels per byte: over two 22-pixel cells, 6 bytes begin at
    // 22 + 0 - 15 = 7 and end at 37, leaving 7 on either side. Ruby longer than its base starts
    // before it.
    const int shift = run / 2 + 5 * offset - 5 * len / 2;
    const int width =
        platform::IsCp932LeadByte(static_cast<uint8_t>(e.text[std::clamp(offset, 0, 31)])) ? kRubyBand : kRubyBand / 2;
    if (!m_vertical) return {base.x + shift, base.y - kRubyBand, width, kRubyBand};
    return {base.x + page.cells[e.first].size, base.y + shift, kRubyBand, width};
}

int CMessageText::CompletePage(MessagePage& page) const {
    int changed = 0;
    const int count = CellCount(page);
    for (int i = 0; i < count; ++i) {
        // A cell in mid-fade is completed as well but does not count as a change.
        if (page.cells[i].state == kCellHidden) changed = 1;
        page.cells[i].state = kCellShown;
    }
    page.typed = count;
    return changed;
}

// Breaks must have reached the shown state too; an empty page counts as shown.
bool CMessageText::IsPageShown(const MessagePage& page) const {
    const int count = CellCount(page);
    for (int i = 0; i < count; ++i) {
        if (page.cells[i].state != kCellShown) return false;
    }
    return true;
}

void CMessageText::StartCell(MessagePage& page, int index) const {
    if (index < 0 || index >= CellCount(page)) return;
    // Only a hidden cell is started, so a repeated call does not set a running fade back.
    if (page.cells[index].state == kCellHidden) page.cells[index].state = 1;
}

CellBox CMessageText::ItemCellBox(const MessagePage& page, int index, int ox, int oy) const {
    const MessageCell& c = page.cells[index];
    const CellBox b = CellRect(page, index);
    return {ox + b.x, oy + b.y, KindOf(c) == CellKind::HalfWidth ? c.size / 2 : c.size, c.size};
}

int CMessageText::HitItem(const MessagePage& page, int px, int py, int ox, int oy) const {
    const int count = CellCount(page);
    for (int item = 0; item < kPageItems; ++item) {
        const ChoiceItem& it = page.items[item];
        if (!it.used) continue;
        for (int i = std::max(it.first, 0); i < std::min(it.end, count); ++i) {
            // ItemCellBox would give a break a full square, which must not answer to clicks.
            if (IsBreak(page.cells[i])) continue;
            const CellBox b = ItemCellBox(page, i, ox, oy);
            // The far edges are exclusive: a box at 10 with width 22 covers 10 to 31, so adjoining
            // boxes never both match.
            if (px >= b.x && px < b.x + b.w && py >= b.y && py < b.y + b.h) return item;
        }
    }
    return -1;
}

void CMessageText::AddItemPoint(const MessagePage& page, int item, int ox, int oy, ClickPoints& out) const {
    if (item < 0 || item >= kPageItems || !page.items[item].used) return;
    const ChoiceItem& it = page.items[item];
    for (int i = std::max(it.first, 0); i < std::min(it.end, CellCount(page)); ++i) {
        if (IsBreak(page.cells[i])) continue;
        const CellBox b = ItemCellBox(page, i, ox, oy);
        if (b.w <= 0 || b.h <= 0) continue;
        AddCentre(out, b.x, b.y, b.w, b.h);
        return;
    }
}

void CMessageText::SetColor(int r, int g, int b) {
    // Clamped before the cast, as a byte would turn 256 into 0.
    m_r = static_cast<uint8_t>(std::clamp(r, 0, 255));
    m_g = static_cast<uint8_t>(std::clamp(g, 0, 255));
    m_b = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

void CMessageText::SetVertical(bool on) {
    m_vertical = on;
    m_renderer.SetAngle(on ? 270 : 0);
    ResolveFace();
}

void CMessageText::SetFace(const char* name) {
    // Kept apart from the resolved face, so that SetVertical can resolve the same request again
    // for the other direction.
    m_requested_face = name != nullptr ? std::string(name, strnlen(name, 259)) : std::string();
    ResolveFace();
}

void CMessageText::ResolveFace() {
    const int index = m_renderer.FindFace(m_requested_face);
    const std::string* face = m_renderer.GetFaceName(index, m_vertical);
    // With no face from the renderer the request itself is used; Windows names vertical faces with
    // a leading @.
    m_face = face != nullptr ? *face : (m_vertical ? "@" : "") + m_requested_face;
}

void CMessageText::SetArea(int align, int width, int height) {
    m_align = std::clamp(align, 0, 2);
    m_area_w = width;
    m_area_h = height;
}

}  // namespace game
