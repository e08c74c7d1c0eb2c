// The cross-fade: the old picture fades into the new one over 256 levels.
#pragma once
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateCross final : public TransitionTask {
public:
    CUpdateCross();
    /// Fades `from` into `to` on `destination` over `duration` ms inside `rect` (the whole
    /// screen when empty). Returns 1 when started, 0 when the pictures do not fit.
    int Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
              engine::CDirectDrawSurface* to, std::optional<ScreenRect> rect, Completion completion);

private:
    void Step();

    LevelTiming m_timing;
    ScreenRect m_rect;
};

}  // namespace game
