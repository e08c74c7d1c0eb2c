// The game pad at the application's door: its buttons become the mouse's buttons and the
// player's commands, and its directions carry the pointer from item to item, so that nothing
// behind the door needs to know that a pad exists.
#include "engine/input/mouse.h"
#include "engine/platform/gamepad.h"
#include "game/app/game_app.h"

namespace game {

using namespace platform;

ClickPoints CGameApp::ClickPointsShowing() {
    ClickPoints out;
    if (m_runtime.YesNo().IsShowing()) {
        m_runtime.YesNo().AddClickPoints(out);
        return out;
    }
    // A screen that covers the play takes every click, and one shows at a time.
    if (m_gallery.IsRunning()) m_gallery.AddClickPoints(out);
    else if (m_runtime.History().IsRunning()) m_runtime.History().AddClickPoints(out);
    else if (m_runtime.SaveLoad().IsRunning()) m_runtime.SaveLoad().AddClickPoints(out);
    else if (m_runtime.Config().IsRunning()) m_runtime.Config().AddClickPoints(out);
    else if (m_runtime.Tarot().IsRunning()) m_runtime.Tarot().AddClickPoints(out);
    else if (m_title.IsRunning()) m_title.AddClickPoints(out);
    else {
        m_runtime.Game().AddClickPoints(out);
        m_runtime.Buttons().AddClickPoints(out);
    }
    return out;
}

void CGameApp::OnPad(WPARAM wParam, LPARAM lParam) {
    const bool down = lParam != 0;
    const engine::MousePos at = engine::GetMousePos();
    // The buttons click where the pointer is, as the mouse would: every screen takes them as
    // its own clicks, and the press and the release come in frames of their own.
    auto click = [&](uint32_t press, uint32_t release, WPARAM held) {
        m_window.SendMessage(down ? press : release, down ? held : 0, MakeLParam(at.x, at.y));
    };
    auto step = [&](StepDirection d) {
        if (!down) return;
        const std::optional<ClickPoint> to = StepClickPoint(ClickPointsShowing(), {at.x, at.y}, d);
        if (!to) return;
        // The system cursor follows (as the cursor-placement setting moves it onto a choice);
        // the game hears of the move at once, as a headless run's cursor cannot tell it.
        m_window.GetDisplay().warp_cursor(to->x, to->y);
        m_window.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(to->x, to->y));
    };
    auto command = [&](PlayerCommand c) { OnCommand(static_cast<int>(c), down); };
    switch (static_cast<PadButton>(wParam)) {
    case PadButton::A: click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); break;
    case PadButton::B: click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON); break;
    case PadButton::X: command(PlayerCommand::HideWindow); break;
    case PadButton::Y: command(PlayerCommand::Backlog); break;
    case PadButton::LeftShoulder: command(PlayerCommand::Skip); break;
    case PadButton::RightShoulder: command(PlayerCommand::Auto); break;
    case PadButton::Start: command(PlayerCommand::Menu); break;
    case PadButton::Up: step(StepDirection::Up); break;
    case PadButton::Down: step(StepDirection::Down); break;
    case PadButton::Left: step(StepDirection::Left); break;
    case PadButton::Right: step(StepDirection::Right); break;
    case PadButton::Back: break;
    }
}

}  // namespace game
