// The engine task: a member of the priority-ordered task list, run twice per frame.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class CTaskManager;

/// A task carries its own links and priority (the list never allocates and never owns a task).
/// Callback entry 0 runs in pass 0, entry 1 in pass 1; entry 2 is free for the game's completion
/// notification; entries 3 to 15 are never run by the list.
class CTask {
public:
    using Callback = void (CTask::*)();
    static constexpr int kCallbackCount = 16;

    explicit CTask(std::string name = "DefaultName");
    virtual ~CTask() = default;
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    /// Calls callback entry `pass` unless the kill flag is set.
    virtual void Run(int pass);

    /// Installs a member function of a derived class as callback entry `index` (0..15).
    template <class T>
    void SetCallback(int index, void (T::*fn)()) {
        m_callbacks[static_cast<size_t>(index)] = static_cast<Callback>(fn);
    }
    void ClearCallback(int index) { m_callbacks[static_cast<size_t>(index)] = &CTask::Nothing; }

    const std::string& GetTaskName() const { return m_task_name; }
    void SetTaskName(std::string name) { m_task_name = std::move(name); }
    uint32_t GetPriority() const { return m_priority; }
    bool IsKilled() const { return m_kill; }
    void SetKill(bool kill) { m_kill = kill; }
    CTask* GetNext() const { return m_next; }
    CTask* GetPrev() const { return m_prev; }

private:
    friend class CTaskManager;
    void Nothing() {}

    bool m_kill = false;
    std::string m_task_name;
    std::array<Callback, kCallbackCount> m_callbacks;
    uint32_t m_priority = 0;
    CTask* m_next = nullptr;
    CTask* m_prev = nullptr;
};

}  // namespace engine
