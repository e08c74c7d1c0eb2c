// The game task base.
#include "game/task/game_task.h"

#include "base/log.h"

namespace game {
namespace {
// Puts a task and its listener part into the lists of one shared context and takes them out again.
// SetTaskContext has to install both lists before Start or Pause is called. Finish and Pause only
// set the kill flag and request the unhook, while the destructor unlinks and removes at once,
// since the object is about to vanish.
TaskContext g_context;
}

void SetTaskContext(const TaskContext& context) { g_context = context; }
const TaskContext& GetTaskContext() { return g_context; }

CGameTask::CGameTask(std::string class_name, std::string task_name)
    : CTask(std::move(task_name)), m_listener(*this, std::move(class_name)) {}

CGameTask::~CGameTask() {
    // A task that goes away while it runs takes itself out of both lists.
    if (g_context.tasks && g_context.tasks->IsLinked(this)) g_context.tasks->Unlink(this);
    if (g_context.listeners) g_context.listeners->Remove(&m_listener);
}

int CGameTask::Start(uint32_t priority) {
    VERIFY(g_context.tasks && g_context.listeners);
    g_context.listeners->Hook(&m_listener);
    m_saved_priority = priority;
    const int result = g_context.tasks->AddTask(this, priority);
    m_click = 0;
    m_skip = 0;
    return result;
}

void CGameTask::Finish() {
    SetKill(true);
    if (g_context.listeners) g_context.listeners->RequestUnhook(&m_listener);
    // Both must be set: a completion function without an owner is not called. Clearing them
    // afterwards keeps a second Finish from notifying again.
    if (m_owner && m_completion) {
        m_completion();
        m_owner = nullptr;
        m_completion = nullptr;
    }
    m_skip = 0;
}

void CGameTask::Pause(bool on) {
    VERIFY(g_context.tasks && g_context.listeners);
    const bool linked = g_context.tasks->IsLinked(this);
    if (on) {
        if (!linked) return;
        // Unlike Finish, this leaves the owner, the completion function and the flags alone, so
        // the task can still finish normally after it resumes.
        SetKill(true);
        g_context.listeners->RequestUnhook(&m_listener);
    } else {
        if (linked) return;
        g_context.listeners->Hook(&m_listener);
        g_context.tasks->AddTask(this, m_saved_priority);
    }
}

// A task with its kill flag set may still be linked, so being linked is not enough to count as
// running.
bool CGameTask::IsRunning() const { return g_context.tasks && g_context.tasks->IsLinked(this) && !IsKilled(); }

int CGameTask::OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM) {
    if (m_click_enabled != 1) return 0;
    // Return counts on release because a held key repeats its key-down message but not its key-up.
    const bool click = (message == platform::WM_KEYUP && wParam == platform::VK_RETURN) ||
                       message == platform::WM_LBUTTONUP || message == platform::WM_RBUTTONUP;
    if (click) m_click = m_skip = 1;
    return 0;
}

}  // namespace game
