// What every transition task shares: its start time, the back buffer it writes, the old and
// new pictures, and the completion it calls when done. A transition runs in pass 1 at the
// game priority while the interpreter waits outside the task list for the completion.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/graphics/direct_draw_surface.h"
#include "game/effects/transition_tables.h"
#include "game/task/game_task.h"

namespace game {

/// A rectangle of the screen; transitions given none work on the whole screen.
struct ScreenRect {
    int x = 0, y = 0, w = kScreenWidth, h = kScreenHeight;
};

class TransitionTask : public CGameTask {
public:
    /// Both names are the class name ("CUpdateBlind").
    explicit TransitionTask(const char* class_name);

    /// The completion callback the next start will call (empty: none).
    using Completion = std::function<void()>;

protected:
    /// Checks that destination, from and to exist, share one pixel format and cover the
    /// screen; logs and returns false otherwise (the caller then starts nothing).
    bool AcceptSurfaces(engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                        engine::CDirectDrawSurface* to);
    /// Records the start time, the completion and the pictures, and links the task at the game
    /// priority. A task finished earlier in this frame is taken back before the sweep drops it.
    void Begin(Completion completion);
    /// Milliseconds since the start (wrapping as the clock does).
    uint32_t Elapsed() const;
    /// Starts the clock again (the second phase of the noise transition).
    void RestartClock();
    /// Copies the rectangle (the whole screen by default) of `source` to the destination.
    void Show(engine::CDirectDrawSurface* source, const ScreenRect& rect = {});

    engine::CDirectDrawSurface* m_dst = nullptr;
    engine::CDirectDrawSurface* m_from = nullptr;
    engine::CDirectDrawSurface* m_to = nullptr;
    uint32_t m_duration = 1;

private:
    uint32_t m_start = 0;
};

}  // namespace game
