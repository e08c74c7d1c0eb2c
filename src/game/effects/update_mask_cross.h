// The mask cross-fade: a grey mask picture decides when each pixel changes. A threshold runs
// from 0 to 255 over the duration; pixels whose mask byte it has passed show the new picture,
// those more than 7 above it the old one, and the 7 values between form a soft edge.
#pragma once
#include "engine/graphics/alpha_plane.h"
#include "game/effects/transition_task.h"

namespace game {

class CUpdateMaskCross final : public TransitionTask {
public:
    CUpdateMaskCross();
    /// `mask` must cover the screen and stay alive until the completion. With `reverse` the
    /// threshold runs down from 255 and the pictures swap roles, so bright mask areas change
    /// first. Returns 1 when started, 0 when the pictures or the mask do not fit.
    int Start(uint32_t duration, const engine::CAlphaPlane* mask, engine::CDirectDrawSurface* destination,
              engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to, bool reverse, Completion completion);

    /// The edge weight of a mask byte k = 1..7 above the threshold: the old picture's share
    /// out of 255 (36 x k).
    static constexpr int EdgeWeight(int k) { return 36 * k; }

private:
    void Step();
    /// Draws the frame for threshold c.
    void Draw(int c);

    const engine::CAlphaPlane* m_mask = nullptr;
    bool m_reverse = false;
};

}  // namespace game
