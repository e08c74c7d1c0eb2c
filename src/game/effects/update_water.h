// The water transition: a cross-fade seen through ripples that run outwards from the centre,
// growing to full strength at mid-transition and calming down at the end. The ripples move
// 2 x 2 blocks of the faded picture sideways.
#pragma once
#include <cstdint>
#include <vector>

#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdateWater final : public TransitionTask {
public:
    CUpdateWater();
    /// Fades `from` into `to` through `work` (a screen-size surface in the same format that
    /// holds each frame's fade before the ripples move it). Builds its tables on first use.
    /// Returns 1 when started, 0 when the pictures do not fit.
    int Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
              engine::CDirectDrawSurface* to, engine::CDirectDrawSurface* work, Completion completion);

    /// The sideways shift of wave value j (0..255) at amplitude i (0..255): i x (j - 128) / 255,
    /// truncated towards zero.
    static int Displacement(int j, int i) { return i * (j - 128) / 255; }

private:
    void Step();
    void BuildTables();
    void Ripple(uint32_t elapsed, int level);
    template <int Bpp>
    void RippleRows(int phase, int amplitude);

    LevelTiming m_timing;
    engine::CDirectDrawSurface* m_work = nullptr;
    std::vector<int16_t> m_disp;  // [wave][amplitude]
    uint8_t m_wave[1024] = {};
    std::vector<int32_t> m_radius;  // per 2 x 2 block: half the distance to the centre, x 32
};

}  // namespace game
