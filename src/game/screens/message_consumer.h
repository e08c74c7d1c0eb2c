// A listener that may consume window messages, for the screens that take clicks away from
// the play underneath (the system buttons, the confirmation dialog).
//
// The listener part of a game task only watches: it never consumes a message. These screens
// hook one of these beside it the first time they start and leave it hooked for good; it asks
// its task whether the task runs and stays silent while it does not, so that finishing or
// pausing the task through its base needs nothing extra.
#pragma once
#include <functional>
#include <string>

#include "engine/task/engine_object.h"
#include "game/task/game_task.h"

namespace game {

class MessageConsumer final : public engine::CEngineObject {
public:
    using Handler = std::function<int(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)>;

    /// `task`: the screen the messages are for; `handler` runs only while it runs and returns
    /// non-zero to consume the message.
    MessageConsumer(CGameTask& task, std::string name, Handler handler)
        : CEngineObject(std::move(name)), m_task(task), m_handler(std::move(handler)) {}
    ~MessageConsumer() override {
        if (m_listeners) m_listeners->Remove(this);
    }
    MessageConsumer(const MessageConsumer&) = delete;
    MessageConsumer& operator=(const MessageConsumer&) = delete;

    /// Hooks into the listener list of the task context (once; later calls keep the place).
    void Hook() {
        engine::ListenerList* list = GetTaskContext().listeners;
        if (!list) return;
        if (m_listeners && m_listeners != list) m_listeners->Remove(this);
        m_listeners = list;
        list->Hook(this);
    }

    int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override {
        if (!m_task.IsRunning()) return 0;
        return m_handler(message, wParam, lParam);
    }

private:
    CGameTask& m_task;
    Handler m_handler;
    engine::ListenerList* m_listeners = nullptr;
};

}  // namespace game
