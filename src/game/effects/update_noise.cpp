// The noise transition.
#include "game/effects/update_noise.h"

#include "base/log.h"

namespace game {

// Runs two cross-fades in a row on one timer, with a noise surface as the target of the first and
// the source of the second. Start checks the surfaces and sets phase 1; each unskipped step
// refills the noise, draws the blend for the current level, and at level 255 moves on to phase 2
// or finishes.
CUpdateNoise::CUpdateNoise() : TransitionTask("CUpdateNoise") { SetCallback(1, &CUpdateNoise::Step); }

int CUpdateNoise::Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                        engine::CDirectDrawSurface* to, engine::CDirectDrawSurface* noise,
                        std::optional<ScreenRect> rect, Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!noise || !noise->HasSurface() || noise->GetWidth() < kScreenWidth || noise->GetHeight() < kScreenHeight ||
        noise->GetPixelFormatCode() != destination->GetPixelFormatCode()) {
        LOG_WARN("effects", "CUpdateNoise: no noise surface of the screen's size and format; not started");
        return 0;
    }
    m_noise = noise;
    m_rect = rect.value_or(ScreenRect{});
    m_duration = duration ? duration : 1;
    // Each phase takes half the duration; below 2 ms the half would be 0 ms, which counts as 1
    // like any zero duration.
    m_timing.Reset(m_duration / 2);
    m_phase = 1;
    Begin(std::move(completion));
    return 1;
}

void CUpdateNoise::Step() {
    if (m_skip) {
        Finish();
        return;
    }
    const int level = static_cast<int>(m_timing.Level(Elapsed()));
    const ScreenRect& r = m_rect;
    m_noise->Noise(r.x, r.y, r.w, r.h);
    // The dirty rectangle takes corners where Noise takes a size: x 100 with width 200 gives a
    // right edge of 300.
    m_noise->AddDirtyRect(r.x, r.y, r.x + r.w, r.y + r.h);
    engine::CDirectDrawSurface* first = m_phase == 1 ? m_from : m_noise;
    engine::CDirectDrawSurface* second = m_phase == 1 ? m_noise : m_to;
    if (level == 0) Show(first, r);
    else m_dst->CrossBlend(first, r.x, r.y, r.w, r.h, second, r.x, r.y, level);
    if (level < 255) return;
    if (m_phase == 1) {
        m_phase = 2;
        // Without the restart the clock would still stand at the end of phase 1, and phase 2 would
        // jump straight to level 255.
        RestartClock();
    } else {
        Finish();
    }
}

}  // namespace game
