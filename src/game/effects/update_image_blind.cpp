// The image blind.
#include "game/effects/update_image_blind.h"

#include "base/log.h"

namespace game {

// Switches pixels from the old picture to the new one in the order set by a grey mask. Start
// allocates a work plane, Step marks the switched pixels in it and blends through it, and End
// shows the full new picture and frees the plane. The marks build up over the whole run.
CUpdateImageBlind::CUpdateImageBlind() : TransitionTask("CUpdateImageBlind") {
    SetCallback(1, &CUpdateImageBlind::Step);
}

int CUpdateImageBlind::Start(uint32_t duration, const engine::CAlphaPlane* mask,
                             engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                             engine::CDirectDrawSurface* to, Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!mask || mask->IsEmpty() || mask->GetWidth() < kScreenWidth || mask->GetHeight() < kScreenHeight) {
        LOG_WARN("effects", "CUpdateImageBlind: the mask does not cover the screen; not started");
        return 0;
    }
    m_work.Destroy();
    // A failure here returns before Begin, so the task is not linked and the completion is not
    // stored.
    if (m_work.Create(kScreenWidth, kScreenHeight) != 0) return 0;
    m_mask = mask;
    m_duration = duration;
    m_timing.Reset(duration);
    Begin(std::move(completion));
    return 1;
}

void CUpdateImageBlind::End() {
    Show(m_to);
    m_work.Destroy();
    Finish();
}

void CUpdateImageBlind::Step() {
    if (m_skip) {
        End();
        return;
    }
    const uint32_t level = m_timing.Level(Elapsed());
    if (level == 0) {
        Show(m_from);
        return;
    }
    // A mask byte of 0 would switch only at level 255, so the full copy in End covers those
    // pixels.
    if (level >= 255) {
        End();
        return;
    }
    // Once a pixel has switched it stays switched.
    for (int y = 0; y < kScreenHeight; ++y) {
        // A byte of 200 switches at level 55. The test is a threshold, so pixels whose level was
        // skipped between frames still switch on the next one.
        const uint8_t* m = m_mask->GetRow(y);
        uint8_t* w = m_work.GetRow(y);
        for (int x = 0; x < kScreenWidth; ++x)
            if (level + m[x] >= 255) w[x] = 255;
    }
    m_dst->MaskBlend(m_from, m_to, m_work.GetData(), static_cast<size_t>(kScreenWidth) * kScreenHeight);
}

}  // namespace game
