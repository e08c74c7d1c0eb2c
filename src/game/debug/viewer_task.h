// The task viewer: the task list as lines of text, from the head sentinel to the tail.
#pragma once
#include <string>
#include <vector>

#include "engine/task/task_manager.h"

namespace game {

class CViewerTask {
public:
    /// The first line of the list, "【タスクリスト】" (CP932).
    static const std::string& Heading();

    bool IsShown() const { return m_shown; }
    /// Showing refills the list from `tasks` (null: the list keeps its lines); hiding keeps it.
    void SetShown(bool shown, const engine::CTaskManager* tasks);

    /// The heading, then one line per task from the head sentinel along the next links to the
    /// end, sentinels included: "%08X %s" with the priority and the task's name (the long name
    /// with its description, for game tasks), CP932.
    void RefreshTaskList(const engine::CTaskManager& tasks);
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    bool m_shown = false;
    std::vector<std::string> m_lines;
};

}  // namespace game
