// The title screen: its definition file, its pictures, its fades and its drawing.
#include <algorithm>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "game/screens/title.h"

namespace game {
namespace {

constexpr int kScreenW = 800, kScreenH = 600;

// The width of a turning item, as a fraction of its own, at each frame of the turn: the front
// narrows to an edge, the back opens to full width and closes again, the front comes back.
struct Fraction {
    int num, den;
};
// The look changes where the item is narrowest: frame 2 is the front at 1/8 and frame 3 the back
// at 1/4, then frame 7 is the back at 1/8 and frame 8 the front again. Changing the widths means
// moving the back-frame limits below with them.
constexpr Fraction kTurnWidth[10] = {{2, 3}, {1, 4}, {1, 8}, {1, 4}, {1, 1}, {2, 3}, {1, 4}, {1, 8}, {1, 4}, {2, 3}};
constexpr int kTurnFrames = 10;
constexpr int kFirstBackFrame = 3, kLastBackFrame = 7;
// The blink after the turn: a cycle of 17 frames, the pressed look in frames 7 to 15.
constexpr int kBlinkCycle = 17, kBlinkPressedFrom = 7, kBlinkPressedTo = 15;

bool IsMenuItem(const std::vector<int>& items, int item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

void CTitle::LoadDefinitions() {
    const char* name = m_extra ? "system4-2.lib" : "system4.lib";
    std::vector<uint8_t> bytes;
    const ResourceReadFn read = m_host.Reader();
    if (!read || !read(name, kSlotSystem, bytes)) {
        // The locator has logged the name; without the file every item is inert.
        LOG_WARN("screens", "title: %s could not be read; the menu has no items", name);
        // A failed read may have left part of the data behind; the row reader gets an empty buffer
        // instead.
        bytes.clear();
    }
    m_rows = ReadScreenRows(std::move(bytes), name, kRowCount);
}

void CTitle::LoadPictures() {
    const engine::PixelFormatCode code = engine::FormatToMatch(m_host.BackBuffer());
    ReleasePictures();
    // A picture that cannot be loaded has been logged by the resource layer: what it would show
    // is simply missing.
    m_chara.LoadImage("chara.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    m_balloon.LoadImage("balloon.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    m_prompt_picture.LoadImage("wait.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    static const std::string logo = platform::Utf8ToCp932("ブランドロゴ.bmp");
    m_logo.LoadImage(logo, engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    // These three start white, so a missing background picture leaves a plain white screen. When
    // one cannot be made, the others are still tried.
    for (engine::CDirectDrawSurface* s : {&m_background, &m_from, &m_next}) {
        if (s->Create(kScreenW, kScreenH, engine::kDdsCapsSystemMemory, code) != 0) {
            LOG_WARN("screens", "title: the work surfaces could not be made");
            continue;
        }
        s->Fill(255, 255, 255);
    }
    m_background_loaded = false;
}

void CTitle::LoadBackground() {
    if (m_background_loaded) return;
    // Set before the load, so a missing picture is tried once and not at each ShowTitle;
    // ReleasePictures clears the flag.
    m_background_loaded = true;
    const engine::PixelFormatCode code = engine::FormatToMatch(&m_next);
    engine::CDirectDrawSurface picture;
    picture.LoadImage("title.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    if (!picture.HasSurface() || !m_background.HasSurface()) return;  // stays white
    // A smaller picture is copied at its own size to the top left, and the rest stays white; a
    // larger one is cut to the screen.
    m_background.Blt(0, 0, std::min(kScreenW, picture.GetWidth()), std::min(kScreenH, picture.GetHeight()), &picture, 0,
                     0, 0);
}

void CTitle::ReleasePictures() {
    for (engine::CDirectDrawSurface* s :
         {&m_background, &m_chara, &m_balloon, &m_prompt_picture, &m_logo, &m_from, &m_next})
        s->Release();
    m_background_loaded = false;
}

void CTitle::ShowTitle(uint32_t ms) {
    LoadBackground();
    m_step = kStepMenu;
    // This draw counts as a frame of the animations: rising items have already moved one step when
    // the fade ends.
    if (m_next.HasSurface()) DrawScreen(m_next);
    FadeToNext(ms);
}

void CTitle::FadeToNext(uint32_t ms) {
    engine::CDirectDrawSurface* back = m_host.BackBuffer();
    // Nothing is paused on this path, nor on the direct copy below, so Resume is not called and
    // the title simply keeps running.
    if (!back || !back->HasSurface() || !m_next.HasSurface()) return;
    if (m_from.HasSurface() && back->GetWidth() == kScreenW && back->GetHeight() == kScreenH) {
        // The fade gets the back buffer as its target, so the old screen has to be kept in a
        // surface of its own.
        m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
        if (m_fade.Start(ms, back, &m_from, &m_next, std::nullopt, [this] { Resume(); })) {
            Pause(true);
            return;
        }
    }
    back->Blt(0, 0, kScreenW, kScreenH, &m_next, 0, 0, 0);
}

void CTitle::Draw() {
    if (m_step != kStepMenu) return;
    engine::CDirectDrawSurface* back = m_host.BackBuffer();
    if (back && back->HasSurface()) DrawScreen(*back);
}

void CTitle::DrawScreen(engine::CDirectDrawSurface& target) {
    if (m_background.HasSurface()) target.Blt(0, 0, kScreenW, kScreenH, &m_background, 0, 0, 0);
    else target.Fill(255, 255, 255);
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
    if (m_first_entry) {
        DrawPrompt(target);
        return;
    }
    // Comparing at draw time catches a new selection whatever changed it, and starts its turn and
    // blink from the beginning.
    if (m_selected != m_last_item) {
        m_last_item = m_selected;
        m_turn = 0;
        m_blink = 0;
    }
    // MenuOrder follows the arrow keys; sorting makes the overlap of pictures depend on the item
    // number alone.
    std::vector<int> items = MenuOrder();
    std::sort(items.begin(), items.end());
    for (int item : items) DrawItem(target, item);
    // Balloons come in a second pass so that no item covers them. DrawItem has already counted
    // down the rise, so a balloon appears in the frame that draws its item one pixel low.
    for (int item : items)
        if (m_rise[item] <= 0 && item != m_selected) DrawBalloon(target, item, ScreenRow::kNormal);
    // The membership test keeps kNone, or an item of the other menu, from picking a balloon row.
    // DrawItem has just advanced m_turn, so this balloon appears with the last frame of the turn.
    if (IsMenuItem(items, m_selected) && m_turn >= kTurnFrames) DrawBalloon(target, m_selected, ScreenRow::kPressed);
}

void CTitle::DrawPrompt(engine::CDirectDrawSurface& target) {
    const int frame = std::clamp(static_cast<int>(m_prompt), 0, kPromptFrames - 1);
    if (m_prompt_picture.HasSurface())
        target.InnerAlphaBlt(kPromptX, kPromptY, kPromptW, kPromptH, &m_prompt_picture, 0, frame * kPromptH);
    // Each picture stays for four draws, so the ten take 40; at 2.75 the third picture is shown,
    // from source y 80.
    m_prompt += 0.25f;
    if (m_prompt >= kPromptFrames) m_prompt -= kPromptFrames;
}

void CTitle::DrawLook(engine::CDirectDrawSurface& target, engine::CDirectDrawSurface& picture, const ScreenRow& row,
                      int look, int x, int y) {
    if (!picture.HasSurface() || row.IsInert()) return;
    target.InnerAlphaBlt(x, y, row.width, row.height, &picture, row.looks[look].x, row.looks[look].y);
}

void CTitle::DrawItem(engine::CDirectDrawSurface& target, int item) {
    const ScreenRow& row = m_rows[static_cast<size_t>(item)];
    float& rise = m_rise[item];
    // From 5 the offsets are 25, 16, 9, 4 and 1 pixels, then the item is in place. A selected item
    // returns here too, so its turn waits until it has arrived.
    if (rise > 0) {
        // The item rises into place, slowing down: r squared pixels below it, r frames to go.
        const float r = rise;
        rise -= 1;
        DrawLook(target, m_chara, row, ScreenRow::kNormal, row.x, row.y + static_cast<int>(r * r));
        return;
    }
    if (item != m_selected) {
        DrawLook(target, m_chara, row, ScreenRow::kNormal, row.x, row.y);
        return;
    }
    if (m_turn < kTurnFrames) {
        const Fraction f = kTurnWidth[m_turn];
        // Multiplying first matters, since 2 / 3 alone is 0 in integers. A width of 100 gives 66,
        // drawn 17 pixels to the right to stay centred; a width under 8 gives 0 at 1/8, and that
        // frame is skipped.
        const int w = row.width * f.num / f.den;
        const bool back_look = m_turn >= kFirstBackFrame && m_turn <= kLastBackFrame;
        const int sx = row.looks[ScreenRow::kNormal].x;
        const int sy = back_look ? kBackLookY : row.looks[ScreenRow::kNormal].y;
        if (m_chara.HasSurface() && w > 0 && !row.IsInert())
            target.StretchAlphaBlt(row.x + (row.width - w) / 2, row.y, w, row.height, &m_chara, sx, sy, row.width,
                                   row.height, 255, 0);
        // Counted even when nothing could be drawn, so the selected balloon still gets its turn.
        ++m_turn;
        return;
    }
    const bool pressed = m_blink >= kBlinkPressedFrom && m_blink <= kBlinkPressedTo;
    DrawLook(target, m_chara, row, pressed ? ScreenRow::kPressed : ScreenRow::kHover, row.x, row.y);
    m_blink = (m_blink + 1) % kBlinkCycle;
}

void CTitle::DrawBalloon(engine::CDirectDrawSurface& target, int item, int look) {
    const ScreenRow& row = m_rows[static_cast<size_t>(item + kBalloonRowOffset)];
    DrawLook(target, m_balloon, row, look, row.x, row.y);
}

}  // namespace game
