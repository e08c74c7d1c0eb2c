// The image blind: a grey mask picture decides the order in which pixels switch to the new
// picture, each switching at once (no soft edge) when the level reaches 255 minus its byte.
#pragma once
#include "engine/graphics/alpha_plane.h"
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateImageBlind final : public TransitionTask {
public:
    CUpdateImageBlind();
    /// `mask` must cover the screen and stay alive until the completion; bright bytes switch
    /// first. Allocates the screen-size work plane, freed at the end. Returns 1 when started,
    /// 0 when the pictures or the mask do not fit.
    int Start(uint32_t duration, const engine::CAlphaPlane* mask, engine::CDirectDrawSurface* destination,
              engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to, Completion completion);

private:
    void Step();
    void End();

    LevelTiming m_timing;
    const engine::CAlphaPlane* m_mask = nullptr;
    engine::CAlphaPlane m_work;
};

}  // namespace game
