// The thread's message queue.
#include "engine/platform/event_queue.h"

#include <algorithm>

namespace platform {

void EventQueue::post(const Message& m) {
    std::lock_guard lock(m_mutex);
    if (m.message == WM_QUIT) {
        m_quit = true;
        m_exit_code = static_cast<int>(m.wParam);
        return;
    }
    m_queue.push_back(m);
}

void EventQueue::post_quit(int exit_code) {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_exit_code = exit_code;
}

std::optional<Message> EventQueue::peek() const {
    std::lock_guard lock(m_mutex);
    if (!m_queue.empty()) return m_queue.front();
    if (m_quit) return Message{WM_QUIT, static_cast<WPARAM>(m_exit_code), 0};
    return std::nullopt;
}

std::optional<Message> EventQueue::get() {
    std::lock_guard lock(m_mutex);
    if (!m_queue.empty()) {
        Message m = m_queue.front();
        m_queue.pop_front();
        return m;
    }
    if (m_quit) return Message{WM_QUIT, static_cast<WPARAM>(m_exit_code), 0};
    return std::nullopt;
}

int EventQueue::remove(uint32_t message) {
    return remove_if_not(message, [](const Message&) { return false; });
}

size_t EventQueue::size() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool EventQueue::quit_requested() const {
    std::lock_guard lock(m_mutex);
    return m_quit;
}

}  // namespace platform
