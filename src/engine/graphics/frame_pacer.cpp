// Frame pacing.
#include "engine/graphics/frame_pacer.h"

#include "engine/input/clock.h"

namespace engine {

void CFramePacer::SetFrameRate(uint32_t fps) {
    m_fps = fps;
    m_interval = fps ? 65536000u / fps : 0;
    m_deadline = Now();
    m_carry = 0;
    m_stamps.fill(0);
    m_busy.fill(0);
    m_index = 0;
    m_frame_count = 0;
    m_late_flag = false;
    m_running_late = 0;
    m_published_late = 0;
    m_busy_total = 0;
}

void CFramePacer::AfterPresent() {
    const uint32_t now = Now();
    if (m_fps != 0 && m_frame_count % m_fps == 0) {
        m_published_late = m_running_late;
        m_running_late = 0;
    }
    const uint32_t slot = m_index % 32;
    m_stamps[slot] = now;
    // The index runs to 63 and then returns to 32, not 0, so the slots keep cycling while a value
    // of 32 or more shows that all have been filled.
    if (++m_index == 64) m_index = 32;
    ++m_frame_count;
    if (m_fps == 0) {
        m_busy[slot] = 0;
        return;
    }
    m_carry = (m_carry % 65536u) + m_interval;
    const uint32_t step = m_carry / 65536u;
    // Unsigned subtraction stays correct when the clock wraps past zero.
    const uint32_t elapsed = now - m_deadline;
    if (elapsed < step) {
        m_busy_total += elapsed;
        m_busy[slot] = elapsed;
        m_late_flag = false;
        Sleep(step - elapsed);
        // Advancing by the step instead of rereading the clock charges any oversleep to the next
        // frame.
        m_deadline += step;
        return;
    }
    uint32_t late = elapsed - step;
    if (late >= kLateResetMs) late = 0;
    if (late >= 3 * step) {
        m_late_flag = true;
        ++m_running_late;
    }
    // The remaining debt is carried over: with step 33 and elapsed 50, the next frame starts 17 ms
    // behind.
    m_deadline = now - late;
    m_busy[slot] = 0;
}

}  // namespace engine
