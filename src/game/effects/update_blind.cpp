// The blind.
#include "game/effects/update_blind.h"

#include "base/log.h"

namespace game {

// Uncovers the new picture in bands that widen inside a work surface, which is then copied to the
// destination. Start seeds that surface with the old picture, and Step turns elapsed time into a
// step number and has DrawStep widen the bands. The work surface and the last drawn step carry the
// progress from frame to frame.
CUpdateBlind::CUpdateBlind() : TransitionTask("CUpdateBlind") { SetCallback(1, &CUpdateBlind::Step); }

int CUpdateBlind::Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                        engine::CDirectDrawSurface* to, engine::CDirectDrawSurface* work, Completion completion,
                        int direction) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!work || !work->HasSurface() || work->GetWidth() < kScreenWidth || work->GetHeight() < kScreenHeight ||
        work->GetPixelFormatCode() != destination->GetPixelFormatCode()) {
        LOG_WARN("effects", "CUpdateBlind: no work surface of the screen's size and format; not started");
        return 0;
    }
    m_work = work;
    m_direction = direction == 1 ? 1 : 0;
    m_extent = m_direction == 0 ? kScreenWidth : kScreenHeight;
    m_duration = duration;
    // For 1000 ms across 800 pixels, 66 steps of 1000 / 66 = 15 ms each end the blind at 990 ms.
    m_timing.Reset(duration, StepsFor(m_extent));
    m_drawn = 0;
    // DrawStep only adds strips of the new picture, so the old one must already lie beneath them.
    m_work->Blt(0, 0, kScreenWidth, kScreenHeight, m_from, 0, 0, 0);
    Begin(std::move(completion));
    return 1;
}

void CUpdateBlind::DrawStep(int k) {
    // At step k the band that started j steps ago is j + 1 pixels open.
    for (int j = 0; j < kBand; ++j) {
        // At k = 3, j = 0 opens one pixel at 48 and j = 3 opens four at 0.
        const int at = (k - j) * kBand;
        if (at < 0 || at >= m_extent) continue;
        if (m_direction == 0) m_work->Blt(at, 0, j + 1, kScreenHeight, m_to, at, 0, 0);
        else m_work->Blt(0, at, kScreenWidth, j + 1, m_to, 0, at, 0);
    }
}

void CUpdateBlind::Step() {
    if (m_skip) {
        Show(m_to);
        Finish();
        return;
    }
    const uint32_t step = m_timing.Step(Elapsed());
    if (step >= m_timing.GetSteps()) {
        Show(m_to);
        Finish();
        return;
    }
    if (step == 0) {
        Show(m_from);
        return;
    }
    // Frames may skip steps; each one missed is drawn on the way, so no band misses a column.
    for (uint32_t k = m_drawn + 1; k <= step; ++k) DrawStep(static_cast<int>(k));
    if (step > m_drawn) m_drawn = step;
    Show(m_work);
}

}  // namespace game
