// The real clock and the timer thread.
#include "engine/platform/system_clock.h"

#include <chrono>

namespace platform {
namespace {
// Gives milliseconds from the steady clock and runs timer callbacks on one thread of their own.
// Pending timers are kept in order of due time; the thread sleeps until the earliest is due or a
// change wakes it. Callbacks run one after another, so a slow one delays those behind it.
uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

// Cut to 32 bits, the value wraps about every 49.7 days; timers use the full 64 bits.
uint32_t SystemClock::now_ms() const { return static_cast<uint32_t>(SteadyMs()); }

void SystemClock::sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TimerThread::TimerThread(const Clock& clock) : m_clock(clock), m_thread([this] { run(); }) {}

TimerThread::~TimerThread() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the thread cannot miss it between testing the flag and starting
        // to wait.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

uint32_t TimerThread::set_timer(uint32_t delay_ms, std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    if (m_stop || !callback) return 0;
    uint32_t id = m_next_id++;
    // Id 0 means failure here and no running callback in `m_running_id`, so numbering skips it on
    // wrapping.
    if (m_next_id == 0) m_next_id = 1;
    m_due.emplace(SteadyMs() + delay_ms, Entry{id, std::move(callback)});
    // The new timer may be due before the one the thread is sleeping for.
    m_wake.notify_all();
    return id;
}

bool TimerThread::cancel_timer(uint32_t id) {
    std::unique_lock lock(m_mutex);
    for (auto it = m_due.begin(); it != m_due.end(); ++it) {
        if (it->second.id == id) {
            m_due.erase(it);
            return true;
        }
    }
    // A callback that is running finishes before cancel returns, unless it cancels itself.
    if (m_running_id == id && std::this_thread::get_id() != m_thread_id)
        m_done.wait(lock, [&] { return m_running_id != id; });
    return false;
}

void TimerThread::run() {
    std::unique_lock lock(m_mutex);
    m_thread_id = std::this_thread::get_id();
    while (!m_stop) {
        if (m_due.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const uint64_t now = SteadyMs();
        auto first = m_due.begin();
        if (first->first > now) {
            m_wake.wait_for(lock, std::chrono::milliseconds(first->first - now));
            continue;
        }
        // Taken out of the list first, since the callback may change the list while unlocked.
        Entry entry = std::move(first->second);
        m_due.erase(first);
        m_running_id = entry.id;
        // The callback may set or cancel timers, which lock this same mutex.
        lock.unlock();
        entry.callback();
        lock.lock();
        m_running_id = 0;
        m_done.notify_all();
    }
}

}  // namespace platform
