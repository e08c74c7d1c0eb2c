// The pattern transition.
#include "game/effects/update_pattern.h"

#include <algorithm>

#include "base/log.h"

namespace game {

// Turns elapsed time into a frame number and draws that strip frame into every cell of a grid
// sized in Start. The base picture serves as both old and new picture, so frame 0 is simply the
// base, and the task finishes as soon as the last frame is drawn.
CUpdatePattern::CUpdatePattern() : TransitionTask("CUpdatePattern") { SetCallback(1, &CUpdatePattern::Step); }

int CUpdatePattern::Start(uint32_t duration, int frames, int cell_width, int cell_height,
                          engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* base,
                          engine::CDirectDrawSurface* strip, Completion completion) {
    if (frames <= 0) return 0;
    if (cell_width < 1 || cell_height < 1) {
        LOG_WARN("effects", "CUpdatePattern: cell size %d x %d; not started", cell_width, cell_height);
        return 0;
    }
    // The base is both pictures: there is no old one to read.
    if (!AcceptSurfaces(destination, base, base)) return 0;
    m_strip = strip;
    m_frames = frames;
    m_cell_w = cell_width;
    m_cell_h = cell_height;
    m_cols = CellsAcross(kScreenWidth, cell_width);
    m_rows = CellsAcross(kScreenHeight, cell_height);
    m_duration = duration;
    m_timing.Reset(duration, static_cast<uint32_t>(frames));
    Begin(std::move(completion));
    return 1;
}

void CUpdatePattern::DrawFrame(int frame) {
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_cols; ++j) {
            const int x = j * m_cell_w, y = i * m_cell_h;
            if (x >= kScreenWidth || y >= kScreenHeight) continue;
            const int w = std::min(m_cell_w, kScreenWidth - x), h = std::min(m_cell_h, kScreenHeight - y);
            // The base goes down first in every frame; otherwise earlier strip frames would stay
            // visible through the transparent parts of this one.
            m_dst->Blt(x, y, w, h, m_to, x, y, 0);
            // A strip that did not load draws nothing, and the base shows through.
            if (m_strip) m_dst->Blt(x, y, w, h, m_strip, frame * m_cell_w, 0, 2);
        }
    }
}

void CUpdatePattern::Step() {
    const int last = m_frames - 1;
    const int frame = m_skip ? last : std::min(static_cast<int>(m_timing.Step(Elapsed())), last);
    // The last frame is tested before frame 0 because with a single frame both are 0; the other
    // order would show the base forever and not finish. A skip also lands here, so it leaves the
    // same picture as a full run.
    if (frame == last) {
        DrawFrame(last);
        Finish();
    } else if (frame == 0) {
        Show(m_to);
    } else {
        DrawFrame(frame);
    }
}

}  // namespace game
