// The cross-fades with which the menu screens open and close: 500 ms from what the screen
// showed to the screen's first frame (or back to the game), with the screen paused until the
// fade has ended.
#pragma once
#include <cstdint>

#include "engine/graphics/direct_draw_surface.h"
#include "game/effects/update_cross.h"
#include "game/task/game_task.h"

namespace game {

class ScreenFade {
public:
    static constexpr uint32_t kFadeMs = 500;

    ScreenFade() = default;
    ~ScreenFade() { Cancel(); }
    ScreenFade(const ScreenFade&) = delete;
    ScreenFade& operator=(const ScreenFade&) = delete;

    /// Fades `back` from `from` into `to` and pauses `screen` until the fade has ended. When
    /// no fade can run (a picture is missing or of another size) `to` is shown at once.
    /// \returns true when the fade runs and the screen is paused.
    bool Run(CGameTask& screen, engine::CDirectDrawSurface* back, engine::CDirectDrawSurface& from,
             engine::CDirectDrawSurface& to);
    /// Stops a running fade without waking the screen (it is going away).
    void Cancel();
    bool IsRunning() const { return m_cross.IsRunning(); }

private:
    CUpdateCross m_cross;
};

}  // namespace game
