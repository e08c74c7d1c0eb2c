// The thread's message queue: what the backends post and the main loop pumps, one message a frame.
#pragma once
#include <deque>
#include <mutex>
#include <optional>

#include "engine/platform/messages.h"

namespace platform {

/// A FIFO of window messages with the semantics the game relies on: peek without removing, get,
/// post, removal of every queued message with a given id, and a quit request that is delivered as
/// WM_QUIT only once the queue holds nothing else.
class EventQueue {
public:
    void post(const Message& m);
    void post(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0) { post({message, wParam, lParam}); }
    /// Asks for WM_QUIT (wParam = exit code) after the messages already queued.
    void post_quit(int exit_code = 0);
    /// The next message, left in the queue; nothing when the queue is empty and no quit is asked.
    std::optional<Message> peek() const;
    /// Takes the next message; nothing when there is none.
    std::optional<Message> get();
    /// Removes every queued message with this id; returns how many went.
    int remove(uint32_t message);
    /// Removes the queued messages with this id for which keep(m) is false.
    template <class Keep>
    int remove_if_not(uint32_t message, Keep keep);
    size_t size() const;
    bool quit_requested() const;

private:
    mutable std::mutex m_mutex;
    std::deque<Message> m_queue;
    bool m_quit = false;
    int m_exit_code = 0;
};

template <class Keep>
int EventQueue::remove_if_not(uint32_t message, Keep keep) {
    std::lock_guard lock(m_mutex);
    int removed = 0;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->message == message && !keep(*it)) {
            it = m_queue.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace platform
