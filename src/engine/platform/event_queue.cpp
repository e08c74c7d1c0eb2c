// The thread's message queue.
#include "engine/platform/event_queue.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

bool IsButtonMessage(uint32_t message) { return message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK; }

constexpr LPARAM kRepeatBit = LPARAM(1) << 30;
bool IsKeyRepeat(const Message& m) { return m.message == WM_KEYDOWN && (m.lParam & kRepeatBit); }

}  // namespace

bool EventQueue::merge(const Message& m) {
    if (m_queue.empty()) return false;
    if (m.message == WM_MOUSEMOVE) {
        // The newest pending move not followed by a button message takes the new position and
        // key state in its place; the main loop then sees one move however fast the pointer went.
        for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
            if (IsButtonMessage(it->message)) return false;
            if (it->message == WM_MOUSEMOVE) {
                *it = m;
                return true;
            }
        }
        return false;
    }
    Message& last = m_queue.back();
    if (m.message == WM_MOUSEWHEEL && last.message == WM_MOUSEWHEEL && (m.wParam & 0xFFFF) == (last.wParam & 0xFFFF)) {
        // The handlers look at the sign of the delta, so only turns the same way add up, and
        // only as far as the 16-bit field holds.
        const int a = WheelDelta(last.wParam), b = WheelDelta(m.wParam);
        const int sum = a + b;
        if ((a < 0) != (b < 0) || sum < INT16_MIN || sum > INT16_MAX) return false;
        last.wParam = (static_cast<WPARAM>(static_cast<uint16_t>(sum)) << 16) | (m.wParam & 0xFFFF);
        last.lParam = m.lParam;
        return true;
    }
    if (IsKeyRepeat(m) && IsKeyRepeat(last) && last.wParam == m.wParam) {
        const LPARAM count = (last.lParam & 0xFFFF) + (m.lParam & 0xFFFF);
        if (count > 0xFFFF) return false;
        last.lParam = (last.lParam & ~LPARAM(0xFFFF)) | count;
        return true;
    }
    return false;
}

void EventQueue::post(const Message& m) {
    std::lock_guard lock(m_mutex);
    if (m.message == WM_QUIT) {
        m_quit = true;
        m_exit_code = static_cast<int>(m.wParam);
        return;
    }
    if (!merge(m)) m_queue.push_back(m);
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
