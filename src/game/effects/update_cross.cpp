// The cross-fade.
#include "game/effects/update_cross.h"

namespace game {

// Fades one rectangle of the screen from the old picture to the new. Start fixes the timing and
// the rectangle, and Step copies or blends according to the level for the elapsed time. Pixels
// outside the rectangle are not written.
CUpdateCross::CUpdateCross() : TransitionTask("CUpdateCross") { SetCallback(1, &CUpdateCross::Step); }

int CUpdateCross::Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                        engine::CDirectDrawSurface* to, std::optional<ScreenRect> rect, Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    m_duration = duration;
    m_timing.Reset(duration);
    m_rect = rect.value_or(ScreenRect{});
    Begin(std::move(completion));
    return 1;
}

void CUpdateCross::Step() {
    if (m_skip) {
        Show(m_to, m_rect);
        Finish();
        return;
    }
    // 1000 ms gives 1000 >> 8 = 3 ms per level, so level 255 comes at 765 ms.
    const uint32_t level = m_timing.Level(Elapsed());
    if (level == 0) {
        Show(m_from, m_rect);
    } else if (level >= 255) {
        Show(m_to, m_rect);
        Finish();
    } else {
        m_dst->CrossBlend(m_from, m_rect.x, m_rect.y, m_rect.w, m_rect.h, m_to, m_rect.x, m_rect.y,
                          static_cast<int>(level));
    }
}

}  // namespace game
