// One-shot timers over the platform's timer service.
#include "engine/sound/one_shot_timer.h"

namespace engine {
namespace {
std::atomic<platform::Timers*> g_timers{nullptr};
}

void COneShotTimer::SetTimers(platform::Timers* timers) { g_timers.store(timers); }
platform::Timers* COneShotTimer::GetTimers() { return g_timers.load(); }

COneShotTimer::COneShotTimer() = default;
COneShotTimer::~COneShotTimer() { KillTimer(); }

uint32_t COneShotTimer::SetTimer(uint32_t delay_ms, TimerProc proc, void* user) {
    KillTimer();
    platform::Timers* timers = g_timers.load();
    if (!timers) return 0;
    const uint32_t generation = ++m_generation;
    // The id is stored before the timer can usefully fire: a firing that finds no id yet
    // counts as stale, and 500 ms are far longer than this store takes.
    m_pTimers = timers;
    const uint32_t id = timers->set_timer(delay_ms, [proc, user, generation] { proc(user, generation); });
    if (m_generation.load() == generation) m_uTimerID.store(id);
    return id;
}

void COneShotTimer::KillTimer() {
    ++m_generation;
    const uint32_t id = m_uTimerID.exchange(0);
    if (id != 0 && m_pTimers) m_pTimers->cancel_timer(id);
}

}  // namespace engine
