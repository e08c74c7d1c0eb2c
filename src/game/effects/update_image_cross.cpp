// The image cross-fade.
#include "game/effects/update_image_cross.h"

#include <algorithm>

#include "base/log.h"
#include "engine/graphics/simd.h"

namespace game {

// Fades each pixel at a pace set by its mask byte, through a work plane of blend weights. Step
// turns elapsed time into a position, fills a table of weights with Weight and maps the mask
// through it before blending. End copies the new picture and frees the plane.
CUpdateImageCross::CUpdateImageCross() : TransitionTask("CUpdateImageCross") {
    SetCallback(1, &CUpdateImageCross::Step);
}

// The weight climbs from 0 to m by position 255, then from m to 255. The two formulas round
// differently: m = 100 at position 383 gives 178 in the scalar form and 176 in the vector form.
uint8_t CUpdateImageCross::Weight(int m, int pos, bool vector) {
    if (pos <= 255) return static_cast<uint8_t>(vector ? (m * pos) >> 8 : m * pos / 255);
    const int t = pos - 256;
    const int v = vector ? (255 * t + m * (256 - t)) >> 8 : m - m * t / 255 + t;
    return static_cast<uint8_t>(std::min(v, 255));
}

int CUpdateImageCross::Start(uint32_t duration, const engine::CAlphaPlane* mask,
                             engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                             engine::CDirectDrawSurface* to, Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!mask || mask->IsEmpty() || mask->GetWidth() < kScreenWidth || mask->GetHeight() < kScreenHeight) {
        LOG_WARN("effects", "CUpdateImageCross: the mask does not cover the screen; not started");
        return 0;
    }
    m_work.Destroy();
    if (m_work.Create(kScreenWidth, kScreenHeight) != 0) return 0;
    m_mask = mask;
    m_duration = duration;
    // Nine bits give 512 positions; 2000 ms makes 3 ms per position.
    m_timing.Reset(duration, 9);
    Begin(std::move(completion));
    return 1;
}

void CUpdateImageCross::End() {
    Show(m_to);
    m_work.Destroy();
    Finish();
}

void CUpdateImageCross::Step() {
    if (m_skip) {
        End();
        return;
    }
    const int pos = static_cast<int>(m_timing.Level(Elapsed()));
    if (pos == 0) {
        Show(m_from);
        return;
    }
    // The vector formula yields only 254 for m = 0 at position 511, so the end is a plain copy.
    if (pos >= 511) {
        End();
        return;
    }
    uint8_t lut[256];
    const bool vector = engine::SimdEnabled();
    // Weight depends only on the mask byte within a frame, so 256 calls serve all 480000 pixels.
    for (int m = 0; m < 256; ++m) lut[m] = Weight(m, pos, vector);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* m = m_mask->GetRow(y);
        uint8_t* w = m_work.GetRow(y);
        for (int x = 0; x < kScreenWidth; ++x) w[x] = lut[m[x]];
    }
    m_dst->MaskBlend(m_from, m_to, m_work.GetData(), static_cast<size_t>(kScreenWidth) * kScreenHeight);
}

}  // namespace game
