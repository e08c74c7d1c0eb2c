// The owner of a play and its wiring.
#include "game/app/game_runtime.h"

#include "engine/input/mouse.h"
#include "game/app/backlog_wiring.h"
#include "game/app/menu_host.h"
#include "game/app/message_wiring.h"
#include "game/app/read_flag_wiring.h"
#include "game/app/viewer_wiring.h"
#include "game/save/game_state.h"

namespace game {

GameRuntime::GameRuntime(PlayHost& host, CVariableStore& variables, CTextRenderer& renderer)
    : m_host(host), m_variables(variables), m_renderer(renderer), m_text(renderer), m_game(variables) {}

void GameRuntime::Wire() {
    // The interpreter's services come first: the windows, the read flags and the backlog
    // each add their part to them.
    WireGameMain();
    m_game.SetMoviePlayer(&m_movie);
    m_game.SetTarotScreen(&m_tarot);
    WireScreens();
    WireWindows();
    game::WireReadFlags(m_game, m_read_flags, m_host.PlayerPath(CReadFlags::kFileName));
    WireBacklog();
    WireViewers(m_viewers, m_game, m_windows, m_variables, m_renderer,
                {[this] { return m_host.BackBuffer(); }, [this] { return m_panic.IsActive(); }});
}

void GameRuntime::WireGameMain() {
    GameMainHooks h;
    h.read = m_host.Reader();
    h.error_line = [this](const std::string& line) { m_host.ErrorLine(line); };
    h.tell_player = [this](const std::string& text) { m_host.TellPlayer(text); };
    h.set_frame_rate = [this](uint32_t fps) { m_host.SetFrameRate(fps); };
    h.player_path = [this](std::string_view name) { return m_host.PlayerPath(name); };
    h.open_title = [this] { LeavePlay(false); };
    h.open_gallery = [this] { LeavePlay(true); };
    h.trace_script = m_host.TraceScript();
    h.find_event_cg = [this](const char* file) { return m_host.FindEventCg(file); };
    h.back_buffer = [this] { return m_host.BackBuffer(); };
    // The page wait and auto mode listen for the voices, and a page advance silences them.
    h.voice_playing = [this] { return m_game.GetSoundChannels().IsVoicePlaying() != 0; };
    h.stop_voices = [this] { m_game.GetSoundChannels().StopVoices(); };
    h.dialog_open = [this] { return m_yes_no.IsShowing() != 0; };
    // The interpreter reads the answer once the dialog has closed; reading it uses it up.
    h.dialog_yes = [this] {
        const bool yes = m_yes_no.GetAnswer() == CYesNoManager::kYes;
        m_yes_no.ResetAnswer();
        return yes;
    };
    h.auto_allowed = [this] { return m_buttons.IsAutoAllowed(); };
    h.skip_changed = [this](bool on) { m_buttons.SetSkipLook(on); };
    h.auto_changed = [this](bool on) { m_buttons.SetAutoLook(on); };
    h.refresh_title = [this](const char* title) {
        char date[256] = {};
        m_variables.GetString("DATE", date, sizeof date);
        m_buttons.SetCaption(title, date);
    };
    // Save files lie in "save\\" under the installation folder; quick save and quick load use
    // "saveq.sav" once the player has answered yes.
    auto save_path = [this](const char* file) { return m_host.PlayerPath(std::string("save\\") + file); };
    h.save_game = [this, save_path](const char* file) { return GameState::SaveFile(m_game, save_path(file), file); };
    h.load_game = [this, save_path](const char* file) { return GameState::LoadFile(m_game, save_path(file), file); };
    h.quick_save = [this] { m_game.SaveGame("saveq.sav"); };
    h.quick_load = [this] { m_game.LoadGame("saveq.sav"); };
    h.open_save_screen = [this] { OpenSaveLoad(true); };
    h.system_icons_shown = [this] { return m_system_icons_on; };
    h.show_system_icons = [this](bool shown) { ShowSystemIcons(shown); };
    m_game.SetHooks(std::move(h));
    // A choice may put the cursor on its first line and saves the game into "save_sel.sav";
    // the read flags and the backlog add their part in their own wiring.
    ChoiceHooks c;
    c.warp_cursor = [this](int x, int y) { m_host.WarpCursor(x, y); };
    c.save_game = [this](const char* file) { m_game.SaveGame(file); };
    m_game.SetChoiceHooks(std::move(c));
}

void GameRuntime::WireScreens() {
    m_yes_no.SetTarget(m_host.BackBuffer());
    m_yes_no.SetConfirmationsShown([this] { return m_game.GetOptions()[kOptConfirm] != 0; });
    SystemButtonHooks b;
    b.run_command = [this](int command) { m_host.RunCommand(command); };
    b.dialog_showing = [this] { return m_yes_no.IsShowing() != 0; };
    // The menu is the sliding bar of the message window, which answers the interpreter too.
    b.menu_open = [this] {
        const GameMainHooks& h = m_game.GetHooks();
        return h.system_bar_open && h.system_bar_open();
    };
    b.window_hidden = [this] { return m_game.IsWindowHidden(); };
    b.choice_showing = [this] { return m_game.IsChoiceActive(); };
    b.text_unread = [this] {
        const GameMainHooks& h = m_game.GetHooks();
        return !(h.page_read && h.page_read());
    };
    b.skip_unread_allowed = [this] { return m_game.GetOptions()[kOptSkipUnread] == 1; };
    b.backlog_empty = [this] { return m_game.GetBacklog().BacklogCount() == 0; };
    m_buttons.SetHooks(std::move(b));
}

void GameRuntime::WireWindows() {
    MessageServices s;
    s.read = m_host.Reader();
    s.system_icons = [this](bool shown) { ShowSystemIcons(shown); };
    // The icons follow the player's hide, and come back only when the script had them on.
    s.player_hide = [this](bool) { ShowSystemIcons(m_system_icons_on); };
    s.mouse_y = [this] { return m_host.MouseY(); };
    s.bar_shown = [this] { return m_system_icons_on && !m_game.IsWindowHidden(); };
    s.record_page = [this](const MessagePage& page) { RecordBacklogPage(m_game, m_text, page); };
    game::WireMessageWindows(m_game, m_windows, m_display, std::move(s));
}

void GameRuntime::ShowSystemIcons(bool shown) {
    m_system_icons_on = shown;
    const int visible = shown && !m_game.IsWindowHidden() ? 1 : 0;
    for (int k = 0; k < m_buttons.GetAbsoluteCount(); ++k) m_buttons.SetVisible(k, visible);
}

void GameRuntime::WireBacklog() {
    BacklogServices s;
    s.back_buffer = [this] { return m_host.BackBuffer(); };
    s.dialog_open = [this] { return m_yes_no.IsShowing() != 0; };
    s.pause_screens = [this](bool paused) { PauseScreens(paused); };
    game::WireBacklog(m_game, m_windows, m_history, std::move(s));
    // The game ends with the backlog and the menu screens closed at once, without their fades
    // and without bringing the interpreter back.
    GameMainHooks h = m_game.GetHooks();
    for (std::function<void()>* open : {&h.open_title, &h.open_gallery}) {
        *open = [this, then = std::move(*open)] {
            m_history.Close();
            if (m_save_load.IsRunning()) m_save_load.Close();
            if (m_config.IsRunning()) m_config.Close();
            // What the backlog paused stays out: the next game starts the display and the bar.
            m_paused_for_backlog[0] = m_paused_for_backlog[1] = false;
            if (then) then();
        };
    }
    m_game.SetHooks(std::move(h));
}

int GameRuntime::OpenBacklog() { return game::OpenBacklog(m_game, m_history); }

void GameRuntime::RunCommand(PlayerCommand command) {
    // These commands act on the game in progress only while the interpreter runs.
    const bool playing = m_game.IsRunning();
    switch (command) {
    case PlayerCommand::Decide:
    case PlayerCommand::Decide2: {
        // A click on a system button is the button's: the text does not advance under it.
        const engine::MousePos mouse = engine::GetMousePos();
        if (m_buttons.IsRunning() && m_buttons.HitTest(mouse.x, mouse.y) >= 0) break;
        m_game.Click(0);
        break;
    }
    case PlayerCommand::HideWindow:
        if (playing) m_game.ToggleWindowHidden();
        break;
    case PlayerCommand::Auto:
        if (playing) m_game.ToggleAuto();
        break;
    case PlayerCommand::Skip:
        if (playing) m_game.ToggleSkip();
        break;
    case PlayerCommand::Save:
        if (playing) m_game.OpenSaveScreen();
        break;
    case PlayerCommand::Load:
        if (playing) OpenSaveLoad(false);
        break;
    case PlayerCommand::Config:
        if (playing) OpenConfig();
        break;
    // The menu is the system bar that slides down from the top of the screen.
    case PlayerCommand::Menu:
        if (playing) m_windows.Bar().Open();
        break;
    case PlayerCommand::CloseMenu:
        if (playing) m_windows.Bar().Close();
        break;
    case PlayerCommand::Backlog:
    case PlayerCommand::BacklogUp:
        if (playing) OpenBacklog();
        break;
    // The questions come first; the interpreter acts on the answer once the dialog has closed.
    case PlayerCommand::QuickSave:
        if (playing && m_yes_no.Ask(kAskOverwrite)) m_game.AskQuickSave();
        break;
    case PlayerCommand::QuickLoad:
        if (playing && m_yes_no.Ask(kAskLoad)) m_game.AskQuickLoad();
        break;
    case PlayerCommand::ToTitle: {
        const bool scene = m_game.GetPlayMode() == CGameMain::kPlayGalleryScene;
        if (m_yes_no.Ask(scene ? kAskEndScene : kAskReturnToTitle)) m_game.AskReturnToTitle();
        break;
    }
    case PlayerCommand::LastChoice:
        if (playing) m_game.ReturnToLastChoice();
        break;
    case PlayerCommand::SurfaceViewer:
    case PlayerCommand::SoundViewer:
    case PlayerCommand::ScriptViewer:
    case PlayerCommand::TaskViewer: ToggleViewer(command); break;
    // Panic mode is the player's to switch, at any time.
    case PlayerCommand::Panic: TogglePanic(); break;
    // The voices of the page read last play again, whether or not the script runs.
    case PlayerCommand::ReplayVoice: m_game.GetSoundChannels().ReplayVoices(); break;
    default: break;  // the cancel and the backlog's own keys act inside their screens
    }
}

void GameRuntime::StartPanic(engine::CDirectDrawSurface* picture) { m_panic.Start(m_host.BackBuffer(), picture); }

void GameRuntime::TogglePanic() {
    m_panic.SetActive(!m_panic.IsActive());
    m_game.SetPanicMode(m_panic.IsActive());
}

void GameRuntime::LeavePlay(bool to_gallery) {
    // The button bar belongs to the play: left running, it would go on drawing over the title
    // and the gallery and take their clicks. A backlog that paused it must not start it again.
    m_paused_for_backlog[1] = false;
    m_buttons.Finish();
    m_host.LeavePlay(to_gallery);
}

void GameRuntime::PauseScreens(bool paused) {
    // Only what ran is paused, so that resuming never starts a screen that had been closed.
    if (paused) {
        m_paused_for_backlog[0] = m_display.IsRunning();
        m_paused_for_backlog[1] = m_buttons.IsRunning();
        if (m_paused_for_backlog[0]) m_display.Pause(true);
        if (m_paused_for_backlog[1]) m_buttons.Pause(true);
        return;
    }
    if (m_paused_for_backlog[0]) m_display.Pause(false);
    if (m_paused_for_backlog[1]) m_buttons.Pause(false);
    m_paused_for_backlog[0] = m_paused_for_backlog[1] = false;
}

void GameRuntime::DrawGameScreen(engine::CDirectDrawSurface& target) {
    engine::CDirectDrawSurface* scene = m_game.GetSceneSurface();
    if (scene && scene->HasSurface()) {
        target.Blt(0, 0, target.GetWidth(), target.GetHeight(), scene, 0, 0, 0);
    } else {
        target.Fill(0, 0, 0);
    }
    m_windows.DrawMessages(target, InterpreterFrame(m_game));
}

void GameRuntime::HandOverTo(CGameTask& screen, const std::function<void()>& open) {
    if (!m_game.MayOpenScreen() || screen.IsRunning()) return;
    m_game.HandOver(screen, open);
}

void GameRuntime::OpenSaveLoad(bool save) {
    if (m_game.GetPlayMode() != CGameMain::kPlayNormal) return;
    HandOverTo(m_save_load, [&] { m_save_load.Open(save ? CSaveLoad::kSaveMode : CSaveLoad::kLoadMode, &m_game, {}); });
}

void GameRuntime::OpenConfig() {
    HandOverTo(m_config, [&] { m_config.Open(&m_game, {}); });
}

void GameRuntime::ToggleViewer(PlayerCommand viewer) { m_viewers.Toggle(viewer); }

}  // namespace game
