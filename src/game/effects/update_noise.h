// The noise transition: the old picture dissolves into flickering grey noise over the first
// half of the duration, and the noise into the new picture over the second.
#pragma once
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateNoise final : public TransitionTask {
public:
    CUpdateNoise();
    /// `noise` is a screen-size surface in the screen's format that receives fresh noise every
    /// frame inside `rect` (the whole screen when empty). Returns 1 when started, 0 when the
    /// pictures do not fit.
    int Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
              engine::CDirectDrawSurface* to, engine::CDirectDrawSurface* noise, std::optional<ScreenRect> rect,
              Completion completion);

    /// 1 while dissolving into the noise, 2 while dissolving out of it.
    int GetPhase() const { return m_phase; }

private:
    void Step();

    LevelTiming m_timing;  // over half the duration
    engine::CDirectDrawSurface* m_noise = nullptr;
    ScreenRect m_rect;
    int m_phase = 1;
};

}  // namespace game
