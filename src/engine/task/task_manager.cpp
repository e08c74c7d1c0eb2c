// The task list.
#include "engine/task/task_manager.h"

namespace engine {

CTaskManager::CTaskManager() : m_head("HeadTask"), m_tail("TailTask") {
    m_head.m_priority = 0;
    m_tail.m_priority = kPriorityTail;
    m_head.m_next = &m_tail;
    m_tail.m_prev = &m_head;
}

// The list never owns its tasks, and they may be gone already: it leaves them alone.
CTaskManager::~CTaskManager() = default;

int CTaskManager::AddTask(CTask* task, uint32_t priority) {
    if (priority == kPriorityTail) return 1;
    if (IsLinked(task)) return 2;
    // The last task whose priority is below p; the head when none qualifies.
    CTask* after = &m_head;
    for (CTask* t = m_head.m_next; t && t != &m_tail; t = t->m_next)
        if (t->m_priority < priority) after = t;
    task->m_priority = priority;
    task->m_prev = after;
    task->m_next = after->m_next;
    after->m_next->m_prev = task;
    after->m_next = task;
    return 0;
}

bool CTaskManager::IsLinked(const CTask* task) const {
    for (const CTask* t = &m_head; t; t = t->m_next)
        if (t == task) return true;
    return false;
}

void CTaskManager::RunPass(int pass) {
    for (CTask* t = &m_head; t; t = t->m_next) t->Run(pass);
    SweepKilled();
}

void CTaskManager::SweepKilled() {
    CTask* t = m_head.m_next;
    while (t && t != &m_tail) {
        CTask* next = t->m_next;
        if (t->m_kill) {
            t->m_kill = false;
            Unlink(t);
        }
        t = next;
    }
}

int CTaskManager::Unlink(CTask* task) {
    if (!task->m_next) return 2;
    if (!task->m_prev) return 1;
    // An unlinked task keeps its stale links (a pass that is walking through it goes on to its old
    // next task), so a second Unlink must not trust them and relink its old neighbours.
    if (!IsLinked(task)) return 2;
    task->m_prev->m_next = task->m_next;
    task->m_next->m_prev = task->m_prev;
    return 0;
}

void CTaskManager::RemoveAll() {
    CTask* t = m_head.m_next;
    while (t && t != &m_tail) {
        CTask* next = t->m_next;
        t->m_kill = false;
        Unlink(t);
        t = next;
    }
}

}  // namespace engine
