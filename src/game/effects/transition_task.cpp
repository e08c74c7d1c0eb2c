// The shared part of every transition task.
#include "game/effects/transition_task.h"

#include "base/log.h"
#include "engine/input/clock.h"

namespace game {

TransitionTask::TransitionTask(const char* class_name) : CGameTask(class_name, class_name) {}

bool TransitionTask::AcceptSurfaces(engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                                    engine::CDirectDrawSurface* to) {
    if (!destination) return false;
    for (engine::CDirectDrawSurface* s : {destination, from, to}) {
        // Every step reads and writes the whole screen, so a smaller picture would be read past
        // its end.
        // The destination is exactly the screen: the mask blends take its width as the rows of
        // their masks.
        const bool exact = s == destination;
        if (!s || !s->HasSurface() || s->GetWidth() < kScreenWidth || s->GetHeight() < kScreenHeight ||
            (exact && (s->GetWidth() != kScreenWidth || s->GetHeight() != kScreenHeight)) ||
            s->GetPixelFormatCode() != destination->GetPixelFormatCode()) {
            LOG_WARN("effects", "%s: the pictures must be %d x %d in the screen's format; not started",
                     GetTaskName().c_str(), kScreenWidth, kScreenHeight);
            return false;
        }
    }
    m_dst = destination;
    m_from = from;
    m_to = to;
    return true;
}

void TransitionTask::Begin(Completion completion) {
    m_start = engine::Now();
    SetOwnerObject(completion ? this : nullptr);
    SetCompletion(std::move(completion));
    SetKill(false);
    Start(engine::kPriorityGame);
}

uint32_t TransitionTask::Elapsed() const { return engine::Now() - m_start; }

void TransitionTask::RestartClock() { m_start = engine::Now(); }

void TransitionTask::Show(engine::CDirectDrawSurface* source, const ScreenRect& rect) {
    m_dst->Blt(rect.x, rect.y, rect.w, rect.h, source, rect.x, rect.y, 0);
}

}  // namespace game
