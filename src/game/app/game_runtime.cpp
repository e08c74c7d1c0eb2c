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

class GameRuntime::Links final : public PageVoices, public SystemButtons, public PlayScreens, public SaveFiles {
public:
    explicit Links(GameRuntime& runtime) : m_r(runtime) {}

    // The page wait and auto mode listen for the voices, and a page advance silences them.
    bool AnyPlaying() override { return m_r.m_game.GetSoundChannels().IsVoicePlaying() != 0; }
    void StopAll() override { m_r.m_game.GetSoundChannels().StopVoices(); }

    bool AutoAllowed() override { return m_r.m_buttons.IsAutoAllowed(); }
    void SkipChanged(bool on) override { m_r.m_buttons.SetSkipLook(on); }
    void AutoChanged(bool on) override { m_r.m_buttons.SetAutoLook(on); }
    void RefreshCaption(const char* cp932_scene_title) override {
        char date[256] = {};
        m_r.m_variables.GetString("DATE", date, sizeof date);
        m_r.m_buttons.SetCaption(cp932_scene_title, date);
    }
    bool IconsShown() override { return m_r.m_system_icons_on; }
    void ShowIcons(bool shown) override { m_r.ShowSystemIcons(shown); }

    bool DialogOpen() override { return m_r.m_yes_no.IsShowing() != 0; }
    // The interpreter reads the answer once the dialog has closed; reading it uses it up.
    bool TakeDialogAnswer() override {
        const bool yes = m_r.m_yes_no.GetAnswer() == CYesNoManager::kYes;
        m_r.m_yes_no.ResetAnswer();
        return yes;
    }
    // The menu is the sliding bar of the message window.
    bool MenuOpen() override { return m_r.m_windows.Bar().IsOpen(); }
    void CloseMenu() override { m_r.m_windows.Bar().Close(); }
    void OpenSaveScreen() override { m_r.OpenSaveLoad(true); }
    void LeavePlay(bool to_gallery) override { m_r.LeavePlay(to_gallery); }

    // Save files lie in "save\\" under the player's folder; a slot's file it lacks may be read
    // from the player's other folder.
    int SaveGame(const char* cp932_file) override {
        return GameState::SaveFile(m_r.m_game, SavePath(cp932_file), cp932_file);
    }
    int LoadGame(const char* cp932_file) override {
        return GameState::LoadFile(m_r.m_game, m_r.m_host.SaveToRead(cp932_file), cp932_file);
    }

private:
    std::filesystem::path SavePath(const char* cp932_file) {
        return m_r.m_host.PlayerPath(std::string("save\\") + cp932_file);
    }

    GameRuntime& m_r;
};

GameRuntime::GameRuntime(PlayHost& host, CVariableStore& variables, CTextRenderer& renderer)
    : m_host(host), m_variables(variables), m_renderer(renderer), m_text(renderer),
      m_links(std::make_unique<Links>(*this)), m_game(variables, InterpreterLinks()) {}

GameRuntime::~GameRuntime() = default;

GameMainLinks GameRuntime::InterpreterLinks() {
    GameMainLinks links = m_pages.Over({});
    links.services = &m_host;
    links.voices = m_links.get();
    links.read_pages = &m_read_pages;
    links.buttons = m_links.get();
    links.screens = m_links.get();
    links.saves = m_links.get();
    return links;
}

void GameRuntime::Wire() {
    WireGameMain();
    m_game.SetMoviePlayer(&m_movie);
    m_game.SetTarotScreen(&m_tarot);
    WireScreens();
    WireWindows();
    game::WireChoiceReadFlags(m_game, m_read_flags);
    WireBacklog();
    WireViewers(m_viewers, m_game, m_windows, m_variables, m_renderer,
                {[this] { return m_host.BackBuffer(); }, [this] { return m_panic.IsActive(); }});
}

void GameRuntime::WireGameMain() {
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
    m_yes_no.SetScriptedAnswer([this] { return m_host.ScriptedAnswer(); });
    SystemButtonHooks b;
    b.run_command = [this](int command) { m_host.RunCommand(command); };
    b.dialog_showing = [this] { return m_yes_no.IsShowing() != 0; };
    // The menu is the sliding bar of the message window, which answers the interpreter too.
    b.menu_open = [this] { return m_windows.Bar().IsOpen(); };
    b.window_hidden = [this] { return m_game.IsWindowHidden(); };
    b.choice_showing = [this] { return m_game.IsChoiceActive(); };
    b.text_unread = [this] { return !m_read_pages.PageRead(); };
    b.skip_unread_allowed = [this] { return m_game.GetOptions()[kOptSkipUnread] == 1; };
    b.backlog_empty = [this] { return m_game.GetBacklog().BacklogCount() == 0; };
    m_buttons.SetHooks(std::move(b));
}

void GameRuntime::WireWindows() {
    MessageServices s;
    s.read = m_host.Reader();
    s.system_icons = [this](bool shown) { ShowSystemIcons(shown); };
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
}

void GameRuntime::CloseScreensOfPlay() {
    m_history.Close();
    if (m_save_load.IsRunning()) m_save_load.Close();
    if (m_config.IsRunning()) m_config.Close();
    // What the backlog paused stays out: the next game starts the display and the bar.
    m_paused_for_backlog[0] = m_paused_for_backlog[1] = false;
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

void GameRuntime::StartPanic(engine::CDirectDrawSurface* picture, std::function<void(bool)> picture_needed) {
    m_panic_picture_needed = std::move(picture_needed);
    m_panic.Start(m_host.BackBuffer(), picture);
}

void GameRuntime::TogglePanic() {
    const bool on = !m_panic.IsActive();
    if (on && m_panic_picture_needed) m_panic_picture_needed(true);
    m_panic.SetActive(on);
    m_game.SetPanicMode(on);
    if (!on && m_panic_picture_needed) m_panic_picture_needed(false);
}

void GameRuntime::LeavePlay(bool to_gallery) {
    // The button bar belongs to the play: left running, it would go on drawing over the title
    // and the gallery and take their clicks. A backlog that paused it must not start it again
    // (the screens of the play close first and forget what they paused).
    CloseScreensOfPlay();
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
