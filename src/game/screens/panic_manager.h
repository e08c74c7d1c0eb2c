// The panic screen: while panic mode is on, a harmless-looking picture covers the whole frame,
// whatever the other tasks drew under it. The rest of the game follows the same flag: the
// sound channels mute, and the quit question is disguised.
#pragma once
#include "engine/graphics/direct_draw_surface.h"
#include "game/task/game_task.h"

namespace game {

class CPanicManager final : public CGameTask {
public:
    /// After every screen, before the present step.
    static constexpr uint32_t kPriority = 0xFFFFFFFDu;

    CPanicManager();

    /// Enters the task list for good with panic mode off. back_buffer and picture (800 x 600)
    /// are not owned; either may be null or empty, and then nothing is painted.
    void Start(engine::CDirectDrawSurface* back_buffer, engine::CDirectDrawSurface* picture);
    bool IsActive() const { return m_active != 0; }
    void SetActive(bool on) { m_active = on ? 1 : 0; }

private:
    void Draw();  // pass 1

    int m_active = 0;
    engine::CDirectDrawSurface* m_back = nullptr;
    engine::CDirectDrawSurface* m_picture = nullptr;
};

}  // namespace game
