// The text engine's drawing: a page into its message area, the started cells from the area
// onto the screen, inline icons, ruby and the name plate's text.
#include "game/message/message_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "game/message/line_break_rules.h"

namespace game {
namespace {

// Draws in two stages: RenderPage paints the whole page, hidden cells included, into a message
// area, and DrawPage copies the started cells from there to the target at the opacity of their
// fade. The area must therefore be rendered before DrawPage runs, and again after the text or the
// layout settings change. Both stages take positions from CellRect and RubyCharRect, which keeps
// painting and copying aligned. Font settings live in the shared renderer, so each path that draws
// text sets them first.
CellKind KindOf(const MessageCell& c) { return static_cast<CellKind>(c.kind); }

bool IsBreak(const MessageCell& c) { return KindOf(c) == CellKind::LineBreak || KindOf(c) == CellKind::AbsorbedBreak; }

std::string_view CellText(const MessageCell& c) { return {c.text, strnlen(c.text, sizeof c.text)}; }

// An empty box is ignored instead of stretching the result to (0, 0), so DrawPage can start its
// ruby span from one.
CellBox Union(const CellBox& a, const CellBox& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The shadow lies 2 pixels right of and below every glyph.
constexpr int kShadow = 2;

}  // namespace

// DrawName leaves its own face in the renderer, so the font is set anew for each page. Size and
// colour follow with the characters.
void CMessageText::ApplyFont() {
    m_renderer.SetStyle(m_quality);
    m_renderer.SetWeight(kWeight);
    m_renderer.SetAngle(m_vertical ? 270 : 0);
    m_renderer.SetFace(m_face);
}

void CMessageText::RenderPage(const MessagePage& page, engine::CDirectDrawSurface& area, bool read, bool clear) {
    if (!area.HasSurface()) return;
    if (clear) {
        area.Fill(0, 0, 0);
        area.GetAlphaPlane().Fill(0);
    }
    ApplyFont();
    const int count = std::clamp(page.cell_count, 0, kPageCells);
    const int rubies = std::clamp(page.ruby_count, 0, kPageRubies);
    for (int i = 0; i < count; ++i) {
        const MessageCell& c = page.cells[i];
        if (IsBreak(c)) continue;
        const CellBox box = CellRect(page, i);
        if (box.w <= 0 && box.h <= 0) continue;  // past the 20th line
        if (KindOf(c) == CellKind::Icon) {
            DrawIcon(c, box, area);
        } else {
            DrawCellText(c, box, area, read);
        }
        // Ruby is tied to the index of its first base cell and takes that cell's colour.
        for (int r = 0; r < rubies; ++r) {
            if (page.rubies[r].first == i) DrawRuby(page, r, c, area, read);
        }
    }
    area.AddDirtyRect(0, 0, area.GetWidth(), area.GetHeight());
}

void CMessageText::DrawCellText(const MessageCell& c, const CellBox& box, engine::CDirectDrawSurface& area, bool read) {
    const std::string_view text = CellText(c);
    if (text.empty()) return;
    // A half-width character of size 22 is drawn 11 wide and 22 high.
    m_renderer.SetSize(KindOf(c) == CellKind::HalfWidth ? c.size / 2 : c.size, c.size);
    // The shadow goes first so that the glyph covers it; it stays black for read text too.
    m_renderer.SetColor(0, 0, 0);
    m_renderer.SetPosition(box.x + kShadow, box.y + kShadow);
    m_renderer.DrawMessageText(area, text);
    if (read) {
        m_renderer.SetColor(0, 255, 255);
    } else {
        m_renderer.SetColor(c.r, c.g, c.b);
    }
    m_renderer.SetPosition(box.x, box.y);
    m_renderer.DrawMessageText(area, text);
}

void CMessageText::DrawRuby(const MessagePage& page, int ruby, const MessageCell& base,
                            engine::CDirectDrawSurface& area, bool read) {
    const RubyEntry& e = page.rubies[ruby];
    const int len = static_cast<int>(strnlen(e.text, sizeof e.text));
    m_renderer.SetSize(kRubyBand, kRubyBand);
    if (read) {
        m_renderer.SetColor(0, 255, 255);
    } else {
        m_renderer.SetColor(base.r, base.g, base.b);
    }
    // The offset counts bytes but steps by whole characters, so a double-byte one moves the next
    // by 10 pixels, 5 for each byte.
    for (int offset = 0; offset < len;) {
        int bytes = 1;
        CharCodeAt(e.text + offset, len - offset, &bytes);
        const CellBox at = RubyCharRect(page, ruby, offset);
        m_renderer.SetPosition(at.x, at.y);
        m_renderer.DrawMessageText(area, std::string_view(e.text + offset, static_cast<size_t>(bytes)));
        offset += bytes;
    }
}

void CMessageText::DrawIcon(const MessageCell& c, const CellBox& box, engine::CDirectDrawSurface& area) {
    const char* file = m_icons.File(c.icon);
    // This has to come before the cast, which would turn a row of -1 into a huge index.
    if (file == nullptr || file[0] == 0) return;
    const auto row = static_cast<size_t>(c.icon);
    if (m_icon_pictures.size() <= row) {
        m_icon_pictures.resize(row + 1);
        m_icon_failed.resize(row + 1, false);
    }
    // The reference is taken after the resize, which may move the elements.
    auto& picture = m_icon_pictures[row];
    // A cached picture must match the area's pixel format; after a change of format it is loaded
    // again.
    if (picture && picture->GetPixelFormatCode() != area.GetPixelFormatCode()) picture.reset();
    if (!picture) {
        // The mark keeps a picture that failed from being tried and logged on every render, until
        // LoadIconList clears it.
        if (m_icon_failed[row]) return;
        picture = std::make_unique<engine::CDirectDrawSurface>();
        if (picture->LoadImage(file, engine::kDdsCapsSystemMemory, area.GetPixelFormatCode(), engine::kImageSlot) !=
            0) {
            LOG_WARN("message", "icon picture %s cannot be loaded", file);
            picture.reset();
            m_icon_failed[row] = true;
            return;
        }
        if (!picture->GetHasAlpha()) {  // a plain picture shows whole
            picture->GetAlphaPlane().Fill(255);
            picture->SetHasAlpha(1);
        }
    }
    if (picture->GetWidth() <= 0) return;
    // The factor comes from the width alone: in a 22-pixel cell a 44-pixel picture gets 512 and a
    // 22-pixel one 1024.
    area.ZoomAlphaBlt(box.x, box.y, picture.get(), c.size * 1024 / picture->GetWidth());
}

CellBox CMessageText::CopyRect(const MessagePage& page, int index) const {
    CellBox box = CellRect(page, index);
    if (box.w <= 0 || box.h <= 0) return {};
    // The shadow reaches into the next cell along the line; that cell copies it itself once
    // it has started, and copying it twice would blend its soft edges twice.
    bool next_drawn = false;
    if (index + 1 < std::clamp(page.cell_count, 0, kPageCells)) {
        const MessageCell& next = page.cells[index + 1];
        // A break is never copied, and a cell on another line lies elsewhere, so neither can bring
        // this cell's shadow along.
        next_drawn = next.line == page.cells[index].line && next.state != kCellHidden && !IsBreak(next);
    }
    if (!m_vertical) {
        // Below the cell the shadow is always added. A 22-pixel cell copies 24 by 24 on its own,
        // and 22 by 24 once its neighbour has started.
        box.h += kShadow;
        if (!next_drawn) box.w += kShadow;
    } else {
        box.w += kShadow;
        if (!next_drawn) box.h += kShadow;
    }
    return box;
}

void CMessageText::DrawPage(MessagePage& page, engine::CDirectDrawSurface& target, int x, int y,
                            engine::CDirectDrawSurface& area, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    const int count = std::clamp(page.cell_count, 0, kPageCells);
    const int rubies = std::clamp(page.ruby_count, 0, kPageRubies);
    for (int i = 0; i < count; ++i) {
        MessageCell& c = page.cells[i];
        if (c.state <= kCellHidden) continue;
        // Every call moves the fade on, even at alpha 0, so its speed follows the number of calls.
        // A cell started at 1 is first drawn at 2 and reaches 10 on the ninth call. Breaks advance
        // as well, because IsPageShown waits for them.
        if (c.state < kCellShown) ++c.state;
        if (IsBreak(c)) continue;
        // State 5 gives 127, which a window alpha of 128 lowers to 63; state 10 passes the alpha
        // through unchanged.
        const int a = c.state * 255 / 10 * alpha / 255;
        if (a <= 0) continue;
        const CellBox box = CopyRect(page, i);
        if (box.w > 0 && box.h > 0) target.BitBltAlpha(x + box.x, y + box.y, box.w, box.h, &area, box.x, box.y, a);
        for (int r = 0; r < rubies; ++r) {
            if (page.rubies[r].first != i) continue;
            const int len = static_cast<int>(strnlen(page.rubies[r].text, sizeof page.rubies[r].text));
            CellBox span;
            // The boxes are joined into one, so the ruby is copied once and appears whole with its
            // first base cell.
            for (int offset = 0; offset < len; ++offset) span = Union(span, RubyCharRect(page, r, offset));
            if (span.w > 0 && span.h > 0) {
                target.BitBltAlpha(x + span.x, y + span.y, span.w, span.h, &area, span.x, span.y, a);
            }
        }
    }
}

void CMessageText::DrawName(const char* text, int size, engine::CDirectDrawSurface& surface, int x, int y) {
    if (text == nullptr || text[0] == 0) return;
    m_renderer.SetStyle(m_quality);
    m_renderer.SetWeight(kWeight);
    m_renderer.SetAngle(0);
    // Looked up from the requested name, because m_face may hold the vertical face while a name
    // always runs horizontally.
    const std::string* face = m_renderer.GetFaceName(m_renderer.FindFace(m_requested_face), false);
    m_renderer.SetFace(face != nullptr ? *face : m_requested_face);
    m_renderer.SetSize(size, size);
    m_renderer.SetColor(m_r, m_g, m_b);
    m_renderer.SetPosition(x, y);
    m_renderer.DrawMessageText(surface, text);
    // Only the angle is put back; the face stays until ApplyFont sets the page's own.
    m_renderer.SetAngle(m_vertical ? 270 : 0);
}

}  // namespace game
