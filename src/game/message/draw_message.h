// The task that draws the message windows every frame over the interpreter's scene
// ("CDrawMessage::【メッセージ表示を管理】", priority 0x90000000, pass 1).
#pragma once
#include <functional>

#include "engine/graphics/direct_draw_surface.h"
#include "game/message/message_windows.h"
#include "game/task/game_task.h"

namespace game {

class CDrawMessage final : public CGameTask {
public:
    /// `windows` is not owned and must outlive the task.
    explicit CDrawMessage(MessageWindows& windows);

    /// What each frame needs from the game (options, key wait, skip, mouse); unset: defaults.
    void SetFrameSource(std::function<MessageFrame()> source) { m_source = std::move(source); }
    /// Called in the frame the last characters of a page start (the interpreter sets the
    /// auto-mode reference time to now).
    void SetPageStartedHandler(std::function<void()> handler) { m_started = std::move(handler); }

    /// Links the task at 0x90000000 drawing into `target` (the back buffer) for a new game;
    /// an already running task only takes the new target.
    void Reset(engine::CDirectDrawSurface* target);
    /// Leaves the task list (the game ends).
    void Close();
    engine::CDirectDrawSurface* GetTarget() const { return m_target; }

private:
    void Draw();  // callback entry 1

    MessageWindows& m_windows;
    engine::CDirectDrawSurface* m_target = nullptr;
    std::function<MessageFrame()> m_source;
    std::function<void()> m_started;
};

}  // namespace game
