// The virtual clock of headless runs: a fixed start, moving only when the program sleeps,
// with the one-shot timers firing on it, so that every run is the same frame for frame.
#pragma once
#include <map>
#include <mutex>

#include "engine/platform/clock.h"

namespace platform::headless {

inline constexpr uint32_t kVirtualClockStart = 100000;

class VirtualClock final : public Clock, public Timers {
public:
    explicit VirtualClock(uint32_t start = kVirtualClockStart) : m_now(start), m_start(start) {}
    uint32_t now_ms() const override;
    /// Advances the time by ms, running each timer that falls due on the way at its own time.
    void sleep_ms(uint32_t ms) override;
    uint32_t set_timer(uint32_t delay_ms, std::function<void()> callback) override;
    bool cancel_timer(uint32_t id) override;
    /// Virtual milliseconds since the start.
    uint64_t elapsed_ms() const;

private:
    struct Entry {
        uint32_t id;
        std::function<void()> callback;
    };
    mutable std::recursive_mutex m_mutex;  // a callback may set or cancel timers
    uint64_t m_now;
    uint64_t m_start;
    uint32_t m_next_id = 1;
    std::multimap<uint64_t, Entry> m_due;
};

}  // namespace platform::headless
