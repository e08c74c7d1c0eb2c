// The image cross-fade: over 512 positions a grey mask picture first grows out of black
// (positions 0..255: the mask darkened towards 0) and then washes out to white (256..511:
// brightened towards 255), and the mask of each frame blends the old picture into the new.
#pragma once
#include <cstdint>

#include "engine/graphics/alpha_plane.h"
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateImageCross final : public TransitionTask {
public:
    CUpdateImageCross();
    /// `mask` must cover the screen and stay alive until the completion. Allocates the
    /// screen-size work plane, freed at the end. Returns 1 when started, 0 when the pictures or
    /// the mask do not fit.
    int Start(uint32_t duration, const engine::CAlphaPlane* mask, engine::CDirectDrawSurface* destination,
              engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to, Completion completion);

    /// The frame's weight for mask byte m at position pos (0..511). The vector path of the
    /// blitters divides by 256 and the plain path by 255, so the two differ by at most 1;
    /// `vector` picks the one the blitters take.
    static uint8_t Weight(int m, int pos, bool vector);

private:
    void Step();
    void End();

    LevelTiming m_timing;  // 512 positions
    const engine::CAlphaPlane* m_mask = nullptr;
    engine::CAlphaPlane m_work;
};

}  // namespace game
