// The base of every game screen, effect and dialog: a task of the task list with a listener
// part that notices clicks, an owner to notify on completion, and start, finish and pause.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"

namespace game {

/// Where game tasks link and hook themselves: the application's task list and listener list
/// (tests install their own).
struct TaskContext {
    engine::CTaskManager* tasks = nullptr;
    engine::ListenerList* listeners = nullptr;
};
void SetTaskContext(const TaskContext& context);
const TaskContext& GetTaskContext();

class CGameTask : public engine::CTask {
public:
    /// `class_name` names the listener part ("CGameMain"); `task_name` the task
    /// ("CGameMain::【ゲームメイン】"), both CP932.
    CGameTask(std::string class_name, std::string task_name);
    ~CGameTask() override;

    /// Hooks the listener part, remembers the priority, links the task and clears the click and
    /// skip flags. Returns AddTask's result (0 linked, 1 reserved priority, 2 already linked).
    int Start(uint32_t priority = engine::kPriorityGame);
    /// Sets the kill flag, asks for the listener part's unhook, calls the completion function on
    /// the owner (once: both are cleared after the call) and clears the skip flag.
    void Finish();
    /// on: stop running, keeping every state (if linked); off: run again at the saved priority
    /// (if not linked).
    void Pause(bool on);

    /// The owner and the member function of its class that Finish calls.
    template <class Owner>
    void SetOwner(Owner* owner, void (Owner::*completion)()) {
        m_owner = owner;
        m_completion = completion ? std::function<void()>([owner, completion] { (owner->*completion)(); })
                                  : std::function<void()>();
    }
    void SetOwnerObject(void* owner) { m_owner = owner; }
    void SetCompletion(std::function<void()> completion) { m_completion = std::move(completion); }
    void* GetOwner() const { return m_owner; }
    /// Nobody is called back: the owner and the completion function are cleared.
    void ForgetOwner() {
        m_owner = nullptr;
        m_completion = nullptr;
    }
    /// Finish without calling the owner back (the game is ending, or the owner goes away).
    void Abandon() {
        ForgetOwner();
        Finish();
    }
    bool HasCompletion() const { return static_cast<bool>(m_completion); }

    bool IsRunning() const;

    /// The click detector: a released Return key or mouse button sets the click and skip flags.
    virtual int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

    int m_click_enabled = 1;
    int m_click = 0;
    int m_skip = 0;
    uint32_t m_saved_priority = engine::kPriorityGame;

    engine::CEngineObject& GetListenerPart() { return m_listener; }

private:
    class Listener final : public engine::CEngineObject {
    public:
        Listener(CGameTask& task, std::string name) : CEngineObject(std::move(name)), m_task(task) {}
        int WndProc(uint32_t m, platform::WPARAM w, platform::LPARAM l) override {
            m_task.OnWindowMessage(m, w, l);
            return 0;  // the listener part never consumes a message
        }

    private:
        CGameTask& m_task;
    };

    Listener m_listener;
    void* m_owner = nullptr;
    std::function<void()> m_completion;
};

}  // namespace game
