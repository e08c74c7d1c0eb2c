// The application's message windows: the text engine over the glyph renderer, the three
// windows and their display task, and the wiring between them, the interpreter, the scene
// and the system buttons.
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "game/app/game_app.h"

namespace game {

void CGameApp::WireMessageWindows() {
    MessageWindowHooks m;
    m.read = m_locator.AsReadFn();
    // FIXME(#backlog): the backlog takes each cleared page once it exists; until then a
    // cleared page is gone.
    m.system_icons = [this](bool shown) { ShowSystemIcons(shown); };
    // The blinks and the zoom views lie over the scene and under the windows; the zoom views
    // show the composed scene, or the back buffer itself while no scene surface exists.
    m.draw_overlays = [this](engine::CDirectDrawSurface& target) {
        engine::CDirectDrawSurface* scene = m_game_main.GetSceneSurface();
        m_game_main.GetScene().DrawOverlays(scene && scene->HasSurface() ? *scene : target, target);
    };
    // FIXME(#choices): the choice window is drawn here once choices exist.
    m_message_windows.SetHooks(std::move(m));

    GameMainHooks h = m_game_main.GetHooks();
    h.append_text = [this](int window, const char* text) { m_message_windows.AppendText(window, text); };
    h.set_speaker = [this](int window, const char* name) { m_message_windows.SetSpeaker(window, name); };
    h.window_has_text = [this](int window) { return m_message_windows.HasText(window); };
    h.apply_window_settings = [this](int window) { m_message_windows.ApplyWindowSettings(window); };
    h.start_page = [this](int window, bool read) { m_message_windows.StartPage(window, read); };
    h.complete_page = [this](int window) { return m_message_windows.CompletePage(window); };
    h.page_shown = [this](int window) { return m_message_windows.IsPageShown(window); };
    h.clear_window = [this](int window) { m_message_windows.WinClear(window); };
    h.set_windows_hidden = [this](bool hidden) {
        m_message_windows.SetPlayerHidden(hidden);
        // The icons follow the player's hide, and come back only when the script had them on.
        ShowSystemIcons(m_system_icons_on);
    };
    h.system_bar_open = [this] { return m_message_windows.Bar().IsOpen(); };
    h.close_system_bar = [this] { m_message_windows.Bar().Close(); };
    m_game_main.SetHooks(std::move(h));
    m_game_main.SetMessageWindows(&m_message_windows, &m_draw_message);

    if (!m_window.GetListeners().IsHooked(&m_mouse_seen)) m_window.GetListeners().Hook(&m_mouse_seen);
    m_draw_message.SetFrameSource([this] { return MessageFrameNow(); });
    // Auto mode counts its delay from the frame in which the last characters of a page started.
    m_draw_message.SetPageStartedHandler(
        [this] { m_game_main.GetOptions()[kOptAutoTime] = static_cast<int32_t>(engine::Now()); });
}

MessageFrame CGameApp::MessageFrameNow() const {
    const OptionBlock& o = m_game_main.GetOptions();
    MessageFrame f;
    f.text_speed = o[kOptTextSpeed];
    f.window_opacity = o[kOptWindowOpacity];
    f.animate = o[kOptMenuAnimation] == 1;
    f.key_wait = m_game_main.IsKeyWaiting();
    f.skipping = m_game_main.IsSkipping();
    // A mouse that has not come over the window yet is below the screen, not at its top.
    f.mouse_y = m_mouse_seen.seen ? engine::GetMousePos().y : 600;
    f.bar_shown = m_system_icons_on && !m_game_main.IsWindowHidden();
    return f;
}

void CGameApp::ShowSystemIcons(bool shown) {
    m_system_icons_on = shown;
    const int visible = shown && !m_game_main.IsWindowHidden() ? 1 : 0;
    for (int k = 0; k < m_system_buttons.GetAbsoluteCount(); ++k) m_system_buttons.SetVisible(k, visible);
}

}  // namespace game
