// The real millisecond clock and the timer thread that runs one-shot callbacks.
#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/clock.h"

namespace platform {

/// Monotonic milliseconds (steady clock), sleeping with the thread.
class SystemClock final : public Clock {
public:
    uint32_t now_ms() const override;
    void sleep_ms(uint32_t ms) override;
};

/// One thread that runs every one-shot callback at its time, in order of due time.
class TimerThread final : public Timers {
public:
    explicit TimerThread(const Clock& clock);
    ~TimerThread() override;
    uint32_t set_timer(uint32_t delay_ms, std::function<void()> callback) override;
    bool cancel_timer(uint32_t id) override;

private:
    struct Entry {
        uint32_t id;
        std::function<void()> callback;
    };
    void run();

    const Clock& m_clock;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::multimap<uint64_t, Entry> m_due;  // by absolute due time (64-bit, no wrap)
    uint32_t m_next_id = 1;
    uint32_t m_running_id = 0;
    std::thread::id m_thread_id;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace platform
