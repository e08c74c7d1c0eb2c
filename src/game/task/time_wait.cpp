// The timed wait.
#include "game/task/time_wait.h"

#include "engine/input/clock.h"

namespace game {

// Ends a task once enough time has passed or a click sets the skip flag; Begin prepares the timing
// and starts it, and Tick checks it on each call.
CTimeWait::CTimeWait() : CGameTask("CTimeWait", "CTimeWait") { SetCallback(1, &CTimeWait::Tick); }

void CTimeWait::Prepare(uint32_t ms) {
    m_start = engine::Now();
    m_click = 0;
    m_duration = ms ? ms : 1;
    m_step = m_duration / 256;
    if (m_step == 0) m_step = 1;
    m_multiplier = 256 / m_duration;
    if (m_multiplier == 0) m_multiplier = 1;
}

void CTimeWait::Begin(uint32_t ms, std::function<void()> completion) {
    Prepare(ms);
    // Finish calls the completion only when an owner is set, so the task stands in as its own
    // owner.
    SetOwnerObject(completion ? this : nullptr);
    SetCompletion(std::move(completion));
    Start(engine::kPriorityGame);
}

void CTimeWait::Tick() {
    if (m_skip == 1) {
        Finish();
        return;
    }
    // Unsigned subtraction stays right when the clock wraps past its 32-bit end.
    const uint32_t q = (engine::Now() - m_start) / m_step;
    if (q == 0) return;
    // For 100 ms the step is 1 and the multiplier 2, so q = 127 gives 254 and waits, and 128 gives
    // 256 and ends.
    if (q * m_multiplier >= 255) Finish();
}

}  // namespace game
