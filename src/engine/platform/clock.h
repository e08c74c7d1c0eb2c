// The millisecond clock, sleeping, and one-shot timers on the timer thread.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

/// A monotonic millisecond clock. In headless runs it is virtual: it starts at a fixed
/// value and moves only when the program sleeps.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds, unsigned 32-bit, wrapping (differences stay correct across one wrap).
    virtual uint32_t now_ms() const = 0;
    /// Sleeps for ms milliseconds. Headless: advances the virtual clock (firing the timers
    /// that fall due on the way, on the calling thread) and returns at once.
    virtual void sleep_ms(uint32_t ms) = 0;
};

/// One-shot timers, as the multimedia timer gave them: the callback runs once, on the timer
/// thread (real clock) or inside `Clock::sleep_ms` (virtual clock), `delay_ms` after it was set.
class Timers {
public:
    virtual ~Timers() = default;
    /// Returns a non-zero id, or 0 when the timer cannot be set.
    virtual uint32_t set_timer(uint32_t delay_ms, std::function<void()> callback) = 0;
    /// Cancels a timer that has not fired; false when it already fired or is unknown.
    /// A callback that is running when cancel is called finishes first (cancel waits for it,
    /// unless cancel is called from the callback itself).
    virtual bool cancel_timer(uint32_t id) = 0;
};

}  // namespace platform
