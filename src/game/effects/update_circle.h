// The circle wipes: mode 0 opens the new picture from the centre outwards, mode 1 sweeps it in
// by angle. Both blend through a screen-size weight mask computed in 4 x 4 blocks.
#pragma once
#include <vector>

#include "game/effects/transition_task.h"

namespace game {

class CUpdateCircle final : public TransitionTask {
public:
    CUpdateCircle();
    /// Mode 0 (any value but 1) or 1, over `duration` ms; mode 1 takes half as long again,
    /// since its sweep starts 512 of 1024 units before the first pixel moves. Returns 1 when
    /// started, 0 when the pictures do not fit.
    int Start(uint32_t duration, int mode, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
              engine::CDirectDrawSurface* to, Completion completion);

private:
    void Step();
    /// Fills every 4 x 4 block of the mask with the ramp of its corner's table entry plus b.
    void BuildMask(int b);

    int m_mode = 0;
    std::vector<uint8_t> m_mask;  // allocated on first use and kept
};

}  // namespace game
