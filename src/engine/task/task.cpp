// The engine task.
#include "engine/task/task.h"

namespace engine {

// Runs one callback entry per pass; entries start as Nothing, so a pass without a callback is
// harmless.
CTask::CTask(std::string name) : m_task_name(std::move(name)) { m_callbacks.fill(&CTask::Nothing); }

void CTask::Run(int pass) {
    if (m_kill) return;
    if (pass < 0 || pass >= kCallbackCount) return;
    (this->*m_callbacks[static_cast<size_t>(pass)])();
}

}  // namespace engine
