// The pattern transition: the screen is tiled with cells, and every cell plays the same short
// animation from a pattern strip (frames side by side, drawn through their alpha) over the new
// picture, so the animation's last frame decides what stays.
#pragma once
#include "game/effects/transition_task.h"
#include "game/effects/transition_timing.h"

namespace game {

class CUpdatePattern final : public TransitionTask {
public:
    CUpdatePattern();
    /// Plays `frames` frames (0 or less starts nothing) of `strip`, each cell_width x
    /// cell_height (1 or more, else nothing starts), over `base` on `destination` within
    /// `duration` ms. The cells tile the screen in 800 / cell_width columns and 600 /
    /// cell_height rows, rounded to the nearest with halves up; cells at the right and bottom
    /// edges are cut to the screen. Returns 1 when started, else 0.
    int Start(uint32_t duration, int frames, int cell_width, int cell_height, engine::CDirectDrawSurface* destination,
              engine::CDirectDrawSurface* base, engine::CDirectDrawSurface* strip, Completion completion);

    /// n / cell rounded to the nearest integer, halves up.
    static int CellsAcross(int extent, int cell) { return (2 * extent + cell) / (2 * cell); }

private:
    void Step();
    /// Every cell: the base's cell, then frame `frame` of the strip over it.
    void DrawFrame(int frame);

    StepTiming m_timing;
    engine::CDirectDrawSurface* m_strip = nullptr;
    int m_frames = 1;
    int m_cell_w = 1, m_cell_h = 1;
    int m_cols = 0, m_rows = 0;
};

}  // namespace game
