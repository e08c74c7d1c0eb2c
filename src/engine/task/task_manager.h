// The task list: one intrusive doubly linked list between "HeadTask" (priority 0) and
// "TailTask" (0xFFFFFFFF), in ascending priority, run twice per frame.
#pragma once
#include <cstdint>

#include "engine/task/task.h"

namespace engine {

inline constexpr uint32_t kPriorityGame = 0x80000000u;     // screens, effects, the interpreter
inline constexpr uint32_t kPriorityMessage = 0x90000000u;  // message window, sound channels
inline constexpr uint32_t kPrioritySystem = 0xA0000000u;   // system buttons, movie, weather
inline constexpr uint32_t kPriorityDialog = 0xB0000000u;   // the confirmation dialog
inline constexpr uint32_t kPriorityPanic = 0xFFFFFFFDu;
inline constexpr uint32_t kPriorityPresent = 0xFFFFFFFEu;  // present and frame pacing
inline constexpr uint32_t kPriorityTail = 0xFFFFFFFFu;     // reserved for the tail sentinel

class CTaskManager {
public:
    CTaskManager();
    ~CTaskManager();
    CTaskManager(const CTaskManager&) = delete;
    CTaskManager& operator=(const CTaskManager&) = delete;

    /// Links the task before the tasks that already have its priority (the newest runs first).
    /// Returns 1 for the reserved priority 0xFFFFFFFF (nothing happens), 2 when the task is linked
    /// already, 0 after linking it.
    int AddTask(CTask* task, uint32_t priority);
    /// Whether the task is in the list (walks from the head; the task's own links are not trusted).
    bool IsLinked(const CTask* task) const;
    /// Runs callback entry `pass` of every task from the head, following each task's next link as it
    /// is after its call, then sweeps the killed tasks.
    void RunPass(int pass);
    /// Unlinks every task (sentinels aside) whose kill flag is set, clearing the flag.
    void SweepKilled();
    /// 2 when the task has no next link (not linked, or the tail), 1 when it has no previous link
    /// (the head), else 0 after unlinking it.
    int Unlink(CTask* task);
    /// Clears every task's kill flag and unlinks all but the sentinels.
    void RemoveAll();
    CTask* GetHead() { return &m_head; }
    const CTask* GetHead() const { return &m_head; }

private:
    CTask m_head;
    CTask m_tail;
};

}  // namespace engine
