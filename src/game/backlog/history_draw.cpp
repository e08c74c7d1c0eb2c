// The backlog screen's pictures: the page layer, the backdrop, the buttons, the scroll bar and
// the name buttons, and the mouse over them.
#include "game/backlog/history.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "game/message/message_text.h"
#include "game/task/app_services.h"

namespace game {
namespace {

constexpr int kScreenW = 800, kScreenH = 600;

// The scroll and close buttons at x = 754, 24 x 24, from "log_parts.bmp".
struct Button {
    int y;
    int source_x;
    int step;  // 0: the close button
};
//                          y    source x  step
// clang-format off
constexpr Button kButtons[] = {{67,  72,  -5},
                               {92,  48,  -1},
                               {481, 0,   +1},
                               {509, 24,  +5},
                               {556, 120, 0}};
// clang-format on
constexpr int kHoverRow = 24, kHeldRow = 48;
// The scroll bar: 2 x 3 dots from (0, 72) every 4 pixels, and the thumb from (96, 0).
constexpr int kDotX = 765, kDotTop = 126, kDotW = 2, kDotH = 3, kDotStep = 4, kDotSourceY = 72;
constexpr int kThumbTop = 116, kThumbSourceX = 96;
// The name buttons' looks in "log_nameparts.bmp": normal, hovered, and the page without voice.
constexpr int kNameNormalX = 0, kNameHoverX = 160, kNameSilentX = 320;

const std::string& PageFace() {
    static const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    return face;
}

// A picture without an alpha plane shows whole through every alpha blit.
bool LoadPicture(engine::CDirectDrawSurface& s, const char* file, engine::PixelFormatCode code) {
    s.Release();
    if (s.LoadImage(file, engine::kDdsCapsSystemMemory, code, engine::kImageSlot) != 0) return false;
    if (!s.GetHasAlpha()) {
        s.GetAlphaPlane().Fill(255);
        s.SetHasAlpha(1);
    }
    return true;
}

bool CreateScreen(engine::CDirectDrawSurface& s, engine::PixelFormatCode code) {
    s.Release();
    if (s.Create(kScreenW, kScreenH, engine::kDdsCapsSystemMemory, code) != 0) return false;
    s.SetHasAlpha(1);
    return true;
}

}  // namespace

bool CHistory::LoadPictures(engine::PixelFormatCode code) {
    // Missing pictures are logged by the resource layer; the backlog shows without them.
    LoadPicture(m_log, "log.bmp", code);
    LoadPicture(m_parts, "log_parts.bmp", code);
    LoadPicture(m_name_parts, "log_nameparts.bmp", code);
    m_move.Release();
    if (m_move.LoadImage("move.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot) == 0) {
        m_move.GetAlphaPlane().Fill(255);  // the mask alone decides what shows
        m_move.SetHasAlpha(1);
    }
    m_mask.Destroy();
    if (m_mask.LoadMask("log_mask.bmp", engine::kImageSlot) != 0) m_mask.Destroy();
    m_work.Release();
    if (!m_mask.IsEmpty() && m_move.HasSurface()) {
        m_work.Create(m_mask.GetWidth(), m_mask.GetHeight(), engine::kDdsCapsSystemMemory, code);
        m_work.SetHasAlpha(1);
    }
    return CreateScreen(m_capture, code) && CreateScreen(m_next, code) && CreateScreen(m_layer, code);
}

void CHistory::Release() {
    for (engine::CDirectDrawSurface* s :
         {&m_capture, &m_next, &m_layer, &m_log, &m_parts, &m_name_parts, &m_move, &m_work})
        s->Release();
    m_mask.Destroy();
    m_entries.clear();
}

void CHistory::RenderLayer() {
    m_layer_dirty = false;
    m_entries.clear();
    if (!m_layer.HasSurface()) return;
    m_layer.Fill(0, 0, 0);
    m_layer.GetAlphaPlane().Fill(0);

    // Every page is drawn the same way, whatever window it came from: horizontal, left-aligned,
    // with its layout's origin at the page's place on the layer. The engine's settings are put
    // back afterwards, so the windows draw as before once the game goes on.
    const int home_x = m_text.GetHomeX(), home_y = m_text.GetHomeY();
    const int align = m_text.GetAlign(), area_w = m_text.GetAreaWidth(), area_h = m_text.GetAreaHeight();
    const bool vertical = m_text.IsVertical();
    m_text.SetVertical(false);
    m_text.SetFace(PageFace().c_str());
    m_text.SetArea(0, area_w, area_h);

    const int pages = std::min(m_total, m_store.BacklogCount());
    for (int i = m_position, y = kFirstPageY; i < pages && static_cast<int>(m_entries.size()) < kMaxEntries;
         ++i, y += kPageStep) {
        const MessagePage& page = m_store.Page(i);
        m_text.SetHome(kPageX, y);
        m_text.RenderPage(page, m_layer, false, false);
        Entry& e = m_entries.emplace_back();
        e.y = e.name_y = y;
        e.voices = m_store.Voices(i);
        std::memcpy(e.speaker, page.speaker, sizeof e.speaker);
        e.speaker[sizeof e.speaker - 1] = 0;
        if (y >= kLastPageY) break;
    }

    m_text.SetHome(home_x, home_y);
    m_text.SetArea(align, area_w, area_h);
    m_text.SetVertical(vertical);
}

void CHistory::DrawScreen(engine::CDirectDrawSurface& target) {
    if (!target.HasSurface()) return;
    const engine::MousePos mouse = engine::GetMousePos();
    if (m_capture.HasSurface()) target.Blt(0, 0, kScreenW, kScreenH, &m_capture, 0, 0, 0);
    DrawBackdrop(target);
    if (m_log.HasSurface()) target.InnerAlphaBlt(0, 0, m_log.GetWidth(), m_log.GetHeight(), &m_log, 0, 0);
    DrawButtons(target, mouse.x, mouse.y);
    DrawScrollBar(target);
    DrawEntries(target, mouse.x, mouse.y);
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

void CHistory::DrawBackdrop(engine::CDirectDrawSurface& target) {
    if (!m_work.HasSurface() || !m_move.HasSurface() || m_mask.IsEmpty()) return;
    const int opacity = std::clamp(m_hooks.backdrop_opacity ? m_hooks.backdrop_opacity() : 8, 0, 10) * 255 / 10;
    const int w = m_work.GetWidth(), h = m_work.GetHeight();
    const int move_w = m_move.GetWidth(), rows = std::min(h, m_move.GetHeight());
    // The backdrop wraps at its own width: the band that runs off its right end continues from
    // its left edge.
    for (int x = 0; x < w && move_w > 0;) {
        const int sx = (m_scroll + x) % move_w;
        const int n = std::min(w - x, move_w - sx);
        m_work.Blt(x, 0, n, rows, &m_move, sx, 0, 0);
        x += n;
    }
    engine::CAlphaPlane& plane = m_work.GetAlphaPlane();
    for (int j = 0; j < h; ++j) {
        const uint8_t* in = m_mask.GetRow(j);
        uint8_t* out = plane.GetRow(j);
        for (int i = 0; i < w; ++i) out[i] = static_cast<uint8_t>(in[i] * opacity / 255);
    }
    target.InnerAlphaBlt(0, 0, w, h, &m_work, 0, 0);
    const bool moves = m_hooks.backdrop_moves ? m_hooks.backdrop_moves() : true;
    if (moves && move_w > 0) m_scroll = (m_scroll + 1) % move_w;
}

void CHistory::DrawButtons(engine::CDirectDrawSurface& target, int mx, int my) {
    if (!m_parts.HasSurface()) return;
    for (const Button& b : kButtons) {
        const bool over = PointInRect(mx, my, kButtonX, b.y, kButtonSize, kButtonSize) != 0;
        const int sy = over ? (m_held ? kHeldRow : kHoverRow) : 0;
        target.InnerAlphaBlt(kButtonX, b.y, kButtonSize, kButtonSize, &m_parts, b.source_x, sy);
    }
}

void CHistory::DrawScrollBar(engine::CDirectDrawSurface& target) {
    if (!m_parts.HasSurface()) return;
    const int t = ThumbOffset();
    for (int y = kDotTop; y < kDotTop + t; y += kDotStep)
        target.InnerAlphaBlt(kDotX, y, kDotW, kDotH, &m_parts, 0, kDotSourceY);
    target.InnerAlphaBlt(kButtonX, kThumbTop + t, kButtonSize, kButtonSize, &m_parts, kThumbSourceX, 0);
}

void CHistory::DrawEntries(engine::CDirectDrawSurface& target, int mx, int my) {
    for (const Entry& e : m_entries) {
        if (m_layer.HasSurface()) target.InnerAlphaBlt(0, e.y, kScreenW, kPageH, &m_layer, 0, e.y);
        const int row = e.speaker[0] && m_hooks.name_row ? m_hooks.name_row(e.speaker) : -1;
        if (row < 0 || !m_name_parts.HasSurface()) continue;
        const bool over = PointInRect(mx, my, e.name_x, e.name_y, kNameW, kNameH) != 0;
        const int sx = !e.HasVoice() ? kNameSilentX : over ? kNameHoverX : kNameNormalX;
        target.InnerAlphaBlt(e.name_x, e.name_y, kNameW, kNameH, &m_name_parts, sx, kNameH * row);
    }
}

void CHistory::HandleMouse(int mx, int my) {
    // The thumb follows the pointer while the button is held in the track, or anywhere once it
    // was pressed on the thumb; not while a question is showing over the screen.
    if (DialogOpen()) return;
    if (m_held && m_total > 0 && (m_dragging || PointInRect(mx, my, kTrackX, kTrackY, kTrackW, kTrackH))) {
        const int v = std::clamp(my + (kTrackH / m_total) / 2 - kTrackY, 0, kTrackH);
        SetPosition(v * m_total / kTrackH);
    }
    if (!m_clicked) return;
    for (const Button& b : kButtons) {
        if (!PointInRect(mx, my, kButtonX, b.y, kButtonSize, kButtonSize)) continue;
        if (b.step == 0) {
            StartClosing();
        } else {
            SetPosition(m_position + b.step);
        }
        return;
    }
    for (const Entry& e : m_entries) {
        if (!HasNameButton(e) || !PointInRect(mx, my, e.name_x, e.name_y, kNameW, kNameH)) continue;
        for (int k = 0; k < BacklogStore::kVoiceSlots; ++k) {
            if (e.voices.names[k][0] && m_hooks.play_voice)
                m_hooks.play_voice(kFirstVoiceChannel + k, e.voices.names[k]);
        }
        return;
    }
}

bool CHistory::HasNameButton(const Entry& e) const {
    return e.HasVoice() && e.speaker[0] && m_hooks.name_row && m_hooks.name_row(e.speaker) >= 0;
}

void CHistory::AddClickPoints(ClickPoints& out) const {
    if (!Accepting()) return;
    for (const Button& b : kButtons) AddCentre(out, kButtonX, b.y, kButtonSize, kButtonSize);
    for (const Entry& e : m_entries)
        if (HasNameButton(e)) AddCentre(out, e.name_x, e.name_y, kNameW, kNameH);
}

}  // namespace game
