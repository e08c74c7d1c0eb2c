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
///
/// What a device can send faster than the main loop takes it (one message a frame) is merged as
/// it is posted, as the original platform's input queue did: a mouse move replaces the pending
/// move unless a mouse button message stands after it (the move before a button keeps its place,
/// so the button acts where the pointer was); a wheel turn right behind a turn the same way with
/// the same key state adds its notches to it; a key's auto-repeat right behind the same key's
/// repeat adds to its repeat count (the low word of lParam). Everything else keeps its order.
class EventQueue {
public:
    /// Queues `m` (merged as above); WM_QUIT is taken as a quit request.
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
    /// Merges `m` into a pending message when it may; true when it did.
    bool merge(const Message& m);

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
