// The blind: the screen is cut into 16-pixel bands that open one pixel per step, each band
// starting one step after the one before it. Direction 0 uses columns opening from their left
// edge, direction 1 rows opening from their top edge.
#pragma once
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateBlind final : public TransitionTask {
public:
    static constexpr int kBand = 16;

    CUpdateBlind();
    /// Opens `to` over `from` through `work` (a screen-size surface in the same format, which
    /// the blind keeps its picture in) over `duration` ms. `direction` 1 is the row blind, any
    /// other value the column blind. Returns 1 when started, 0 when the pictures do not fit.
    int Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
              engine::CDirectDrawSurface* to, engine::CDirectDrawSurface* work, Completion completion,
              int direction = 0);
    /// Steps of a blind across `extent` pixels: the last band starts at extent / 16 and needs
    /// 16 more steps (66 across 800, 53 across 600).
    static uint32_t StepsFor(int extent) { return static_cast<uint32_t>((extent + 256) / kBand); }

private:
    void Step();
    /// Opens every band as far as step k asks.
    void DrawStep(int k);

    StepTiming m_timing;
    engine::CDirectDrawSurface* m_work = nullptr;
    int m_direction = 0;
    int m_extent = kScreenWidth;
    uint32_t m_drawn = 0;  // the last step drawn into the work surface
};

}  // namespace game
