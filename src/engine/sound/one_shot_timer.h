// One one-shot timer on the process's timer service (the timer thread, or the virtual clock
// of headless runs), with a generation count that tells a stale firing from a current one.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/platform/clock.h"

namespace engine {

class COneShotTimer {
public:
    /// Runs on the timer thread; `generation` identifies the arming that fired.
    using TimerProc = void (*)(void* user, uint32_t generation);

    /// The timer service every timer uses (set by CSoundManager::Initialize; null: none).
    static void SetTimers(platform::Timers* timers);
    static platform::Timers* GetTimers();

    COneShotTimer();
    virtual ~COneShotTimer();
    COneShotTimer(const COneShotTimer&) = delete;
    COneShotTimer& operator=(const COneShotTimer&) = delete;

    /// Arms the timer: `proc(user, generation)` runs once, `delay_ms` from now. A timer
    /// that is still armed is killed first, so one object never has two firings pending.
    /// Returns the id, 0 when no timer could be set.
    uint32_t SetTimer(uint32_t delay_ms, TimerProc proc, void* user);
    /// Kills the armed timer. A firing that is already running finishes first unless it is
    /// the caller, so it must not wait for a lock the caller holds: it should give up as
    /// soon as IsCurrent says its generation is over (which it is from here on).
    void KillTimer();
    uint32_t GetTimerId() const { return m_uTimerID.load(); }
    /// True while `generation` is the latest arming and it has not been killed.
    bool IsCurrent(uint32_t generation) const { return m_generation.load() == generation && m_uTimerID.load() != 0; }
    uint32_t GetResolution() const { return m_uResolution; }

protected:
    std::atomic<uint32_t> m_uTimerID{0};
    uint32_t m_uResolution = 1;  // ms; the timer services here are exact to the millisecond
    std::atomic<uint32_t> m_generation{0};
    platform::Timers* m_pTimers = nullptr;  // the service the armed timer is on
};

}  // namespace engine
