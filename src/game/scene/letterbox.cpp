// The letterbox bands.
#include "game/scene/letterbox.h"

#include <algorithm>

#include "engine/graphics/direct_draw_surface.h"

namespace game {

// Slides the two black bands by moving a level between 0 and 255, one step per Draw call, so a
// full slide takes 26 draws.
void Letterbox::Set(bool on, bool instant) {
    m_on = on ? 1 : 0;
    if (instant) m_level = on ? 255 : 0;
}

void Letterbox::Restore(bool on, int level) {
    m_on = on ? 1 : 0;
    m_level = std::clamp(level, 0, 255);
}

void Letterbox::Draw(engine::CDirectDrawSurface& target) {
    m_level = m_on ? std::min(255, m_level + kStep) : std::max(0, m_level - kStep);
    if (m_level <= 0) return;
    const int w = target.GetWidth(), h = target.GetHeight();
    // Integer division rounds down: level 100 gives 23 rows above and 59 below.
    const int top = m_level * kTopHeight / 255;
    const int bottom = m_level * kBottomHeight / 255;
    target.FillRect(0, 0, w, top, 0, 0, 0);
    target.FillRect(0, h - bottom, w, bottom, 0, 0, 0);
}

}  // namespace game
