// The task viewer.
#include "game/debug/viewer_task.h"

#include <cstdio>

#include "engine/platform/cp932.h"

namespace game {

// Turns the task list into lines of text; the lines are a snapshot, taken when the viewer is shown
// with a manager or refreshed directly.
const std::string& CViewerTask::Heading() {
    static const std::string heading = platform::Utf8ToCp932("【タスクリスト】");
    return heading;
}

void CViewerTask::SetShown(bool shown, const engine::CTaskManager* tasks) {
    m_shown = shown;
    if (shown && tasks) RefreshTaskList(*tasks);
}

void CViewerTask::RefreshTaskList(const engine::CTaskManager& tasks) {
    m_lines.clear();
    m_lines.push_back(Heading());
    for (const engine::CTask* t = tasks.GetHead(); t; t = t->GetNext()) {
        char priority[16];
        // A negative priority prints as its unsigned bits, so -1 gives FFFFFFFF.
        std::snprintf(priority, sizeof priority, "%08X ", static_cast<unsigned>(t->GetPriority()));
        m_lines.push_back(priority + t->GetTaskName());
    }
}

}  // namespace game
