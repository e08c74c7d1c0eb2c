// The sliding image cross-fade.
#include "game/effects/update_image_cross_direction.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"

namespace game {

// Blends the old picture into the new through a screen-size weight plane that is rebuilt as the
// mask slides. Start checks its input, allocates the plane and begins the task; each callback then
// turns the elapsed time into a step number, has Place fill the plane for that step and passes it
// to MaskBlend. Step 0, the last step and a skip bypass the plane and show one whole picture. The
// plane lives from Start until End.
CUpdateImageCross_Direction::CUpdateImageCross_Direction() : TransitionTask("CUpdateImageCross_Direction") {
    SetCallback(1, &CUpdateImageCross_Direction::Step);
}

int CUpdateImageCross_Direction::Start(uint32_t duration, const engine::CAlphaPlane* mask,
                                       engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                                       engine::CDirectDrawSurface* to, int direction, Completion completion) {
    if (direction < kLeft || direction > kBottom) return 0;
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!mask || mask->IsEmpty() || mask->GetWidth() < kScreenWidth || mask->GetHeight() < kScreenHeight) {
        LOG_WARN("effects", "CUpdateImageCross_Direction: the mask does not cover the screen; not started");
        return 0;
    }
    // Drops a plane left from an earlier run; if the new one cannot be made, Start returns before
    // Begin.
    m_work.Destroy();
    if (m_work.Create(kScreenWidth, kScreenHeight) != 0) return 0;
    m_mask = mask;
    m_direction = direction;
    m_duration = duration;
    const int extent = direction == kLeft || direction == kRight ? kScreenWidth : kScreenHeight;
    m_timing.Reset(duration, static_cast<uint32_t>(extent * 3 / 8));
    Begin(std::move(completion));
    return 1;
}

void CUpdateImageCross_Direction::Place(int offset) {
    const bool across = m_direction == kLeft || m_direction == kRight;
    // The mask's top-left corner on the plane, and the values before and after it.
    const int at = m_direction == kLeft    ? offset - kScreenWidth
                   : m_direction == kRight ? kScreenWidth - offset
                   : m_direction == kTop   ? offset - kScreenHeight
                                           : kScreenHeight - offset;
    // A plane value of 255 means fully new and 0 fully old. From the left or top the passed area
    // lies before the mask, from the right or bottom after it.
    const uint8_t before = m_direction == kLeft || m_direction == kTop ? 255 : 0;
    const uint8_t after = static_cast<uint8_t>(255 - before);
    if (across) {
        // From the left at offset 8, at is -792, lo 0 and hi 8: columns 0..7 take mask columns
        // 792..799 and the rest become 0. With the mask off the screen lo equals hi, and the test
        // below then avoids a source address outside the mask row.
        const int lo = std::clamp(at, 0, kScreenWidth), hi = std::clamp(at + kScreenWidth, 0, kScreenWidth);
        for (int y = 0; y < kScreenHeight; ++y) {
            uint8_t* w = m_work.GetRow(y);
            std::memset(w, before, static_cast<size_t>(lo));
            if (hi > lo) std::memcpy(w + lo, m_mask->GetRow(y) + (lo - at), static_cast<size_t>(hi - lo));
            std::memset(w + hi, after, static_cast<size_t>(kScreenWidth - hi));
        }
    } else {
        for (int y = 0; y < kScreenHeight; ++y) {
            uint8_t* w = m_work.GetRow(y);
            if (y < at) std::memset(w, before, kScreenWidth);
            else if (y >= at + kScreenHeight) std::memset(w, after, kScreenWidth);
            else std::memcpy(w, m_mask->GetRow(y - at), kScreenWidth);
        }
    }
}

void CUpdateImageCross_Direction::End() {
    Show(m_to);
    m_work.Destroy();
    Finish();
}

void CUpdateImageCross_Direction::Step() {
    if (m_skip) {
        End();
        return;
    }
    const uint32_t step = m_timing.Step(Elapsed());
    if (step >= m_timing.GetSteps()) {
        End();
        return;
    }
    if (step == 0) {
        Show(m_from);
        return;
    }
    // From the left, step 200 gives offset 1600: the mask has left the screen and the plane stays
    // all 255 until the end.
    Place(static_cast<int>(step) * 8);
    m_dst->MaskBlend(m_from, m_to, m_work.GetData(), static_cast<size_t>(kScreenWidth) * kScreenHeight);
}

}  // namespace game
