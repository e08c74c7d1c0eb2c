// The virtual clock and its timers.
#include "engine/platform/headless/virtual_clock.h"

namespace platform::headless {

// Keeps pending timers in a multimap ordered by absolute due time; sleep_ms alone moves m_now and
// fires them, and one recursive mutex guards it all.
uint32_t VirtualClock::now_ms() const {
    std::lock_guard lock(m_mutex);
    return static_cast<uint32_t>(m_now);
}

uint64_t VirtualClock::elapsed_ms() const {
    std::lock_guard lock(m_mutex);
    return m_now - m_start;
}

void VirtualClock::sleep_ms(uint32_t ms) {
    std::unique_lock lock(m_mutex);
    const uint64_t target = m_now + ms;
    while (!m_due.empty() && m_due.begin()->first <= target) {
        auto first = m_due.begin();
        if (first->first > m_now) m_now = first->first;
        // The entry leaves the map before its callback runs, as the callback may itself change the
        // map. A timer it sets within the target still fires in this sleep.
        Entry entry = std::move(first->second);
        m_due.erase(first);
        entry.callback();
    }
    m_now = target;
}

uint32_t VirtualClock::set_timer(uint32_t delay_ms, std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    if (!callback) return 0;
    const uint32_t id = m_next_id++;
    // Skips 0 on wrap-around, since set_timer returns 0 for an empty callback.
    if (m_next_id == 0) m_next_id = 1;
    m_due.emplace(m_now + delay_ms, Entry{id, std::move(callback)});
    return id;
}

bool VirtualClock::cancel_timer(uint32_t id) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_due.begin(); it != m_due.end(); ++it) {
        if (it->second.id == id) {
            m_due.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace platform::headless
