// The application's message windows: the text engine over the glyph renderer, the three
// windows and their display task, wired to the interpreter with the application's services
// (the locator, the system buttons and the mouse).
#include "engine/input/mouse.h"
#include "game/app/game_app.h"
#include "game/app/message_wiring.h"
#include "game/app/backlog_wiring.h"

namespace game {

void CGameApp::WireMessageWindows() {
    if (!m_window.GetListeners().IsHooked(&m_mouse_seen)) m_window.GetListeners().Hook(&m_mouse_seen);
    MessageServices s;
    s.read = m_locator.AsReadFn();
    s.system_icons = [this](bool shown) { ShowSystemIcons(shown); };
    // The icons follow the player's hide, and come back only when the script had them on.
    s.player_hide = [this](bool) { ShowSystemIcons(m_system_icons_on); };
    // A mouse that has not come over the window yet is below the screen, not at its top.
    s.mouse_y = [this] { return m_mouse_seen.seen ? static_cast<int>(engine::GetMousePos().y) : 600; };
    s.bar_shown = [this] { return m_system_icons_on && !m_game_main.IsWindowHidden(); };
    // --- read flags and backlog ---
    s.record_page = [this](const MessagePage& page) { RecordBacklogPage(m_game_main, m_message_text, page); };
    game::WireMessageWindows(m_game_main, m_message_windows, m_draw_message, std::move(s));
}

void CGameApp::ShowSystemIcons(bool shown) {
    m_system_icons_on = shown;
    const int visible = shown && !m_game_main.IsWindowHidden() ? 1 : 0;
    for (int k = 0; k < m_system_buttons.GetAbsoluteCount(); ++k) m_system_buttons.SetVisible(k, visible);
}

}  // namespace game
