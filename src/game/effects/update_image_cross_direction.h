// The sliding image cross-fade: the grey mask picture slides across the screen from one side,
// 8 pixels per step; the area it has passed is fully new, the area it has not reached fully
// old, and the mask itself forms the edge between them.
#pragma once
#include "engine/graphics/alpha_plane.h"
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateImageCross_Direction final : public TransitionTask {
public:
    enum Direction { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    CUpdateImageCross_Direction();
    /// `direction`: 0 from the left, 1 from the top, 2 from the right, 3 from the bottom; any
    /// other value starts nothing (and never calls back). `mask` must cover the screen and stay
    /// alive until the completion. Steps: 300 across the width, 225 down the height (3/8 of
    /// the extent). Returns 1 when started, else 0.
    int Start(uint32_t duration, const engine::CAlphaPlane* mask, engine::CDirectDrawSurface* destination,
              engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to, int direction, Completion completion);

private:
    void Step();
    void End();
    /// The work plane with the mask placed `offset` pixels into its slide.
    void Place(int offset);

    StepTiming m_timing;
    const engine::CAlphaPlane* m_mask = nullptr;
    engine::CAlphaPlane m_work;
    int m_direction = kLeft;
};

}  // namespace game
